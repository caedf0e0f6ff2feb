#!/usr/bin/env bash
# Unsaved text survives every way the editor ends: signals, a crash, SIGKILL, the X server going
# away. Each ending is tried on text typed in ASCII, Chinese pasted from another program, and a
# file holding bytes that are not GBK; then the editor starts again and offers the text back.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
start_display
ulimit -c 0 # the crash below leaves no core file

STATE="$XDG_STATE_HOME/quillpad"
EXE=$(install_editor)
# A shell's background job starts with SIGINT ignored, and the editor leaves an ignored signal
# ignored; these editors get the signals' default dispositions, as from a terminal.
editor() { run_editor env --default-signal=INT,HUP "$EXE" "$@"; }

# The recovery file's parts: the path's bytes and the text's bytes, as hex.
recovery_files() { ls "$STATE" 2>/dev/null | grep -E '^unsaved-[A-Za-z0-9]{8}$' || true; }
recovery_part() {
    local file=$1 part=$2 sizes
    sizes=$(sed -n 2p "$file")
    if [ "$part" = path ]; then
        tail -n +3 "$file" | head -c "${sizes% *}" | od -An -tx1 | tr -d ' \n'
    else
        tail -c "${sizes#* }" "$file" | od -An -tx1 | tr -d ' \n'
    fi
}
hex() { printf '%s' "$1" | od -An -tx1 | tr -d ' \n'; }
one_recovery_holds() { # text-hex
    local files
    files=$(recovery_files)
    [ "$(echo "$files" | grep -c .)" -eq 1 ] && [ "$(recovery_part "$STATE/$files" text)" = "$1" ]
}
editor_gone() { ! kill -0 "$EDITOR_PID" 2>/dev/null; }
no_recovery_file() { [ -z "$(recovery_files)" ]; }

folder="$WORK/docs"
mkdir -p "$folder"

# Starts the editor on the kind of document, types into it, and sets expected_text (hex of the
# bytes a save would write), expected_path (hex) and window.
prepare() {
    local kind=$1
    rm -rf "$STATE"
    expected_path=""
    case $kind in
    ascii)
        editor
        window=$(wait_for_window '^QUILLPAD - 新文档$' || true)
        activate_window "$window"
        xdotool type --delay 30 "kept 1"
        expected_text=$(hex "kept 1")
        ;;
    chinese)
        editor
        window=$(wait_for_window '^QUILLPAD - 新文档$' || true)
        activate_window "$window"
        printf '墨舟' | xclip -selection clipboard
        sleep 0.3
        xdotool key ctrl+v
        expected_text=c4abd6db
        ;;
    raw)
        # 0xFF starts no GBK sequence; a lead byte at the very end has no trail.
        printf 'a\xff\r\n\x81' >"$folder/raw.txt"
        editor "$folder/raw.txt"
        window=$(wait_for_window '^QUILLPAD - raw.txt$' || true)
        activate_window "$window"
        xdotool key ctrl+Home
        xdotool type --delay 30 "z"
        expected_text=7a61ff0d0a81
        expected_path=$(hex "$folder/raw.txt")
        ;;
    esac
}

# Answers the offer at the next start (Return is 是, the default button; n is 否).
answer_offer() {
    local key=$1 prompt
    prompt=$(wait_for_window '^QUILLPAD$' || true)
    check "the next start offers the text back" test -n "$prompt"
    activate_window "$prompt" || true
    xdotool key "$key"
}

