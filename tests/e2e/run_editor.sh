#!/usr/bin/env bash
# Starts the real editor under Xvfb with a fresh HOME and plays a player's
# first minutes: the start-up panel finds no instrument, ABOUT closes it, the
# MIDI setup panel connects both ports to the virtual instrument; programs are
# chosen by click and keypad, the parameter page opens, a mixer knob turns, a
# note from the instrument lights a meter, a multi is chosen, a favourite is
# assigned by holding it, the library manager renames and stores arrangements,
# a key of the keyboard drawer sounds, and the quit tool ends the program. A
# second start must reopen the remembered ports by name and find the favourite
# and the arrangements kept. Screenshots go to <folder>.
# Usage: run_editor.sh <editor binary> <folder for screenshots>
set -euo pipefail

editor=$1
shots=$2
mkdir -p "$shots"

source "$(dirname "$0")/common.sh" "$@"
library="$home/Documents/Library/VZK7"
shot() { import -window root "$shots/$1.png"; }
# Mean brightness (0..1) of a screen area in a screenshot: width, height, x, y.
brightness() { convert "$shots/$1.png" -crop "$2x$3+$4+$5" -colorspace Gray -format "%[fx:mean]" info:; }

start_editor() {
    HOME="$home" ZK7_VIRTUAL_INSTRUMENT_LOG="$log" ZK7_VIRTUAL_INSTRUMENT_KEYS="$keys" ZK7_FILE_CHOOSER_ANSWER="$library/e2e-bank" "$editor" 2>>"$shots/editor.stderr" &
    pid=$!
    local start
    start=$(date +%s%N)
    window=$(timeout 20 xdotool search --sync --name "^Velmoran ZK7$" | head -n 1) || fail "no window appeared"
    echo "window $window appeared after $(( ($(date +%s%N) - start) / 1000000 )) ms"
}

# On a loaded machine a click can land while the library manager's window is still closing:
# the window's quit tool is pressed again until the editor has gone.
# Program 12's pan was moved on the mixer and not written: each QUIT asks first, and DISCARD goes on quitting.
quit_by_tool() {
    local attempt
    for attempt in 1 2 3; do
        click "${QUIT[@]}" 1
        click "${QUESTION_DISCARD[@]}" 0
        if timeout 8 tail --pid="$pid" -f /dev/null; then
            wait "$pid" || fail "editor exited with an error"
            return 0
        fi
    done
    fail "editor did not quit"
}
wait_for_exit() {
    timeout 20 tail --pid="$pid" -f /dev/null || fail "editor did not quit"
    wait "$pid" || fail "editor exited with an error"
}

KEYS=(445 41); QUIT=(1003 19); PROGRAM=(118 41); MULTI=(219 41)
QUESTION_DISCARD=(516 443); QUESTION_CANCEL=(636 443)
MULTI_ROW3=(160 186); FAVORITES=(918 185); FAVOURITE_2=(362 137); SELECTOR_MULTI_5=(800 229); SEARCH_FIELD=(514 207)
PAN_KNOB_1=(54 428)
LIBRARY_BUTTON=(760 38); LIB_ROW2=(100 96); LIB_ROW8=(100 240); LIB_SET_CURRENT=(405 108); LIB_RENAME=(405 141)
LIB_SAVE_BANK=(405 207); LIB_TAB=(183 35); LIB_ADD_CURRENT=(405 108); LIB_DONE=(430 595); DIALOG_FIELD=(250 302)
PARAMETERS=(703 685); LIST_CLOSE=(865 691); KEY_1=(725 165); KEY_2=(787 165); KEY_ENTER=(849 303)
WHITE_KEY=(180 600); PROGRAM_ROW3=(160 246)
# Areas (width, height, x, y) that change when a page or panel opens or closes: the favourites' grid,
# the value selector beside it, the keyboard drawer, the library manager's list, its name dialog.
FAVOURITES_AREA=(200 100 300 120); SELECTOR_AREA=(200 100 800 100)
DRAWER_AREA=(200 100 600 400); LIB_LIST=(200 100 20 100); DIALOG_AREA=(200 20 150 292)

