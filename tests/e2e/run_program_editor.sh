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
    read -r high low <<< "$run"
    echo $(( 0x$high * 128 + 0x$low - 8192 ))
}
# One byte (offset in decimal) of channel 1's edit buffer in the virtual instrument, as a signed number.
buffer_byte() {
    play "dump 0"
    sleep 0.4
    local hex b
    hex=$(grep "^edit-buffer 0 " "$log" | tail -n 1 | awk '{ print $3 }')
    b=$(( 0x${hex:$(( 2 * $1 )):2} ))
    echo $(( b > 127 ? b - 256 : b ))
}
# Channel 1's whole edit buffer in hex, from a dump newer than any before.
buffer_hex() {
    local before i
    before=$(grep -c "^edit-buffer 0 " "$log" 2>/dev/null || true)
    play "dump 0"
    for i in $(seq 1 50); do [ "$(grep -c "^edit-buffer 0 " "$log" 2>/dev/null || true)" -gt "$before" ] && break; sleep 0.1; done
    grep "^edit-buffer 0 " "$log" | tail -n 1 | awk '{ print $3 }'
}
# Byte k of a row of the assignment list in channel 1's edit buffer (after the layers and the name list).
assignment_byte() {
    play "dump 0"
    sleep 0.4
    local hex at count i
    hex=$(grep "^edit-buffer 0 " "$log" | tail -n 1 | awk '{ print $3 }')
    byte() { echo $(( 0x${hex:$(( 2 * $1 )):2} )); }
    at=$(( 250 + 318 * $(byte 60) ))
    count=$(byte $(( at + 3 )))
    at=$(( at + 4 ))
    for (( i = 0; i < count; i++ )); do at=$(( at + 8 + $(byte $(( at + 7 ))) )); done
    byte $(( at + 4 + 4 * $1 + $2 ))
}

HOME="$home" ZK7_VIRTUAL_INSTRUMENT_LOG="$log" ZK7_VIRTUAL_INSTRUMENT_KEYS="$keys" "$editor" 2>>"$shots/editor-program.stderr" &
pid=$!
timeout 20 xdotool search --sync --name "^Velmoran ZK7$" > /dev/null || fail "no window appeared"
sleep 1.8

KEY_4=(725 211); KEY_0=(787 303); KEY_ENTER=(849 303); EDIT=(487 685)
OUT_GAIN=(370 176); MONOPHONIC=(608 143); PB_DOWN=(870 208); INSERT_FX=(170 295); COMPARE=(334 93)
REVERB=(572 369); FIRST_CHAIN=(147 94); SELECTOR_CLOSE=(882 623); EDITOR_CLOSE=(954 724)
IMPORT_LAYER=(790 94); COPY_SOURCE_PROGRAM_3=(151 257); COPY_SOURCE_LAYER_3=(462 250); COPY_CLOSE=(880 728)
INFO=(445 94); TABLE_ROW_2_ASSIGNED=(680 148); TABLE_CLOSE=(935 706); LAYER_2_KEYMAP=(349 418)
KEYMAP_2844=(146 298); KEYMAP_OK=(925 626)

click "${ABOUT[@]}"
click "${MIDI[@]}"
choose_virtual_ports
click "${SETUP_OK[@]}" 1

click "${KEY_4[@]}" 0.2
click "${KEY_0[@]}" 0.2
click "${KEY_ENTER[@]}" 1
wait_for "f0 07 46 01 00 20 00 00 28 f7" 25 || fail "program 40 was not chosen"

click "${EDIT[@]}" 1.5
shot 01-opened
wait_for "f0 07 46 01 00 02 00 00 00 00 00 00 f7" 25 || fail "the editor did not ask for channel 1's edit buffer"

# Switched off first when the program plays mono already, so the switch turns it on in front of us.
(( ($(buffer_byte 61) & 1) == 0 )) || { click "${MONOPHONIC[@]}" 0.8; shot 02a-monophonic-off; }
(( ($(buffer_byte 61) & 1) == 0 )) || fail "Monophonic did not switch off"
click "${MONOPHONIC[@]}" 0.8
shot 02-monophonic
flags=$(buffer_byte 61)
(( (flags & 1) == 1 )) || fail "Monophonic is not set in the instrument's flags ($flags)"

gain_before=$(buffer_byte 80)
drag "${OUT_GAIN[@]}" 0 -8 0 -8 0 -8
sleep 0.6
shot 03-out-gain
gain_after=$(buffer_byte 80)
[ "$gain_after" != "$gain_before" ] || fail "Out Gain did not change the instrument's edit buffer ($gain_before)"
[ "$(last_value 01 14)" = "$gain_after" ] || fail "the last Out Gain run ($(last_value 01 14)) is not the buffer's $gain_after"

