#!/usr/bin/env bash
# Edits a program live against the virtual instrument: program 40 (ten layers)
# on channel 1, EDIT opens the program editor; Monophonic is switched on, Out
# Gain dragged, Pitch Bend Range Dn turned down, the gain drag taken back with
# Ctrl+Z; COMPARE lets the stored program be heard and puts the edits back;
# the insert FX chain is chosen by category in the chain selector;
# IMPORT LAYER copies layer 3 of program 3 into layer 1; INFO shows the
# virtual parameter table, whose second row is assigned to KNOB 2 (controller
# 73) through the value selector; layer 2's Key Map 1 is chosen in the key map
# selector; CLOSE returns to the browser. Every step is checked on the wire and in the
# instrument's edit buffer. Screenshots go to <folder>.
# Usage: run_program_editor.sh <editor binary> <folder for screenshots>
set -euo pipefail

editor=$1
shots=$2
mkdir -p "$shots"

source "$(dirname "$0")/common.sh" "$@"
shot() { import -window root "$shots/editor-$1.png"; }
# The value of the last parameter-change run for channel 1 and a param number (hex) of block b (hex).
last_value() {
    local run high low
    run=$(grep -A4 "^b0 70 $1" "$log" | grep -A2 "^b0 72 $2" | grep -E "^b0 7[67]" | tail -n 2 | awk '{ print $3 }' | tr '\n' ' ')
    [ -n "$run" ] || { echo none; return; }
    read -r high low <<< "$run"
    echo $(( 0x$high * 128 + 0x$low - 8192 ))
}
# Channel 1's whole edit buffer in hex, from a dump newer than any before.
buffer_hex() { ask "edit-buffer 0 " "dump 0" | awk '{ print $3 }'; }
# One byte (offset in decimal) of channel 1's edit buffer in the virtual instrument, as a signed number.
buffer_byte() { signed_byte "$(buffer_hex)" "$1"; }
# Whether a byte of the edit buffer holds a value.
buffer_is() { [ "$(buffer_byte "$1")" -eq "$2" ]; }
# The 16-bit number at a byte (offset in decimal) of the edit buffer.
buffer_word() { local hex; hex=$(buffer_hex); echo $(( $(signed_byte "$hex" "$1") * 256 + ($(signed_byte "$hex" $(( $1 + 1 ))) & 255) )); }
# Whether a byte of the edit buffer holds the value last sent for a param of a block (both in hex).
buffer_is_last() { [ "$(buffer_byte "$1")" = "$(last_value "$2" "$3")" ]; }
# Byte k of a row of the assignment list in channel 1's edit buffer (after the layers and the name list).
assignment_byte() {
    local hex at count i
    hex=$(buffer_hex)
    byte() { echo $(( 0x${hex:$(( 2 * $1 )):2} )); }
    at=$(( 250 + 318 * $(byte 60) ))
    count=$(byte $(( at + 3 )))
    at=$(( at + 4 ))
    for (( i = 0; i < count; i++ )); do at=$(( at + 8 + $(byte $(( at + 7 ))) )); done
    byte $(( at + 4 + 4 * $1 + $2 ))
}


KEY_4=(725 211); KEY_0=(787 303); KEY_ENTER=(849 303); EDIT=(487 685)
OUT_GAIN=(370 176); MONOPHONIC=(608 143); PB_DOWN=(870 208); INSERT_FX=(170 295); COMPARE=(334 93)
REVERB=(572 369); FIRST_CHAIN=(147 94); SELECTOR_CLOSE=(882 623); EDITOR_CLOSE=(954 724)
IMPORT_LAYER=(790 94); COPY_SOURCE_PROGRAM_3=(151 257); COPY_SOURCE_LAYER_3=(462 250); COPY_CLOSE=(880 728)
INFO=(445 94); TABLE_ROW_2_ASSIGNED=(680 148); TABLE_CLOSE=(935 706); LAYER_2_KEYMAP=(349 418)
KEYMAP_2844=(146 298); KEYMAP_OK=(925 626)

start_connected editor-program

click "${KEY_4[@]}" 0.2
click "${KEY_0[@]}" 0.2
click "${KEY_ENTER[@]}" 1
wait_until got "f0 07 46 01 00 20 00 00 28 f7" || fail "program 40 was not chosen"

asked=$(received "f0 07 46 01 00 02 00 00 00 00 00 00 f7")
click_until "${EDIT[@]}" got "f0 07 46 01 00 02 00 00 00 00 00 00 f7" $(( asked + 1 )) \
    || fail "the editor did not ask for channel 1's edit buffer"
shot 01-opened

# Switched off first when the program plays mono already, so the switch turns it on in front of us.
mono() { (( ($(buffer_byte 61) & 1) == $1 )); }
mono 0 || { click_until "${MONOPHONIC[@]}" mono 0 || fail "Monophonic did not switch off"; shot 02a-monophonic-off; }
click_until "${MONOPHONIC[@]}" mono 1 || fail "Monophonic is not set in the instrument's flags ($(buffer_byte 61))"
shot 02-monophonic

gain_before=$(buffer_byte 80)
drag "${OUT_GAIN[@]}" 0 -8 0 -8 0 -8
wait_until eval '[ "$(buffer_byte 80)" != "$gain_before" ]' || fail "Out Gain did not change the instrument's edit buffer ($gain_before)"
wait_until buffer_is_last 80 01 14 || fail "the last Out Gain run ($(last_value 01 14)) is not the buffer's $(buffer_byte 80)"
gain_after=$(buffer_byte 80)
shot 03-out-gain

