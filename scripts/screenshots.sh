#!/usr/bin/env bash
# Takes the README's screenshots of the editor on a private X server with openbox:
#   bash scripts/screenshots.sh [build-folder]
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
source "$root/tests/e2e/lib.sh" "${1:-$root/build-release}/quillpad"
out="$root/docs/screenshots"
mkdir -p "$out"
start_display

shoot() { # window-id file: the window with its frame and title bar
    sleep 0.5
    local extents x y w h
    extents=$(xprop -id "$1" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
    read -r left right top bottom <<<"$extents"
    X=$(xwininfo -id "$1" | awk '/Absolute upper-left X/ {print $4}')
    Y=$(xwininfo -id "$1" | awk '/Absolute upper-left Y/ {print $4}')
    WIDTH=$(xwininfo -id "$1" | awk '/Width/ {print $2}')
    HEIGHT=$(xwininfo -id "$1" | awk '/Height/ {print $2}')
    x=$((X - left)) y=$((Y - top)) w=$((WIDTH + left + right)) h=$((HEIGHT + top + bottom))
    import -window root -crop "${w}x${h}+${x}+${y}" +repage "$2"
}

start_editor
window=$(wait_for_window '^QUILLPAD - 新文档$')
xdotool windowactivate --sync "$window"
# Chinese text arrives through the clipboard, as xdotool cannot type it.
printf '墨舟：一个纯文本编辑器。\n' | xclip -selection clipboard
xdotool key ctrl+v
xdotool type --delay 20 "QUILLPAD - Hello, world."
shoot "$window" "$out/main-window.png"

# Always on top (F11): its mark in the Settings menu and button 22 pressed.
xdotool key F11
xdotool key alt+s
shoot "$window" "$out/settings-menu.png"
xdotool key Escape Escape F11

# Hide both bars through the View menu (工具栏 then 状态栏).
for item in t s; do
    xdotool key alt+v
    sleep 0.2
    xdotool key "$item"
    sleep 0.2
done
shoot "$window" "$out/main-window-no-bars.png"

# The font and colour dialog (格式 > 字体和颜色): the default font, Fixedsys, previews "ABC"; the
# last name of the sorted list, 新宋体, previews "你好". Then the print dialog (Ctrl+P).
xdotool key alt+m
sleep 0.3
xdotool key f
dialog=$(wait_for_window '^字休和颜色$')
shoot "$dialog" "$out/font-dialog-abc.png"
xdotool key End
shoot "$dialog" "$out/font-dialog-chinese.png"
xdotool key Escape
sleep 0.3
xdotool key ctrl+p
dialog=$(wait_for_window '^打印$')
shoot "$dialog" "$out/print-dialog.png"
xdotool key Escape
# The about box (帮助 → 关于), closed again with its focused button.
xdotool key alt+h
sleep 0.2
xdotool key a
shoot "$(wait_for_window '^关于$')" "$out/about.png"
xdotool key space
# The help file in its viewer (F1), with Help.chm beside the editor.
cp "$(dirname "$QUILLPAD_BUILT")/Help.chm" "$WORK"/app-*/
xdotool windowactivate --sync "$window"
xdotool key F1
viewer=$(wait_for_window '^xCHM')
sleep 1 # the viewer sets its own size once it has loaded the file
xdotool windowsize "$viewer" 900 620
sleep 1
shoot "$viewer" "$out/help.png"
stop_editor
source "$root/scripts/screenshots-tools.sh"
echo "screenshots in $out"
