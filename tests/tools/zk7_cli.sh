#!/usr/bin/env bash
# The zk7 command-line tool against the factory content and against broken input.
# Usage: zk7_cli.sh <zk7 binary> <factory bank folder>
set -uo pipefail
zk7=$1
factory=$2
export HOME=$(mktemp -d /tmp/zk7-cli-home-XXXXXX)
trap 'rm -rf "$HOME"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
# Whole outputs are kept in variables and searched without pipes: a reader that
# stops early (grep -q, head) would end the writer, and pipefail would see that.
first_line() { head -n 1 <<< "$1"; }

out=$("$zk7" list programs) || fail "list programs exited $?"
[ "$(echo "$out" | wc -l)" -eq 1141 ] || fail "list programs printed $(echo "$out" | wc -l) lines"
grep -q "^1 Dyn 9ft Grand " <<< "$(first_line "$out")" || fail "first program: $(first_line "$out")"
grep -q "^119 .*TW3$" <<< "$out" || fail "program 119 is not TW3"

organs=$("$zk7" list programs --category 4 | wc -l)
[ "$organs" -gt 20 ] || fail "only $organs organ programs"
[ "$("$zk7" list multis | wc -l)" -eq 54 ] || fail "multis"
[ "$("$zk7" list fxchains | wc -l)" -eq 2719 ] || fail "fxchains"

grep -q "^Layers: " <<< "$("$zk7" show programs 1)" || fail "show programs 1"
grep -q "^Chain start: 30$" <<< "$("$zk7" show fxchains 1)" || fail "show fxchains 1"
grep -q "^Tail: 2676 bytes$" <<< "$("$zk7" show multis 1)" || fail "show multis 1"
zones=$("$zk7" show multis 1)
for zone in "1: .* program 1099," "2: .* program 322," "3: .* program 672," "4: .* program 476,"; do
    grep -q "^  Zone $zone" <<< "$zones" || fail "show multis 1 did not show zone $zone: $zones"
done

# One digit of program 100's opener changed: the tool names the damage, lists the rest, and a
# receive stores 99 and 100 in their own records.
damaged=$HOME/damaged
mkdir -p "$damaged"
python3 - "$factory/programs.bank" "$damaged/ZK7_ProgramData.dat" <<'PY'
import sys
data = bytearray(open(sys.argv[1], 'rb').read())
at = data.index(b"Prog*Dat*>0100")
data[at + 12] = ord('9')
open(sys.argv[2], 'wb').write(data)
PY
"$zk7" list programs --library "$damaged" > "$HOME/list.txt" 2> "$HOME/list.err" || fail "list of a damaged bank failed"
grep -q "records 99.100 are damaged" "$HOME/list.err" || fail "list did not name the damage: $(cat "$HOME/list.err")"
[ "$(wc -l < "$HOME/list.txt")" -eq 1139 ] || fail "list of a damaged bank printed $(wc -l < "$HOME/list.txt") lines"
"$zk7" receive programs 99 101 --virtual --library "$damaged" > "$HOME/rx.txt" 2>&1 || fail "receive into a damaged bank failed: $(cat "$HOME/rx.txt")"
grep -q "^Received 3 programs" "$HOME/rx.txt" || fail "receive into a damaged bank: $(cat "$HOME/rx.txt")"
for id in 99 100 101; do
    [ "$("$zk7" show programs $id --library "$damaged" | head -n 1)" = "$("$zk7" show programs $id | head -n 1)" ] || fail "program $id not stored in its own record"
done
"$zk7" check "$damaged/ZK7_ProgramData.dat" > /dev/null || fail "the bank written after the receive does not check whole"
ls "$damaged" | grep -q "ZK7_ProgramData (unreadable " || fail "the damaged bank was not kept aside"

