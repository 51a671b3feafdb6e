#!/usr/bin/env bash
# Writes, receives and transmits against the virtual instrument: program 40 on
# channel 1 is edited (Out Gain) and written twice under new names typed on the
# on-screen name keyboard and the computer keyboard; a third WRITE over 4097 asks
# first and CANCEL sends nothing; the editor is killed (kill -9) and the
# library still holds both; started again, the browser's USER bank lists
# them; RECEIVE DATA brings programs 1 to 60 with a moving progress bar, and a
# second receive is cancelled midway; a receive over a bad cable names the
# IDs that never answered and RETRY FAILED fetches exactly those; TRANSMIT DATA writes the two user
# programs back after a confirmation and verifies them, and channel 1, which
# carried them, keeps its edited Out Gain. Closing the window during a receive
# asks first and OK quits. Then the command-line tool finds the programs in the
# library and transmits them verified.
# Usage: run_transfer.sh <editor binary> <folder for screenshots>
set -euo pipefail

editor=$1
shots=$2
mkdir -p "$shots"
zk7="$(dirname "$editor")/zk7"

source "$(dirname "$0")/common.sh" "$@"
shot() { import -window root "$shots/transfer-$1.png"; }
# The hex of a text, as the log writes it.
hex() { printf '%s' "$1" | od -An -tx1 | tr -s ' \n' ' ' | sed 's/^ //; s/ $//'; }
# The on-screen name keyboard: the centre of key (row, column) of its letter block.
pad_key() { local row=$1 col=$2; click $(( 54 + row * 12 + col * 48 )) $(( 266 + row * 48 )) 0.2; }

KEY_4=(725 211); KEY_0=(787 303); KEY_ENTER=(849 303); EDIT=(487 685); OUT_GAIN=(370 176)
LIBRARY_BUTTON=(760 38); HISTORY_TAB=(349 35); HISTORY_ID=(261 73); HISTORY_RESTORE=(405 108)
LIB_DONE=(430 595); LIB_PAGE=(280 200 20 60); HISTORY_DIFF=(280 150 20 300)
EDITOR_WRITE=(680 96); EDITOR_CLOSE=(954 724); USER_BANK=(471 527)
DIALOG_RENAME=(374 86); ROW_4097=(100 298); DIALOG_WRITE=(820 724); DIALOG_CANCEL=(930 724)
RECEIVE_DATA=(308 566); TRANSMIT_DATA=(468 566)
TYPE_PROGRAMS=(346 238); DIALOG_CLOSE=(960 704)
FROM_FIELD=(412 252); TO_FIELD=(632 252); START=(437 318); CANCEL=(587 318); CONFIRM_OK=(462 452)
RETRY_FAILED=(512 538); QUIT_TOOL=(1003 15); QUESTION_DISCARD=(516 443)
REPLACE_CANCEL=(566 434)

# Areas (width, height, x, y) that change when a page or panel opens or closes: the write dialog's
# title, the on-screen name keyboard, the program shown in the write dialog, the question over the dialog,
# the confirmation over the transfer panel.
WRITE_TITLE=(300 40 40 20); PAD_AREA=(300 60 60 250); WRITE_DESTINATION=(100 20 50 70)
REPLACE_QUESTION=(250 30 400 378); CONFIRMATION=(300 20 350 405)
# The frame of the panel that runs a receive or a transmit.
panel_up() { is_colour 236 250 "#4C5056"; }
# Chooses programs on a transfer page, types a range into the panel and starts it: the first ID is
# asked for (a receive) or the confirmation comes up (a transmit).
start_range() {
    local from=$1 to=$2 asked
    click_until "${TYPE_PROGRAMS[@]}" panel_up || fail "PROGRAMS opened no panel"
    [ -z "$from" ] || { click "${FROM_FIELD[@]}" 0.2; xdotool key ctrl+a; xdotool type "$from"; }
    [ -z "$to" ] || { click "${TO_FIELD[@]}" 0.2; xdotool key ctrl+a; xdotool type "$to"; }
    if [ "${3:-}" = transmit ]; then
        click_changing "${START[@]}" "${CONFIRMATION[@]}" || fail "START asked for no confirmation"
    else
        asked=$(received "$(info_of "$from")")
        click_until "${START[@]}" got "$(info_of "$from")" $(( asked + 1 )) || fail "START did not ask for ID $from"
    fi
}
info_of() { printf 'f0 07 46 01 00 5a 20 00 0a 01 %02x %02x f7' $(( $1 & 127 )) $(( $1 >> 7 )); }
edit_request="f0 07 46 01 00 02 00 00 00 00 00 00 f7"
open_editor() {
    local asked
    asked=$(received "$edit_request")
    click_until "${EDIT[@]}" got "$edit_request" $(( asked + 1 )) || fail "EDIT did not ask for channel 1's edit buffer"
}
# The signed byte 80 (Out Gain) of channel 1's edit buffer, as the instrument dumps it into its log.
edit_buffer_gain() { signed_byte "$(ask "edit-buffer 0 " "dump 0" | awk '{ print $3 }')" 80; }
# Drags Out Gain until a new run reached the instrument and its edit buffer holds the last one.
drag_out_gain() {
    local runs
    runs=$(received "param ch1 1/0/1/0/20 = ")
    drag "${OUT_GAIN[@]}" 0 -8 0 -8
    wait_until got "param ch1 1/0/1/0/20 = " $(( runs + 1 )) || fail "Out Gain did not move"
    wait_until eval '[ "$(edit_buffer_gain)" = "$(last_run 1 0 1 0 14)" ]' || fail "the edit buffer does not hold the last Out Gain sent"
}

