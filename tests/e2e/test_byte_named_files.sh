#!/usr/bin/env bash
# A file in a folder named in GBK bytes (what unpacking a Windows archive leaves), named on the
# command line relative to that folder: it opens, the caption shows its name as GBK, typing and
# Ctrl+S write its own bytes.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
start_display

folder="$WORK/$(printf '\xd6\xd0\xce\xc4')" # 中文 in GBK, which is not UTF-8
mkdir -p "$folder"
name=$(printf '\xb1\xca\xbc\xc7.txt') # 笔记.txt in GBK
printf 'old' >"$folder/$name"
exe=$(install_editor)
(cd "$folder" && exec "$exe" "$name") >>"$WORK/editor.log" 2>&1 &
EDITOR_PID=$!
PIDS+=("$EDITOR_PID")
window=$(wait_for_window '^QUILLPAD - 笔记.txt$' || true)
check "the command-line file opens, its name shown as GBK" test -n "$window"
activate_window "$window"
xdotool key ctrl+End
xdotool type --delay 30 'new'
xdotool key ctrl+s
check "Ctrl+S writes the file under its own bytes" eventually bash -c "[ \"\$(cat '$folder/$name')\" = oldnew ]"
check "no other file was made" test "$(find "$WORK" -name '*.txt' | wc -l)" = 1
stop_editor
finish