down_before=$(buffer_byte 78)
xdotool mousemove "${PB_DOWN[@]}" sleep 0.2 click --repeat 3 --delay 150 5
sleep 0.6
shot 04-pitch-bend-down
down_after=$(buffer_byte 78)
[ "$down_after" -eq $(( down_before + 3 )) ] || fail "three steps down of Pitch Bend Range Dn stored $down_after (was $down_before)"
[ "$(last_value 01 13)" -eq "$down_after" ] || fail "Pitch Bend Range Dn did not go out negated"

# Ctrl+Z three times takes the three steps of the bend range back, a fourth the gain drag (one step).
xdotool key ctrl+z ctrl+z ctrl+z ctrl+z
sleep 0.8
shot 05-undone
[ "$(buffer_byte 78)" -eq "$down_before" ] || fail "undo did not restore Pitch Bend Range Dn"
[ "$(buffer_byte 80)" -eq "$gain_before" ] || fail "undo did not restore Out Gain as one step"
xdotool key ctrl+shift+z
sleep 0.6
[ "$(buffer_byte 80)" -eq "$gain_after" ] || fail "redo did not make the gain drag again"

# COMPARE: the instrument plays the stored program (its Out Gain as stored) and the page takes no
# edits; COMPARE again puts the edited program back into the instrument, every byte of it.
edited=$(buffer_hex)
click "${COMPARE[@]}" 0.8
shot 05a-comparing
[ "$(buffer_byte 80)" -eq "$gain_before" ] || fail "COMPARE did not let the stored Out Gain be heard"
drag "${OUT_GAIN[@]}" 0 -8 0 -8
[ "$(buffer_byte 80)" -eq "$gain_before" ] || fail "an edit went through while comparing"
click "${COMPARE[@]}" 0.8
shot 05b-edits-back
[ "$(buffer_hex)" = "$edited" ] || fail "COMPARE did not put the edited program back byte for byte"

click "${INSERT_FX[@]}" 1
shot 06-fx-selector
click "${REVERB[@]}" 0.8
click "${FIRST_CHAIN[@]}" 0.8
shot 07-fx-chosen
chain=$(last_value 05 01)
[ "$chain" -gt 0 ] || fail "no insert FX chain reached the instrument"
[ "$(( $(buffer_byte 109) * 256 + ($(buffer_byte 110) & 255) ))" -eq "$chain" ] || fail "the instrument's edit buffer does not hold chain $chain"
click "${SELECTOR_CLOSE[@]}" 0.8
shot 08-back-in-editor

# IMPORT LAYER, "Copy to Layer 1" (the menu's first item), then layer 3 of program 3.
click "${IMPORT_LAYER[@]}" 0.8
xdotool key Down Return
sleep 1
shot 08a-copy-dialog
click "${COPY_SOURCE_PROGRAM_3[@]}" 1
click "${COPY_SOURCE_LAYER_3[@]}" 1
shot 08b-layer-copied
wait_for "f0 07 46 01 00 02 00 00 00 01 00 01" 25 || fail "the copied layer did not reach the instrument as layer 1 of channel 1"
click "${COPY_CLOSE[@]}" 1
shot 08c-back-with-the-layer

# INFO: the virtual parameter table; row 2's "Assigned to:" through the value selector.
click "${INFO[@]}" 1
shot 08d-parameter-table
click "${TABLE_ROW_2_ASSIGNED[@]}" 1
xdotool key 7 3 Return
sleep 1
shot 08e-assigned-in-selector
[ "$(last_value 09 02)" -eq 73 ] || fail "the assignment did not go out as block 9, param 2"
[ "$(assignment_byte 1 3)" -eq 73 ] || fail "row 2 of the instrument's assignment list is not controller 73"
xdotool key Escape
sleep 0.5
shot 08f-table-shows-knob-2
click "${TABLE_CLOSE[@]}" 1

# Layer 2's Key Map 1: a click opens the key map selector.
click "${LAYER_2_KEYMAP[@]}" 1
shot 08g-keymap-selector
click "${KEYMAP_2844[@]}" 1
click "${KEYMAP_OK[@]}" 1
shot 08h-keymap-chosen
[ "$(last_value 0a 0a)" -eq 2844 ] || fail "key map 2844 did not go out for layer 2"
[ "$(( $(buffer_byte 709) * 256 + ($(buffer_byte 710) & 255) ))" -eq 2844 ] || fail "layer 2 of the instrument's edit buffer does not play key map 2844"

click "${EDITOR_CLOSE[@]}" 1
shot 09-closed-to-browser
click "${MIXER_BUTTON[@]}" 1
shot 10-mixer-follows

kill -TERM "$pid"
timeout 20 tail --pid="$pid" -f /dev/null || fail "editor did not quit"