start_connected transfer

click "${KEY_4[@]}" 0.2
click "${KEY_0[@]}" 0.2
click "${KEY_ENTER[@]}" 1
wait_until got "f0 07 46 01 00 20 00 00 28 f7" || fail "program 40 was not chosen"
open_editor
drag_out_gain

# WRITE: the dialog proposes the first free user ID; the name is typed half on the pad, half on the keyboard.
click_changing "${EDITOR_WRITE[@]}" "${WRITE_TITLE[@]}" || fail "WRITE opened no dialog"
shot 01-write-dialog
click_changing "${DIALOG_RENAME[@]}" "${PAD_AREA[@]}" || fail "RENAME showed no name keyboard"
xdotool key ctrl+a BackSpace
pad_key 3 0; pad_key 1 1; pad_key 3 0      # Caps, S, Caps
xdotool type --delay 60 "tage Piano 2"
shot 02-name-typed
name=$(hex "Stage Piano 2   ")
pad_key 1 13                              # Enter
click_until "${DIALOG_WRITE[@]}" got "f0 07 46 01 00 02 20 00 00 00 00 11 $name f7" \
    || fail "the store message with the padded name did not reach the instrument at 4096"
wait_until got "f0 07 46 01 00 5a 20 00 0a 01 00 20 f7" || fail "the program at 4096 was not read back"
shot 03-written-and-read-back

click_changing "${ROW_4097[@]}" "${WRITE_DESTINATION[@]}" || fail "4097 was not chosen"   # the dialog keeps 4096 chosen, for storing there again
click_changing "${DIALOG_RENAME[@]}" "${PAD_AREA[@]}" || fail "RENAME showed no name keyboard the second time"
xdotool key ctrl+a BackSpace
xdotool type --delay 60 "Stage Piano 3"
xdotool key Return
store_4097="f0 07 46 01 00 02 20 01 00 00 00 11"
click_until "${DIALOG_WRITE[@]}" got "$store_4097 $(hex "Stage Piano 3   ") f7" || fail "the second write did not go to 4097"
wait_until got "f0 07 46 01 00 5a 20 00 0a 01 01 20 f7" || fail "the program at 4097 was not read back"

# WRITE again: 4097 holds Stage Piano 3 now, so the dialog asks first, and CANCEL sends nothing.
# Until the read-back panel has gone the dialog's buttons lie under it: WRITE is pressed until it asks.
click_changing "${DIALOG_WRITE[@]}" "${REPLACE_QUESTION[@]}" || fail "WRITE over 4097 did not ask first"
shot 03b-replace-question
click_changing "${REPLACE_CANCEL[@]}" "${REPLACE_QUESTION[@]}" || fail "CANCEL did not close the replace question"
[ "$(received "$store_4097")" -eq 1 ] || fail "CANCEL on the replace question still stored over 4097"

# Killed now, with nothing saved at an exit: the library holds both programs all the same.
kill -KILL "$pid"
timeout 20 tail --pid="$pid" -f /dev/null || fail "the editor did not die"
listed=$(HOME="$home" "$zk7" list programs --library "$home/Documents/Library/VZK7")
grep -q "^4096 Stage Piano 2 " <<< "$listed" || fail "after kill -9 the library lost 4096 Stage Piano 2"
grep -q "^4097 Stage Piano 3 " <<< "$listed" || fail "after kill -9 the library lost 4097 Stage Piano 3"

