#!/usr/bin/env bash
# Editing on a real X server: text copied by another program is pasted with Ctrl+V, whatever
# text format it offers, and a picture pastes nothing; F5 inserts the date and time; Ctrl+C and
# Ctrl+X work while the Edit menu's items are disabled; the longest line without spaces keeps
# every character through typing, undo and redo.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
start_display

open_empty_document edit.txt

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

saved_text_is() {
    xdotool key ctrl+s
    sleep 0.2
    [ "$(iconv -f GBK -t UTF-8 "$folder/edit.txt")" = "$1" ]
}
# Another program offers one format (printf's format string, so \0 is a NUL); Ctrl+A, Ctrl+V.
paste_over_all() {
    printf "$2" | xclip -selection clipboard -t "$1"
    xdotool key ctrl+a ctrl+v
}
paste_over_all 'text/plain;charset=utf-8' '甲 utf-8'
check "text offered only as text/plain;charset=utf-8 is pasted" eventually saved_text_is '甲 utf-8'
paste_over_all UTF8_STRING '乙\0丙'
check "UTF8_STRING is pasted up to its NUL" eventually saved_text_is '乙'
paste_over_all STRING 'string'
check "STRING is pasted" eventually saved_text_is 'string'
paste_over_all TEXT 'text'
check "TEXT is pasted" eventually saved_text_is 'text'
paste_over_all image/png '\x89PNG\r\n\x1a\n'
sleep 0.3
check "a picture pastes nothing and keeps the selection" eventually saved_text_is 'text'

# The Edit menu opened with nothing selected disables Cut and Copy; their keys then reach the
# text box, which copies and cuts by itself.
editor_windows() { xdotool search --onlyvisible --pid "$EDITOR_PID" 2>/dev/null | wc -l; }
paste_over_all UTF8_STRING 'cut me'
check "the text to copy and cut is in place" eventually saved_text_is 'cut me'
printf 'other' | xclip -selection clipboard
xdotool key ctrl+End
windows=$(editor_windows)
xdotool key alt+e
check "the Edit menu opened" eventually test "$(editor_windows)" -gt "$windows"
xdotool key Escape Escape
check "the Edit menu closed" eventually test "$(editor_windows)" -eq "$windows"
xdotool key ctrl+a ctrl+c
clipboard_is() { [ "$(xclip -o -selection clipboard 2>/dev/null)" = "$1" ]; }
check "Ctrl+C copies while Copy is disabled" eventually clipboard_is 'cut me'
xdotool key ctrl+x
check "Ctrl+X cuts while Cut is disabled" eventually saved_text_is ''

# The longest line the editor takes, with no break opportunity, is broken into lines by the box
# itself: typing before it, a new line, undo and redo keep every character.
long=$(head -c 65000 /dev/zero | tr '\0' x)
paste_over_all UTF8_STRING "$long"
check "a 65,000-character line without spaces is pasted" eventually saved_text_is "$long"
xdotool key ctrl+Home
xdotool type --delay 20 'ab'
xdotool key Return
check "typing and a new line before it" eventually saved_text_is "ab"$'\r\n'"$long"
xdotool key ctrl+z
check "undo takes them back" eventually saved_text_is "$long"
xdotool key ctrl+z
check "a second undo puts them back" eventually saved_text_is "ab"$'\r\n'"$long"
stop_editor
finish
