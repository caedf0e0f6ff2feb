#!/usr/bin/env bash
# The window's placement from Config.ini on a real X server with a window manager, for sizes the
# window cannot take as they are: the window still appears, where the file puts it, and can be
# closed, which writes the file again.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

start_display

# The client window's own size: "width height" in pixels.
inner_size() {
    xwininfo -id "$1" | awk '/Width:/ {w = $2} /Height:/ {h = $2} END {print w, h}'
}
viewable() { xwininfo -id "$1" | grep -q 'Map State: IsViewable'; }
# A Config.ini of the header and the placement lines only: the reading stops at the missing
# font line with the placement applied.
write_placement() {
    local folder=$1 width=$2 height=$3 left=$4 top=$5
    printf '[QUILLPAD CONFIG]\r\nismax=False\r\nwidth=%s\r\nheight=%s\r\nleft=%s\r\ntop=%s\r\n' \
        "$width" "$height" "$left" "$top" >"$folder/Config.ini"
}
value() { tr -d '\r' <"$1/Config.ini" | sed -n "s/^$2=//p"; }

# A width of about nothing: the window still appears with a client area of at least a pixel
# each way; it can be closed, and the file is written again.
for width in 0 -0 15 30; do
    exe=$(install_editor)
    folder=$(dirname "$exe")
    write_placement "$folder" "$width" 6000 1500 1200
    run_editor "$exe"
    window=$(wait_for_window '^QUILLPAD - 新文档$' || true)
    check "width=$width: the window is mapped" test -n "$window"
    [ -n "$window" ] || continue
    check "width=$width: and viewable" eventually viewable "$window"
    read -r w h <<<"$(inner_size "$window")"
    check "width=$width: its client area is at least a pixel wide ($w x $h)" test "$w" -ge 1 -a "$h" -gt 17
    close_editor "$window"
    check "width=$width: closing the window ends the editor" bash -c "$(declare -f running); ! running $EDITOR_PID"
    check "width=$width: and writes the file again" test "$(tr -d '\r' <"$folder/Config.ini" | wc -l)" -eq 23
    check "width=$width: with the window's own width" test "$(value "$folder" width)" -ge 15
done

# A width or height below the window's minimum: the window is where the file puts it, and that
# place is written back. 3000 x 2400 twips is 200 x 160 pixels.
for size in "9000 0" "9000 15" "9000 240" "0 0" "9000 0" "9000 15"; do
    read -r width height <<<"$size"
    exe=$(install_editor)
    folder=$(dirname "$exe")
    write_placement "$folder" "$width" "$height" 3000 2400
    run_editor "$exe"
    window=$(wait_for_window '^QUILLPAD - 新文档$' || true)
    check "$width x $height: the window is mapped" test -n "$window"
    [ -n "$window" ] || continue
    check "$width x $height: at the stored place" eventually bash -c "$(declare -f frame); [ \"\$(frame $window | cut -d' ' -f1-2)\" = '200 160' ]"
    echo "$width x $height: $(frame "$window")"
    close_editor "$window"
    check "$width x $height: the stored place is written back" test "$(value "$folder" left) $(value "$folder" top)" = "3000 2400"
done

# Maximised by the window manager, the window records the maximised size, with the frame the
# window manager gives the maximised window, whenever that frame comes. The screen is
# 1280 x 800 pixels: 19200 x 12000 twips.
maximised() { xprop -id "$1" _NET_WM_STATE | grep -q 'MAXIMIZED_VERT.*MAXIMIZED_HORZ\|MAXIMIZED_HORZ.*MAXIMIZED_VERT'; }
for attempt in 1 2 3 4 5 6; do
    exe=$(install_editor)
    folder=$(dirname "$exe")
    run_editor "$exe"
    window=$(wait_for_window '^QUILLPAD - 新文档$' || true)
    [ -n "$window" ] || { check "start $attempt for maximising" false; continue; }
    wmctrl -i -r "$window" -b add,maximized_vert,maximized_horz
    eventually maximised "$window"
    check "maximised ($attempt): the window fills the screen" eventually bash -c "$(declare -f frame); [ \"\$(frame $window)\" = '0 0 1280 800' ]"
    close_editor "$window"
    check "maximised ($attempt): the maximised size is written" \
        test "$(value "$folder" ismax) $(value "$folder" width) $(value "$folder" height)" = "True 19200 12000"
    echo "maximised ($attempt): $(value "$folder" width) x $(value "$folder" height)"
done

# A frame published some time after the maximised window's resize is recorded too: here another
# program publishes it, and the size written is the maximised client's with that frame.
exe=$(install_editor)
folder=$(dirname "$exe")
run_editor "$exe"
window=$(wait_for_window '^QUILLPAD - 新文档$' || true)
wmctrl -i -r "$window" -b add,maximized_vert,maximized_horz
check "maximised for a late frame" eventually bash -c "$(declare -f frame); [ \"\$(frame $window)\" = '0 0 1280 800' ]"
read -r client_width client_height <<<"$(inner_size "$window")"
xprop -id "$window" -f _NET_FRAME_EXTENTS 32c -set _NET_FRAME_EXTENTS 0,0,0,0
close_editor "$window"
check "a late frame: the size is recorded again with it" \
    test "$(value "$folder" width) $(value "$folder" height)" = "$((client_width * 15)) $((client_height * 15))"
echo "late frame: $(value "$folder" width) x $(value "$folder" height) for a client of $client_width x $client_height"

finish