# A library folder with an edited bank is read instead of the factory bank.
library=$HOME/lib
mkdir -p "$library"
printf 'Arp *Bank>Arp *Dat*>0001%-20s%s<Arp *Dat*0001Arp *Dat*>0002<Arp *Dat*0002<Arp *Bank' "Only Arp" "$(head -c 100 /dev/zero | tr '\0' 'x')" > "$library/ZK7_Arp_Data.dat"
[ "$("$zk7" list arps --library "$library" | wc -l)" -eq 1 ] || fail "library arps"

"$zk7" check "$factory/programs.bank" > /dev/null || fail "check of a factory bank failed"
"$zk7" check "$library/ZK7_Arp_Data.dat" > /dev/null || fail "check of a small good bank failed"
head -c 100000 "$factory/programs.bank" > "$HOME/cut.bank"
"$zk7" check "$HOME/cut.bank" > "$HOME/cut.txt" && fail "check of a truncated bank succeeded"
grep -q "Malformed" "$HOME/cut.txt" || fail "no malformed report"

# A backup from the virtual instrument through the transfer engine.
backup=$HOME/backup
"$zk7" receive programs 1 40 --virtual --library "$backup" > "$HOME/rx.txt" 2>/dev/null || fail "receive from the virtual instrument failed"
grep -q "^Received 40 programs" "$HOME/rx.txt" || fail "receive reported: $(cat "$HOME/rx.txt")"
[ -s "$backup/ZK7_ProgramData.dat" ] || fail "no program bank written"
[ "$("$zk7" list programs --library "$backup" | wc -l)" -eq 1141 ] || fail "backup library does not list 1141 programs"
# Every file the program writes checks clean, the empty song and algorithm banks included.
for written in "$backup"/ZK7_*.dat; do
    "$zk7" check "$written" > "$HOME/check.txt" || fail "check of $(basename "$written") failed: $(cat "$HOME/check.txt")"
done
grep -q "^Records: 132$" <<< "$("$zk7" check "$backup/ZK7_Pat_Int_Data.dat")" || fail "the intonation bank does not count 132 records"

# Empty IDs are summarised as ranges, not reported one by one.
"$zk7" receive programs 1130 1145 --virtual --library "$HOME/tail" > "$HOME/rx.txt" 2> "$HOME/rx.err" || fail "receive of the bank's end failed"
grep -q "^Received 7 programs" "$HOME/rx.txt" || fail "tail receive reported: $(cat "$HOME/rx.txt")"
grep -q "^Empty on the instrument: 1137.1145 (9 IDs).$" "$HOME/rx.txt" || fail "empty IDs reported as: $(cat "$HOME/rx.txt")"
grep -q "Nack" "$HOME/rx.txt" "$HOME/rx.err" && fail "raw negative replies printed"
grep -q "ALSA" "$HOME/rx.err" && fail "the virtual receive opened the system's MIDI devices"

# A cable pulled halfway: what arrived is written, and the exit code tells the run was partial.
status=0
"$zk7" receive programs 95 110 --virtual --virtual-faults "silence @101-110" --library "$HOME/partial" > "$HOME/rx.txt" 2>&1 || status=$?
[ "$status" -eq 3 ] || fail "a partial receive exited with $status: $(cat "$HOME/rx.txt")"
grep -q "^Received 6 programs" "$HOME/rx.txt" || fail "partial receive reported: $(cat "$HOME/rx.txt")"
grep -q "^Not received: 101.110" "$HOME/rx.txt" || fail "partial receive did not name what is missing: $(cat "$HOME/rx.txt")"
[ -f "$HOME/partial/ZK7_ProgramData.dat" ] || fail "a partial receive wrote nothing"

# The last ID is fetched alone, not pulled into a range below it.
"$zk7" receive programs 8191 8191 --virtual --library "$HOME/top" > "$HOME/rx.txt" 2> /dev/null
grep -q "^Empty on the instrument: 8191 (1 ID).$" "$HOME/rx.txt" || fail "8191 alone reported as: $(cat "$HOME/rx.txt")"

