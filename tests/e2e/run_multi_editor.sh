#!/usr/bin/env bash
# Edits the current multi live against the virtual instrument: MULTI, EDIT
# opens the multi editor on a four-zone multi (tabs 1-4, no DELETE ZONE);
# zone 2's Transpose is changed (5/1/0/0/18 on the wire and in the
# instrument; COMPARE lets the stored value be heard and puts 15 back), a
# zone is switched off (the page shows only its Status), MIX shows a column
# per zone, Knob 3's Destination sends with sub number 21,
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
wheel() { xdotool mousemove "$1" "$2"; sleep 0.3; for _ in $(seq "$4"); do xdotool click "$3"; sleep 0.1; done; sleep 0.5; }
tab() { echo $(( 158 + 52 * ($1 - 1) )) 215; }
page_button() { echo 73 $(( 249 + 39 * $1 )); }
zone_request() { printf 'f0 07 46 01 00 0b 00 00 00 02 %02x 00 f7' $(( $1 - 1 )); }
# Clicks a tab until the editor asks the instrument for its zone. The instrument's answer reloads
# the page from what it carried and would take back an edit made before it arrived; nothing on the
# screen or the wire tells when the editor has taken it in, so edits rest a second after the request.
choose_zone() {
    local asked
    asked=$(received "$(zone_request "$1")")
    click_until $(tab "$1") got "$(zone_request "$1")" $(( asked + 1 )) || fail "zone $1 was not asked for"
}

MULTI_BUTTON=(219 38); MULTI_EDIT=(921 142)
DUPLICATE=(760 103); DELETE_ZONE=(870 103); BOX_OK=(466 458); CLOSE=(975 726); COMPARE=(885 726)
TRANSPOSE=(581 348); STATUS=(187 292); KNOB3_DESTINATION=(368 389); CLOCK_SOURCE=(204 376)
KNOB1_MODE=(270 294); KEY_ZONE_HIGH=(784 428); ARP_LATCH=(900 317)
PROGRAM_ASSIGN=(234 353); PROGRAM_603=(134 366); CHOOSER_OK=(925 626); IMPORT_ZONE=(650 103); COPY_SOURCE_MULTI_3=(171 217); COPY_SOURCE_ZONE_2=(457 193); COPY_CLOSE=(910 688)
# Areas that change with the page (its title and first fields), with the dialogs over the editor,
# with the copy dialog's zone list, and with the chooser's display of what is chosen.
PAGE_AREA=(400 200 180 240); EDITOR_AREA=(200 200 100 150); COPY_ZONES=(400 100 360 150); CHOSEN=(200 40 455 85)
show_page() { click_changing $(page_button "$1") "${PAGE_AREA[@]}" || fail "page button $1 did not show its page"; }

start_connected multi-editor

switches=$(received "${SWITCH}2")
switch_mode "${MULTI_BUTTON[@]}" 2
sit_out_switch 2 "$switches"
shot 01-browser
click_until "${MULTI_EDIT[@]}" got "$(zone_request 1)" || fail "the editor did not ask for zone 1"
shot 02-zone-page

choose_zone 2
wheel "${TRANSPOSE[@]}" 4 3
wait_run 05 01 00 00 12 15 || fail "zone 2's transpose did not reach the instrument as 15"
shot 03-zone2-transposed
# COMPARE: the instrument plays the stored multi, zone 2's transpose as stored; COMPARE again puts 15 back.
click_until "${COMPARE[@]}" eval '[ "$(multi_value 5 1 0 0 18)" != 15 ]' || fail "COMPARE did not let zone 2's stored transpose be heard"
shot 03a-comparing
click_until "${COMPARE[@]}" eval '[ "$(multi_value 5 1 0 0 18)" = 15 ]' || fail "COMPARE did not put zone 2's transpose 15 back"

wheel "${STATUS[@]}" 5 1
wait_run 05 01 00 00 00 1 || fail "zone 2's status 1 was not sent"
shot 04-zone2-off
wheel "${STATUS[@]}" 4 1

show_page 1
shot 05-mix
show_page 10
shot 06-knobs
wheel "${KNOB3_DESTINATION[@]}" 5 2
wait_until eval '! run_is 05 01 02 15 00 none' || fail "knob 3's destination was not sent with sub number 21"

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

show_page 2
shot 07-common
wheel "${CLOCK_SOURCE[@]}" 4 1
wait_run 05 00 05 00 18 0 || fail "the external clock did not send 0 on the tempo parameter"
shot 08-common-external-clock

for k in 3 4 5 6 7 8 9 11; do
    show_page $k
    shot "09-page-$k"
