#!/usr/bin/env bash
# Kills the command-line tool with SIGKILL at random moments while it writes the
# library (an import of every factory program, which rewrites the program bank),
# 50 times; after each kill every bank file there is whole: the old one or the new.
# Then one run to its end removes the temporary files the kills left behind.
# Usage: kill_during_saves.sh <zk7 binary>
set -uo pipefail
zk7=$1
export HOME=$(mktemp -d /tmp/zk7-kill-home-XXXXXX)
trap 'rm -rf "$HOME"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

library=$HOME/lib
"$zk7" export programs 1 8191 "$HOME/all.syx" > /dev/null || fail "export of the factory programs"
"$zk7" import "$HOME/all.syx" --library "$library" > /dev/null || fail "the first import"

# How long one import takes here: the kills are spread over it, most of them inside the save.
start=$(date +%s%N)
"$zk7" import "$HOME/all.syx" --replace --library "$library" > /dev/null || fail "a timed import"
span_us=$(( ( $(date +%s%N) - start ) / 1000 ))

for run in $(seq 1 50); do
    "$zk7" import "$HOME/all.syx" --replace --library "$library" > /dev/null 2>&1 &
    pid=$!
    sleep "$(awk -v s="$span_us" -v r="$RANDOM" 'BEGIN { printf "%.6f", (r / 32767.0) * s / 1000000.0 }')"
    kill -KILL "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    for bank in "$library"/ZK7_*.dat; do
        [ -s "$bank" ] || continue
        "$zk7" check "$bank" > "$HOME/check.txt" 2>&1 || fail "run $run left $(basename "$bank") broken: $(head -n 3 "$HOME/check.txt")"
    done
    [ "$("$zk7" list programs --library "$library" 2> /dev/null | wc -l)" -eq 1141 ] || fail "run $run lost programs"
done

# A kill inside a save leaves its hidden temporary file (".<name>_temp<hex>.<ext>"). The next
# run that writes the library removes those older than a minute: the kills' files are made
# two minutes old here, one more is put in the history folder, and one made a moment ago
# stays (it might be another run's save in progress).
mkdir -p "$library/History"
leftovers() { find "$library" "$library/History" -maxdepth 1 -type f -name '.*_temp*' "$@"; }
killed=$(leftovers | wc -l)
: > "$library/History/.138_40_temp1a2b3c.hist"
leftovers -exec touch -d '2 minutes ago' {} +
: > "$library/.ZK7_SetupData_tempbeef.dat"
"$zk7" import "$HOME/all.syx" --replace --library "$library" > /dev/null || fail "the run after the kills"
[ -z "$(leftovers -mmin +1)" ] || fail "temporary files older than a minute remain: $(leftovers -mmin +1)"
[ -f "$library/.ZK7_SetupData_tempbeef.dat" ] || fail "a temporary file made a moment ago was removed"
echo "kill during saves: 50 runs, every file whole; $killed temporary files left by the kills, removed by the next run"
