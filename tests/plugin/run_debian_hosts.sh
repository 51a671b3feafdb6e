#!/usr/bin/env bash
# The LV2 plug-in in hosts the project did not write, from Debian: lv2ls lists
# it, lv2info describes it with its MIDI ports, and jalv loads and runs it for
# a few seconds on a JACK server with the dummy driver. Then the standalone
# editor's start (to its window) is timed, to set beside the JUCE host's figures.
# Usage: run_debian_hosts.sh <plug-in folder> <editor binary>
set -uo pipefail
plugins=$1
editor=$2
uri="https://velmoran-zk7.example.org/plugin"
work=$(mktemp -d /tmp/zk7-hosts-XXXXXX)
export HOME="$work/home" LV2_PATH="$plugins/LV2" JACK_NO_AUDIO_RESERVATION=1 JACK_DEFAULT_SERVER="zk7-test-$$"
mkdir -p "$HOME"
jack=
cleanup() { [ -n "$jack" ] && kill "$jack" 2> /dev/null; wait 2> /dev/null; rm -rf "$work"; }
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

listed=$(lv2ls) || fail "lv2ls exited $?"
grep -qx "$uri" <<< "$listed" || fail "lv2ls does not list $uri: $listed"
info=$(lv2info "$uri") || fail "lv2info exited $?"
grep -q "Name: *Velmoran ZK7" <<< "$info" || fail "lv2info gives another name"
grep -q "atom#AtomPort" <<< "$info" || fail "lv2info shows no event port"
grep -q "audio_in\|AudioPort" <<< "$info" && fail "lv2info shows audio ports on a MIDI plug-in"
grep -q "midi:MidiEvent" "$plugins/LV2/VelmoranZK7.lv2/dsp.ttl" || fail "the event ports do not carry MIDI"
echo "lv2info: $(grep -c "Port [0-9]*:" <<< "$info") ports"

jackd --no-realtime -d dummy -r 48000 -p 512 > "$work/jackd.log" 2>&1 &
jack=$!
timeout 10 jack_wait -w > /dev/null 2>&1 || { cat "$work/jackd.log"; fail "the dummy JACK server did not start"; }
# jalv reads commands from its input and ends at its end: the input stays open while it runs.
sleep 8 | timeout 6 jalv "$uri" > "$work/jalv.log" 2>&1 &
running=$!
sleep 4
ports=$(jack_lsp 2> /dev/null)
wait "$running"
status=$?
[ "$status" -eq 124 ] || { cat "$work/jalv.log"; fail "jalv ended by itself ($status) instead of running"; }
grep -q "^Velmoran ZK7:" <<< "$ports" || { cat "$work/jalv.log"; fail "the plug-in's ports never appeared on the JACK server: $ports"; }
if grep -i -E "error|fail|segmentation|abort" "$work/jalv.log" | grep -v -i "ALSA lib" > "$work/jalv-errors.log"; then
    cat "$work/jalv-errors.log"; fail "jalv reported errors"
fi
echo "jalv: ran the plug-in for 6 s"

# The standalone program's start, from launch to its window on the screen.
start=$(date +%s%N)
"$editor" > /dev/null 2>&1 &
app=$!
timeout 20 xdotool search --sync --name "^Velmoran ZK7$" > /dev/null || { kill "$app"; fail "the editor showed no window"; }
echo "standalone start to window: $(( ($(date +%s%N) - start) / 1000000 )) ms"
kill -TERM "$app"; wait "$app" 2> /dev/null
echo "debian hosts: ok"
