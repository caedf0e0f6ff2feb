#!/usr/bin/env bash
# Printing through a real spooler: a private CUPS, started here on its own configuration, whose
# default printer takes PDF through CUPS's own filter and writes the pages into the test's folder.
# The pages are read back with pdftotext: every line of the document in order, on full pages; an
# empty document on one empty page; cancelling prints nothing; a refused job and a missing printer
# are reported, and so is a spooler that has stopped answering. Skips (exit 77) where CUPS is
# missing or cannot start.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

skip() {
    echo "SKIP: $*"
    exit 77
}

for tool in cupsd lpadmin lpstat cupsreject pdftotext pdfinfo iconv; do
    command -v "$tool" >/dev/null || skip "$tool is missing (Debian packages cups, poppler-utils)"
done
[ -x /usr/lib/cups/filter/pdftopdf ] || skip "CUPS's pdftopdf filter is missing (cups-filters)"

export XDG_CONFIG_HOME="$WORK/config" XDG_DATA_HOME="$WORK/data" XDG_STATE_HOME="$WORK/state"
# CUPS runs its filters as the user lp, who must reach the spool and temporary folders.
chmod 755 "$WORK"
CUPS="$WORK/cups"
mkdir -p "$CUPS"/{conf,spool,cache,state,log,printed}
mkdir -m 1777 "$CUPS/tmp"
export CUPS_SERVER="$CUPS/cups.sock"
PRINTED="$CUPS/printed/job.pdf"

cat >"$CUPS/conf/cupsd.conf" <<CONF
Listen $CUPS_SERVER
LogLevel warn
WebInterface No
Browsing No
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
CONF
cat >"$CUPS/conf/cups-files.conf" <<CONF
ServerRoot $CUPS/conf
RequestRoot $CUPS/spool
CacheDir $CUPS/cache
StateDir $CUPS/state
TempDir $CUPS/tmp
ErrorLog $CUPS/log/error_log
AccessLog $CUPS/log/access_log
PageLog $CUPS/log/page_log
FileDevice Yes
CONF
# A printer that takes PDF on A4 or US Letter paper, A4 by default: CUPS's pdftopdf prepares the
# job, the file device writes it. Each paper has margins of 18 pt at the sides and 36 pt at the
# top and bottom that the printer cannot print in.
cat >"$CUPS/printer.ppd" <<'PPD'
*PPD-Adobe: "4.3"
*FormatVersion: "4.3"
*FileVersion: "1.0"
*LanguageVersion: English
*LanguageEncoding: ISOLatin1
*PCFileName: "QPTEST.PPD"
*Manufacturer: "QUILLPAD"
*Product: "(QUILLPAD test printer)"
*ModelName: "QUILLPAD test printer"
*ShortNickName: "QUILLPAD test printer"
*NickName: "QUILLPAD test printer, PDF into a file"
*PSVersion: "(3010.000) 0"
*LanguageLevel: "3"
*ColorDevice: False
*DefaultColorSpace: Gray
*FileSystem: False
*Throughput: "1"
*LandscapeOrientation: Plus90
*TTRasterizer: Type42
*cupsFilter2: "application/vnd.cups-pdf application/pdf 0 -"
*OpenUI *PageSize/Media Size: PickOne
*OrderDependency: 10 AnySetup *PageSize
*DefaultPageSize: A4
*PageSize A4/A4: "<</PageSize[595 842]/ImagingBBox null>>setpagedevice"
*PageSize Letter/US Letter: "<</PageSize[612 792]/ImagingBBox null>>setpagedevice"
*CloseUI: *PageSize
*OpenUI *PageRegion: PickOne
*OrderDependency: 10 AnySetup *PageRegion
*DefaultPageRegion: A4
*PageRegion A4/A4: "<</PageSize[595 842]/ImagingBBox null>>setpagedevice"
*PageRegion Letter/US Letter: "<</PageSize[612 792]/ImagingBBox null>>setpagedevice"
*CloseUI: *PageRegion
*DefaultImageableArea: A4
*ImageableArea A4/A4: "18 36 577 806"
*ImageableArea Letter/US Letter: "18 36 594 756"
*DefaultPaperDimension: A4
*PaperDimension A4/A4: "595 842"
*PaperDimension Letter/US Letter: "612 792"
PPD

# Not this script's child: it is stopped below, and bash may hang waiting for other children
# while a child of its is stopped.
(cupsd -f -c "$CUPS/conf/cupsd.conf" -s "$CUPS/conf/cups-files.conf" >"$CUPS/log/cupsd.out" 2>&1 &
    echo $! >"$CUPS/cupsd.pid")
CUPSD_PID=$(cat "$CUPS/cupsd.pid")
PIDS+=("$CUPSD_PID")
if ! eventually bash -c 'lpstat -r 2>/dev/null | grep -q "is running"'; then
    skip "the private CUPS did not start: $(tail -n 3 "$CUPS/log/cupsd.out" "$CUPS/log/error_log" 2>/dev/null | tr '\n' ' ')"
