#!/usr/bin/env bash
# The desktop session ends (log-out) under a real X session manager: a changed document gets the
# save prompt, whose Cancel calls the log-out off; where nobody may be asked, the text goes to
# its recovery file. The session manager is a small one of the tests' own, on libSM.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
SESSION_MANAGER_BUILT="$(dirname "$QUILLPAD_BUILT")/session_manager"
if [ ! -x "$SESSION_MANAGER_BUILT" ]; then
    echo "skipped: the test session manager was not built (libsm-dev)"
    exit 77
fi
start_display

STATE="$XDG_STATE_HOME/quillpad"
folder="$WORK/docs"
mkdir -p "$folder"
recovery_files() { ls "$STATE" 2>/dev/null | grep -E '^unsaved-[A-Za-z0-9]{8}$' || true; }
no_recovery_file() { [ -z "$(recovery_files)" ]; }
editor_gone() { ! kill -0 "$EDITOR_PID" 2>/dev/null; }
said() { grep -qx "$1" "$WORK/sm.out"; }
bytes_of() { od -An -tx1 "$1" | tr -d ' \n'; }

# Each row: how the person answers (or that nobody may be asked), then what must follow.
#   answer      prompt  editor  file               recovery file
rows=(
    "yes        shown   ends    saved              none"
    "no         shown   ends    unchanged          none"
    "cancel     shown   stays   unchanged          kept"
    "nobody     none    ends    unchanged          kept"
    "unchanged  none    ends    unchanged          none"
)
for row in "${rows[@]}"; do
    read -r answer prompt_expected editor_expected file_expected recovery_expected <<<"$row"
    rm -rf "$STATE" "$WORK/sm.in" "$WORK/sm.out"
    mkfifo "$WORK/sm.in"
    "$SESSION_MANAGER_BUILT" <"$WORK/sm.in" >"$WORK/sm.out" 2>&1 &
    manager=$!
    PIDS+=("$manager")
    exec 7>"$WORK/sm.in"
    eventually grep -q '^SESSION_MANAGER=' "$WORK/sm.out"
    export "$(grep '^SESSION_MANAGER=' "$WORK/sm.out")"

    printf 'old' >"$folder/notes.txt"
    exe=$(install_editor)
    run_editor "$exe" "$folder/notes.txt"
    window=$(wait_for_window '^QUILLPAD - notes.txt$' || true)
    check "$answer: the editor runs" test -n "$window"
    check "$answer: the editor joins the session" eventually said registered
    if [ "$answer" != unchanged ]; then
        activate_window "$window"
        xdotool key ctrl+End
        xdotool type --delay 30 " new"
        check "$answer: the typing is kept" eventually bash -c "[ -n \"\$(ls '$STATE' 2>/dev/null | grep -E '^unsaved-[A-Za-z0-9]{8}\$')\" ]"
    fi

    if [ "$answer" = nobody ]; then
        echo logout-no-questions >&7
    else
        echo logout >&7
    fi
    if [ "$prompt_expected" = shown ]; then
        prompt=$(wait_for_window '^QUILLPAD$' || true)
        check "$answer: the log-out shows the save prompt" test -n "$prompt"
        [ "$answer" = yes ] && import -window root "$WORK/logout.png"
        activate_window "$prompt" || true
        case $answer in
        yes) xdotool key Return ;;
        no) xdotool key alt+n ;;
        cancel) xdotool key Escape ;;
        esac
    fi

    if [ "$editor_expected" = ends ]; then
        check "$answer: the session manager is told the editor is done" eventually said "done success=1"
        check "$answer: the editor ends" eventually editor_gone
        check "$answer: Config.ini is written" test -f "$(dirname "$exe")/Config.ini"
        check "$answer: nothing else was asked" bash -c "! grep -q 'interact-done cancel=1' '$WORK/sm.out'"
    else
        check "$answer: the log-out is called off" eventually said cancelled
        check "$answer: the editor keeps running" kill -0 "$EDITOR_PID"
    fi
    [ "$prompt_expected" = none ] && check "$answer: no prompt" \
        bash -c "! grep -q '^interact$' '$WORK/sm.out'"
    case $file_expected in
    saved) check "$answer: the document is saved" test "$(bytes_of "$folder/notes.txt")" = "$(printf 'old new' | od -An -tx1 | tr -d ' \n')" ;;
    unchanged) check "$answer: the document's file is untouched" test "$(cat "$folder/notes.txt")" = old ;;
    esac
    if [ "$recovery_expected" = kept ]; then
        check "$answer: the unsaved text stays in its recovery file" test -n "$(recovery_files)"
    else
        check "$answer: no recovery file is left" eventually no_recovery_file
    fi

    kill -TERM "$EDITOR_PID" 2>/dev/null || true
    wait "$EDITOR_PID" 2>/dev/null || true
    exec 7>&-
    wait "$manager" 2>/dev/null || true
done
finish
