#!/usr/bin/env bash
# A file in a folder named in GBK bytes (what unpacking a Windows archive leaves), named on the
# command line relative to that folder: it opens, the caption shows its name as GBK, typing and
# Ctrl+S write its own bytes. Then the file dialogs, with the keys only: Ctrl+O walks into another
# GBK-named folder and opens a GBK-named file there, and 另存为 writes it, under the same name,
# into a folder whose name is neither UTF-8 nor GBK.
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

browse="$WORK/browse"
second="$browse/$(printf '\xc4\xab\xd6\xdb')" # 墨舟 in GBK, listed first
target="$browse/$(printf '\xff\xfe')"        # neither UTF-8 nor GBK, listed after it
named=$(printf '\xce\xc4\xb5\xb5.txt')      # 文档.txt in GBK
mkdir -p "$second" "$target"
printf 'second' >"$second/$named"
xdotool key ctrl+o
dialog=$(wait_for_window '^打开文件$' || true)
check "Ctrl+O shows the open dialog" test -n "$dialog"
# A typed folder is entered; coming to the list selects its first entry.
xdotool type --delay 30 "$browse"
xdotool key Return shift+Tab
sleep 0.5
xdotool key Return
sleep 0.5
xdotool key Down Return
window=$(wait_for_window '^QUILLPAD - 文档.txt$' || true)
check "the GBK-named file in the GBK-named folder opens from the dialog" test -n "$window"
activate_window "$window"
xdotool key alt+f
sleep 0.3
xdotool key a
dialog=$(wait_for_window '^文件另存为$' || true)
check "另存为 shows the save dialog" test -n "$dialog"
# The dialog starts in the folder last chosen; the file chosen in the list keeps its name while
# Backspace goes up and the other folder is entered.
xdotool key shift+Tab
sleep 0.5
xdotool key BackSpace
sleep 0.5
xdotool key Down Down Return
sleep 0.5
xdotool key alt+n Return
check "另存为 writes the GBK name into the other folder" eventually bash -c "[ \"\$(cat '$target/$named' 2>/dev/null)\" = second ]"
check "the opened file is unchanged" test "$(cat "$second/$named")" = second
check "no other file was made" test "$(find "$WORK" -name '*.txt' | wc -l)" = 3
stop_editor
finish
