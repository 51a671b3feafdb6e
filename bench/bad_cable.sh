#!/usr/bin/env bash
# Programs 1 to 200 received from the virtual instrument over a 5-pin cable's 3125 bytes a second
# (181 s of wire), clean and spoiled: how long each run takes against the wire, how it ends, and
# how many stored programs differ from the clean receive's (damage that passed: it must be 0).
# Usage: bench/bad_cable.sh <zk7 binary> [work folder]      (about 40 minutes)
set -uo pipefail
zk7=$1
work=${2:-$(mktemp -d /tmp/zk7-bad-cable-XXXXXX)}
wire=181
run() {
    local name=$1; shift
    rm -rf "$work/$name"
    local start=$(date +%s.%N)
    "$zk7" receive programs 1 200 --virtual --virtual-rate 3125 "$@" --library "$work/$name" > "$work/$name.txt" 2>&1
    local status=$?
    local seconds=$(echo "$(date +%s.%N) - $start" | bc)
    local damaged=$(python3 - "$work/clean/ZK7_ProgramData.dat" "$work/$name/ZK7_ProgramData.dat" <<'PY'
import re, sys
def records(path):
    data = open(path, 'rb').read()
    found = {}
    for m in re.finditer(rb'Prog\*Dat\*>(\d{4})', data):
        n = int(m.group(1))
        if n > 200:
            break
        found[n] = data[m.end():data.find(b'<Prog*Dat*%04d' % n, m.end())]
    return found
clean, other = records(sys.argv[1]), records(sys.argv[2])
print(sum(1 for n in range(1, 201) if clean.get(n) != other.get(n)))
PY
)
    printf '%-18s exit %d  %6.1f s  %4.2f x the wire  damaged stored: %s\n' "$name" "$status" "$seconds" "$(echo "$seconds / $wire" | bc -l)" "$damaged"
}
run clean
run corrupt-1% --virtual-faults "corrupt 1%, seed 12"
run corrupt-5% --virtual-faults "corrupt 5%, seed 12"
run drop-2% --virtual-faults "drop 2%, seed 3"
run drop-5%-corrupt-5% --virtual-faults "drop 5%, corrupt 5%, seed 4"
run drop-20% --virtual-faults "drop 20%, seed 5"
