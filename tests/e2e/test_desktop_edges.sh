#!/usr/bin/env bash
# The files the editor keeps on a shared desktop, with the real executable: a store or desktop
# entry that is not the editor's (a link to the user's notes, random bytes, the user's own edit)
# stays byte for byte; a lock another process holds does not stop the start; a hostile store
# does not either; and from a folder of any name (blanks, quotes, '$', '`', '%', a GBK name)
# the editor records itself, keeps its settings and help beside itself, and after 关联文本文件
# both GIO and xdg-utils open a text file with it.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
export HOME="$WORK/home"
mkdir -p "$HOME"
store="$WORK/data/quillpad/registry.reg"
entry="$WORK/data/applications/quillpad.desktop"

start_display

# Starts the editor at the given path and waits for its window.
start_and_wait() {
    run_editor "$1"
    wait_for_window '^QUILLPAD - 新文档$' >/dev/null
}
reset_desktop() { rm -rf "$WORK/data" "$WORK/config"; }

# --- Files that are not ours ----------------------------------------------------------------
exe=$(install_editor)
printf 'my notes\n' >"$WORK/notes.txt"
mkdir -p "$(dirname "$store")" "$(dirname "$entry")"
ln -s "$WORK/notes.txt" "$store"
ln -s "$WORK/notes.txt" "$entry"
check "starts with both files linked to the user's notes" start_and_wait "$exe"
stop_editor
check "the notes are untouched" cmp -s "$WORK/notes.txt" <(printf 'my notes\n')
check "the store is still a link" test -L "$store"
check "the entry is still a link" test -L "$entry"

reset_desktop
mkdir -p "$(dirname "$store")" "$(dirname "$entry")"
head -c 102400 /dev/urandom >"$WORK/random.bin"
cp "$WORK/random.bin" "$store"
printf '[Desktop Entry]\nType=Application\nName=QUILLPAD\nExec=env QT_SCALE_FACTOR=2 %s %%f\nHidden=true\n' \
    "$exe" >"$entry"
cp "$entry" "$WORK/users-entry"
check "starts with a store of random bytes" start_and_wait "$exe"
stop_editor
check "the random store is byte for byte as it was" cmp -s "$store" "$WORK/random.bin"
check "the user's hidden entry is byte for byte as it was" cmp -s "$entry" "$WORK/users-entry"
check "the user's entry is still valid" desktop-file-validate "$entry"

# --- Locks and hostile stores ---------------------------------------------------------------
reset_desktop
mkdir -p "$WORK/data/quillpad"
flock -o "$store.lock" sleep 120 &
PIDS+=($!)
flock -o "$WORK/data/quillpad/desktop-files.lock" sleep 120 &
PIDS+=($!)
sleep 0.5
begin=$(date +%s%N)
check "starts while another process holds both locks" start_and_wait "$exe"
elapsed=$((($(date +%s%N) - begin) / 1000000))
echo "# window after ${elapsed} ms with both locks held"
check "the window did not wait for the locks" test "$elapsed" -lt 5000
window=$(wait_for_window '^QUILLPAD - 新文档$')
activate_window "$window"
xdotool key alt+s t
sleep 1.5
xdotool key alt+s m
check "the menu commands leave the window answering" \
    eventually bash -c "xdotool key alt+s Escape && xdotool search --onlyvisible --name '^QUILLPAD - 新文档\$' >/dev/null"
stop_editor
check "nothing was written past the locks" test ! -e "$store"

reset_desktop
mkdir -p "$WORK/data/quillpad"
{
    printf 'REGEDIT4\r\n\r\n[HKEY_CLASSES_ROOT'
    for _ in $(seq 30000); do printf '\\k'; done
    printf ']\r\n@="deep"\r\n'
} >"$store"
check "starts with a store 30,000 levels deep" start_and_wait "$exe"
stop_editor
check "the store stays small" test "$(stat -c %s "$store")" -lt 100000
check "App Paths was recorded" grep -qa "^@=\"$exe\"" "$store"

# --- Any folder name ------------------------------------------------------------------------
printf 'a note\r\n' >"$WORK/note.txt"
# The process that holds a file: the editor started for it shows it in its title.
opened_by_editor() { wait_for_window '^QUILLPAD - note\.txt$' >/dev/null; }
close_note_windows() {
    local id
    for id in $(xdotool search --name '^QUILLPAD - note\.txt$' 2>/dev/null); do wmctrl -i -c "$id"; done
    sleep 0.5
}
for name in 'my programs' 'say "hi"' 'cost $HOME' 'back`tick`' '100% sure' $'\xc4\xab\xd6\xdb'; do
    reset_desktop
    folder="$WORK/$name"
    mkdir -p "$folder"
    cp "$QUILLPAD_BUILT" "$folder/quillpad"
    cp "$(dirname "$QUILLPAD_BUILT")/Help.chm" "$folder/"
    label=$(printf '%q' "$name")
    check "[$label] starts" start_and_wait "$folder/quillpad"
    window=$(wait_for_window '^QUILLPAD - 新文档$')
    check "[$label] App Paths holds the folder's bytes" \
        grep -qaF "@=\"$(sed 's/\\/\\\\/g; s/"/\\"/g' <<<"$folder")/quillpad\"" "$store"
    check "[$label] the entry is valid" desktop-file-validate "$entry"
    check "[$label] the entry starts the editor through its link" \
        grep -qx "Exec=$WORK/data/quillpad/quillpad %f" "$entry"
    check "[$label] the link leads to the editor" test "$WORK/data/quillpad/quillpad" -ef "$folder/quillpad"
    activate_window "$window"
    xdotool key alt+s t
    check "[$label] xdg-mime names the editor for text" \
        eventually bash -c "[ \"\$(xdg-mime query default text/plain)\" = quillpad.desktop ]"
    check "[$label] gio names the editor for text" \
        bash -c "gio mime text/plain | head -n 1 | grep -q quillpad.desktop"
    gio open "$WORK/note.txt"
    check "[$label] gio open starts the editor" opened_by_editor
    close_note_windows
    xdg-open "$WORK/note.txt" >/dev/null 2>&1 &
    check "[$label] xdg-open starts the editor" opened_by_editor
    close_note_windows
    activate_window "$window"
    xdotool key F1
    check "[$label] F1 opens the help beside the editor" \
        eval "wait_for_window '^xCHM.*使用说明' >/dev/null"
    pkill_ids=$(xdotool search --name '^xCHM' 2>/dev/null || true)
    for id in $pkill_ids; do wmctrl -i -c "$id"; done
    close_editor "$window"
    check "[$label] Config.ini is beside the editor" test -s "$folder/Config.ini"
done
finish
