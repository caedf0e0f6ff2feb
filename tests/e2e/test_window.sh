#!/usr/bin/env bash
# The main window on a real X server: its caption, the /K switch, the Ctrl+Alt+A hot key, and
# a clear refusal without a display.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

# Without any display the editor says so in one line and fails.
exe=$(install_editor)
set +e
message=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$exe" 2>&1)
status=$?
set -e
check "no display: non-zero exit" test "$status" -ne 0
check "no display: one line saying so" test "$(printf '%s\n' "$message" | wc -l)" -eq 1 -a -n "$(printf '%s' "$message" | grep -i display)"
# A display that does not answer: the same plain failure, not Qt's abort.
dead=4321
while [ -e "/tmp/.X11-unix/X$dead" ]; do dead=$((dead + 1)); done
set +e
message=$(DISPLAY=":$dead" "$exe" 2>&1)
status=$?
set -e
check "dead display: exit status 1, no abort" test "$status" -eq 1
check "dead display: one line saying so" test "$(printf '%s\n' "$message" | wc -l)" -eq 1 -a -n "$(printf '%s' "$message" | grep 'does not answer')"

start_display

# The window appears with the caption of a new document.
start_editor
window=$(wait_for_window '^QUILLPAD - 新文档$' || true)
check "window appears with its caption" test -n "$window"
check "not maximised without /K" bash -c "! xprop -id $window _NET_WM_STATE | grep -q MAXIMIZED"

# Ctrl+Alt+A from another program's window brings the editor to the front.
xmessage -name other -title other-program "another program" &
PIDS+=($!)
other=$(wait_for_window '^other-program$' || true)
check "the other program has the focus" activate_window "$other"
xdotool key --clearmodifiers ctrl+alt+a
check "Ctrl+Alt+A activates the editor" wait_until_active "$window"

# A minimised editor comes back too.
xdotool windowminimize --sync "$window"
xdotool key --clearmodifiers ctrl+alt+a
check "Ctrl+Alt+A restores a minimised editor" wait_until_active "$window"
check "the restored editor is not hidden" eventually bash -c "! xprop -id $window _NET_WM_STATE | grep -q HIDDEN"
stop_editor

# With a Russian layout first, the key that carries "a" in the second group is the hot key.
setxkbmap -layout ru,us
start_editor
window=$(wait_for_window '^QUILLPAD - 新文档$' || true)
check "the other program has the focus (ru,us)" activate_window "$other"
xdotool key --clearmodifiers ctrl+alt+a
check "Ctrl+Alt+A activates the editor with a non-Latin layout first" wait_until_active "$window"
stop_editor
setxkbmap -layout us

# Qt's own options are not taken from the command line: they are the document's path.
for option in "-platform nosuch" "-display :299" "-platform offscreen" "-style a.txt"; do
    echo style >"$WORK/a.txt"
    # shellcheck disable=SC2086 # the option's words are separate arguments, as a shell passes them
    start_editor $option
    message=$(wait_for_window '^QUILLPAD$' || true)
    check "$option: the editor runs and reports the missing file" test -n "$message"
    check "$option: the main window is visible" test -n "$(xdotool search --onlyvisible --name '^QUILLPAD - 新文档$' 2>/dev/null || true)"
    stop_editor
done

# A signal while the start-up sequence still shows its message ends the editor as at any time.
start_editor "$WORK/missing.txt"
check "a start with a missing file shows its message" wait_for_window '^QUILLPAD$'
kill -TERM "$EDITOR_PID"
check "SIGTERM during that message ends the editor" \
    eventually bash -c "$(declare -f running); ! running $EDITOR_PID"
status=0
wait "$EDITOR_PID" 2>/dev/null || status=$?
check "with exit status 0" test "$status" -eq 0

# /K, in either letter case, maximises the window.
for switch in /K /k; do
    start_editor "$switch"
    window=$(wait_for_window '^QUILLPAD - 新文档$' || true)
    state=""
    for i in $(seq 100); do
        state=$(xprop -id "$window" _NET_WM_STATE 2>/dev/null || true)
        [[ $state == *MAXIMIZED_VERT* && $state == *MAXIMIZED_HORZ* ]] && break
        sleep 0.1
    done
    check "$switch maximises the window" bash -c "[[ '$state' == *MAXIMIZED_VERT* && '$state' == *MAXIMIZED_HORZ* ]]"
    stop_editor
done

maximised() { xprop -id "$1" _NET_WM_STATE | grep -q MAXIMIZED_VERT && xprop -id "$1" _NET_WM_STATE | grep -q MAXIMIZED_HORZ; }
shown() { ! xprop -id "$1" _NET_WM_STATE | grep -q HIDDEN; }
# The outer frame's size in pixels, window manager frame included.
outer_size() {
    local extents geometry
    extents=$(xprop -id "$1" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
    geometry=$(xdotool getwindowgeometry "$1" | awk '/Geometry/ {print $2}')
    read -r left right top bottom <<<"$extents"
    echo "$((${geometry%x*} + left + right))x$((${geometry#*x} + top + bottom))"
}
near() { # near WxH W H: within one pixel
    local w=${1%x*} h=${1#*x}
    [ $((w - $2)) -le 1 ] && [ $(($2 - w)) -le 1 ] && [ $((h - $3)) -le 1 ] && [ $(($3 - h)) -le 1 ]
}

# A maximised window closed while minimised with a changed document comes back maximised for the
# question; after Cancel, un-maximising it gives the first size without a settings file,
# 9500 x 7500 twips.
start_editor /K
window=$(wait_for_window '^QUILLPAD - 新文档$' || true)
eventually maximised "$window"
activate_window "$window"
xdotool type --delay 30 "x"
xdotool windowminimize --sync "$window"
wmctrl -i -c "$window"
prompt=$(wait_for_window '^QUILLPAD$' || true)
check "closing the minimised changed window asks" test -n "$prompt"
check "the window is shown again for the question" eventually shown "$window"
check "and is maximised again, as before it was minimised" maximised "$window"
activate_window "$prompt" || true
xdotool key Escape
check "Cancel keeps the editor open" eventually bash -c "! xdotool search --onlyvisible --name '^QUILLPAD\$' >/dev/null"
wmctrl -i -r "$window" -b remove,maximized_vert,maximized_horz
check "un-maximised after a /K start: the first size, 633 x 500 pixels" eventually bash -c "$(declare -f outer_size near); near \$(outer_size $window) 633 500"
echo "normal size after /K: $(outer_size "$window")"
# The size asked for at the start is honoured once: a size the user gives the window later stays.
xdotool windowsize "$window" 700 550
check "the user's size after the restore is kept" eventually bash -c "$(declare -f outer_size near); near \$(outer_size $window) 702 575"
sleep 0.5
check "and stays" bash -c "$(declare -f outer_size near); near \$(outer_size $window) 702 575"
stop_editor

finish
