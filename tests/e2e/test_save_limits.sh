#!/usr/bin/env bash
# Saving at the edges, with the real editor: a save that the file size limit (ulimit -f) stops
# fails with its message and keeps the editor, the text and the file; a file holding bytes that
# are not GBK is shown, copied and saved back byte for byte.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
start_display

# The editor's own files go into the test's folder too.
export XDG_CONFIG_HOME="$WORK/config" XDG_DATA_HOME="$WORK/data" XDG_STATE_HOME="$WORK/state"

# Like start_editor, with the file size limit lowered to 8 KiB for the editor alone.
start_limited_editor() {
    local exe
    exe=$(install_editor)
    (ulimit -f 8 && cd "$WORK" && exec "$exe" "$@") >"$WORK/editor.log" 2>&1 &
    EDITOR_PID=$!
    PIDS+=("$EDITOR_PID")
}

# A 20,000-byte document, saved after one more character: 20,001 bytes cannot be written under
# an 8 KiB limit. $1 says whether the file has a second name (a hard link).
save_over_the_size_limit() {
    local kind=$1 folder="$WORK/limit-$1" window box
    mkdir -p "$folder"
    local line
    for line in $(seq 1000); do printf 'line %04d of the document\r\n' "$line"; done |
        head -c 20000 >"$folder/notes.txt" || true # printf may meet a closed pipe
    if [ "$kind" = hard-linked ]; then ln "$folder/notes.txt" "$folder/other-name.txt"; fi
    cp "$folder/notes.txt" "$WORK/expected"
    local names
    names=$(ls -A "$folder")

    start_limited_editor "$folder/notes.txt"
    window=$(wait_for_window '^QUILLPAD - notes.txt$' || true)
    check "$kind: the document opens under the limit" test -n "$window"
    activate_window "$window"
    xdotool key ctrl+End
    xdotool type --delay 30 "x"
    xdotool key ctrl+s
    box=$(wait_for_window '^提示$' || true)
    check "$kind: the failed save says so" test -n "$box"
    check "$kind: the editor is still running" kill -0 "$EDITOR_PID"
    check "$kind: the file on disk is unchanged" cmp -s "$folder/notes.txt" "$WORK/expected"
    if [ "$kind" = hard-linked ]; then
        check "$kind: its other name is unchanged" cmp -s "$folder/other-name.txt" "$WORK/expected"
    fi
    check "$kind: no temporary file is left" test "$(ls -A "$folder")" = "$names"
    activate_window "$box" || true
    xdotool key Return
    check "$kind: the message box closes" eventually bash -c "! xdotool search --onlyvisible --name '^提示\$' >/dev/null"
    check "$kind: the caption is unchanged" test "$(xdotool getwindowname "$window")" = "QUILLPAD - notes.txt"
    activate_window "$window" || true
    exit_answering_prompt alt+n || true # the check below tells
    check "$kind: the changed editor closes after No" eventually bash -c "! kill -0 $EDITOR_PID 2>/dev/null"
    check "$kind: the file is still unchanged" cmp -s "$folder/notes.txt" "$WORK/expected"
}

save_over_the_size_limit plain
save_over_the_size_limit hard-linked

# Bytes that are not GBK: lead bytes before a bad trail, a UTF-8 line, a lone lead at the end.
folder="$WORK/bytes"
mkdir -p "$folder"
printf 'lead \x81\x7f then \xd6 and \xfe\xfe\r\nUTF-8: \xe4\xb8\xad\xe6\x96\x87\n\xd6' >"$folder/mixed.txt"
cp "$folder/mixed.txt" "$WORK/expected"
start_editor "$folder/mixed.txt"
window=$(wait_for_window '^QUILLPAD - mixed.txt$' || true)
check "a file with bytes that are not GBK opens" test -n "$window"
activate_window "$window"
if [ -n "${QUILLPAD_SCREENSHOT:-}" ]; then
    import -window root "$QUILLPAD_SCREENSHOT"
fi
xdotool key ctrl+a ctrl+c
check "the text with placeholders reaches another program's clipboard" \
    eventually bash -c "xclip -o -selection clipboard 2>/dev/null | grep -q '^lead '"
check "copying it keeps the editor running" kill -0 "$EDITOR_PID"
# A save replaces the file by a new one, so a new inode shows that it happened.
inode=$(stat -c %i "$folder/mixed.txt")
xdotool key ctrl+End
xdotool type --delay 30 "y"
xdotool key BackSpace ctrl+s
check "the untouched text is saved" eventually bash -c "[ \$(stat -c %i '$folder/mixed.txt') != $inode ]"
check "the saved file has the same bytes" cmp -s "$folder/mixed.txt" "$WORK/expected"
check "no temporary file is left" test "$(ls -A "$folder")" = mixed.txt
stop_editor
finish