down_before=$(buffer_byte 78)
xdotool mousemove "${PB_DOWN[@]}" sleep 0.2 click --repeat 3 --delay 150 5
wait_until buffer_is 78 $(( down_before + 3 )) || fail "three steps down of Pitch Bend Range Dn stored $(buffer_byte 78) (was $down_before)"
down_after=$(buffer_byte 78)
shot 04-pitch-bend-down
[ "$(last_value 01 13)" -eq "$down_after" ] || fail "Pitch Bend Range Dn did not go out negated"

# Ctrl+Z three times takes the three steps of the bend range back, a fourth the gain drag (one step).
xdotool key ctrl+z ctrl+z ctrl+z ctrl+z
wait_until buffer_is 78 "$down_before" || fail "undo did not restore Pitch Bend Range Dn"
wait_until buffer_is 80 "$gain_before" || fail "undo did not restore Out Gain as one step"
shot 05-undone
xdotool key ctrl+shift+z
wait_until buffer_is 80 "$gain_after" || fail "redo did not make the gain drag again"

# COMPARE: the instrument plays the stored program (its Out Gain as stored) and the page takes no
# edits; COMPARE again puts the edited program back into the instrument, every byte of it.
edited=$(buffer_hex)
click_until "${COMPARE[@]}" buffer_is 80 "$gain_before" || fail "COMPARE did not let the stored Out Gain be heard"
shot 05a-comparing
drag "${OUT_GAIN[@]}" 0 -8 0 -8
[ "$(buffer_byte 80)" -eq "$gain_before" ] || fail "an edit went through while comparing"
# An edit that went through late shows here: the edited program would come back changed.
click_until "${COMPARE[@]}" eval '[ "$(buffer_hex)" = "$edited" ]' || fail "COMPARE did not put the edited program back byte for byte"
shot 05b-edits-back

click_changing "${INSERT_FX[@]}" 200 100 472 319 || fail "INSERT FX opened no chain selector"
shot 06-fx-selector
click_changing "${REVERB[@]}" 300 200 47 84 || fail "the REVERB category listed no chains"
chain_sent() { [ "$(last_value 05 01)" -gt 0 ] 2>/dev/null; }
click_until "${FIRST_CHAIN[@]}" chain_sent || fail "no insert FX chain reached the instrument"
shot 07-fx-chosen
chain=$(last_value 05 01)
wait_until eval '[ "$(buffer_word 109)" -eq "$chain" ]' || fail "the instrument's edit buffer does not hold chain $chain"
click_changing "${SELECTOR_CLOSE[@]}" 200 100 472 319 || fail "the chain selector did not close"
shot 08-back-in-editor

# IMPORT LAYER, "Copy to Layer 1" (the menu's first item), then layer 3 of program 3.
click_changing "${IMPORT_LAYER[@]}" 200 60 690 104 || fail "IMPORT LAYER opened no menu"
before=$(look 200 200 51 157)
xdotool key Down Return
wait_until looks_other_than "$before" 200 200 51 157 || fail "the copy dialog did not open"
shot 08a-copy-dialog
click_changing "${COPY_SOURCE_PROGRAM_3[@]}" 300 200 312 150 || fail "program 3 showed no layers to copy"
click_until "${COPY_SOURCE_LAYER_3[@]}" got "f0 07 46 01 00 02 00 00 00 01 00 01" \
    || fail "the copied layer did not reach the instrument as layer 1 of channel 1"
shot 08b-layer-copied
click_changing "${COPY_CLOSE[@]}" 200 200 51 157 || fail "the copy dialog did not close"
shot 08c-back-with-the-layer

# INFO: the virtual parameter table; row 2's "Assigned to:" through the value selector.
click_changing "${INFO[@]}" 300 200 500 120 || fail "INFO showed no parameter table"
shot 08d-parameter-table
click_changing "${TABLE_ROW_2_ASSIGNED[@]}" 250 300 760 100 || fail "the value selector did not open"
xdotool key 7 3 Return
wait_until eval '[ "$(last_value 09 02)" = 73 ]' || fail "the assignment did not go out as block 9, param 2"
wait_until eval '[ "$(assignment_byte 1 3)" -eq 73 ]' || fail "row 2 of the instrument's assignment list is not controller 73"
shot 08e-assigned-in-selector
before=$(look 250 300 760 100)
xdotool key Escape
wait_until looks_other_than "$before" 250 300 760 100 || fail "Escape did not close the value selector"
shot 08f-table-shows-knob-2
click_changing "${TABLE_CLOSE[@]}" 300 200 500 120 || fail "the parameter table did not close"

# Layer 2's Key Map 1: a click opens the key map selector, which marks the chosen map.
click_changing "${LAYER_2_KEYMAP[@]}" 300 200 46 200 || fail "the key map selector did not open"
shot 08g-keymap-selector
click_changing "${KEYMAP_2844[@]}" 200 40 455 85 || fail "key map 2844 was not shown as chosen in the selector"
click_until "${KEYMAP_OK[@]}" eval '[ "$(last_value 0a 0a)" = 2844 ]' || fail "key map 2844 did not go out for layer 2"
shot 08h-keymap-chosen
wait_until eval '[ "$(buffer_word 709)" -eq 2844 ]' || fail "layer 2 of the instrument's edit buffer does not play key map 2844"

click "${EDITOR_CLOSE[@]}" 1
shot 09-closed-to-browser
click "${MIXER_BUTTON[@]}" 1
shot 10-mixer-follows

kill -TERM "$pid"
timeout 20 tail --pid="$pid" -f /dev/null || fail "editor did not quit"