# Started again, the editor reopens the remembered ports and puts the instrument into program mode;
# the browser's USER bank lists them.
switches=$(received "${SWITCH}1")
start transfer
sit_out_switch 1 "$switches"
click_changing "${USER_BANK[@]}" "${LIST_AREA[@]}" || fail "USER listed nothing else"
shot 04-user-bank

# The command-line tool imports over 4096 while the editor runs: the editor takes the bank up at once
# and lists the new name; the history keeps what the import replaced, and RESTORE on the library
# manager's HISTORY page puts it back into the library.
lib="$home/Documents/Library/VZK7"
HOME="$home" "$zk7" export programs 4096 4096 "$home/4096.syx" --library "$lib" > /dev/null || fail "zk7 could not export 4096"
perl -pi -e 's/Stage Piano 2/Tool Imported/g' "$home/4096.syx"
listed=$(look "${LIST_AREA[@]}")
HOME="$home" "$zk7" import "$home/4096.syx" --replace --library "$lib" > /dev/null || fail "zk7 import beside the running editor failed"
wait_until looks_other_than "$listed" "${LIST_AREA[@]}" || fail "the editor's USER list did not follow the tool's import"
shot 04b-tool-import-taken-up
library_open() { xdotool search --name "Library Manager" > /dev/null; }
click_until "${LIBRARY_BUTTON[@]}" library_open || fail "the LIBRARY button opened no Library Manager window"
click_changing "${HISTORY_TAB[@]}" "${LIB_PAGE[@]}" || fail "the HISTORY tab did not open"
no_history=$(look "${HISTORY_DIFF[@]}")
xdotool mousemove "${HISTORY_ID[@]}" click 1 key ctrl+a type 4096
xdotool key Return
# The newest version is chosen at once, and what changed since is shown.
wait_until looks_other_than "$no_history" "${HISTORY_DIFF[@]}" || fail "the history of 4096 showed no version"
shot 04c-history-of-4096
restored() { grep -q "^4096 Stage Piano 2 " <<< "$(HOME="$home" "$zk7" list programs --library "$lib")"; }
click_until "${HISTORY_RESTORE[@]}" restored || fail "RESTORE did not put Stage Piano 2 back at 4096"
grep -q "Tool Imported" <<< "$(HOME="$home" "$zk7" history programs 4096 --library "$lib")" || fail "the restore did not keep the version it replaced"
shot 04d-restored
click_until "${LIB_DONE[@]}" eval '! library_open' || fail "DONE did not close the library manager"

# RECEIVE DATA, programs 1 to 60: the progress bar moves and the panel closes at the end.
click_changing "${MIDI[@]}" "${SETUP_TITLE[@]}" || fail "MIDI opened no setup panel"
click_changing "${RECEIVE_DATA[@]}" "${SETUP_TITLE[@]}" || fail "RECEIVE DATA opened no page"
shot 05-receive-dialog
play "rate 32000"                         # a USB-MIDI cable's pace, so the run can be watched
start_range 1 60
shot 06-receiving
wait_for "$(info_of 60)" 300 || fail "the receive did not reach ID 60"
wait_until eval '! panel_up' || fail "the panel did not close at the end of the receive"
shot 07-received

# A second run is cancelled in the middle and keeps what arrived.
asked=$(received "$(info_of 5)")
start_range 1 ""
wait_until got "$(info_of 5)" $(( asked + 1 )) || fail "the second receive did not get going"
click_until "${CANCEL[@]}" eval '! panel_up' || fail "CANCEL did not stop the receive"
shot 08-cancelled
[ "$(received "$(info_of 8191)")" -eq 0 ] || fail "the cancelled receive ran to its end"
shot 09-type-buttons-again