# A bad cable: lost, damaged and cut replies. With verify and retries every stored program is
# the instrument's, so the bank equals a clean backup's byte for byte.
"$zk7" receive programs 1 40 --virtual --library "$HOME/clean" > /dev/null 2>&1 || fail "clean receive failed"
"$zk7" receive programs 1 40 --verify --retry 3 --virtual --virtual-latency 3 \
    --virtual-faults "drop 3%, corrupt 5%, truncate 2% seed 5" --library "$HOME/rough" > "$HOME/rx.txt" 2>&1 || fail "rough receive failed: $(cat "$HOME/rx.txt")"
grep -q "damaged repl" "$HOME/rx.txt" || fail "the rough receive counted no damage: $(cat "$HOME/rx.txt")"
cmp -s "$HOME/clean/ZK7_ProgramData.dat" "$HOME/rough/ZK7_ProgramData.dat" || fail "the rough backup differs from the clean one: $(cat "$HOME/rx.txt")"
"$zk7" check "$HOME/rough/ZK7_ProgramData.dat" > /dev/null || fail "the rough backup does not check clean"

# ID 8192 of FX chains and keymaps holds nothing: refused in one line, nothing written.
for bad in "fxchains 8192 8192" "keymaps 4096 8192"; do
    # shellcheck disable=SC2086
    "$zk7" receive $bad --virtual --library "$HOME/none" > /dev/null 2> "$HOME/rx.err" && fail "receive $bad succeeded"
    grep -q "give 1 <= from <= to <= 8191" "$HOME/rx.err" || fail "receive $bad said: $(cat "$HOME/rx.err")"
done
"$zk7" receive programs 1 2 --virtual --virtual-faults "explode 5%" --library "$HOME/none" > /dev/null 2> "$HOME/rx.err" && fail "an unknown fault was taken"
grep -q "unknown fault" "$HOME/rx.err" || fail "an unknown fault was refused with: $(cat "$HOME/rx.err")"

# A receive that cannot start, or receives nothing, writes nothing and says why in one line.
for bad in "1 2" "10 5 --virtual" "1 99999 --virtual" "0 3 --virtual" "1 2 --port-in nowhere --port-out nowhere" "2000 2010 --virtual" \
           "1 2 --virtual-rate 250" "1 2 --virtual --retry x"; do
    # shellcheck disable=SC2086
    "$zk7" receive programs $bad --library "$HOME/none" > /dev/null 2> "$HOME/rx.err" && fail "receive programs $bad succeeded"
    [ -e "$HOME/none" ] && fail "receive programs $bad wrote a library folder"
    [ "$(grep -vc ALSA "$HOME/rx.err")" -eq 1 ] || fail "receive programs $bad said: $(cat "$HOME/rx.err")"
done

# A transmit writes only user programs and multis the library holds; anything else is said in one line.
for bad in "programs 4096 4100 --virtual" "programs 1 10 --virtual" "fxchains 4096 4100 --virtual" "programs 4096 4100" "programs 5000 4096 --virtual"; do
    # shellcheck disable=SC2086
    "$zk7" transmit $bad --library "$HOME/none" > /dev/null 2> "$HOME/tx.err" && fail "transmit $bad succeeded"
    [ "$(grep -vc ALSA "$HOME/tx.err")" -eq 1 ] || fail "transmit $bad said: $(cat "$HOME/tx.err")"
done
grep -q "holds no programs in 4096 to 4100" <<< "$("$zk7" transmit programs 4096 4100 --virtual --library "$HOME/none" 2>&1)" \
    || fail "an empty transmit does not say what is missing"

# Nothing found is said, not silent.
"$zk7" list programs --category 99 > "$HOME/none.txt" 2> "$HOME/none.err" && fail "an empty category listing succeeded"
grep -q "no programs in category 99" "$HOME/none.err" || fail "empty category said: $(cat "$HOME/none.err")"
: > "$HOME/empty.dat"
grep -q "factory bank in its place" <<< "$("$zk7" check "$HOME/empty.dat")" || fail "an empty bank file does not check clean as the factory bank"

