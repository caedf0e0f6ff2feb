#!/usr/bin/env bash
# Config.ini on a real X server: the window's place and size, the bars, the font size, the
# alignment and the recent files survive a restart; always-on-top and translucency reach the
# window manager and come back too; a read-only program folder keeps the file in the user's
# configuration folder.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

start_display

# near "a b c d" "e f g h": each figure within one pixel of the other.
near() {
    local -a one two
    read -r -a one <<<"$1"
    read -r -a two <<<"$2"
    local i
    for i in 0 1 2 3; do
        [ $((one[i] - two[i])) -le 1 ] && [ $((two[i] - one[i])) -le 1 ] || return 1
    done
}
has_state() { xprop -id "$1" _NET_WM_STATE | grep -q "$2"; }
lacks_state() { ! has_state "$@"; }
opacity() { xprop -id "$1" _NET_WM_WINDOW_OPACITY 2>/dev/null | sed -n 's/.*= //p'; }
opacity_is() { [ "$(opacity "$1")" = "$2" ]; }
# Button 22 (前端显示) of the toolbar, in the window's own coordinates.
click_button_22() {
    xdotool mousemove --window "$1" 468 31 click 1
}

echo a >"$WORK/a.txt"
echo b >"$WORK/b.txt"
exe=$(install_editor)
folder=$(dirname "$exe")

# A first start: no file yet, the first size of 9500 x 7500 twips.
run_editor "$exe" "$WORK/a.txt"
window=$(wait_for_window 'a\.txt$' || true)
check "the first start opens its file" test -n "$window"
check "no Config.ini before the first exit" test ! -e "$folder/Config.ini"
check "the first window is 633 x 500 pixels" eventually bash -c "$(declare -f frame near); near \"0 0 \$(frame $window | cut -d' ' -f3-)\" '0 0 633 500'"

# Moved, resized, toolbar hidden, font size up by 3, aligned right; then closed.
wmctrl -i -r "$window" -e 0,100,80,700,500
check "the window moved and resized" eventually bash -c "$(declare -f frame near); near \"\$(frame $window)\" '99 60 702 525'"
placed=$(frame "$window")
activate_window "$window"
xdotool key --clearmodifiers alt+v
sleep 0.3
xdotool key t
xdotool key --clearmodifiers ctrl+period ctrl+r
sleep 0.3
close_editor "$window"
check "the editor ended" bash -c "$(declare -f running); ! running $EDITOR_PID"
config=$(tr -d '\r' <"$folder/Config.ini" 2>/dev/null || true)
check "Config.ini written beside the program" test -n "$config"
check "with the toolbar hidden" grep -qx 'toolbar=False' <<<"$config"
check "with the font size 15" grep -qx 'fontsize=15' <<<"$config"
check "with the right alignment" grep -qx 'alignment=1' <<<"$config"
check "with the recent file" grep -qx "$WORK/a.txt" <<<"$config"
check "and nothing else left beside it" test "$(ls "$folder")" = "$(printf 'Config.ini\nquillpad')"

# A second start with another file comes back at the same place and size.
run_editor "$exe" "$WORK/b.txt"
window=$(wait_for_window 'b\.txt$' || true)
check "the second start opens its file" test -n "$window"
check "at the same place and size, within one pixel" eventually bash -c "$(declare -f frame near); near \"\$(frame $window)\" '$placed'"
echo "placed: $placed; after a restart: $(frame "$window")"
close_editor "$window"

# A third start: the two recent files are in the File menu, newest first; the older one opens.
before=$(cat "$folder/Config.ini")
run_editor "$exe"
window=$(wait_for_window '新文档$' || true)
check "the third start" test -n "$window"
check "at the same place and size again" eventually bash -c "$(declare -f frame near); near \"\$(frame $window)\" '$placed'"
activate_window "$window"
xdotool key --clearmodifiers alt+f
sleep 0.3
import -window "$window" "$WORK/file-menu.png" 2>/dev/null || true
# New, Open, Save, Save As, Print, then the recent files.
xdotool key Down Down Down Down Down Down Return
check "the second recent file in the menu is the older one, a.txt" eventually bash -c "xdotool search --onlyvisible --name 'a\\.txt\$' >/dev/null"
close_editor "$window"
# Everything read at start-up was put back into the window: written again, the file is the same.
check "every setting came back: the file written again is the same" test "$(cat "$folder/Config.ini")" = "$before"

# Always on top and translucency reach the window manager in place, and come back at start-up.
exe=$(install_editor)
run_editor "$exe"
window=$(wait_for_window '新文档$' || true)
activate_window "$window"
xdotool key F11
check "F11 keeps the window above others" eventually has_state "$window" _NET_WM_STATE_ABOVE
xdotool key F11
check "F11 again lets it go" eventually lacks_state "$window" _NET_WM_STATE_ABOVE
click_button_22 "$window"
check "button 22 keeps the window above others" eventually has_state "$window" _NET_WM_STATE_ABOVE
click_button_22 "$window"
check "button 22 again lets it go" eventually lacks_state "$window" _NET_WM_STATE_ABOVE
xdotool key F12
check "F12 makes the window translucent, 170/255" eventually opacity_is "$window" 2863311530
xdotool key F12
check "F12 again makes it opaque" eventually opacity_is "$window" ""
check "the same window all along, never re-created" test "$(xdotool search --onlyvisible --name '新文档$' | head -n 1)" = "$window"
xdotool key F11 F12
check "both options on" eventually bash -c "$(declare -f has_state opacity opacity_is); has_state $window _NET_WM_STATE_ABOVE && opacity_is $window 2863311530"
close_editor "$window"
run_editor "$exe"
window=$(wait_for_window '新文档$' || true)
check "always on top comes back at start-up" eventually has_state "$window" _NET_WM_STATE_ABOVE
check "translucency comes back at start-up" eventually opacity_is "$window" 2863311530
activate_window "$window"
xdotool key F11
check "F11 after such a start lets the window go" eventually lacks_state "$window" _NET_WM_STATE_ABOVE
close_editor "$window"

