#!/usr/bin/env bash
# Help and about on a real X server: the compiled help file holds its pages, F1 opens it in the
# desktop's CHM viewer through xdg-open, and without it F1 says so; Esc leaves the about box open.
# Start-up records the editor with the desktop, in the test's own XDG folders.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
help_file="$(dirname "$QUILLPAD_BUILT")/Help.chm"
shown() { wait_for_window "$1" >/dev/null; }
visible() { xdotool search --onlyvisible --name "$1" >/dev/null; }

# The compiled help opens and lists every page.
check "Help.chm lies beside the built editor" test -f "$help_file"
extract_chmLib "$help_file" "$WORK/pages" >/dev/null
for page in index start file edit view insert format settings tools helpmenu keys toolbar; do
    check "the help file has $page.html" grep -q '<h1>' "$WORK/pages/$page.html"
done
check "the help says where printing goes and in which face" \
    grep -q '默认打印机上打印一份.*宋体五号' "$WORK/pages/file.html"

start_display
start_editor
window=$(wait_for_window '^QUILLPAD - 新文档$')
folder=$(ls -d "$WORK"/app-*)
check "start-up wrote the App Paths entry" \
    grep -q "^@=\"$folder/quillpad\"" "$WORK/data/quillpad/registry.reg"
check "start-up wrote the desktop entry" \
    grep -q "^Exec=$folder/quillpad %f$" "$WORK/data/applications/quillpad.desktop"

# Without Help.chm: the message, with its title, and nothing else.
activate_window "$window"
xdotool key F1
message=$(wait_for_window '^QUILLPAD$' || true)
check "F1 without the help file shows a message" test -n "$message"
xdotool key Return
check "the message closes" eventually bash -c "! xdotool search --onlyvisible --name '^QUILLPAD\$' >/dev/null"

# With Help.chm beside the editor: the viewer opens it.
cp "$help_file" "$folder/"
activate_window "$window"
xdotool key F1
check "F1 opens the help in its viewer" shown '^xCHM.*使用说明'

# Esc does not close the about box; its button does.
activate_window "$window"
xdotool key alt+h
sleep 0.3
xdotool key a
about=$(wait_for_window '^关于$' || true)
check "the about box opens" test -n "$about"
xdotool key Escape
sleep 0.5
check "Esc leaves the about box open" visible '^关于$'
xdotool key space
check "关闭 closes it" eventually bash -c "! xdotool search --onlyvisible --name '^关于$' >/dev/null"
stop_editor
finish