# A bank file cut short or unreadable is listed with a word on stderr, never silently.
cutlib=$HOME/cutlib
mkdir -p "$cutlib"
cp "$HOME/cut.bank" "$cutlib/ZK7_ProgramData.dat"
"$zk7" list programs --library "$cutlib" > "$HOME/list.txt" 2> "$HOME/list.err" || fail "a cut bank lists nothing"
grep -q "cut short" "$HOME/list.err" || fail "a cut bank listed without a warning: $(cat "$HOME/list.err")"
[ "$(wc -l < "$HOME/list.txt")" -lt 1141 ] || fail "a cut bank listed the whole factory bank"
badlib=$HOME/badlib
mkdir -p "$badlib/ZK7_ProgramData.dat"
"$zk7" list programs --library "$badlib" > /dev/null 2> "$HOME/list.err" || fail "an unreadable bank lists nothing"
grep -q "cannot read .*ZK7_ProgramData.dat (it is a folder); these are the factory programs" "$HOME/list.err" \
    || fail "an unreadable bank said: $(cat "$HOME/list.err")"
"$zk7" check "$badlib/ZK7_ProgramData.dat" > /dev/null 2> "$HOME/check.err" && fail "check of a folder succeeded"
grep -q "cannot read .* (it is a folder)" "$HOME/check.err" || fail "check of a folder said: $(cat "$HOME/check.err")"
mkdir -p "$HOME/folder.syx" "$HOME/folder.zk7arrlib"
"$zk7" import "$HOME/folder.syx" --library "$HOME/none" > /dev/null 2> "$HOME/import.err" && fail "import of a folder succeeded"
grep -q "cannot read .*folder.syx (it is a folder)" "$HOME/import.err" || fail "import of a folder said: $(cat "$HOME/import.err")"
"$zk7" arrangements list "$HOME/folder.zk7arrlib" > /dev/null 2> "$HOME/arr.err" && fail "listing a folder as arrangements succeeded"
grep -q "cannot read .*folder.zk7arrlib (it is a folder)" "$HOME/arr.err" || fail "a folder as arrangements said: $(cat "$HOME/arr.err")"

# A file of any size is answered in one line, never read for minutes or into gigabytes of
# memory. The large files are sparse (truncate): they take no room on the disk.
cp "$factory/programs.bank" "$HOME/padded.bank"
truncate -s 150M "$HOME/padded.bank"
"$zk7" check "$HOME/padded.bank" > "$HOME/check.txt" && fail "check of a padded bank succeeded"
malformed=$(grep "^Malformed: " "$HOME/check.txt")
[ "$(wc -l <<< "$malformed")" -eq 1 ] && grep -q "^Malformed: the bank closer <Prog\*Bank is followed by 14[0-9].[0-9] MB that belong to no record$" <<< "$malformed" \
    || fail "check of a padded bank said: $(cat "$HOME/check.txt")"
mkdir -p "$HOME/huge"
for file in ZK7_ProgramData.dat Favorites.dat velmipzk7.dat all.zk7arrlib; do
    truncate -s 2G "$HOME/huge/$file"
    "$zk7" check "$HOME/huge/$file" > /dev/null 2> "$HOME/check.err" && fail "check of a 2 GB $file succeeded"
    [ "$(wc -l < "$HOME/check.err")" -eq 1 ] && grep -q "cannot read .*$file (it is larger than any .* (2.0 GB))$" "$HOME/check.err" \
        || fail "check of a 2 GB $file said: $(cat "$HOME/check.err")"
done
"$zk7" list programs --library "$HOME/huge" > /dev/null 2> "$HOME/list.err" || fail "a 2 GB bank lists nothing"
grep -q "cannot read .*ZK7_ProgramData.dat (it is larger than any bank (2.0 GB)); these are the factory programs" "$HOME/list.err" \
    || fail "a 2 GB bank said: $(cat "$HOME/list.err")"