# Endings: a signal to the editor, or the X server killed (then a new one for the next start);
# each kind of text meets two of them.
for case in TERM:ascii HUP:chinese INT:raw KILL:raw SEGV:chinese XKILL:ascii; do
    ending=${case%:*} kind=${case#*:}
    {
        prepare "$kind"
        case $ending in
        TERM | HUP | INT)
            # Asked to end: nothing of the typing is lost, however recent.
            kill -"$ending" "$EDITOR_PID"
            check "$ending, $kind: the editor ends" eventually editor_gone
            wait "$EDITOR_PID" && status=0 || status=$?
            check "$ending, $kind: exit status 0" test "$status" -eq 0
            ;;
        KILL | SEGV)
            # Nothing can run: what was typed a second ago is on disk.
            check "$ending, $kind: the text is on disk within a second or so" eventually one_recovery_holds "$expected_text"
            kill -"$ending" "$EDITOR_PID"
            check "$ending, $kind: the editor ends" eventually editor_gone
            ;;
        XKILL)
            # The display goes half a second after a key, before that key's snapshot: the text
            # is written on the way out.
            [ "$kind" = ascii ] || exit 1 # the text typed below is ASCII
            check "$ending, $kind: the text is on disk within a second or so" eventually one_recovery_holds "$expected_text"
            xdotool type "2"
            expected_text=$(hex "kept 12")
            sleep 0.5
            kill -KILL "$XVFB_PID"
            check "X server gone: the editor ends" eventually editor_gone
            start_display
            ;;
        esac
        check "$ending, $kind: one recovery file holds the text byte for byte" one_recovery_holds "$expected_text"
        file="$STATE/$(recovery_files)"
        check "$ending, $kind: the document's path is kept" test "$(recovery_part "$file" path)" = "$expected_path"
        check "$ending, $kind: the file is private" test "$(stat -c %a "$file")" = 600

        # The next start: Yes shows the text as a changed document of its path.
        editor
        answer_offer Return
        title='^QUILLPAD - 新文档$'
        [ "$kind" = raw ] && title='^QUILLPAD - raw.txt$'
        window=$(wait_for_window "$title" || true)
        check "$ending, $kind: Yes shows the document" test -n "$window"
        # Saved at once: the saved bytes are the recovered ones, and the file goes.
        if [ "$kind" = raw ]; then
            activate_window "$window"
            xdotool key ctrl+s
            check "$ending, $kind: the recovered text saves byte for byte" eventually bash -c \
                "[ \"\$(od -An -tx1 '$folder/raw.txt' | tr -d ' \n')\" = $expected_text ]"
            check "$ending, $kind: a save removes the recovery file" eventually no_recovery_file
            kill -TERM "$EDITOR_PID"
        else
            # A changed document: closing asks to save; No ends it and the file goes.
            activate_window "$window"
            check "$ending, $kind: closing the recovered document asks to save" exit_answering_prompt alt+n
            check "$ending, $kind: No at the save prompt ends the editor" eventually editor_gone
            check "$ending, $kind: No at the save prompt removes the recovery file" no_recovery_file
        fi
        wait "$EDITOR_PID" || true
    }
done

# No at the offer discards the text, and the next start asks nothing.
prepare ascii
kill -TERM "$EDITOR_PID"
wait "$EDITOR_PID" || true
editor
answer_offer n
window=$(wait_for_window '^QUILLPAD - 新文档$' || true)
check "No: the editor starts empty" test -n "$window"
check "No: the recovery file is gone" eventually no_recovery_file
kill -TERM "$EDITOR_PID"
wait "$EDITOR_PID" || true
check "a clean end leaves no file at all" test -z "$(ls "$STATE")"

# Closing with No at the save prompt leaves nothing to recover.
prepare ascii
check "typing is kept" eventually one_recovery_holds "$(hex "kept 1")"
exit_answering_prompt alt+n || true # the checks below tell
check "No at the save prompt closes the editor" eventually editor_gone
check "No at the save prompt removes the recovery file" test -z "$(ls "$STATE")"

# Two editors at once, one killed: only its text is offered, never the living one's.
rm -rf "$STATE"
editor
living=$EDITOR_PID
window=$(wait_for_window '^QUILLPAD - 新文档$' || true)
activate_window "$window"
xdotool type --delay 30 "alive"
check "the living editor's text is kept" eventually one_recovery_holds "$(hex alive)"
living_file=$(recovery_files)
living_window=$window
editor
second=$EDITOR_PID
other_window() { xdotool search --onlyvisible --name '^QUILLPAD - 新文档$' | grep -vx "$living_window"; }
eventually other_window >/dev/null
window=$(other_window | head -n 1 || true)
activate_window "$window"
xdotool type --delay 30 "dead"
check "both editors keep their own file" eventually bash -c "[ \$(ls '$STATE' | grep -cE '^unsaved-[A-Za-z0-9]{8}\$') -eq 2 ]"
kill -KILL "$second"
wait "$second" 2>/dev/null || true
dead_file=$(recovery_files | grep -vx "$living_file")
editor
answer_offer Return
check "the killed editor's text comes back" eventually bash -c \
    "[ \$(xdotool search --onlyvisible --name '^QUILLPAD - 新文档\$' | wc -l) -eq 2 ]"
check "one question only: the living editor's text is not offered" \
    bash -c "! xdotool search --onlyvisible --name '^QUILLPAD\$' >/dev/null"
check "the living editor's file is left alone" test "$(recovery_part "$STATE/$living_file" text)" = "$(hex alive)"
check "the killed editor's file now belongs to the new editor" test "$(recovery_part "$STATE/$dead_file" text)" = "$(hex dead)"
kill -TERM "$EDITOR_PID" "$living"
wait "$EDITOR_PID" "$living" || true

# A file named on the command line opens as always; the text offered back opens in a second
# editor.
rm -rf "$STATE"
prepare ascii
kill -TERM "$EDITOR_PID"
wait "$EDITOR_PID" || true
printf 'named' >"$folder/named.txt"
editor "$folder/named.txt"
answer_offer Return
check "the named file opens" test -n "$(wait_for_window '^QUILLPAD - named.txt$' || true)"
second=$(wait_for_window '^QUILLPAD - 新文档$' || true)
check "the recovered text opens in a second editor" test -n "$second"
[ -n "$second" ] && kill -TERM "$(xdotool getwindowpid "$second")"
finish
