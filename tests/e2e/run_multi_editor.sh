#!/usr/bin/env bash
# Edits the current multi live against the virtual instrument: MULTI, EDIT
# opens the multi editor on a four-zone multi (tabs 1-4, no DELETE ZONE);
# zone 2's Transpose is changed (5/1/0/0/18 on the wire and in the
# instrument), a zone is switched off (the page shows only its Status), MIX
# shows a column per zone, Knob 3's Destination sends with sub number 21,
# COMMON's Clock Source set to external hides the tempo and sends 0 on the
# shared tempo parameter; zone 2 is duplicated (operation 9 for zone index 1,
# five tabs after the wait) and the last zone deleted (four tabs again); IMPORT
# ZONE copies zone 2 of multi 3 into zone 1 (the zone block on the wire);
# zone 1's Program Assign is chosen in the program chooser (on the wire and
# in the instrument's multi); zone 2's arpeggiator Latch goes out on the
# zone's arpeggiator block and the instrument holds it; Knob 1 switched on grows its entry on the
# instrument without moving the zone after it; Key Zone High moved below Key
# Zone Low takes the low end along on the instrument.
# Screenshots of every page go to <folder>.
# Usage: run_multi_editor.sh <editor binary> <folder for screenshots>
set -euo pipefail

editor=$1
shots=$2
mkdir -p "$shots"

source "$(dirname "$0")/common.sh" "$@"
shot() { import -window root "$shots/multi-$1.png"; }
# How many zone commands of an operation (hex) for a zone (low 7 bits, hex) the instrument received.
zone_commands() {
    awk -v op="b0 70 $1" -v zone="b0 77 $2" '
        { line[NR] = $0 }
        END {
            for (i = 1; i + 4 <= NR; ++i)
                if (line[i] == "b0 73 04" && line[i+1] == "b0 6f 00" && line[i+2] == op && line[i+3] == "b0 76 40" && line[i+4] == zone)
                    n++
            print n + 0
        }' "$log"
}
wheel() { xdotool mousemove "$1" "$2"; for _ in $(seq "$4"); do xdotool click "$3"; sleep 0.1; done; sleep 0.5; }
tab() { echo $(( 158 + 52 * ($1 - 1) )) 215; }
page_button() { echo 73 $(( 249 + 39 * $1 )); }

HOME="$home" ZK7_VIRTUAL_INSTRUMENT_LOG="$log" ZK7_VIRTUAL_INSTRUMENT_KEYS="$keys" "$editor" 2>>"$shots/multi-editor.stderr" &
pid=$!
timeout 20 xdotool search --sync --name "^Velmoran ZK7$" > /dev/null || fail "no window appeared"
sleep 1.8

MULTI_BUTTON=(219 38); MULTI_EDIT=(921 142)
DUPLICATE=(760 103); DELETE_ZONE=(870 103); BOX_OK=(466 458); CLOSE=(975 726)
TRANSPOSE=(581 348); STATUS=(187 292); KNOB3_DESTINATION=(368 389); CLOCK_SOURCE=(204 376)
KNOB1_MODE=(270 294); KEY_ZONE_HIGH=(784 428); ARP_LATCH=(900 317)
PROGRAM_ASSIGN=(234 353); PROGRAM_603=(134 366); CHOOSER_OK=(925 626); IMPORT_ZONE=(650 103); COPY_SOURCE_MULTI_3=(171 217); COPY_SOURCE_ZONE_2=(457 193); COPY_CLOSE=(910 688)

click "${ABOUT[@]}"
click "${MIDI[@]}"
choose_virtual_ports
click "${SETUP_OK[@]}" 1

click "${MULTI_BUTTON[@]}" 3   # the mode switch ignores the instrument for two seconds
shot 01-browser
click "${MULTI_EDIT[@]}" 1.5
shot 02-zone-page
wait_for "f0 07 46 01 00 0b 00 00 00 02 00 00 f7" 25 || fail "the editor did not ask for zone 1"

click $(tab 2) 1
wait_for "f0 07 46 01 00 0b 00 00 00 02 01 00 f7" 25 || fail "zone 2 was not asked for"
wheel "${TRANSPOSE[@]}" 4 3
shot 03-zone2-transposed
[ "$(last_run 05 01 00 00 12)" -eq 15 ] || fail "zone 2's transpose did not reach the instrument as 15"

wheel "${STATUS[@]}" 5 1
shot 04-zone2-off
[ "$(last_run 05 01 00 00 00)" -eq 1 ] || fail "zone 2's status 1 was not sent"
wheel "${STATUS[@]}" 4 1

click $(page_button 1) 1
shot 05-mix
click $(page_button 10) 1
shot 06-knobs
wheel "${KNOB3_DESTINATION[@]}" 5 2
[ "$(last_run 05 01 02 15 00)" != none ] || fail "knob 3's destination was not sent with sub number 21"