"$zk7" arrangements list "$HOME/huge/all.zk7arrlib" > /dev/null 2> "$HOME/arr.err" && fail "listing 2 GB of arrangements succeeded"
grep -q "larger than any arrangement file" "$HOME/arr.err" || fail "2 GB of arrangements said: $(cat "$HOME/arr.err")"
truncate -s 200M "$HOME/huge.syx"
"$zk7" import "$HOME/huge.syx" --library "$HOME/huge" > /dev/null 2> "$HOME/import.err" && fail "import of 200 MB succeeded"
grep -q "larger than any bank of the instrument (200.0 MB)" "$HOME/import.err" || fail "import of 200 MB said: $(cat "$HOME/import.err")"
[ "$(stat -c %s "$HOME/huge/ZK7_ProgramData.dat")" -eq $((2 << 30)) ] || fail "a refused bank file was changed"

# The files the program writes besides the banks check by their own formats.
head -c 96 /dev/zero > "$HOME/Favorites.dat"
grep -q "^Favourites: 0 of 32$" <<< "$("$zk7" check "$HOME/Favorites.dat")" || fail "favourites do not check"
mkdir -p "$HOME/short"
head -c 50 /dev/zero > "$HOME/short/Favorites.dat"
"$zk7" check "$HOME/short/Favorites.dat" > "$HOME/check.txt" && fail "short favourites checked clean"
grep -q "^Malformed: " "$HOME/check.txt" || fail "short favourites said: $(cat "$HOME/check.txt")"
printf '^|100|^^|0|^^|1|^' > "$HOME/velmipzk7.dat"
grep -q "^Entries: 3 of 55$" <<< "$("$zk7" check "$HOME/velmipzk7.dat")" || fail "settings do not check"

# Arrangements: a preset bank whose first arrangement is "Test Set" with program 7 on channel 1,
# converted to a library, then to a VST bank, and listed from each.
bank=$HOME/bank.arrbank
{ printf 'ZK7PluginBankVersion100%-24s\000\007' "Test Set"; head -c $((19200 - 26)) /dev/zero; } > "$bank"
arrangements=$("$zk7" arrangements list "$bank") || fail "arrangements list exited $?"
grep -q "^1  Test Set .* programs 7 0 " <<< "$(first_line "$arrangements")" || fail "arrangements list: $(first_line "$arrangements")"
[ "$(echo "$arrangements" | wc -l)" -eq 64 ] || fail "the preset bank does not list 64 arrangements"
grep -q "^Arrangements: 64$" <<< "$("$zk7" check "$bank")" || fail "the preset bank does not check"
"$zk7" arrangements export "$bank" "$HOME/all.zk7arrlib" > /dev/null || fail "export to a library"
[ "$(stat -c %s "$HOME/all.zk7arrlib")" -eq $((10 + 64 * 637)) ] || fail "library size"
"$zk7" arrangements export "$HOME/all.zk7arrlib" "$HOME/all.fxb" > /dev/null || fail "export to a VST bank"
[ "$(stat -c %s "$HOME/all.fxb")" -eq 19383 ] || fail "VST bank size"
arrangements=$("$zk7" arrangements list "$HOME/all.fxb") || fail "listing the VST bank exited $?"
grep -q "^1  Test Set " <<< "$(first_line "$arrangements")" || fail "the VST bank lost the name"
"$zk7" arrangements export "$HOME/all.fxb" "$HOME/one.fxp" > /dev/null || fail "export to a VST program"
[ "$("$zk7" arrangements list "$HOME/one.fxp" | wc -l)" -eq 1 ] || fail "the VST program does not hold one arrangement"
# A library of two entries named "Live Set A" and "Encore" over records that carry other names:
# every export carries the entry names and says what the file holds.
two=$HOME/two.zk7arrlib
head -c $((10 + 2 * 637)) "$HOME/all.zk7arrlib" > "$two"
printf '\002' | dd of="$two" bs=1 seek=0 conv=notrunc status=none
printf 'Live Set A' | dd of="$two" bs=1 seek=20 conv=notrunc status=none
printf 'Encore%024d' 0 | tr 0 '\000' | dd of="$two" bs=1 seek=657 conv=notrunc status=none
out=$("$zk7" arrangements export "$two" "$HOME/two.fxb") || fail "export of two entries to a VST bank"
grep -q "^Wrote 2 arrangements and the default arrangements in slots 3 to 64 to " <<< "$out" || fail "bank export said: $out"
arrangements=$("$zk7" arrangements list "$HOME/two.fxb")
grep -q "^1  Live Set A " <<< "$arrangements" || fail "the VST bank lost the first entry's name: $(first_line "$arrangements")"
grep -q "^2  Encore " <<< "$arrangements" || fail "the VST bank lost the second entry's name"
out=$("$zk7" arrangements export "$two" "$HOME/two.fxp") || fail "export of two entries to a VST program"
grep -q '^Wrote 1 arrangement ("Live Set A", the first of 2) to ' <<< "$out" || fail "program export said: $out"
grep -q "^1  Live Set A " <<< "$("$zk7" arrangements list "$HOME/two.fxp")" || fail "the VST program lost the name"
out=$("$zk7" arrangements export "$two" "$HOME/again.zk7arrlib") || fail "export of a library to a library"
grep -q "^Wrote 2 arrangements to " <<< "$out" || fail "library export said: $out"

