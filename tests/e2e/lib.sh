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
# The editor records itself with the desktop (registry store, desktop entry, mimeapps.list):
# into folders of the test's own.
# Its unsaved text goes to the state folder.
export XDG_DATA_HOME="$WORK/data" XDG_CONFIG_HOME="$WORK/config" XDG_STATE_HOME="$WORK/state"
FAILURES=0
PIDS=()

cleanup() {
    local pid
    for pid in "${PIDS[@]}"; do kill "$pid" 2>/dev/null || true; kill -CONT "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$WORK"
}
trap cleanup EXIT

# Retries a command for up to 10 s until it succeeds.
eventually() {
    local i
    for i in $(seq 100); do
        "$@" && return 0
        sleep 0.1
    done
    return 1
}

# A private X server (Xvfb picks a free display and says which once it is ready) with openbox.
# -noreset: an X server resets when its last client leaves, and a client connecting during
# the reset is refused; the checks below come and go while openbox is still connecting.
start_display() {
    Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp -noreset 3>"$WORK/display" >"$WORK/xvfb.log" 2>&1 &
    XVFB_PID=$!
    PIDS+=($!)
    eventually grep -q '[0-9]' "$WORK/display" || { echo "Xvfb did not start" >&2; cat "$WORK/xvfb.log" >&2; exit 1; }
    export DISPLAY=":$(head -n 1 "$WORK/display")"
    # The window manager is ready once it says it can activate windows; a start that failed is
    # tried again.
    local attempt
    for attempt in 1 2 3; do
        openbox --sm-disable >"$WORK/openbox.log" 2>&1 &
        PIDS+=($!)
        eventually bash -c "xprop -root _NET_SUPPORTED 2>/dev/null | grep -q _NET_ACTIVE_WINDOW" && return 0
        echo "openbox did not start on $DISPLAY (attempt $attempt)" >&2
        cat "$WORK/openbox.log" "$WORK/xvfb.log" >&2
    done
    exit 1
}

# A fresh copy of the editor in a folder of its own.
install_editor() {
    local folder="$WORK/app-$RANDOM"
    mkdir -p "$folder"
    cp "$QUILLPAD_BUILT" "$folder/quillpad"
    echo "$folder/quillpad"
}

# Starts a fresh copy of the editor with the given arguments; sets EDITOR_PID.
start_editor() {
    run_editor "$(install_editor)" "$@"
}

# Starts the editor installed at the given path (install_editor), so that a second start finds
# the Config.ini the first one left; sets EDITOR_PID.
run_editor() {
    local exe=$1
    shift
    (cd "$WORK" && exec "$exe" "$@") >>"$WORK/editor.log" 2>&1 &
    EDITOR_PID=$!
    PIDS+=("$EDITOR_PID")
}

stop_editor() {
    kill "$EDITOR_PID" 2>/dev/null || true
    wait "$EDITOR_PID" 2>/dev/null || true
}

# Whether the process lives (a zombie does not).
running() {
    local state
    state=$(ps -o stat= -p "$1" 2>/dev/null) && [[ $state != Z* ]]
}

# Closes the window as the user does, so that shut-down writes the settings, and waits for the
# process to end.
close_editor() {
    wmctrl -i -c "$1"
    eventually bash -c "$(declare -f running); ! running $EDITOR_PID"
    wait "$EDITOR_PID" 2>/dev/null || true
}

# Chooses 文件 → 退出 in the active editor window with the keys, as the user does, and answers
# the save prompt with the key given (alt+n for 否, Escape for 取消); fails when no prompt came.
exit_answering_prompt() {
    local answer=$1 prompt
    xdotool key alt+f
    sleep 0.3
    xdotool key e
    prompt=$(wait_for_window '^QUILLPAD$' || true)
    [ -n "$prompt" ] || return 1
    activate_window "$prompt" || true
    xdotool key "$answer"
}

# The outer frame, window manager frame included: "left top width height" in pixels.
frame() {
    local info x y w h l r t b
    info=$(xwininfo -id "$1")
    x=$(awk '/Absolute upper-left X/ {print $4}' <<<"$info")
    y=$(awk '/Absolute upper-left Y/ {print $4}' <<<"$info")
    w=$(awk '/Width:/ {print $2}' <<<"$info")
    h=$(awk '/Height:/ {print $2}' <<<"$info")
    read -r l r t b <<<"$(xprop -id "$1" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')"
    echo "$((x - l)) $((y - t)) $((w + l + r)) $((h + t + b))"
}

# Waits for a visible window whose title matches; prints its id.
wait_for_window() {
    local title=$1 i id
    for i in $(seq 200); do
        id=$(xdotool search --onlyvisible --name "$title" 2>/dev/null | head -n 1 || true)
        [ -n "$id" ] && { echo "$id"; return 0; }
        sleep 0.1
    done
    return 1
}

# Activates a window and waits until the window manager reports it active; fails after 10 s.
activate_window() {
    local id=$1 i
    for i in $(seq 50); do
        xdotool windowactivate "$id" 2>/dev/null || true
        sleep 0.2
        [ "$(xdotool getactivewindow 2>/dev/null)" = "$id" ] && return 0
    done
    return 1
}

# Waits up to 10 s for a window to become the active one.
wait_until_active() {
    local id=$1 i
    for i in $(seq 100); do
        [ "$(xdotool getactivewindow 2>/dev/null)" = "$id" ] && return 0
        sleep 0.1
    done
    return 1
}

# Starts the editor on a new empty file $WORK/docs/NAME and activates its window; sets folder
# (the file's folder) and window.
open_empty_document() {
    local name=$1
    folder="$WORK/docs"
    mkdir -p "$folder"
    : >"$folder/$name"
    start_editor "$folder/$name"
    window=$(wait_for_window "^QUILLPAD - $name\$" || true)
    check "window shows the opened file" test -n "$window"
    activate_window "$window"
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