start_editor
grep -q "Geometry: 1032x776" <<< "$(xdotool getwindowgeometry "$window")" || fail "window is not 1024 x 768 inside its border"
wait_until not_connected_shown || fail "the start-up panel did not say that no instrument answered"
shot 01-start-up-not-connected

leave_start_up
shot 02-program-mode

click_changing "${MIDI[@]}" "${SETUP_TITLE[@]}" || fail "MIDI opened no setup panel"
choose_virtual_ports
shot 03-midi-setup-virtual
wait_until got "f0 7e 7f 06 01 f7" || fail "the virtual instrument was not asked who it is"
wait_until grep -q '|ZK7 Virtual Instrument|^^|ZK7 Virtual Instrument|' "$library/velmipzk7.dat" || fail "the port choice was not saved"

click_changing "${SETUP_OK[@]}" "${SETUP_TITLE[@]}" || fail "OK did not close the MIDI setup panel"

# A click on the third row of the program list plays program 3 on channel 1.
click_until "${PROGRAM_ROW3[@]}" got "f0 07 46 01 00 20 00 00 03 f7" || fail "choosing program 3 did not reach the instrument"
shot 04-program-chosen

# Typing 1, 2 and Enter on the keypad plays program 12.
click "${KEY_1[@]}" 0.2
click "${KEY_2[@]}" 0.2
click "${KEY_ENTER[@]}" 1
wait_until got "f0 07 46 01 00 20 00 00 0c f7" || fail "typing 12 on the keypad did not play program 12"
shot 04b-program-typed

# PARAMETERS shows channel 1's mixer and effect controls beside the compact chooser; its CLOSE returns.
click_changing "${PARAMETERS[@]}" "${LIST_AREA[@]}" || fail "PARAMETERS showed no controls"
shot 04c-program-parameters
click_changing "${LIST_CLOSE[@]}" "${LIST_AREA[@]}" || fail "CLOSE did not bring the program list back"

# The mixer page: turning channel 1's pan knob up sends a parameter-change run (controllers 110..) on channel 1.
click_changing "${MIXER_BUTTON[@]}" "${LIST_AREA[@]}" || fail "MIXER showed no mixer"
drag "${PAN_KNOB_1[@]}" 0 -10 0 -10
wait_until got "b0 6e" || fail "turning the pan knob sent no parameter change"
wait_until got "b0 0a" || fail "turning the pan knob sent no controller 10"
shot 05-mixer

# A note played on the instrument's own keys (channel 1, velocity 127) lights channel 1's meter.
dark=$(brightness 05-mixer 4 100 37 525)
meter_lit() {
    shot 05b-mixer-meter
    lit=$(brightness 05b-mixer-meter 4 100 37 525)
    awk -v dark="$dark" -v lit="$lit" 'BEGIN { exit !(lit > dark + 0.1) }'
}
play "90 3c 7f"
wait_until meter_lit || fail "the meter did not rise ($dark -> $lit)"
play "80 3c 00"
click "${PROGRAM[@]}"

# Multi mode: a click on the third row of the multi list plays multi 3 (a global value).
switch_mode "${MULTI[@]}" 2
click_until "${MULTI_ROW3[@]}" got "f0 07 46 01 00 11 00 03 f7" || fail "choosing multi 3 did not reach the instrument"
shot 06-multi-browser

# Letters typed after a click in the list play; the search field takes them only once clicked into
# (and shows it: its frame lights up), and Escape gives them back to the key player.
notes() { received "90 24 64"; }
search_focused() { is_colour 560 194 "#68C6E1"; }
# "zo" leaves three multis in the list: no line under a fourth row.
list_filtered() { is_colour 100 206 "#555555" && ! is_colour 100 249 "#555555"; }
before=$(notes)
xdotool key z
wait_until got "90 24 64" $(( before + 1 )) || fail "z typed after a click in the multi list did not play"
click_until "${SEARCH_FIELD[@]}" search_focused || fail "the search field did not show that it takes the keys"
before=$(notes)
xdotool type zon
wait_until list_filtered || fail "the search field did not filter the list by what was typed"
shot 06b-search-has-the-keys
[ "$(notes)" -eq "$before" ] || fail "letters typed into the search field played"
xdotool key Escape z
wait_until got "90 24 64" $(( before + 1 )) || fail "after Escape in the search field z did not play"
shot 06c-search-gave-the-keys-back