# A library cut inside its second entry, and a text file named as one: check calls both malformed;
# an export takes the whole entries, says what was left behind and does not report success.
head -c $((10 + 637 + 300)) "$HOME/all.zk7arrlib" > "$HOME/cut.zk7arrlib"
echo "Some notes the player kept about the gig on Friday." > "$HOME/notes.zk7arrlib"
for file in cut notes; do
    out=$("$zk7" check "$HOME/$file.zk7arrlib" 2>&1) && fail "check passed the $file library"
    grep -q "^Malformed: it ends inside an entry" <<< "$out" || fail "check of the $file library said: $out"
done
"$zk7" arrangements export "$HOME/cut.zk7arrlib" "$HOME/salvaged.fxb" > /dev/null 2> "$HOME/cut.err" && fail "export of a cut library reported success"
grep -q "ends inside an entry; only the whole entries before it are read: 1$" "$HOME/cut.err" || fail "export of a cut library said: $(cat "$HOME/cut.err")"
[ "$(stat -c %s "$HOME/salvaged.fxb")" -eq 19383 ] || fail "the whole entry of a cut library was not written"

head -c 5000 "$HOME/all.fxb" > "$HOME/cut.fxb"
head -c 3000 /dev/urandom > "$HOME/random.zk7arrlib"
"$zk7" arrangements list "$HOME/random.zk7arrlib" > /dev/null 2>&1 && fail "random bytes listed as a library"
"$zk7" arrangements list "$HOME/cut.fxb" > /dev/null 2>&1 && fail "a cut VST bank was listed"
"$zk7" arrangements export "$bank" "$HOME/out.txt" > /dev/null 2>&1 && fail "export to an unknown form succeeded"
[ -e "$HOME/out.txt" ] && fail "an unknown form was written"

