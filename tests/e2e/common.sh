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
click() { xdotool mousemove "$1" "$2" click 1; sleep "${3:-0.5}"; }
# The colour of one screen pixel, as "#rrggbb".
pixel() { import -window root -crop "1x1+$1+$2" -depth 8 txt:- 2>/dev/null | grep -o "#[0-9A-F]\{6\}" | head -n 1; }
# Waits until a pixel is no longer of a colour (something was drawn there), polling every 0.2 s.
wait_drawn() { local i; for i in $(seq 1 "$4"); do [ "$(pixel "$1" "$2")" != "$3" ] && return 0; sleep 0.2; done; return 1; }
received() { grep -c "^$1" "$log" 2>/dev/null || true; }
# Waits until the instrument has received a message (at least a count of them),
# polling every 0.2 s for a number of tries: a loaded machine may answer a click late.
wait_for() { local i; for i in $(seq 1 "$2"); do [ "$(received "$1")" -ge "${3:-1}" ] && return 0; sleep 0.2; done; return 1; }
# The value of the last parameter-change run on channel 1 for an address (five numbers in hex),
# as the instrument decoded and logged it.
last_run() {
    local address value
    address=$(printf '%d/%d/%d/%d/%d' "0x$1" "0x$2" "0x$3" "0x$4" "0x$5")
    value=$(grep "^param ch1 $address = " "$log" 2>/dev/null | tail -n 1 | awk '{ print $NF }')
    echo "${value:-none}"
}
# Waits until the last run for an address (five numbers in hex) carried a value.
wait_run() { local i; for i in $(seq 1 25); do [ "$(last_run "$1" "$2" "$3" "$4" "$5")" = "$6" ] && return 0; sleep 0.2; done; return 1; }
# How many runs for an address (decimal, "1/0/0/0/37") with a value the instrument decoded on channel 1.
runs_of() { grep -c "^param ch1 $1 = $2\$" "$log" 2>/dev/null || true; }
# Waits until the instrument decoded at least a count of such runs.
wait_runs() { local i; for i in $(seq 1 25); do [ "$(runs_of "$1" "$2")" -ge "$3" ] && return 0; sleep 0.2; done; return 1; }
# The value the instrument's multi holds for an address (five decimal numbers), asked for through its keys file.
multi_value() {
    local before i
    before=$(grep -c "^multi $* " "$log" 2>/dev/null || true)
    play "dump-multi $*"
    for i in $(seq 1 25); do [ "$(grep -c "^multi $* " "$log" 2>/dev/null || true)" -gt "$before" ] && break; sleep 0.2; done
    grep "^multi $* " "$log" | tail -n 1 | awk '{ print $7 }'
}
# The instrument plays what the keys file holds (one message in hex per line).
play() { printf '%s\n' "$@" > "$keys.new"; mv "$keys.new" "$keys"; }

# Screen positions: the window sits at (0, 0); its content is inset by a 4-pixel border.
ABOUT=(692 41); MIDI=(344 41); MIXER_BUTTON=(547 41)
IN_BOX=(500 308); OUT_BOX=(500 398); SETUP_OK=(738 566)

# In the MIDI setup panel each box drops down a menu below it: "NONE", then the
# ports; the virtual instrument is the second item.
# A drop-down menu follows the pointer and the button by polling them, and can miss
# a quick click that arrives with the pointer: rest on the item, then press and release slowly.
pick() { xdotool mousemove "$1" "$2"; sleep 0.3; xdotool mousedown 1; sleep 0.15; xdotool mouseup 1; sleep "${3:-0.5}"; }
# Drags from a point by steps of (dx, dy), slowly enough for a loaded machine to see each step.
drag() {
    xdotool mousemove "$1" "$2"; sleep 0.2; xdotool mousedown 1; sleep 0.1
    shift 2
    while [ $# -ge 2 ]; do xdotool mousemove_relative -- "$1" "$2"; sleep 0.1; shift 2; done
    xdotool mouseup 1; sleep 0.3
}
choose_virtual_ports() {
    click "${IN_BOX[@]}"
    pick $(( IN_BOX[0] - 150 )) $(( IN_BOX[1] + 55 )) 1
    click "${OUT_BOX[@]}"
    pick $(( OUT_BOX[0] - 150 )) $(( OUT_BOX[1] + 55 )) 1
}