# Holding favourite 2 for a second opens the value selector; choosing multi 5 there assigns it.
click_changing "${FAVORITES[@]}" "${FAVOURITES_AREA[@]}" || fail "FAVORITES showed no favourites"
no_selector=$(look "${SELECTOR_AREA[@]}")
xdotool mousemove "${FAVOURITE_2[@]}"; sleep 0.2
xdotool mousedown 1; sleep 1.4; xdotool mouseup 1
wait_until looks_other_than "$no_selector" "${SELECTOR_AREA[@]}" || fail "holding favourite 2 opened no value selector"
slot2() { od -An -tx1 -j3 -N3 "$library/Favorites.dat" 2>/dev/null | tr -d " \n"; }
click_until "${SELECTOR_MULTI_5[@]}" eval '[ "$(slot2)" = 010005 ]' || fail "favourite 2 holds $(slot2), not multi 5"
shot 07-favourite-assigned
xdotool mousemove "${SELECTOR_MULTI_5[@]}" click --repeat 2 --delay 80 1   # a double-click closes the selector
wait_until eval '! looks_other_than "$no_selector" "${SELECTOR_AREA[@]}"' || fail "a double-click did not close the value selector"
switch_mode "${PROGRAM[@]}" 1

ons=$(received "90 "); offs=$(received "80 ")
click_changing "${KEYS[@]}" "${DRAWER_AREA[@]}" || fail "KEYS opened no keyboard drawer"
click_until "${WHITE_KEY[@]}" got "90 " $(( ons + 1 )) || fail "no note on reached the virtual instrument"
shot 08-keyboard-drawer
wait_until got "80 " $(( offs + 1 )) || fail "no note off reached the virtual instrument"

# The computer keyboard plays too: "z" is C2 (note 36) at velocity 100 (0x64) on channel 1.
click_changing "${KEYS[@]}" "${DRAWER_AREA[@]}" || fail "KEYS did not close the keyboard drawer"
before=$(notes)
xdotool key z
wait_until got "90 24 64" $(( before + 1 )) || fail "the letter key z did not play"

# The library manager: rename arrangement 2, store the live state in slot 8, save the bank as a VST
# bank (the file chooser answers with a fixed name here), add the live state to the library.
# A row of its list is chosen when it lights up; a button that asks for a name opens a dialog,
# which closes once the name is typed and Return pressed.
lib_row_chosen() { is_colour 150 "$1" "#7B7F95"; }
name_with() {
    local no_dialog
    no_dialog=$(look "${DIALOG_AREA[@]}")
    click_changing "$1" "$2" "${DIALOG_AREA[@]}" || fail "the button at $1,$2 asked for no name"
    xdotool mousemove "${DIALOG_FIELD[@]}" click 1 key ctrl+a type "$3"
    xdotool key Return
    wait_until eval '! looks_other_than "$no_dialog" "${DIALOG_AREA[@]}"' || fail "the dialog for \"$3\" did not close"
}
library_open() { xdotool search --name "Library Manager" > /dev/null; }
# The app bar's LIBRARY button opens it, in a window named for what it is.
click_until "${LIBRARY_BUTTON[@]}" library_open || fail "the LIBRARY button opened no Library Manager window"
click_until "${LIB_ROW2[@]}" lib_row_chosen "${LIB_ROW2[1]}" || fail "row 2 of the library manager was not chosen"
name_with "${LIB_RENAME[@]}" "Rock Night"
click_until "${LIB_ROW8[@]}" lib_row_chosen "${LIB_ROW8[1]}" || fail "row 8 of the library manager was not chosen"
name_with "${LIB_SET_CURRENT[@]}" "Stored Live"
shot 11-library-manager-bank
click_until "${LIB_SAVE_BANK[@]}" eval '[ "$(stat -c %s "$library/e2e-bank.fxb" 2>/dev/null)" = 19383 ]' \
    || fail "SAVE BANK did not write a 19383-byte VST bank"
