#!/usr/bin/env bash
# The Debian package, as a user gets it: the manual pages and the AppStream data are checked as
# written; then the package is built from a copy of the source tree, checked by lintian, installed
# with apt-get, started by an unprivileged user with a home of its own on a real X server (it
# opens a file, keeps its settings in that home, F1 finds Help.chm), and purged, which must leave
# no file of it behind. The package is built once per run of the suite: the release build
# registers this test, the sanitizer build does not. Skips (exit 77) where packages cannot be
# built or installed here.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
metainfo="$root/resources/desktop/org.example.quillpad.metainfo.xml"

skip() {
    finish # the checks made before the skip still count
    echo "SKIP: $*"
    exit 77
}

# man reports troff's warnings (lines it cannot break or fill, unknown requests) on stderr.
man_is_clean() {
    local warnings
    warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$1" 2>&1 >/dev/null)
    [ -z "$warnings" ] || { echo "$warnings"; return 1; }
}

# As written: the manual pages and the metainfo, whose screenshots are those of docs/screenshots.
for page in "$root"/docs/man/quillpad.1 "$root"/docs/man/quillpad.zh_CN.1; do
    check "$(basename "$page") has no troff warnings" man_is_clean "$page"
done
check "the metainfo is valid" appstreamcli validate --no-net "$metainfo"
named=$(grep -o '<image>[^<]*</image>' "$metainfo" | sed 's#</image>##; s#.*/##' | sort)
shipped=$(cd "$root/docs/screenshots" && ls -- *.png | sort)
check "the metainfo names every screenshot of docs/screenshots, and only those" \
    test "$named" = "$shipped"

[ "$(id -u)" -eq 0 ] || skip "installing a package needs root"
for tool in dpkg-buildpackage dpkg-checkbuilddeps lintian apt-get runuser localedef; do
    command -v "$tool" >/dev/null || skip "$tool is missing (Debian packages dpkg-dev, lintian, apt, util-linux, libc-bin)"
done
if dpkg-query -W -f='${Status}' quillpad 2>/dev/null | grep -q 'installed'; then
    skip "the quillpad package is installed on this machine; this test would replace and purge it"
fi

# A copy of the tree: dpkg-buildpackage writes into debian/ and beside the source folder.
source_dir="$WORK/build/quillpad"
mkdir -p "$source_dir"
if git -C "$root" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    (cd "$root" && git ls-files -z | xargs -0 cp --parents -t "$source_dir")
else
    tar -C "$root" --exclude='./build*' --exclude='./obj-*' -cf - . | tar -C "$source_dir" -xf -
fi
check "the build dependencies are installed (scripts/deps.sh)" \
    bash -c "cd '$source_dir' && dpkg-checkbuilddeps"
if ! (cd "$source_dir" && DEB_BUILD_OPTIONS=noddebs dpkg-buildpackage -us -uc -b) >"$WORK/build.log" 2>&1; then
    tail -n 40 "$WORK/build.log"
    check "the package builds" false
    finish
fi
version=$(sed -n 's/^project(quillpad VERSION \([^ )]*\).*/\1/p' "$root/CMakeLists.txt")
deb="$WORK/build/quillpad_${version}_$(dpkg --print-architecture).deb"
check "the package carries the version of CMakeLists.txt" test -f "$deb"
check "lintian finds no error and no warning" lintian --fail-on error,warning "$deb"

# Installed with apt-get, as a user does; purged however the test ends.
installed=false
purge_package() {
    if $installed; then
        DEBIAN_FRONTEND=noninteractive apt-get purge -y -qq quillpad >"$WORK/purge.log" 2>&1 || cat "$WORK/purge.log"
    fi
}
trap 'purge_package; cleanup' EXIT
installed=true
if ! DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "$deb" >"$WORK/install.log" 2>&1; then
    cat "$WORK/install.log"
    check "apt-get installs the package" false
    finish
fi
dpkg -L quillpad >"$WORK/files"
check "dpkg lists the package's files" grep -qx /usr/lib/quillpad/quillpad "$WORK/files"

check "/usr/bin/quillpad leads to the program folder" \
    test "$(readlink -f /usr/bin/quillpad)" = /usr/lib/quillpad/quillpad
check "Help.chm is in the program folder" cmp -s /usr/lib/quillpad/Help.chm "$root/resources/Help.chm"
check "the installed desktop entry is valid" desktop-file-validate /usr/share/applications/quillpad.desktop
check "the installed metainfo is valid" \
    appstreamcli validate --no-net /usr/share/metainfo/org.example.quillpad.metainfo.xml
