#!/usr/bin/env bash
# Another program owns the clipboard and has stopped answering (SIGSTOP): the window still
# appears at once, keys and returns to the window are handled at once, and a paste gives up
# after about a second, pasting nothing. A large text that its owner sends in parts is pasted
# whole.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
start_display

now_ms() { date +%s%3N; }
# Offers the text on the clipboard from a program of its own; sets OWNER_PID. The program is not
# this script's child: bash may hang waiting for other children while a child of its is stopped.
own_clipboard() {
    (printf '%s' "$1" | xclip -quiet -selection clipboard -i >/dev/null 2>&1 & echo $! >"$WORK/owner")
    OWNER_PID=$(cat "$WORK/owner")
    PIDS+=("$OWNER_PID")
    eventually bash -c "[ \"\$(timeout 5 xclip -o -selection clipboard 2>/dev/null)\" = '$1' ]"
}

own_clipboard 'frozen text'
kill -STOP "$OWNER_PID"
frozen=$OWNER_PID

folder="$WORK/docs"
mkdir -p "$folder"
: >"$folder/frozen.txt"
started=$(now_ms)
start_editor "$folder/frozen.txt"
window=$(wait_for_window '^QUILLPAD - frozen.txt$' || true)
shown=$(($(now_ms) - started))
check "the window appears with a frozen clipboard owner (${shown} ms)" test -n "$window" -a "$shown" -lt 5000
activate_window "$window"

saved_text_is() { [ "$(iconv -f GBK -t UTF-8 "$folder/frozen.txt")" = "$1" ]; }
# Runs the keys, saves, and waits for the file to hold the text; says how long it took.
keys_then_saved() {
    local expected=$1 began
    shift
    ELAPSED=
    began=$(now_ms)
    xdotool "$@"
    xdotool key ctrl+s
    eventually saved_text_is "$expected" || return 0
    ELAPSED=$(($(now_ms) - began))
}

keys_then_saved 'abc' type --delay 20 'abc'
check "typing is handled at once (${ELAPSED:-?} ms)" test "${ELAPSED:-99999}" -lt 3000

keys_then_saved 'abcx' key ctrl+v x
check "a paste from the frozen owner gives up and pastes nothing (${ELAPSED:-?} ms)" \
    test "${ELAPSED:-99999}" -lt 3000

# Leaving the window and coming back asks the clipboard again, without waiting for the answer.
xdotool windowminimize "$window"
check "the window was left" eventually bash -c "[ \"\$(xdotool getactivewindow 2>/dev/null)\" != $window ]"
activate_window "$window"
keys_then_saved 'abcxy' type 'y'
check "keys after a return to the window are handled at once (${ELAPSED:-?} ms)" \
    test "${ELAPSED:-99999}" -lt 3000

# A new owner that answers: its text is pasted, while the frozen one stays stopped.
own_clipboard '新的文字'
keys_then_saved 'abcxy新的文字' key ctrl+v
check "a new owner's text is pasted (${ELAPSED:-?} ms)" test "${ELAPSED:-99999}" -lt 3000

# That owner stops too: changes of owner and keys go on.
kill -STOP "$OWNER_PID"
own_clipboard 'third'
kill -STOP "$OWNER_PID"
keys_then_saved 'abcxy新的文字z' type 'z'
check "keys after a change to another frozen owner are handled at once (${ELAPSED:-?} ms)" \
    test "${ELAPSED:-99999}" -lt 3000
kill -CONT "$frozen" "$OWNER_PID" 2>/dev/null || true

# An owner that sends a text larger than one request in parts (xclip does so above its request
# size, about a megabyte here).
large="$WORK/large.txt"
for i in $(seq 120000); do echo "line $i of a large clipboard"; done >"$large"
xclip -quiet -selection clipboard -i "$large" >/dev/null 2>&1 &
PIDS+=($!)
eventually bash -c "[ \"\$(timeout 5 xclip -o -selection clipboard 2>/dev/null | wc -c)\" = $(wc -c <"$large") ]"
xdotool key ctrl+a ctrl+v ctrl+s
# The document is beyond what the editor opens; the notice about it is answered with Enter.
notice=$(wait_for_window '^QUILLPAD$' || true)
[ -n "$notice" ] && { activate_window "$notice" || true; xdotool key Return; }
crlf_size=$(($(wc -c <"$large") + $(wc -l <"$large")))
size_is() { [ "$(wc -c <"$folder/frozen.txt")" = "$1" ]; }
check "a text sent in parts is pasted whole ($(wc -c <"$folder/frozen.txt") bytes)" eventually size_is "$crlf_size"
check "and in order" eventually bash -c "tr -d '\r' <'$folder/frozen.txt' | cmp -s - '$large'"
stop_editor
finish
