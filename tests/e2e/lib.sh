# Shared by the end-to-end tests: a private X server with a window manager, a copy of the
# editor in its own folder (it keeps Config.ini beside itself), and small checks.
set -euo pipefail

QUILLPAD_BUILT=${1:?usage: test_x.sh path/to/quillpad}
# The editor runs on the X server these tests start, whatever the caller's environment says.
export QT_QPA_PLATFORM=xcb
WORK=$(mktemp -d)
if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
    export XDG_RUNTIME_DIR="$WORK/runtime"
    mkdir -m 700 "$XDG_RUNTIME_DIR"
fi
FAILURES=0
PIDS=()

cleanup() {
    local pid
    for pid in "${PIDS[@]}"; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$WORK"
}
trap cleanup EXIT

start_display() {
    local n
    for n in $(seq 90 140); do
        [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] && continue
        Xvfb ":$n" -screen 0 1280x800x24 -nolisten tcp >"$WORK/xvfb.log" 2>&1 &
        PIDS+=($!)
        export DISPLAY=":$n"
        local i
        for i in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
        openbox >"$WORK/openbox.log" 2>&1 &
        PIDS+=($!)
        for i in $(seq 50); do xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q window && return 0; sleep 0.1; done
        return 0
    done
    echo "no free X display" >&2
    exit 1
}

# A fresh copy of the editor in a folder of its own.
install_editor() {
    local folder="$WORK/app-$RANDOM"
    mkdir -p "$folder"
    cp "$QUILLPAD_BUILT" "$folder/quillpad"
    echo "$folder/quillpad"
}

# Starts the editor with the given arguments; sets EDITOR_PID.
start_editor() {
    local exe
    exe=$(install_editor)
    (cd "$WORK" && exec "$exe" "$@") >"$WORK/editor.log" 2>&1 &
    EDITOR_PID=$!
    PIDS+=("$EDITOR_PID")
}

stop_editor() {
    kill "$EDITOR_PID" 2>/dev/null || true
    wait "$EDITOR_PID" 2>/dev/null || true
}

# Waits for a visible window whose title matches; prints its id.
wait_for_window() {
    local title=$1 i id
    for i in $(seq 100); do
        id=$(xdotool search --onlyvisible --name "$title" 2>/dev/null | head -n 1 || true)
        [ -n "$id" ] && { echo "$id"; return 0; }
        sleep 0.1
    done
    return 1
}

check() {
    local what=$1
    shift
    if "$@"; then
        echo "ok - $what"
    else
        echo "FAILED - $what"
        FAILURES=$((FAILURES + 1))
    fi
}

finish() {
    [ "$FAILURES" -eq 0 ] || { echo "$FAILURES check(s) failed"; cat "$WORK/editor.log" 2>/dev/null || true; exit 1; }
}