click_changing "${LIB_TAB[@]}" "${LIB_LIST[@]}" || fail "the library tab did not open"
name_with "${LIB_ADD_CURRENT[@]}" "Kept Entry"
shot 12-library-manager-library
click_until "${LIB_DONE[@]}" eval '! library_open' || fail "DONE did not close the library manager"

# Quitting with program 12's pan moved asks first (its mixer strip is marked); CANCEL keeps the editor running.
no_question=$(look "${QUESTION_AREA[@]}")
click_changing "${QUIT[@]}" "${QUESTION_AREA[@]}" || fail "QUIT with an unsaved edit asked nothing"
shot 12b-quit-question
click_until "${QUESTION_CANCEL[@]}" eval '! looks_other_than "$no_question" "${QUESTION_AREA[@]}"' || fail "CANCEL did not close the question"
kill -0 "$pid" 2>/dev/null || fail "CANCEL on the unsaved-edits question quit the editor"
quit_by_tool
grep -aq "Rock Night" "$library/ZK7 Preset bank.arrbank" || fail "the renamed arrangement was not kept"
grep -aq "Stored Live" "$library/ZK7 Preset bank.arrbank" || fail "SET CURRENT was not kept"
grep -aq "Kept Entry" "$library/Lib.zk7arrlib" || fail "the library entry was not kept"

bank="$library/ZK7 Preset bank.arrbank"
[ -f "$bank" ] || fail "no preset bank file"
[ "$(stat -c %s "$bank")" -eq 19223 ] || fail "preset bank is not 19223 bytes"
[ "$(head -c 23 "$bank")" = "ZK7PluginBankVersion100" ] || fail "preset bank header is wrong"
[ -s "$library/ZK7_ProgramData.dat" ] || fail "no program bank written"
grep -q '|ZK7 Virtual Instrument|^^|ZK7 Virtual Instrument|' "$library/velmipzk7.dat" || fail "settings do not remember the ports"

# The second start reopens the remembered ports: the instrument is asked at once.
: > "$log"
start_editor
wait_until got "f0 7e 7f 06 01 f7" || fail "the second start did not reach the virtual instrument"
shot 09-second-start-on-line

click_until "${LIBRARY_BUTTON[@]}" library_open || fail "the LIBRARY button opened no Library Manager window after a restart"
shot 09b-library-manager-after-restart
click_until "${LIB_DONE[@]}" eval '! library_open' || fail "DONE did not close the library manager after a restart"

# The favourite survived the restart: pressing it plays multi 5.
switch_mode "${MULTI[@]}" 2
click_changing "${FAVORITES[@]}" "${FAVOURITES_AREA[@]}" || fail "FAVORITES showed no favourites after a restart"
click_until "${FAVOURITE_2[@]}" got "f0 07 46 01 00 11 00 05 f7" || fail "the favourite did not recall multi 5 after a restart"
shot 10-favourite-recalled

# The window never gets smaller than the interface's design size; made larger, the interface scales
# uniformly and centred, and a click lands where the player sees the button: favourite 2 again, scaled.
window_size_is() { grep -q "Geometry: $1" <<< "$(xdotool getwindowgeometry "$window")"; }
xdotool windowsize "$window" 700 500
wait_until window_size_is 1032x776 || fail "the window went below the design size"
xdotool windowsize "$window" 1280 1024
# The interface is laid out anew and drawn into what was the empty screen beside the window.
wait_until drawn 1100 900 "#000000" || fail "the larger window was not drawn"
shot 13-scaled-window
scaled() {
    awk -v x="$1" -v y="$2" 'BEGIN { w = 1272; h = 1016; s = w / 1024 < h / 768 ? w / 1024 : h / 768
                                     printf "%d %d", 4 + (w - 1024 * s) / 2 + (x - 4) * s, 4 + (h - 768 * s) / 2 + (y - 4) * s }'
}
click_until $(scaled "${FAVOURITE_2[@]}") got "f0 07 46 01 00 11 00 05 f7" 2 || fail "a click on the scaled favourite did not reach the instrument"
shot 14-scaled-click
kill -TERM "$pid"
wait_for_exit

stray=$(find "$home" -type f ! -path "$library/*" ! -path "$log" ! -path "$home/.cache/*" | head -n 5)
[ -z "$stray" ] || fail "files written outside the library: $stray"

echo "e2e editor: ok"
