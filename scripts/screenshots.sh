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
stop_editor
source "$root/scripts/screenshots-tools.sh"
echo "screenshots in $out"