done
show_page 12
shot 10-arp
# Zone 2's arpeggiator: Latch one step goes out on the zone's arpeggiator block and the instrument holds it.
latch_before=$(multi_value 5 1 5 0 3)
wheel "${ARP_LATCH[@]}" 5 1
latch_moved() { latch=$(last_run 05 01 05 00 03); [ "$latch" != none ] && [ "$latch" != "$latch_before" ]; }
wait_until latch_moved || fail "zone 2's arpeggiator Latch did not go out"
[ "$(multi_value 5 1 5 0 3)" = "$latch" ] || fail "zone 2 of the instrument's multi does not hold Latch $latch"
shot 10a-arp-latch
before=$(look "${PAGE_AREA[@]}")
xdotool key Escape
wait_until looks_other_than "$before" "${PAGE_AREA[@]}" || fail "Escape did not close the arpeggiator"

# A question box over the editor; its OK sends the zone command. The tabs follow once the
# instrument has answered with the new multi.
TAB_5_AREA=(40 16 346 207)
choose_zone 2
click_changing "${DUPLICATE[@]}" "${EDITOR_AREA[@]}" || fail "DUPLICATE asked no question"
shot 11-duplicate-question
tab5=$(look "${TAB_5_AREA[@]}")
click_until "${BOX_OK[@]}" eval '[ "$(zone_commands 09 01)" -ge 1 ]' || fail "the instrument did not receive the duplicate command for zone index 1"
shot 12-duplicating
[ "$(zone_commands 09 01)" -eq 1 ] || fail "the instrument received the duplicate command for zone index 1 twice"
wait_until looks_other_than "$tab5" "${TAB_5_AREA[@]}" || fail "no fifth tab after duplicating"
shot 13-five-zones

choose_zone 5
click_changing "${DELETE_ZONE[@]}" "${EDITOR_AREA[@]}" || fail "DELETE ZONE asked no question"
tab5=$(look "${TAB_5_AREA[@]}")
click_until "${BOX_OK[@]}" eval '[ "$(zone_commands 0a 04)" -ge 1 ]' || fail "the instrument did not receive the delete command for zone index 4"
[ "$(zone_commands 0a 04)" -eq 1 ] || fail "the instrument received the delete command for zone index 4 twice"
wait_until looks_other_than "$tab5" "${TAB_5_AREA[@]}" || fail "the fifth tab stayed after deleting"
shot 14-four-zones-again

choose_zone 1
click_changing "${IMPORT_ZONE[@]}" "${EDITOR_AREA[@]}" || fail "IMPORT ZONE opened no copy dialog"
shot 15-import-zone
click_changing "${COPY_SOURCE_MULTI_3[@]}" "${COPY_ZONES[@]}" || fail "multi 3 showed no zones to copy"
click_until "${COPY_SOURCE_ZONE_2[@]}" got "f0 07 46 01 00 0b 00 00 00 02 00 01" || fail "the copied zone did not reach the instrument as zone 1"
shot 16-zone-copied
click_changing "${COPY_CLOSE[@]}" "${EDITOR_AREA[@]}" || fail "the copy dialog did not close"
shot 17-back-in-the-editor

# Zone 1's Program Assign: a click opens the program chooser.
show_page 0
click_changing "${PROGRAM_ASSIGN[@]}" "${EDITOR_AREA[@]}" || fail "Program Assign opened no program chooser"
shot 17a-program-chooser
click_changing "${PROGRAM_603[@]}" "${CHOSEN[@]}" || fail "the chooser did not show program 603 as chosen"
click_until "${CHOOSER_OK[@]}" run_is 05 00 00 00 0e 603 || fail "program 603 did not go out as zone 1's Program Assign"
shot 17b-program-assigned
[ "$(multi_value 5 0 0 0 14)" = 603 ] || fail "zone 1 of the instrument's multi does not hold program 603"

# Key Zone High wheeled down past Key Zone Low: the low end goes along, on the wire and on the instrument.
low_before=$(multi_value 5 0 0 0 15)
high_before=$(multi_value 5 0 0 0 16)
wheel "${KEY_ZONE_HIGH[@]}" 5 $(( high_before - low_before + 5 ))
# Until the last step of the wheel has gone out and the instrument holds what it sent.
range_settled() {
    local high
    high=$(last_run 05 00 00 00 10)
    run_is 05 00 00 00 0f "$high" && [ "$(multi_value 5 0 0 0 15)" = "$high" ] && [ "$(multi_value 5 0 0 0 16)" = "$high" ]
}
wait_until range_settled || true   # the checks below say what is wrong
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