# .syx files: programs 1 to 40 out, into an empty library, out again: the same bytes.
out=$("$zk7" export programs 1 40 "$HOME/forty.syx" --library "$HOME/syx-a") || fail "export of programs 1 to 40 exited $?"
grep -q "^Exported 40 programs (IDs 1 to 40) to " <<< "$out" || fail "export said: $out"
grep -q "^Exported 1 program (IDs 40 to 40) to " <<< "$("$zk7" export programs 40 40 "$HOME/one.syx")" || fail "an export of one program is not said in the singular"
out=$("$zk7" import "$HOME/forty.syx" --library "$HOME/syx-b") || fail "import of the exported programs exited $?"
grep -q ": 40 programs taken$" <<< "$out" || fail "import said: $out"
"$zk7" export programs 1 40 "$HOME/again.syx" --library "$HOME/syx-b" > /dev/null || fail "export from the imported library"
cmp -s "$HOME/forty.syx" "$HOME/again.syx" || fail "programs 1 to 40 changed on their way through a library"
"$zk7" export multis 1 5 "$HOME/multis.syx" > /dev/null || fail "export of multis"
grep -q ": 5 multis taken$" <<< "$("$zk7" import "$HOME/multis.syx" --library "$HOME/syx-b")" || fail "import of multis"
# A file that would replace what the library holds is refused with the IDs and names named, unless --replace.
mkdir -p "$HOME/syx-d"
printf 'Prog*Bank>Prog*Dat*>0001Prog_Dat*>%-20s%s<Prog*Dat*0001Prog*Dat*>0002<Prog*Dat*0002<Prog*Bank' "Mine" "$(head -c 300 /dev/zero | tr '\0' 'x')" > "$HOME/syx-d/ZK7_ProgramData.dat"
cp "$HOME/syx-d/ZK7_ProgramData.dat" "$HOME/mine.dat"
"$zk7" import "$HOME/forty.syx" --library "$HOME/syx-d" > /dev/null 2> "$HOME/import.err" && fail "an import over the library's own program succeeded"
grep -q "would replace 1 object the library holds (programs 1 Mine). Nothing was changed; add --replace" "$HOME/import.err" \
    || fail "the refused import said: $(cat "$HOME/import.err")"
cmp -s "$HOME/mine.dat" "$HOME/syx-d/ZK7_ProgramData.dat" || fail "a refused import changed the library"
out=$("$zk7" import "$HOME/forty.syx" --replace --library "$HOME/syx-d") || fail "import --replace exited $?"
grep -q ": 2 programs taken; 38 with an ID the library has no place for left out" <<< "$out" || fail "import --replace said: $out"
head -c 3000 "$HOME/forty.syx" > "$HOME/cut.syx"
printf '\xf0\x41\x10\x42\x12\x40\x00\x7f\x00\x41\xf7' > "$HOME/foreign.syx"
{ printf '\xf0\x07\x46\x01\x00\x02'; head -c 10485760 /dev/zero | tr '\0' '\021'; printf '\xf7'; } > "$HOME/huge.syx"
for bad in cut foreign huge; do
    err=$("$zk7" import "$HOME/$bad.syx" --library "$HOME/syx-c" 2>&1) && fail "the $bad .syx file was imported"
    [ "$(wc -l <<< "$err")" -eq 1 ] || fail "the $bad .syx file gave more than one line: $err"
    [ -e "$HOME/syx-c" ] && fail "the $bad .syx file created a library"
done

