#!/usr/bin/env bash
# The find dialog on a real X server: it stays open and on top while the user types in the main
# window, and the next Find next starts from where the user left the caret there; a visit to
# another program does not restart the search; the other dialogs follow the main window's
# always-on-top option.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

above() { xprop -id "$1" _NET_WM_STATE | grep -q _NET_WM_STATE_ABOVE; }
# Whether the first window is stacked above the second.
stacked_above() {
    local order
    order=$(xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*# //; s/,//g')
    local position=0 first=-1 second=-1 id
    for id in $order; do
        [ $((id)) -eq $(($1)) ] && first=$position
        [ $((id)) -eq $(($2)) ] && second=$position
        position=$((position + 1))
    done
    [ "$first" -gt "$second" ] && [ "$second" -ge 0 ]
}
main_text() {
    xdotool key --window "$main" ctrl+a ctrl+c
    sleep 0.3
    xclip -o -selection clipboard
}

start_display
start_editor
main=$(wait_for_window '^QUILLPAD - 新文档$')
check "the main window is active" activate_window "$main"
xdotool type --delay 20 "abc1 abc2 abc3"
xdotool key ctrl+Home

# Ctrl+F opens the dialog with an empty find box; Enter finds the first match from the caret.
xdotool key ctrl+f
find=$(wait_for_window '^查找$' || true)
check "Ctrl+F opens the find dialog" test -n "$find"
check "the find dialog has the focus" wait_until_active "$find"
check "the find dialog is on top" eventually above "$find"
xdotool type --delay 20 "abc"
xdotool key Return
sleep 0.3

# A visit to another program does not restart the search: the next two Find next select abc2
# and abc3, which typing in the main window then replaces.
xmessage -name other -title other-program "another program" &
PIDS+=($!)
other=$(wait_for_window '^other-program$' || true)
check "another program takes the focus" activate_window "$other"
check "the find dialog takes the focus back from it" activate_window "$find"
xdotool key Return
sleep 0.3
xdotool key Return
sleep 0.3
check "the main window takes the focus back" activate_window "$main"
xdotool type "#"
check "the search went on after the other program" test "$(main_text)" = "abc1 abc2 #3"

# The user types in the main window and leaves the caret before abc2; the dialog stays open,
# on top, above the main window.
xdotool key End
xdotool type --delay 20 " abc4"
xdotool key Home
for _ in $(seq 5); do xdotool key Right; done
check "the find dialog is still shown" test -n "$(xdotool search --onlyvisible --name '^查找$' 2>/dev/null || true)"
check "the find dialog is still on top" above "$find"
check "the find dialog is stacked above the main window" stacked_above "$find" "$main"
check "the main window is not on top itself" bash -c "! xprop -id $main _NET_WM_STATE | grep -q _NET_WM_STATE_ABOVE"

# Back in the dialog, Find next starts from the new caret and selects abc2 (going on from abc3
# would find nothing after it).
check "the find dialog takes the focus back" activate_window "$find"
xdotool key Return
sleep 0.3
check "the main window takes the focus again" activate_window "$main"
xdotool type "%"
check "Find next started from the new caret" test "$(main_text)" = "abc1 %2 #3 abc4"

# With the main window kept on top (F11) a dialog opens on top too; switching the option off
# again leaves the find dialog on top.
xdotool key F11
check "F11 puts the main window on top" eventually above "$main"
xdotool key alt+i d
dates=$(wait_for_window '^日期和时间$' || true)
check "the date and time dialog opens on top" eventually above "$dates"
xdotool key Escape
check "the main window is active again" wait_until_active "$main"

# Minimised, the main window leaves the dialog on the screen, on top, as it is; when the main
# window comes back the dialog is still above it, also while the main window is on top itself.
hidden() { xprop -id "$1" _NET_WM_STATE | grep -q _NET_WM_STATE_HIDDEN; }
normal() { xprop -id "$1" WM_STATE | grep -q 'window state: Normal'; }
xdotool windowminimize --sync "$main"
check "the main window is minimised" eventually hidden "$main"
check "the find dialog stays on the screen" normal "$find"
check "and on top" above "$find"
wmctrl -i -a "$main"
check "the main window comes back" eventually bash -c "$(declare -f hidden); ! hidden $main"
check "the same find dialog is still shown" test "$(xdotool search --onlyvisible --name '^查找$' 2>/dev/null)" = "$find"
check "above the main window" eventually stacked_above "$find" "$main"
activate_window "$main"

xdotool key F11
check "F11 again takes the main window off the top" eventually bash -c "! xprop -id $main _NET_WM_STATE | grep -q _NET_WM_STATE_ABOVE"
check "the find dialog stays on top" above "$find"
stop_editor
finish
