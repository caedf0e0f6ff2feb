#!/usr/bin/env bash
# Compiles the help pages in docs/help/ into resources/Help.chm with chmcmd (Debian fp-utils):
#   bash scripts/build-help.sh
# Commit the result; the build only copies it beside the executable. The pages are UTF-8 and
# say so; the project, contents and index files are turned into GBK here, as a CHM viewer reads
# them in the code page of the file's language (0x804, Simplified Chinese).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
source "$root/scripts/deps.sh"
command -v chmcmd >/dev/null || install_missing fp-utils
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$root"/docs/help/*.css "$work/"
# xCHM's HTML view breaks lines only at blanks, so Chinese running text would run off the
# page: the compiled pages get a blank after each Chinese comma and full stop, where a line
# may break (a full-width mark already carries its own white space, so it hardly shows).
for page in "$root"/docs/help/*.html; do
    perl -CSD -Mutf8 -pe 'if (/<body>/ .. 0) { s/([，。；：、）])(?=[^\s<])/$1 /g }' \
        "$page" >"$work/$(basename "$page")"
done
for file in quillpad.hhp toc.hhc index.hhk; do
    iconv -f UTF-8 -t GBK "$root/docs/help/$file" >"$work/$file"
done
(cd "$work" && chmcmd --verbosity 1 quillpad.hhp)
cp "$work/Help.chm" "$root/resources/Help.chm"
echo "resources/Help.chm: $(stat -c %s "$root/resources/Help.chm") bytes"