check "man finds the English page" test "$(LC_ALL=C.UTF-8 man -w quillpad)" = /usr/share/man/man1/quillpad.1.gz
# A Chinese locale of the test's own, so that man sees the user's language as a user would.
mkdir "$WORK/locale"
localedef -i zh_CN -f UTF-8 "$WORK/locale/zh_CN.UTF-8" >/dev/null 2>&1 || true
if [ -f "$WORK/locale/zh_CN.UTF-8/LC_MESSAGES/SYS_LC_MESSAGES" ]; then
    check "man finds the Chinese page in a Chinese locale" \
        test "$(LOCPATH="$WORK/locale" LANGUAGE= LC_ALL=zh_CN.UTF-8 man -w quillpad)" = /usr/share/man/zh_CN/man1/quillpad.1.gz
else
    echo "note: no zh_CN locale data (Debian package locales); the Chinese page is looked up with -L"
    check "man finds the Chinese page" test "$(man -L zh_CN -w quillpad)" = /usr/share/man/zh_CN/man1/quillpad.1.gz
fi

# An unprivileged user, nobody, with a private home under the test's folder.
chmod 711 "$WORK"
home="$WORK/home"
mkdir -m 700 "$home" "$home/runtime"
printf 'package test\r\n' >"$home/note.txt"
chown -R nobody: "$home"
start_display
as_user() {
    runuser -u nobody -- env -i HOME="$home" DISPLAY="$DISPLAY" XDG_RUNTIME_DIR="$home/runtime" \
        LANG=C.UTF-8 PATH=/usr/bin:/bin "$@"
}
(cd "$home" && as_user quillpad note.txt) >"$WORK/editor.log" 2>&1 &
EDITOR_PID=$!
PIDS+=("$EDITOR_PID")
window=$(wait_for_window '^QUILLPAD - note\.txt$' || true)
check "the installed editor opens the file given on its command line" test -n "$window"

# F1 opens Help.chm from the program folder in the desktop's CHM viewer.
activate_window "$window"
xdotool key F1
viewer=$(wait_for_window '^xCHM.*使用说明' || true)
check "F1 opens /usr/lib/quillpad/Help.chm" test -n "$viewer"
if [ -n "$viewer" ]; then
    viewer_pid=$(xdotool getwindowpid "$viewer" 2>/dev/null || true)
    [ -n "$viewer_pid" ] && kill "$viewer_pid" 2>/dev/null
fi

# Closed as the user closes it, the editor writes its settings under the user's home.
running() { kill -0 "$EDITOR_PID" 2>/dev/null && [[ $(ps -o stat= -p "$EDITOR_PID") != Z* ]]; }
wmctrl -i -c "$window"
check "the editor closes" eventually bash -c "$(declare -f running); EDITOR_PID=$EDITOR_PID; ! running"
wait "$EDITOR_PID" 2>/dev/null || true
check "the settings are in the user's ~/.config/quillpad/Config.ini" \
    test "$(stat -c %U "$home/.config/quillpad/Config.ini" 2>/dev/null)" = nobody
check "the recent files name the opened file" grep -qF "$home/note.txt" "$home/.config/quillpad/Config.ini"
check "no Config.ini in the program folder" test ! -e /usr/lib/quillpad/Config.ini
check "the user's registry store names the installed executable" \
    bash -c "tr -d '\r' <'$home/.local/share/quillpad/registry.reg' | grep -qxF '@=\"/usr/lib/quillpad/quillpad\"'"
check "the user's desktop entry starts the installed executable" \
    grep -qx 'Exec=/usr/lib/quillpad/quillpad %f' "$home/.local/share/applications/quillpad.desktop"

# Purged, the package leaves nothing: every file and link gone, and every folder it had either
# gone or still in use (owned by another package, or holding other files).
purge_package
installed=false
check "dpkg knows the package no more" \
    bash -c "! dpkg-query -W -f='\${Status}' quillpad 2>/dev/null | grep -q installed"
left=()
while IFS= read -r path; do
    [ "$path" = /. ] && continue
    if [ -d "$path" ] && [ ! -L "$path" ]; then
        [ -n "$(ls -A "$path")" ] || dpkg -S "$path" >/dev/null 2>&1 || left+=("$path")
    elif [ -e "$path" ] || [ -L "$path" ]; then
        left+=("$path")
    fi
done <"$WORK/files"
check "purge leaves no file of the package (${left[*]:-none left})" test ${#left[@]} -eq 0
finish