# The history: an import that changes a program keeps the one it replaced; restore puts it back.
hist=$HOME/hist
"$zk7" export programs 40 40 "$HOME/p40.syx" > /dev/null || fail "export of program 40"
grep -q "^No earlier version of programs 40 is kept.$" <<< "$("$zk7" history programs 40 --library "$hist")" || fail "history of an untouched program"
# The same program 2 dB louder: byte 95 of its .syx file carries the lowest bit of its Out Gain.
cp "$HOME/p40.syx" "$HOME/p40-louder.syx"
printf '\x01' | dd of="$HOME/p40-louder.syx" bs=1 seek=95 conv=notrunc 2> /dev/null
"$zk7" import "$HOME/p40-louder.syx" --replace --library "$hist" > /dev/null || fail "import of the changed program"
"$zk7" import "$HOME/p40-louder.syx" --library "$hist" > /dev/null || fail "second import of the changed program"
out=$("$zk7" history programs 40 --library "$hist") || fail "history exited $?"
[ "$(wc -l <<< "$out")" -eq 1 ] || fail "the same import twice kept more than one version: $out"
grep -Eq "^1  [0-9]{4}-[0-9]{2}-[0-9]{2} [0-9:]{8}  imported  " <<< "$out" || fail "history listed: $out"
out=$("$zk7" history programs 40 --diff 1 --library "$hist") || fail "history --diff exited $?"
grep -q "^programs 40: version 1 -> now$" <<< "$out" || fail "diff header: $out"
grep -q "^  Out Gain: .* dB -> .* dB$" <<< "$out" || fail "diff does not name Out Gain: $out"
"$zk7" history programs 40 --diff 2 --library "$hist" > /dev/null 2>&1 && fail "a diff with a version that is not there succeeded"
"$zk7" restore programs 40 --library "$hist" > /dev/null 2>&1 && fail "restore without --version succeeded"
"$zk7" restore programs 40 --version 2 --library "$hist" > /dev/null 2>&1 && fail "restore of a version that is not there succeeded"
out=$("$zk7" restore programs 40 --version 1 --library "$hist") || fail "restore exited $?"
grep -q "^Restored version 1 of programs 40 " <<< "$out" || fail "restore said: $out"
"$zk7" export programs 40 40 "$HOME/p40-back.syx" --library "$hist" > /dev/null || fail "export after restore"
cmp -s "$HOME/p40.syx" "$HOME/p40-back.syx" || fail "the restored program is not the original byte for byte"
out=$("$zk7" history programs 40 --library "$hist")
[ "$(wc -l <<< "$out")" -eq 2 ] && grep -q "^1  .*  restored  " <<< "$out" || fail "the restore was not kept: $out"
# check reads every file the program writes by its own format: a .syx export and a history file too.
out=$("$zk7" check "$HOME/forty.syx") || fail "check of an exported .syx file failed: $out"
grep -q "^Programs: 40$" <<< "$out" || fail "check of an exported .syx file said: $out"
"$zk7" check "$HOME/cut.syx" > "$HOME/check.txt" && fail "check of a cut .syx file succeeded"
grep -q "^Malformed: " "$HOME/check.txt" || fail "check of a cut .syx file said: $(cat "$HOME/check.txt")"
out=$("$zk7" check "$hist/History/$(ls "$hist/History" | grep '\.hist$' | head -n 1)") || fail "check of a history file failed: $out"
grep -q "^Versions: 2$" <<< "$out" || fail "check of a history file said: $out"
# A damaged history file is read as far as it is whole and kept aside before a new one is written.
printf 'ZK7HIST1\x00\x8a\x00\x28\x00\x00' >> "$hist/History/138_40.hist"
[ "$("$zk7" history programs 40 --library "$hist" | wc -l)" -eq 2 ] || fail "a damaged history lost its whole versions"
"$zk7" import "$HOME/p40-louder.syx" --replace --library "$hist" > /dev/null || fail "import over a damaged history"
ls "$hist/History" | grep -q "unreadable" || fail "the damaged history file was not kept aside"
[ "$("$zk7" history programs 40 --library "$hist" | wc -l)" -eq 3 ] || fail "the versions read from the damaged file were not carried on"

for bad in "list nothing" "show programs 0" "show programs abc" "show programs 5000" "check /nonexistent" "check /etc/hostname" "list programs --category x" "receive programs 1" "receive programs a b --virtual" "arrangements list /nonexistent" "arrangements list /etc/hostname" "arrangements export /nonexistent x.fxb" "arrangements nothing x" "export fxchains 1 3 x.syx" "export programs 5 1 x.syx" "import /nonexistent.syx" "history programs 0" "history programs 40 --diff x" "restore programs 40 --version 0"; do
    # shellcheck disable=SC2086
    "$zk7" $bad > /dev/null 2>&1 && fail "zk7 $bad succeeded"
done

echo "zk7 cli: ok"