fi
add_printer() {
    lpadmin -p QUILLPAD_PDF -v "file://$PRINTED" -P "$CUPS/printer.ppd" -E 2>/dev/null &&
        lpadmin -d QUILLPAD_PDF
}
add_printer || skip "the private CUPS refused the PDF printer"

start_display

# Ctrl+P, then the print dialog answered with a key; prints the dialog's id.
print_with() {
    local window=$1 key=$2 dialog
    activate_window "$window" || return 1
    xdotool key ctrl+p
    dialog=$(wait_for_window '^打印$') || return 1
    activate_window "$dialog" || return 1
    xdotool key "$key"
    eventually bash -c "! xdotool search --onlyvisible --name '^打印$' >/dev/null 2>&1"
}

# The job's pages, once the spooler has finished writing them.
wait_for_pages() {
    eventually bash -c "[ -s '$PRINTED' ] && [ -z \"\$(lpstat -o 2>/dev/null)\" ] && pdfinfo '$PRINTED' >/dev/null 2>&1"
}

page_count() { pdfinfo "$PRINTED" | awk '/^Pages:/ {print $2}'; }

# A document of 150 numbered lines in Chinese and English, with one line far wider than a page
# and every tenth holding characters that the Song face lacks (another face prints them).
LONG=$(printf '长行%.0s' $(seq 150))
for n in $(seq 150); do
    if [ "$n" -eq 7 ]; then
        printf '%s结束\r\n' "$LONG"
    elif [ $((n % 10)) -eq 0 ]; then
        printf '第%d行：刏刯剈 English 混排，编号 %d\r\n' "$n" "$n"
    else
        printf '第%d行：中文与 English 混排，编号 %d\r\n' "$n" "$n"
    fi
done | iconv -f UTF-8 -t GBK >"$WORK/document.txt"
iconv -f GBK -t UTF-8 "$WORK/document.txt" | tr -d '\r' >"$WORK/document.utf8"

start_editor "$WORK/document.txt"
window=$(wait_for_window '^QUILLPAD - document.txt$')
check "the print dialog opens with Ctrl+P and prints" print_with "$window" Return
check "the pages arrive at once, while the editor runs" wait_for_pages
pdftotext "$PRINTED" "$WORK/printed.txt"
squeeze() { tr -d ' \t\r\n\f' <"$1"; }
check "the pages hold every line of the document, in order" \
    test "$(squeeze "$WORK/printed.txt")" = "$(squeeze "$WORK/document.utf8")"
check "the long line wraps at the right margin, onto several printed lines" \
    test "$(grep -c '长行' "$WORK/printed.txt")" -ge 3
# Every page but the last is full: as many lines as the first; the last holds the rest.
pages_are_full() {
    local pages first count total=0 page
    pages=$(page_count)
    [ "$pages" -ge 3 ] || return 1
    first=$(pdftotext -f 1 -l 1 "$PRINTED" - | grep -c .)
    for page in $(seq "$pages"); do
        count=$(pdftotext -f "$page" -l "$page" "$PRINTED" - | grep -c .)
        total=$((total + count))
        if [ "$page" -lt "$pages" ]; then
            [ "$count" -eq "$first" ] || return 1
        else
            [ "$count" -ge 1 ] && [ "$count" -le "$first" ] || return 1
        fi
    done
    [ "$pages" -eq $(((total + first - 1) / first)) ]
}
check "a new page starts at the bottom margin, on the expected number of pages" pages_are_full
# The lines of a page stand one line spacing apart, those with characters of another face too:
# the first word of every line (each starts with characters of the Song face) starts as far
# below the one before.
evenly_spaced_lines() {
    local page
    for page in $(seq "$(page_count)"); do
        pdftotext -f "$page" -l "$page" -bbox "$PRINTED" - | awk -F'"' '
            /<word / { x[n] = $2 + 0; y[n++] = $4 + 0; if (n == 1 || $2 + 0 < left) left = $2 + 0 }
            END {
                for (i = 0; i < n; i++) {
                    if (x[i] - left > 0.01) continue
                    if (lines++ > 0) {
                        gap = y[i] - previous
                        if (lines == 2) pitch = gap
                        else if (gap - pitch > 0.01 || pitch - gap > 0.01) exit 1
                    }
                    previous = y[i]
                }
                exit lines < 2
            }' || return 1
    done
}
check "the lines stand evenly spaced, those with characters of another face too" \
    evenly_spaced_lines
check "the text is printed in a Song face" bash -c "pdffonts '$PRINTED' | grep -q 'UMingCN'"
check "the document is not marked changed: the title is unchanged" \
    test "$(xdotool getwindowname "$window")" = "QUILLPAD - document.txt"
stop_editor

