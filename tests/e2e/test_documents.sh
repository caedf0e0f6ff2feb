#!/usr/bin/env bash
# Documents on a real X server: a file named on the command line is typed into and saved
# with Ctrl+S; closing a changed document asks first.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
start_display

folder="$WORK/docs"
mkdir -p "$folder"
printf 'first\r\n\xc4\xab\xd6\xdb' >"$folder/notes.txt"
start_editor "$folder/notes.txt"
window=$(wait_for_window '^QUILLPAD - notes.txt$' || true)
check "the command-line file is open" test -n "$window"
xdotool windowactivate --sync "$window"
xdotool key ctrl+End
xdotool type --delay 30 "!x"
xdotool key Return
xdotool key ctrl+s
sleep 0.5
check "Ctrl+S writes the exact bytes" bash -c "[ \"\$(od -An -tx1 '$folder/notes.txt' | tr -d ' \n')\" = '66697273740d0ac4abd6db21780d0a' ]"

# A change, then closing: the prompt appears and Cancel keeps the window.
xdotool type --delay 30 "more"
xdotool key alt+f
sleep 0.3
xdotool key e
prompt=$(wait_for_window '^QUILLPAD$' || true)
check "closing a changed document asks first" test -n "$prompt"
xdotool key Escape
sleep 0.5
check "Cancel keeps the editor open" kill -0 "$EDITOR_PID"

# No closes without saving.
xdotool windowactivate --sync "$window" 2>/dev/null || true
xdotool key alt+f
sleep 0.3
xdotool key e
prompt=$(wait_for_window '^QUILLPAD$' || true)
xdotool windowactivate --sync "$prompt" 2>/dev/null || true
xdotool key alt+n
for i in $(seq 30); do kill -0 "$EDITOR_PID" 2>/dev/null || break; sleep 0.1; done
check "No closes the editor" bash -c "! kill -0 $EDITOR_PID 2>/dev/null"
check "No leaves the file as saved" bash -c "[ \"\$(od -An -tx1 '$folder/notes.txt' | tr -d ' \n')\" = '66697273740d0ac4abd6db21780d0a' ]"
finish
