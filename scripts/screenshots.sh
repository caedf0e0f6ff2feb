#!/usr/bin/env bash
# Takes the README's screenshots of the editor on a private X server with openbox:
#   bash scripts/screenshots.sh [build-folder]
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
source "$root/tests/e2e/lib.sh" "${1:-$root/build-release}/quillpad"
out="$root/docs/screenshots"
mkdir -p "$out"
start_display

shoot() { # window-id file
    sleep 0.5
    import -window root -crop "$(xwininfo -id "$1" -frame | awk '/Width/{w=$2}/Height/{h=$2}/Absolute upper-left X/{x=$4}/Absolute upper-left Y/{y=$4}END{print w"x"h"+"x"+"y}')" "$2"
}

start_editor
window=$(wait_for_window '^QUILLPAD - 新文档$')
xdotool windowactivate --sync "$window"
# Chinese text arrives through the clipboard, as xdotool cannot type it.
printf '墨舟：一个纯文本编辑器。\n' | xclip -selection clipboard
xdotool key ctrl+v
xdotool type --delay 20 "QUILLPAD - Hello, world."
shoot "$window" "$out/main-window.png"

# Hide both bars through the View menu (工具栏 then 状态栏); until the settings file sets the
# marks at start-up, each mark starts clear, so the first choice only sets it.
for item in t t s s; do
    xdotool key alt+v
    sleep 0.2
    xdotool key "$item"
    sleep 0.2
done
shoot "$window" "$out/main-window-no-bars.png"
stop_editor
echo "screenshots in $out"
