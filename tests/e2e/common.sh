# What the end-to-end scripts share: sourced after they set $editor and $shots.
# Re-runs the calling script under Xvfb, makes a fresh HOME with the virtual
# instrument's log and keys file, and defines the small actions.

if [ -z "${E2E_IN_XVFB:-}" ]; then
    export E2E_IN_XVFB=1
    exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$@"
fi

home=$(mktemp -d /tmp/zk7-e2e-home-XXXXXX)
trap 'rm -rf "$home"' EXIT
log="$home/virtual-instrument.log"
keys="$home/virtual-instrument.keys"

# A failure keeps the screen as it was (and the instrument's log when asked to).
fail() {
    echo "FAIL: $*" >&2
    import -window root "$shots/failed-$(basename "$0" .sh).png" 2>/dev/null || true
    [ -z "${E2E_KEEP_LOG:-}" ] || cp "$log" "$E2E_KEEP_LOG"
    exit 1
}
# Runs a command every 0.2 s until it succeeds, for a number of tries. Every check waits this way for
# what it checks: on a loaded machine the editor and the instrument answer late, and no fixed sleep
# is ever long enough for certain.
poll() { local tries=$1 i; shift; for (( i = 0; i < tries; i++ )); do "$@" && return 0; sleep 0.2; done; return 1; }
# Waits up to 15 s for a condition.
wait_until() { poll 75 "$@"; }

# A click as a player makes it: the pointer comes to rest before the press, and the press lasts,
# so that a busy editor sees the pointer arrive, the button go down and come up (then a rest).
# A drop-down menu follows the pointer and the button by polling them: a quick click that arrives
# with the pointer can pass it by unseen.
click() { xdotool mousemove "$1" "$2"; sleep 0.3; xdotool mousedown 1; sleep 0.15; xdotool mouseup 1; sleep "${3:-0.5}"; }
# Clicks until a condition holds: once, and once more if the first click had no effect (a busy
# editor can miss one); fails only if the second had none either.
click_until() {
    local x=$1 y=$2
    shift 2
    click "$x" "$y" 0.2
    poll 50 "$@" && return 0
    click "$x" "$y" 0.2
    wait_until "$@"
}

# The colour of one screen pixel, as "#rrggbb".
pixel() { import -window root -crop "1x1+$1+$2" -depth 8 txt:- 2>/dev/null | grep -o "#[0-9A-F]\{6\}" | head -n 1; }
is_colour() { [ "$(pixel "$1" "$2")" = "$3" ]; }
drawn() { ! is_colour "$@"; }
# Waits until a pixel is no longer of a colour (something was drawn there), for a number of tries.
wait_drawn() { poll "$4" drawn "$1" "$2" "$3"; }
# A fingerprint of what a screen area shows (width, height, x, y), for telling when it changes.
look() { import -window root -crop "$1x$2+$3+$4" -depth 8 rgb:- 2>/dev/null | md5sum; }
looks_other_than() { local before=$1; shift; [ "$(look "$@")" != "$before" ]; }
# Clicks until a screen area (width, height, x, y) shows something else: a panel opened or closed,
# a row was chosen.
click_changing() { local x=$1 y=$2 before; shift 2; before=$(look "$@"); click_until "$x" "$y" looks_other_than "$before" "$@"; }

received() { grep -c "^$1" "$log" 2>/dev/null || true; }
# Whether the instrument has received a message (at least a count of them).
got() { [ "$(received "$1")" -ge "${2:-1}" ]; }
# Waits until the instrument has received a message (at least a count of them), for a number of tries.
wait_for() { poll "$2" got "$1" "${3:-1}"; }
# The value of the last parameter-change run on channel 1 for an address (five numbers in hex),
# as the instrument decoded and logged it.
last_run() {
    local address value
    address=$(printf '%d/%d/%d/%d/%d' "0x$1" "0x$2" "0x$3" "0x$4" "0x$5")
    value=$(grep "^param ch1 $address = " "$log" 2>/dev/null | tail -n 1 | awk '{ print $NF }')
    echo "${value:-none}"
}
# Whether the last run for an address (five numbers in hex) carried a value.
run_is() { [ "$(last_run "$1" "$2" "$3" "$4" "$5")" = "$6" ]; }
wait_run() { wait_until run_is "$@"; }
# How many runs for an address (decimal, "1/0/0/0/37") with a value the instrument decoded on channel 1.
runs_of() { grep -c "^param ch1 $1 = $2\$" "$log" 2>/dev/null || true; }
# Whether the instrument decoded at least a count of such runs.
has_runs() { [ "$(runs_of "$1" "$2")" -ge "$3" ]; }

