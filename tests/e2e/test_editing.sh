#!/usr/bin/env bash
# Editing on a real X server: text copied by another program is pasted with Ctrl+V, and F5
# inserts the date and time.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
start_display

folder="$WORK/docs"
mkdir -p "$folder"
: >"$folder/edit.txt"
start_editor "$folder/edit.txt"
window=$(wait_for_window '^QUILLPAD - edit.txt$' || true)
check "window shows the opened file" test -n "$window"
activate_window "$window"

printf '来自别处 from xclip\n' | xclip -selection clipboard
sleep 0.3
xdotool key ctrl+v
xdotool key F5
xdotool key ctrl+s
check "Ctrl+S wrote the file" eventually test -s "$folder/edit.txt"
content=$(iconv -f GBK -t UTF-8 "$folder/edit.txt")
hex=$(od -An -tx1 "$folder/edit.txt" | tr -d ' \n')
check "pasted text arrives with CR LF" bash -c "[[ $hex == *78636c69700d0a* ]]" # "xclip" CR LF
check "pasted text is in the file" bash -c "[[ '$content' == 来自别处\ from\ xclip* ]]"
check "F5 inserted a date and time" bash -c "printf '%s' '$content' | tail -n 1 | grep -Eq '^[0-9]{4}/[0-9]{1,2}/[0-9]{1,2} [0-9]{1,2}:[0-9]{2}:[0-9]{2}$'"
stop_editor
finish
