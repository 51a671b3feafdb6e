#!/usr/bin/env bash
# Writes, receives and transmits against the virtual instrument: program 40 on
# channel 1 is edited (Out Gain) and written twice under new names typed on the
# on-screen KeyPad and the computer keyboard; a third WRITE over 4097 asks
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
# The on-screen KeyPad: the centre of key (row, column) of its letter block.
pad_key() { local row=$1 col=$2; click $(( 54 + row * 12 + col * 48 )) $(( 266 + row * 48 )) 0.2; }

KEY_4=(725 211); KEY_0=(787 303); KEY_ENTER=(849 303); EDIT=(487 685); OUT_GAIN=(370 176)
EDITOR_WRITE=(680 96); EDITOR_CLOSE=(954 724); USER_BANK=(471 527)
DIALOG_RENAME=(374 86); ROW_4097=(100 298); DIALOG_WRITE=(820 724); DIALOG_CANCEL=(930 724)
RECEIVE_DATA=(308 566); TRANSMIT_DATA=(468 566)
TYPE_PROGRAMS=(346 238); DIALOG_CLOSE=(960 704)
FROM_FIELD=(412 252); TO_FIELD=(632 252); START=(437 318); CANCEL=(587 318); CONFIRM_OK=(462 452)
RETRY_FAILED=(512 538); QUIT_TOOL=(1003 15); QUESTION_DISCARD=(516 443)
REPLACE_CANCEL=(566 434)

# Starts the editor and connects it to the virtual instrument.
start_connected() {
    HOME="$home" ZK7_VIRTUAL_INSTRUMENT_LOG="$log" ZK7_VIRTUAL_INSTRUMENT_KEYS="$keys" "$editor" 2>>"$shots/transfer.stderr" &
    pid=$!
    timeout 20 xdotool search --sync --name "^Velmoran ZK7$" > /dev/null || fail "no window appeared"
    sleep 1.8
    click "${ABOUT[@]}"
    click "${MIDI[@]}"
    choose_virtual_ports
    click "${SETUP_OK[@]}" 2.5   # past the mode switch's hold-off
}

start_connected

click "${KEY_4[@]}" 0.2
click "${KEY_0[@]}" 0.2
click "${KEY_ENTER[@]}" 1
click "${EDIT[@]}" 1.5
drag "${OUT_GAIN[@]}" 0 -8 0 -8
sleep 0.5

# WRITE: the dialog proposes the first free user ID; the name is typed half on the pad, half on the keyboard.
click "${EDITOR_WRITE[@]}" 1
shot 01-write-dialog
click "${DIALOG_RENAME[@]}" 0.5
xdotool key ctrl+a BackSpace
pad_key 3 0; pad_key 1 1; pad_key 3 0      # Caps, S, Caps
xdotool type --delay 60 "tage Piano 2"
sleep 0.3
shot 02-name-typed
pad_key 1 13 0.3                          # Enter
click "${DIALOG_WRITE[@]}" 2
name=$(hex "Stage Piano 2   ")
wait_for "f0 07 46 01 00 02 20 00 00 00 00 11 $name f7" 10 || fail "the store message with the padded name did not reach the instrument at 4096"
shot 03-written-and-read-back
wait_for "f0 07 46 01 00 5a 20 00 0a 01 00 20 f7" 25 || fail "the program at 4096 was not read back"

click "${ROW_4097[@]}" 0.5               # the dialog keeps 4096 chosen, for storing there again
click "${DIALOG_RENAME[@]}" 0.5
xdotool key ctrl+a BackSpace
xdotool type --delay 60 "Stage Piano 3"
xdotool key Return
sleep 0.3
click "${DIALOG_WRITE[@]}" 2
wait_for "f0 07 46 01 00 02 20 01 00 00 00 11 $(hex "Stage Piano 3   ") f7" 10 || fail "the second write did not go to 4097"
# CANCEL only once the read-back is over: until then the dialog's buttons lie under the read-back panel.
wait_for "f0 07 46 01 00 5a 20 00 0a 01 01 20 f7" 25 || fail "the program at 4097 was not read back"
sleep 1

