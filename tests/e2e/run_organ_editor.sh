#!/usr/bin/env bash
# Edits an organ program and its arpeggiator live against the virtual
# instrument: organ program 119 on channel 1, EDIT opens the organ editor; the
# 8' drawbar is pulled (controller 22 on the wire and in the instrument), the
# instrument moves the 2 2/3' drawbar by itself (it moves on the page); ARP
# opens the arpeggiator, which is switched to the step sequencer, a step of the
# note lane is dragged a semitone every five pixels (parameter 34 of block 6
# with the step index, stored in the instrument), and a preset is chosen from the list (the panel reloads from
# the instrument), and Escape closes the arpeggiator; the MIDI monitor lists the
# traffic. Screenshots go to <folder>.
# Usage: run_organ_editor.sh <editor binary> <folder for screenshots>
set -euo pipefail

editor=$1
shots=$2
mkdir -p "$shots"

source "$(dirname "$0")/common.sh" "$@"
shot() { import -window root "$shots/organ-$1.png"; }
# A byte (offset in decimal) of channel 1's arpeggiator in the virtual instrument, as a signed number.
arp_byte() { signed_byte "$(ask "arp 0 " "dump-arp 0" | awk '{ print $3 }')" "$1"; }
# The value of a controller on channel 1 in the virtual instrument.
instrument_controller() { ask "cc 0 $1 " "dump-cc 0 $1" | awk '{ print $4 }'; }
request() { echo "f0 07 46 01 00 02 00 00 00 $1 00 00 f7"; }
requests() { received "$(request "$1")"; }
# The area of the screen a drawbar moves in, as a picture for comparing.
drawbar_area() { import -window root -crop "40x200+$(( $1 - 20 ))+322" "$home/$2.png"; }

KEY_1=(725 165); KEY_9=(849 257); KEY_ENTER=(849 303); EDIT=(487 685)
DRAWBAR_8=361; DRAWBAR_2_THIRDS=481; ARP=(510 100)
MONITOR_BUTTON=(300 455); MODE=(435 144); PRESET=(245 144); NOTE_STEP_1_X=147; THIRD_PRESET=(400 320); FIRST_PRESET=(400 267); PAGE_CLOSE=(960 696)

start_connected organ-editor

click "${KEY_1[@]}" 0.2
click "${KEY_1[@]}" 0.2
click "${KEY_9[@]}" 0.2
click "${KEY_ENTER[@]}" 1
wait_until got "f0 07 46 01 00 20 00 00 77 f7" || fail "organ program 119 was not chosen"

asked=$(requests 00)
click_until "${EDIT[@]}" got "$(request 00)" $(( asked + 1 )) || fail "the organ editor did not ask for channel 1's edit buffer"
shot 01-opened

# The 8' drawbar pulled out: controller 22 on channel 1, and the instrument holds the value.
drag "$DRAWBAR_8" 352 0 60 0 60; xdotool mousemove 700 600
last_pulled() { grep "^b0 16 " "$log" | tail -n 1 | awk '{ print $3 }'; }
wait_until eval '[ "$(instrument_controller 22)" = "$(( 0x$(last_pulled) ))" ]' || true   # the checks below say what is wrong
shot 02-eight-foot-pulled
pulled=$(last_pulled)
[ -n "$pulled" ] || fail "no controller 22 reached the instrument"
[ "$(instrument_controller 22)" -eq $(( 0x$pulled )) ] || fail "the instrument does not hold controller 22 at $(( 0x$pulled ))"
(( 0x$pulled > 64 )) || fail "pulling the drawbar down sent only $(( 0x$pulled ))"

# The instrument's player pushes the 2 2/3' drawbar out: it moves on the page.
drawbar_area "$DRAWBAR_2_THIRDS" before
pixels_changed() {
    drawbar_area "$DRAWBAR_2_THIRDS" after
    changed=$(compare -metric AE "$home/before.png" "$home/after.png" null: 2>&1 || true)
    [ "${changed%% *}" -gt 100 ]
}
play "b0 18 64"
wait_until pixels_changed || fail "the 2 2/3' drawbar did not move on the page ($changed pixels changed)"
shot 03-moved-by-the-instrument

# ARP: the arpeggiator of the program, asked of the instrument.
asked=$(requests 06)
click_until "${ARP[@]}" got "$(request 06)" $(( asked + 1 )) || fail "the arpeggiator did not ask for block 6"
shot 04-arpeggiator