# A program folder the user cannot write (a read-only mount, since root writes anywhere else):
# the settings go to $XDG_CONFIG_HOME/quillpad/Config.ini.
readonly_folder="$WORK/system"
mkdir -p "$readonly_folder"
if mount -t tmpfs -o size=64m tmpfs "$readonly_folder" 2>/dev/null; then
    trap 'umount "$readonly_folder" 2>/dev/null || true; cleanup' EXIT
    cp "$QUILLPAD_BUILT" "$readonly_folder/quillpad"
    mount -o remount,ro "$readonly_folder"
    export XDG_CONFIG_HOME="$WORK/config"
    run_editor "$readonly_folder/quillpad"
    window=$(wait_for_window '新文档$' || true)
    activate_window "$window"
    xdotool key F11
    eventually has_state "$window" _NET_WM_STATE_ABOVE
    close_editor "$window"
    check "read-only program folder: the file is in XDG_CONFIG_HOME" grep -q '^ontop=True' "$XDG_CONFIG_HOME/quillpad/Config.ini"
    check "and nothing in the program folder" test "$(ls "$readonly_folder")" = quillpad
    run_editor "$readonly_folder/quillpad"
    window=$(wait_for_window '新文档$' || true)
    check "and it is read from there at the next start" eventually has_state "$window" _NET_WM_STATE_ABOVE
    close_editor "$window"
    unset XDG_CONFIG_HOME
    umount "$readonly_folder"
else
    echo "skip - read-only program folder: mounting a tmpfs needs root and CAP_SYS_ADMIN"
fi

# A program folder of root's with root's Config.ini in it, as "sudo quillpad" leaves an install,
# and the editor run by another user: root's file is neither read nor written; the user's
# settings are their own file under $XDG_CONFIG_HOME/quillpad/, read at the next start.
if [ "$(id -u)" -eq 0 ] && id nobody >/dev/null 2>&1; then
    # The user reaches the program and their own folders through the test's folder, no further.
    chmod 711 "$WORK"
    system="$WORK/system-install"
    mkdir -m 755 "$system"
    cp "$QUILLPAD_BUILT" "$system/quillpad"
    printf '[QUILLPAD CONFIG]\r\nismax=False\r\nwidth=9000\r\nheight=6000\r\nleft=1500\r\ntop=1200\r\nfont=宋体\r\nfontsize=12\r\nfontcolor=0\r\nbackcolor=16777215\r\nfontbold=False\r\nfontitalic=False\r\nfontunderline=False\r\nfontstrikethru=False\r\nalignment=0\r\ntoolbar=True\r\nstatusbar=True\r\nontop=True\r\nwndtran=False\r\nassoctxt=False\r\nassocmenu=False\r\n\r\n[Recent TextFile]\r\n/root/secret.txt\r\n' >"$system/Config.ini"
    chmod 644 "$system/Config.ini"
    roots=$(cat "$system/Config.ini")
    home="$WORK/home-nobody"
    mkdir -m 700 "$home"
    chown nobody "$home"
    as_user() {
        (cd "$home" && exec setpriv --reuid=nobody --regid=nogroup --clear-groups \
            env HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_DATA_HOME="$home/.local/share" \
            XDG_RUNTIME_DIR="$home" "$@") >>"$WORK/editor.log" 2>&1 &
        EDITOR_PID=$!
        PIDS+=("$EDITOR_PID")
    }
    as_user "$system/quillpad"
    window=$(wait_for_window '新文档$' || true)
    check "another user's install: the editor starts" test -n "$window"
    activate_window "$window"
    xdotool key F12
    eventually opacity_is "$window" 2863311530
    close_editor "$window"
    own=$(tr -d '\r' <"$home/.config/quillpad/Config.ini" 2>/dev/null || true)
    check "another user's install: the user's settings are in their own file" grep -qx 'wndtran=True' <<<"$own"
    check "which root's file did not feed: not on top" grep -qx 'ontop=False' <<<"$own"
    check "and without root's recent file" test -z "$(grep secret <<<"$own")"
    check "root's file is left as it was" test "$(cat "$system/Config.ini")" = "$roots"
    as_user "$system/quillpad"
    window=$(wait_for_window '新文档$' || true)
    check "the user's own file is read at the next start" eventually opacity_is "$window" 2863311530
    close_editor "$window"
    chmod 700 "$WORK"
else
    echo "skip - another user's install: needs root and the user nobody"
fi

finish