# WRITE again: 4097 holds Stage Piano 3 now, so the dialog asks first, and CANCEL sends nothing.
store_4097="f0 07 46 01 00 02 20 01 00 00 00 11"
click "${DIALOG_WRITE[@]}" 1
shot 03b-replace-question
click "${REPLACE_CANCEL[@]}" 1
[ "$(received "$store_4097")" -eq 1 ] || fail "CANCEL on the replace question still stored over 4097"

# Killed now, with nothing saved at an exit: the library holds both programs all the same.
kill -KILL "$pid"
timeout 20 tail --pid="$pid" -f /dev/null || fail "the editor did not die"
listed=$(HOME="$home" "$zk7" list programs --library "$home/Documents/Library/VZK7")
grep -q "^4096 Stage Piano 2 " <<< "$listed" || fail "after kill -9 the library lost 4096 Stage Piano 2"
grep -q "^4097 Stage Piano 3 " <<< "$listed" || fail "after kill -9 the library lost 4097 Stage Piano 3"

# Started again, the browser's USER bank lists them.
start_connected
click "${USER_BANK[@]}" 1
shot 04-user-bank

# RECEIVE DATA, programs 1 to 60: the progress bar moves and the panel closes at the end.
click "${MIDI[@]}"
click "${RECEIVE_DATA[@]}" 1
shot 05-receive-dialog
play "rate 32000"                         # a USB-MIDI cable's pace, so the run can be watched
click "${TYPE_PROGRAMS[@]}" 0.8
click "${FROM_FIELD[@]}" 0.2; xdotool key ctrl+a; xdotool type "1"
click "${TO_FIELD[@]}" 0.2; xdotool key ctrl+a; xdotool type "60"
click "${START[@]}" 1.5
shot 06-receiving
wait_for "f0 07 46 01 00 5a 20 00 0a 01 3c 00 f7" 300 || fail "the receive did not reach ID 60"
sleep 1.5
shot 07-received

# A second run is cancelled in the middle and keeps what arrived.
click "${TYPE_PROGRAMS[@]}" 0.8
click "${FROM_FIELD[@]}" 0.2; xdotool key ctrl+a; xdotool type "1"
click "${START[@]}" 2
click "${CANCEL[@]}" 0.05
shot 08-cancelled
sleep 0.6
[ "$(received "f0 07 46 01 00 5a 20 00 0a 01 7f 3f f7")" -eq 0 ] || fail "the cancelled receive ran to its end"
shot 09-type-buttons-again

# A bad cable at a 5-pin cable's pace: programs 63, 66 and 67 never answer. The run names them as
# ranges and offers RETRY FAILED; over a good cable again it asks for exactly those three.
info_of() { printf 'f0 07 46 01 00 5a 20 00 0a 01 %02x %02x f7' $(( $1 & 127 )) $(( $1 >> 7 )); }
play "rate 3125" "faults silence @63,66-67"
click "${TYPE_PROGRAMS[@]}" 0.8
click "${FROM_FIELD[@]}" 0.2; xdotool key ctrl+a; xdotool type "61"
click "${TO_FIELD[@]}" 0.2; xdotool key ctrl+a; xdotool type "70"
click "${START[@]}" 1
wait_for "$(info_of 70)" 200 || fail "the receive over a bad cable did not reach ID 70"
wait_drawn "${RETRY_FAILED[@]}" "#191919" 100 || fail "no RETRY FAILED after IDs went unanswered"
shot 09b-failed-named
play "faults none"
asked=$(received "$(info_of 66)")
for try in $(seq 1 20); do
    [ "$(received "$(info_of 66)")" -gt "$asked" ] && break
    click "${RETRY_FAILED[@]}" 0.5
done
wait_for "$(info_of 67)" 50 4 || fail "RETRY FAILED did not ask for 67 again"
[ "$(received "$(info_of 64)")" -eq 1 ] || fail "RETRY FAILED asked for 64, which had arrived"
# The retry's panel closes: CLOSE, hidden while a panel is up, is drawn again.
wait_drawn "${DIALOG_CLOSE[@]}" "#191919" 100 || fail "the retry did not end"
[ "$(pixel "${RETRY_FAILED[@]}")" = "#191919" ] || fail "RETRY FAILED is still offered after everything arrived"
shot 09c-retried
click "${DIALOG_CLOSE[@]}" 0.8
play "rate 0"