# Knob 1 switched on: its entry grows on the instrument, the editor asks for the zone again,
# and what follows the entry (the zone after it) stays as it was.
zone3_program=$(multi_value 5 2 0 0 14)
asked=$(received "f0 07 46 01 00 0b 00 00 00 02 01 00 f7")
wheel "${KNOB1_MODE[@]}" 4 1
shot 06a-knob1-on
wait_run 05 01 02 13 0e 0 || fail "knob 1's mode did not go out as 0 (5/1/2/19/14)"
wait_for "f0 07 46 01 00 0b 00 00 00 02 01 00 f7" 25 $(( asked + 1 )) || fail "the editor did not ask for zone 2 after knob 1 was switched on"
[ "$(multi_value 5 1 2 19 14)" = 0 ] || fail "zone 2 of the instrument does not hold knob 1 switched on"
[ "$(multi_value 5 2 0 0 14)" = "$zone3_program" ] || fail "zone 3 of the instrument moved when knob 1 of zone 2 was switched on"

click $(page_button 2) 1
shot 07-common
wheel "${CLOCK_SOURCE[@]}" 4 1
shot 08-common-external-clock
[ "$(last_run 05 00 05 00 18)" -eq 0 ] || fail "the external clock did not send 0 on the tempo parameter"

for k in 3 4 5 6 7 8 9 11; do
    click $(page_button $k) 1
    shot "09-page-$k"
done
click $(page_button 12) 1.5
shot 10-arp
# Zone 2's arpeggiator: Latch one step goes out on the zone's arpeggiator block and the instrument holds it.
latch_before=$(multi_value 5 1 5 0 3)
wheel "${ARP_LATCH[@]}" 5 1
latch=$(last_run 05 01 05 00 03)
[ "$latch" != none ] && [ "$latch" != "$latch_before" ] || fail "zone 2's arpeggiator Latch did not go out"
[ "$(multi_value 5 1 5 0 3)" = "$latch" ] || fail "zone 2 of the instrument's multi does not hold Latch $latch"
shot 10a-arp-latch
xdotool key Escape
sleep 0.8

click $(tab 2) 1
click "${DUPLICATE[@]}" 0.6
shot 11-duplicate-question
click "${BOX_OK[@]}" 0.6
shot 12-duplicating
[ "$(zone_commands 09 01)" -eq 1 ] || fail "the instrument did not receive the duplicate command for zone index 1"
sleep 3
shot 13-five-zones

click $(tab 5) 1
click "${DELETE_ZONE[@]}" 0.6
click "${BOX_OK[@]}" 3
shot 14-four-zones-again
[ "$(zone_commands 0a 04)" -eq 1 ] || fail "the instrument did not receive the delete command for zone index 4"

click $(tab 1) 1
click "${IMPORT_ZONE[@]}" 1
shot 15-import-zone
click "${COPY_SOURCE_MULTI_3[@]}" 1
click "${COPY_SOURCE_ZONE_2[@]}" 1
shot 16-zone-copied
wait_for "f0 07 46 01 00 0b 00 00 00 02 00 01" 25 || fail "the copied zone did not reach the instrument as zone 1"
click "${COPY_CLOSE[@]}" 1
shot 17-back-in-the-editor

# Zone 1's Program Assign: a click opens the program chooser.
click $(page_button 0) 1
click "${PROGRAM_ASSIGN[@]}" 1
shot 17a-program-chooser
click "${PROGRAM_603[@]}" 1
click "${CHOOSER_OK[@]}" 1
shot 17b-program-assigned
wait_run 05 00 00 00 0e 603 || fail "program 603 did not go out as zone 1's Program Assign"
[ "$(multi_value 5 0 0 0 14)" = 603 ] || fail "zone 1 of the instrument's multi does not hold program 603"

# Key Zone High wheeled down past Key Zone Low: the low end goes along, on the wire and on the instrument.
low_before=$(multi_value 5 0 0 0 15)
high_before=$(multi_value 5 0 0 0 16)
wheel "${KEY_ZONE_HIGH[@]}" 5 $(( high_before - low_before + 5 ))
shot 17c-key-range-crossed
high=$(last_run 05 00 00 00 10)
[ "$high" != none ] && (( high < low_before )) || fail "Key Zone High did not go below Key Zone Low ($low_before)"
wait_run 05 00 00 00 0f "$high" || fail "Key Zone Low did not go out along with Key Zone High ($high)"
[ "$(multi_value 5 0 0 0 15)" = "$high" ] && [ "$(multi_value 5 0 0 0 16)" = "$high" ] \
    || fail "zone 1 of the instrument does not hold the range $high..$high"

click "${CLOSE[@]}" 1
shot 18-closed-to-browser

kill -TERM "$pid"
timeout 20 tail --pid="$pid" -f /dev/null || fail "editor did not quit"
echo "multi editor end-to-end: passed"
