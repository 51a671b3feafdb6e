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
arp_byte() {
    play "dump-arp 0"
    sleep 0.4
    local hex b
    hex=$(grep "^arp 0 " "$log" | tail -n 1 | awk '{ print $3 }')
    b=$(( 0x${hex:$(( 2 * $1 )):2} ))
    echo $(( b > 127 ? b - 256 : b ))
}
instrument_controller() {
    play "dump-cc 0 $1"
    sleep 0.4
    grep "^cc 0 $1 " "$log" | tail -n 1 | awk '{ print $4 }'
}
requests() { received "f0 07 46 01 00 02 00 00 00 $1 00 00 f7"; }
# The area of the screen a drawbar moves in, as a picture for comparing.
drawbar_area() { import -window root -crop "40x200+$(( $1 - 20 ))+322" "$home/$2.png"; }

HOME="$home" ZK7_VIRTUAL_INSTRUMENT_LOG="$log" ZK7_VIRTUAL_INSTRUMENT_KEYS="$keys" "$editor" 2>>"$shots/organ-editor.stderr" &
pid=$!
timeout 20 xdotool search --sync --name "^Velmoran ZK7$" > /dev/null || fail "no window appeared"
sleep 1.8

KEY_1=(725 165); KEY_9=(849 257); KEY_ENTER=(849 303); EDIT=(487 685)
DRAWBAR_8=361; DRAWBAR_2_THIRDS=481; ARP=(510 100)
MONITOR_BUTTON=(300 455); MODE=(435 144); PRESET=(245 144); NOTE_STEP_1_X=147; THIRD_PRESET=(400 320); FIRST_PRESET=(400 267); PAGE_CLOSE=(960 696)

click "${ABOUT[@]}"
click "${MIDI[@]}"
choose_virtual_ports
click "${SETUP_OK[@]}" 1

click "${KEY_1[@]}" 0.2
click "${KEY_1[@]}" 0.2
click "${KEY_9[@]}" 0.2
click "${KEY_ENTER[@]}" 1
wait_for "f0 07 46 01 00 20 00 00 77 f7" 25 || fail "organ program 119 was not chosen"

click "${EDIT[@]}" 1.5
shot 01-opened
[ "$(requests 00)" -ge 1 ] || fail "the organ editor did not ask for channel 1's edit buffer"

# The 8' drawbar pulled out: controller 22 on channel 1, and the instrument holds the value.
drag "$DRAWBAR_8" 352 0 60 0 60; xdotool mousemove 700 600
sleep 0.6
shot 02-eight-foot-pulled
pulled=$(grep "^b0 16 " "$log" | tail -n 1 | awk '{ print $3 }')
[ -n "$pulled" ] || fail "no controller 22 reached the instrument"
[ "$(instrument_controller 22)" -eq $(( 0x$pulled )) ] || fail "the instrument does not hold controller 22 at $(( 0x$pulled ))"
(( 0x$pulled > 64 )) || fail "pulling the drawbar down sent only $(( 0x$pulled ))"

# The instrument's player pushes the 2 2/3' drawbar out: it moves on the page.
drawbar_area "$DRAWBAR_2_THIRDS" before
play "b0 18 64"
sleep 0.8
drawbar_area "$DRAWBAR_2_THIRDS" after
shot 03-moved-by-the-instrument
changed=$(compare -metric AE "$home/before.png" "$home/after.png" null: 2>&1 || true)
[ "${changed%% *}" -gt 100 ] || fail "the 2 2/3' drawbar did not move on the page ($changed pixels changed)"

# ARP: the arpeggiator of the program, asked of the instrument.
click "${ARP[@]}" 1.5
shot 04-arpeggiator
[ "$(requests 06)" -ge 1 ] || fail "the arpeggiator did not ask for block 6"

# A click steps the mode on to its end and back (Step Sequencer, Classic, Off, Classic ...); click until the
# instrument plays a step sequence.
for k in 1 2 3 4; do
    click "${MODE[@]}" 0.8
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
sleep 0.8
shot 07-note-step-dragged
note=$(last_run 01 00 06 00 22)
[ "$note" != none ] || fail "no note-lane step reached the instrument"
[ "$(arp_byte 52)" -eq "$note" ] || fail "the instrument's first note step is $(arp_byte 52), not the $note sent"
[ "$note" -eq $(( note_before + 11 )) ] || fail "dragging the step 58 pixels up moved it from $note_before to $note"

# A preset from the list: sent as parameter 37 of block 0, and the panel reloads from the instrument.
asked=$(requests 06)
click "${PRESET[@]}" 1
shot 08-preset-list
click "${THIRD_PRESET[@]}" 1.2
shot 09-preset-chosen
[ "$(last_run 01 00 00 00 25)" -eq 3 ] || fail "preset 3 did not reach the instrument"
[ "$(requests 06)" -gt "$asked" ] || fail "choosing a preset did not ask for the arpeggiator again"
[ "$(arp_byte 41)" -eq 0 ] || fail "the instrument's arpeggiator is not preset 3's classic one"

# Preset 1, then preset 1 again (the one shown): each choice goes out.
for k in 1 2; do
    click "${PRESET[@]}" 1
    click "${FIRST_PRESET[@]}" 1.2
    wait_runs 1/0/0/0/37 1 "$k" || fail "choice $k of preset 1 did not reach the instrument"
done
shot 09a-preset-1-twice

# Escape closes the arpeggiator: the drawbars under it take the mouse again.
xdotool key Escape
sleep 0.8
shot 10-back-on-the-organ-page
before=$(received "b0 16 ")
drag "$DRAWBAR_8" 472 0 -40 0 -50; xdotool mousemove 700 600
sleep 0.6
[ "$(received "b0 16 ")" -gt "$before" ] || fail "Escape did not close the arpeggiator"
click "${PAGE_CLOSE[@]}" 1
shot 11-closed-to-browser

# The MIDI monitor from the MIDI panel: the instrument's note and a drawbar it moves, a key played here.
click "${MIDI[@]}"
click "${MONITOR_BUTTON[@]}" 1
play "90 3c 64" "80 3c 00" "b0 18 20"
sleep 0.6
xdotool key z
sleep 0.6
shot 12-midi-monitor

kill -TERM "$pid"
timeout 20 tail --pid="$pid" -f /dev/null || fail "editor did not quit"