# Out Gain of channel 1's program edited and not written: the transmit below carries the programs
# through channel 1 and must leave this edit in the instrument's edit buffer.
click "${EDIT[@]}" 1.5
drag "${OUT_GAIN[@]}" 0 -8 0 -8
gain=$(last_run 1 0 1 0 14)
[ "$gain" != none ] || fail "Out Gain did not move before the transmit"
click "${EDITOR_CLOSE[@]}" 1

# The signed byte 80 (Out Gain) of channel 1's edit buffer, as the instrument dumps it into its log.
edit_buffer_gain() {
    local before i line
    before=$(grep -c "^edit-buffer 0 " "$log" 2>/dev/null || true)
    play "dump 0"
    for i in $(seq 1 25); do [ "$(grep -c "^edit-buffer 0 " "$log" 2>/dev/null || true)" -gt "$before" ] && break; sleep 0.2; done
    line=$(grep "^edit-buffer 0 " "$log" | tail -n 1 | awk '{ print $3 }')
    local byte=$(( 16#${line:160:2} ))
    echo $(( byte > 127 ? byte - 256 : byte ))
}

# TRANSMIT DATA of the two user programs, with the confirmation, verified by a read-back.
click "${MIDI[@]}"
click "${TRANSMIT_DATA[@]}" 1
click "${TYPE_PROGRAMS[@]}" 0.8
click "${TO_FIELD[@]}" 0.2; xdotool key ctrl+a; xdotool type "4100"
click "${START[@]}" 0.8
shot 10-transmit-confirmation
click "${CONFIRM_OK[@]}" 3
shot 11-transmitted
wait_for "f0 07 46 01 00 02 20 01 00 00 00 11 $(hex "Stage Piano 3   ") f7" 25 2 || fail "the transmit did not store 4097 again"
kept=none
for try in $(seq 1 20); do kept=$(edit_buffer_gain); [ "$kept" = "$gain" ] && break; sleep 0.5; done
[ "$kept" = "$gain" ] || fail "after the transmit channel 1's edit buffer holds Out Gain $kept, not the edited $gain"
shot 11b-edit-kept
click "${DIALOG_CLOSE[@]}" 0.8

# Quitting by the window's quit tool during a receive asks first; OK stops the run where it is and the editor quits.
click "${MIDI[@]}"
click "${RECEIVE_DATA[@]}" 1
play "rate 3125"
click "${TYPE_PROGRAMS[@]}" 0.8
click "${FROM_FIELD[@]}" 0.2; xdotool key ctrl+a; xdotool type "100"
click "${TO_FIELD[@]}" 0.2; xdotool key ctrl+a; xdotool type "160"
click "${START[@]}" 1
wait_for "$(info_of 102)" 100 || fail "the receive before closing the window did not start"
before=$(pixel "${CONFIRM_OK[@]}")
for try in $(seq 1 5); do
    click "${QUIT_TOOL[@]}" 0.3
    wait_drawn "${CONFIRM_OK[@]}" "$before" 15 && break
done
shot 12-quit-during-receive
kill -0 "$pid" 2>/dev/null || fail "the editor quit during a receive without asking"
click "${CONFIRM_OK[@]}" 1
# Channel 1's Out Gain edit is still unwritten: that question follows, and DISCARD quits.
shot 13-then-unsaved-edits
click "${QUESTION_DISCARD[@]}" 0.5
timeout 20 tail --pid="$pid" -f /dev/null || fail "the editor did not quit after OK and DISCARD"
[ "$(received "$(info_of 160)")" -eq 0 ] || fail "the receive ran on to its end after OK"

library="$home/Documents/Library/VZK7"
listed=$(HOME="$home" "$zk7" list programs --library "$library")
grep -q "^4096 Stage Piano 2 " <<< "$listed" || fail "the library does not list 4096 Stage Piano 2"
grep -q "^4097 Stage Piano 3 " <<< "$listed" || fail "the library does not list 4097 Stage Piano 3"
sent=$(HOME="$home" "$zk7" transmit programs 4096 4097 --virtual --library "$library" 2>/dev/null) || fail "zk7 transmit: $sent"
[ "$sent" = "Sent 2 programs; 2 verified." ] || fail "zk7 transmit said: $sent"

echo "e2e transfer: ok"