# A click steps the mode on to its end and back (Step Sequencer, Classic, Off, Classic ...); click until the
# instrument plays a step sequence. Each click waits for its step to reach the instrument.
mode_runs() { received "param ch1 1/0/6/0/28 = "; }
for k in 1 2 3 4; do
    sent=$(mode_runs)
    click_until "${MODE[@]}" eval '[ "$(mode_runs)" -gt "$sent" ]' || fail "a click on the mode sent no step"
    [ "$k" -ne 1 ] || shot 05-mode-stepped
    [ "$(arp_byte 41)" -ne 1 ] || break
done
[ "$(arp_byte 41)" -eq 1 ] || fail "the instrument's arpeggiator is not in the step-sequencer mode"
[ "$(last_run 01 00 06 00 1c)" -eq 1 ] || fail "the mode did not go out as parameter 28 of block 6"
shot 06-step-sequencer

# Step 1 of the note lane dragged up: parameter 34, step index 0, stored at the lane's first byte.
# The note moves a semitone every five pixels: 58 pixels up make 11 semitones.
note_before=$(arp_byte 52)
drag "$NOTE_STEP_1_X" 320 0 -30 0 -28; xdotool mousemove 700 700
wait_run 01 00 06 00 22 $(( note_before + 11 )) || true   # the checks below say what is wrong
shot 07-note-step-dragged
note=$(last_run 01 00 06 00 22)
[ "$note" != none ] || fail "no note-lane step reached the instrument"
[ "$(arp_byte 52)" -eq "$note" ] || fail "the instrument's first note step is $(arp_byte 52), not the $note sent"
[ "$note" -eq $(( note_before + 11 )) ] || fail "dragging the step 58 pixels up moved it from $note_before to $note"

# A preset from the list: sent as parameter 37 of block 0, and the panel reloads from the instrument.
asked=$(requests 06)
# The preset list's frame, and the drawbars' panel of the organ page.
preset_list_open() { is_colour 216 400 "#3A3D42"; }
organ_page_shown() { is_colour 100 450 "#1D1E20"; }   # the drawbar panel, left of the 16' drawbar
click_until "${PRESET[@]}" preset_list_open || fail "no preset list opened"
shot 08-preset-list
click_until "${THIRD_PRESET[@]}" run_is 01 00 00 00 25 3 || fail "preset 3 did not reach the instrument"
shot 09-preset-chosen
wait_until got "$(request 06)" $(( asked + 1 )) || fail "choosing a preset did not ask for the arpeggiator again"
[ "$(arp_byte 41)" -eq 0 ] || fail "the instrument's arpeggiator is not preset 3's classic one"

# Preset 1 after preset 3 goes out; preset 1 again (the one shown) does not: the instrument
# would copy it over the edits made since.
click_until "${PRESET[@]}" preset_list_open || fail "no preset list opened for preset 1"
click_until "${FIRST_PRESET[@]}" has_runs 1/0/0/0/37 1 1 || fail "preset 1 did not reach the instrument"
click_until "${PRESET[@]}" preset_list_open || fail "no preset list opened for preset 1 again"
click "${FIRST_PRESET[@]}" 0.2
wait_until eval '! preset_list_open' || fail "choosing the preset shown did not close the list"
[ "$(runs_of 1/0/0/0/37 1)" -eq 1 ] || fail "the preset shown was sent again, over the edits made since"
shot 09a-preset-1-twice

# Escape closes the arpeggiator: the drawbars under it take the mouse again.
xdotool key Escape
wait_until organ_page_shown || fail "Escape left the arpeggiator on the screen"
shot 10-back-on-the-organ-page
before=$(received "b0 16 ")
drag "$DRAWBAR_8" 472 0 -40 0 -50; xdotool mousemove 700 600
wait_until got "b0 16 " $(( before + 1 )) || fail "Escape did not close the arpeggiator"
click_until "${PAGE_CLOSE[@]}" eval '! organ_page_shown' || fail "CLOSE did not close the organ page"
shot 11-closed-to-browser

# The MIDI monitor from the MIDI panel: the instrument's note and a drawbar it moves, a key played here.
MONITOR_ROWS=(400 40 60 120)
click_changing "${MIDI[@]}" "${SETUP_TITLE[@]}" || fail "MIDI opened no setup panel"
click_changing "${MONITOR_BUTTON[@]}" "${SETUP_TITLE[@]}" || fail "MIDI MONITOR opened no monitor"
before=$(look "${MONITOR_ROWS[@]}")
play "90 3c 64" "80 3c 00" "b0 18 20"
wait_until looks_other_than "$before" "${MONITOR_ROWS[@]}" || fail "the MIDI monitor listed nothing from the instrument"
notes=$(received "90 24 64")
xdotool key z
wait_until got "90 24 64" $(( notes + 1 )) || fail "z typed over the MIDI monitor did not play"
shot 12-midi-monitor

kill -TERM "$pid"
timeout 20 tail --pid="$pid" -f /dev/null || fail "editor did not quit"
