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
activate_window "$window"
xdotool key ctrl+End
xdotool type --delay 30 "!x"
xdotool key Return
xdotool key ctrl+s
bytes_are() { [ "$(od -An -tx1 "$folder/notes.txt" | tr -d ' \n')" = "$1" ]; }
saved=66697273740d0ac4abd6db21780d0a # "first" CR LF "墨舟" "!x" CR LF
check "Ctrl+S writes the exact bytes" eventually bytes_are "$saved"

# A change, then closing: the prompt appears and Cancel keeps the window.
xdotool type --delay 30 "more"
check "closing a changed document asks first" exit_answering_prompt Escape
check "Cancel closes the prompt" eventually bash -c "! xdotool search --onlyvisible --name '^QUILLPAD\$' >/dev/null"
check "Cancel keeps the editor open" kill -0 "$EDITOR_PID"

# No closes without saving.
activate_window "$window"
exit_answering_prompt alt+n || true # the checks below tell
check "No closes the editor" eventually bash -c "! kill -0 $EDITOR_PID 2>/dev/null"
check "No leaves the file as saved" bytes_are "$saved"
finish