# Pages of the given size in points, every word inside the margins the printer cannot print in.
pages_fit_the_paper() {
    local width=$1 height=$2 page
    pdfinfo "$PRINTED" | grep -Eq "^Page size: +$width x $height pts" || return 1
    for page in $(seq "$(page_count)"); do
        pdftotext -f "$page" -l "$page" -bbox "$PRINTED" - | awk -F'"' -v right=$((width - 18)) \
            -v bottom=$((height - 36)) '
            /<word / && ($2 < 17.5 || $6 > right + 0.5 || $4 < 35.5 || $8 > bottom + 0.5) {
                print "outside the printable area: " $0; outside = 1 }
            END { exit outside }' || return 1
    done
}
check "the A4 pages keep the printable area" pages_fit_the_paper 595 842
# Where the first line of the first page stands and how far below it the second, in points.
line_grid() {
    pdftotext -f 1 -l 1 -bbox "$PRINTED" - | awk -F'"' '
        /<word / { if (n++ == 0) first = $4; else if (!pitch && $4 != first) pitch = $4 - first }
        END { printf "%.2f %.2f\n", first, pitch }'
}
A4_GRID=$(line_grid)

# The printer's own paper is used, whatever Qt's or the system's default: with US Letter as the
# printer's default the pages are Letter, and no line is lost to the spooler fitting A4 pages
# onto Letter.
lpadmin -p QUILLPAD_PDF -o PageSize=Letter
start_editor "$WORK/document.txt"
window=$(wait_for_window '^QUILLPAD - document.txt$')
rm -f "$PRINTED"
check "printing on a printer whose paper is US Letter" print_with "$window" Return
check "the Letter pages arrive" wait_for_pages
check "the pages are US Letter, every word inside the printable area" pages_fit_the_paper 612 792
check "the text is printed at its size from the top margin, not shrunk to fit" \
    test "$(line_grid)" = "$A4_GRID"
pdftotext "$PRINTED" "$WORK/printed.txt"
check "the Letter pages hold every line of the document, in order" \
    test "$(squeeze "$WORK/printed.txt")" = "$(squeeze "$WORK/document.utf8")"
check "a new Letter page starts at the bottom margin" pages_are_full
check "the lines on Letter stand evenly spaced" evenly_spaced_lines
stop_editor
lpadmin -p QUILLPAD_PDF -o PageSize=A4

start_editor
window=$(wait_for_window '^QUILLPAD - 新文档$')
rm -f "$PRINTED"
check "an empty document prints" print_with "$window" Return
check "an empty document comes out as one page" wait_for_pages
check "the page is empty" test -z "$(pdftotext "$PRINTED" - | tr -d ' \n\f')"
check "one page" test "$(page_count)" = 1

rm -f "$PRINTED"
check "the print dialog cancelled" print_with "$window" Escape
sleep 2
check "cancelling prints nothing" test ! -e "$PRINTED"
check "cancelling says nothing" bash -c "! xdotool search --onlyvisible --name '^QUILLPAD$' >/dev/null 2>&1"

# Answers the message that a failed print shows; fails when none comes.
failure_is_reported() {
    local message
    message=$(wait_for_window '^QUILLPAD$') || return 1
    activate_window "$message" || return 1
    xdotool key Return
    eventually bash -c "! xdotool search --onlyvisible --name '^QUILLPAD$' >/dev/null 2>&1"
}

# A spooler that has stopped answering: Ctrl+P reports it within seconds without a dialog, and
# the window goes on answering keys; once the spooler answers again, printing works.
kill -STOP "$CUPSD_PID"
activate_window "$window"
began=$(date +%s%3N)
xdotool key ctrl+p
message=$(wait_for_window '^QUILLPAD$' || true)
elapsed=$(($(date +%s%3N) - began))
check "a spooler that does not answer is reported within seconds (${elapsed} ms)" \
    test -n "$message" -a "$elapsed" -lt 5000
check "no print dialog is shown for it" bash -c "! xdotool search --onlyvisible --name '^打印$' >/dev/null 2>&1"
[ -n "$message" ] && { activate_window "$message" || true; xdotool key Return; }
check "the message closes" eventually bash -c "! xdotool search --onlyvisible --name '^QUILLPAD$' >/dev/null 2>&1"
activate_window "$window"
xdotool key ctrl+o
opened=$(wait_for_window '^打开文件$' || true)
check "the window answers keys while the spooler hangs" test -n "$opened"
xdotool key Escape
check "the open dialog closes" eventually bash -c "! xdotool search --onlyvisible --name '^打开文件$' >/dev/null 2>&1"
kill -CONT "$CUPSD_PID"
check "once the spooler answers again, the print dialog opens" print_with "$window" Escape

cupsreject QUILLPAD_PDF
check "printing to a printer that refuses jobs" print_with "$window" Return
check "a refused job is reported" failure_is_reported

lpadmin -x QUILLPAD_PDF
check "printing without any printer" print_with "$window" Return
check "a missing printer is reported" failure_is_reported
check "nothing was written" test ! -e "$PRINTED"
stop_editor
finish
