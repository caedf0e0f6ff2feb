#!/usr/bin/env bash
# cmake --install: the program folder under lib/quillpad, the quillpad command, a valid desktop
# entry and the icons; started through the command, the editor records its real folder.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
build=$(dirname "$QUILLPAD_BUILT")
prefix="$WORK/prefix"
cmake --install "$build" --prefix "$prefix" >"$WORK/install.log"

check "the executable is in the program folder" test -x "$prefix/lib/quillpad/quillpad"
check "Help.chm is beside it" cmp -s "$prefix/lib/quillpad/Help.chm" "$build/Help.chm"
check "bin/quillpad leads to it" test "$(readlink -f "$prefix/bin/quillpad")" = "$prefix/lib/quillpad/quillpad"
check "the desktop entry is valid" desktop-file-validate "$prefix/share/applications/quillpad.desktop"
for size in 16x16 32x32 64x64; do
    check "the $size icon" test -s "$prefix/share/icons/hicolor/$size/apps/quillpad.png"
done
check "the scalable icon" test -s "$prefix/share/icons/hicolor/scalable/apps/quillpad.svg"

# Started by its command name, as a desktop or a shell would start it.
start_display
(cd "$WORK" && PATH="$prefix/bin:$PATH" exec quillpad) >"$WORK/editor.log" 2>&1 &
EDITOR_PID=$!
PIDS+=("$EDITOR_PID")
check "the installed editor starts" eval "wait_for_window '^QUILLPAD - 新文档\$' >/dev/null"
# The store is a REGEDIT4 file, with CR LF line ends.
registry_line() { tr -d '\r' <"$WORK/data/quillpad/registry.reg" | grep -qxF "$1"; }
check "App Paths names the real executable" registry_line "@=\"$prefix/lib/quillpad/quillpad\""
check "the user's desktop entry starts the real executable" \
    grep -qx "Exec=$prefix/lib/quillpad/quillpad %f" "$WORK/data/applications/quillpad.desktop"
stop_editor
finish