# A bad cable at a 5-pin cable's pace: programs 63, 66 and 67 never answer. The run names them as
# ranges and offers RETRY FAILED; over a good cable again it asks for exactly those three.
play "rate 3125" "faults silence @63,66-67"
start_range 61 70
wait_for "$(info_of 70)" 200 || fail "the receive over a bad cable did not reach ID 70"
wait_drawn "${RETRY_FAILED[@]}" "#191919" 100 || fail "no RETRY FAILED after IDs went unanswered"
shot 09b-failed-named
play "faults none"
asked=$(received "$(info_of 66)")
click_until "${RETRY_FAILED[@]}" got "$(info_of 66)" $(( asked + 1 )) || fail "RETRY FAILED did not start"
wait_for "$(info_of 67)" 50 4 || fail "RETRY FAILED did not ask for 67 again"
[ "$(received "$(info_of 64)")" -eq 1 ] || fail "RETRY FAILED asked for 64, which had arrived"
# The retry's panel closes: CLOSE, hidden while a panel is up, is drawn again.
wait_drawn "${DIALOG_CLOSE[@]}" "#191919" 100 || fail "the retry did not end"
[ "$(pixel "${RETRY_FAILED[@]}")" = "#191919" ] || fail "RETRY FAILED is still offered after everything arrived"
shot 09c-retried
click_changing "${DIALOG_CLOSE[@]}" "${LIST_AREA[@]}" || fail "CLOSE did not leave the receive page"
play "rate 0"

# Out Gain of channel 1's program edited and not written: the transmit below carries the programs
# through channel 1 and must leave this edit in the instrument's edit buffer.
open_editor
drag_out_gain
gain=$(last_run 1 0 1 0 14)
click_changing "${EDITOR_CLOSE[@]}" "${LIST_AREA[@]}" || fail "CLOSE did not leave the program editor"

# TRANSMIT DATA of the two user programs, with the confirmation, verified by a read-back.
click_changing "${MIDI[@]}" "${SETUP_TITLE[@]}" || fail "MIDI opened no setup panel before the transmit"
click_changing "${TRANSMIT_DATA[@]}" "${SETUP_TITLE[@]}" || fail "TRANSMIT DATA opened no page"
start_range "" 4100 transmit
shot 10-transmit-confirmation
click_until "${CONFIRM_OK[@]}" got "$store_4097 $(hex "Stage Piano 3   ") f7" 2 || fail "the transmit did not store 4097 again"
shot 11-transmitted
wait_until eval '[ "$(edit_buffer_gain)" = "$gain" ]' || fail "after the transmit channel 1's edit buffer holds Out Gain $(edit_buffer_gain), not the edited $gain"
shot 11b-edit-kept
wait_until eval '! panel_up' || fail "the transmit panel did not close"
click_changing "${DIALOG_CLOSE[@]}" "${LIST_AREA[@]}" || fail "CLOSE did not leave the transmit page"

# Quitting by the window's quit tool during a receive asks first; OK stops the run where it is and the editor quits.
click_changing "${MIDI[@]}" "${SETUP_TITLE[@]}" || fail "MIDI opened no setup panel before the last receive"
click_changing "${RECEIVE_DATA[@]}" "${SETUP_TITLE[@]}" || fail "RECEIVE DATA opened no page the second time"
play "rate 3125"
start_range 100 160
wait_for "$(info_of 102)" 100 || fail "the receive before closing the window did not start"
click_changing "${QUIT_TOOL[@]}" "${CONFIRMATION[@]}" || fail "the quit tool asked nothing during a receive"
shot 12-quit-during-receive
kill -0 "$pid" 2>/dev/null || fail "the editor quit during a receive without asking"
# Channel 1's Out Gain edit is still unwritten: that question follows, and DISCARD quits.
click_changing "${CONFIRM_OK[@]}" "${QUESTION_AREA[@]}" || fail "OK on the receive question asked nothing about the unsaved edit"
shot 13-then-unsaved-edits
click_until "${QUESTION_DISCARD[@]}" eval '! kill -0 "$pid" 2>/dev/null' || fail "the editor did not quit after OK and DISCARD"
[ "$(received "$(info_of 160)")" -eq 0 ] || fail "the receive ran on to its end after OK"

library="$home/Documents/Library/VZK7"
listed=$(HOME="$home" "$zk7" list programs --library "$library")
grep -q "^4096 Stage Piano 2 " <<< "$listed" || fail "the library does not list 4096 Stage Piano 2"
grep -q "^4097 Stage Piano 3 " <<< "$listed" || fail "the library does not list 4097 Stage Piano 3"
sent=$(HOME="$home" "$zk7" transmit programs 4096 4097 --virtual --library "$library" 2>/dev/null) || fail "zk7 transmit: $sent"
[ "$sent" = "Sent 2 programs; 2 verified." ] || fail "zk7 transmit said: $sent"

echo "e2e transfer: ok"