# The instrument plays what the keys file holds (one message or command per line). It takes the
# file when it looks next: until then a new file would replace one it has not read yet.
play() {
    wait_until test ! -e "$keys" || fail "the instrument did not take the keys before \"$1\""
    printf '%s\n' "$@" > "$keys.new"
    mv "$keys.new" "$keys"
}
# Asks the instrument for something through its keys file and prints its answer: the first log line
# that begins with a prefix and is newer than any before.
ask() {
    local before
    before=$(received "$1")
    play "$2"
    wait_until got "$1" $(( before + 1 )) || fail "the instrument did not answer \"$2\""
    grep "^$1" "$log" | tail -n 1
}
# The value the instrument's multi holds for an address (five decimal numbers).
multi_value() { ask "multi $* " "dump-multi $*" | awk '{ print $7 }'; }
# Byte k (decimal) of a dump in hex, as a signed number.
signed_byte() { local b=$(( 0x${1:$(( 2 * $2 )):2} )); echo $(( b > 127 ? b - 256 : b )); }

# Screen positions: the window sits at (0, 0); its content is inset by a 4-pixel border.
ABOUT=(692 41); MIDI=(344 41); MIXER_BUTTON=(547 41)
IN_BOX=(500 308); OUT_BOX=(500 398); SETUP_OK=(738 566)
# Areas (width, height, x, y) that change when a page or panel opens or closes: the MIDI setup panel's
# title, the start-up panel's message, the browser's list (other pages take its place), the question
# about unsaved edits.
SETUP_TITLE=(300 30 370 205); START_UP_MESSAGE=(560 100 221 86); LIST_AREA=(200 200 60 160); QUESTION_AREA=(300 30 380 370)

# Drags from a point by steps of (dx, dy), slowly enough for a loaded machine to see each step.
drag() {
    xdotool mousemove "$1" "$2"; sleep 0.2; xdotool mousedown 1; sleep 0.1
    shift 2
    while [ $# -ge 2 ]; do xdotool mousemove_relative -- "$1" "$2"; sleep 0.1; shift 2; done
    xdotool mouseup 1; sleep 0.3
}

# The start-up panel checks for the instrument a second after the start and, when nothing answers,
# frames its NOT CONNECTED message; ABOUT closes it then.
not_connected_shown() { is_colour 221 136 "#797F84"; }
leave_start_up() {
    wait_until not_connected_shown || fail "the start-up panel did not say that no instrument answered"
    click_changing "${ABOUT[@]}" "${START_UP_MESSAGE[@]}" || fail "ABOUT did not close the start-up panel"
}
# In the MIDI setup panel each box drops down a menu below it: "NONE", then the
# ports; the virtual instrument is the second item, and the box shows its name once chosen.
choose_port() {
    local x=$1 y=$2
    click_changing "$x" "$y" 200 16 $(( x - 250 )) $(( y + 47 )) || fail "the port box at $x,$y dropped down no menu"
    click_changing $(( x - 150 )) $(( y + 55 )) 200 16 $(( x - 255 )) $(( y - 9 )) || fail "the port box at $x,$y did not take the virtual instrument"
}
choose_virtual_ports() {
    choose_port "${IN_BOX[@]}"
    choose_port "${OUT_BOX[@]}"
}
# What the instrument logs when the editor switches its mode (1 programs, 2 multis).
SWITCH="param ch1 12/0/0/0/11 = "
# Switches the instrument's mode with the app bar's button at a point.
switch_mode() {
    local sent
    sent=$(received "$SWITCH$3")
    click_until "$1" "$2" got "$SWITCH$3" $(( sent + 1 )) || fail "the button at $1,$2 did not switch to mode $3"
}
# The editor ignores the instrument for two seconds after it switched the instrument's mode, so that
# the instrument's echo is not taken for a change made on it. Before steps that need the instrument's
# answers: waits for one more switch to a mode than a count, then rests through that (and a second more).
sit_out_switch() { wait_until got "$SWITCH$1" $(( $2 + 1 )) || fail "the instrument was not switched to mode $1"; sleep 3; }
# Starts the editor, its error output into a file named after the caller.
start() {
    HOME="$home" ZK7_VIRTUAL_INSTRUMENT_LOG="$log" ZK7_VIRTUAL_INSTRUMENT_KEYS="$keys" "$editor" 2>>"$shots/$1.stderr" &
    pid=$!
    timeout 20 xdotool search --sync --name "^Velmoran ZK7$" > /dev/null || fail "no window appeared"
}
# Starts the editor for the first time, leaves the start-up panel and connects both ports to the
# virtual instrument.
start_connected() {
    start "$1"
    leave_start_up
    click_changing "${MIDI[@]}" "${SETUP_TITLE[@]}" || fail "MIDI opened no setup panel"
    choose_virtual_ports
    click_changing "${SETUP_OK[@]}" "${SETUP_TITLE[@]}" || fail "OK did not close the MIDI setup panel"
}
