#!/usr/bin/env bash
# Chinese typed through a real input method, fcitx5 with its pinyin engine, on a private session
# bus: committed text is saved as GBK, one undo after committing over a selection brings the
# selection's text back, and a composition started over a selection is a change of the document.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

skip() {
    echo "SKIP: $*"
    exit 0
}

for tool in fcitx5 fcitx5-remote dbus-daemon; do
    command -v "$tool" >/dev/null ||
        skip "$tool is missing (Debian packages fcitx5, fcitx5-chinese-addons, dbus)"
done
compgen -G "/usr/lib/*/qt6/plugins/platforminputcontexts/libfcitx5platforminputcontextplugin.so" >/dev/null ||
    skip "Qt 6 has no fcitx5 plug-in (Debian package fcitx5-frontend-qt6)"

start_display

# The input method reads its profile from a home of its own: US keyboard and pinyin.
export HOME="$WORK/home"
export XDG_CONFIG_HOME="$HOME/.config" XDG_DATA_HOME="$HOME/.local/share" XDG_CACHE_HOME="$HOME/.cache"
mkdir -p "$XDG_CONFIG_HOME/fcitx5"
cat >"$XDG_CONFIG_HOME/fcitx5/profile" <<'EOF'
[Groups/0]
Name=Default
Default Layout=us
DefaultIM=pinyin

[Groups/0/Items/0]
Name=keyboard-us
Layout=

[Groups/0/Items/1]
Name=pinyin
Layout=

[GroupOrder]
0=Default
EOF

dbus-daemon --session --fork --address="unix:path=$WORK/bus" --print-pid=3 3>"$WORK/dbus.pid" ||
    skip "no session bus could be started"
PIDS+=("$(cat "$WORK/dbus.pid")")
export DBUS_SESSION_BUS_ADDRESS="unix:path=$WORK/bus"

fcitx5 >"$WORK/fcitx5.log" 2>&1 &
PIDS+=($!)
# Ready once the pinyin engine has loaded; the editor connects to it as it starts.
if ! eventually grep -q "Loaded addon pinyin" "$WORK/fcitx5.log"; then
    cat "$WORK/fcitx5.log"
    skip "fcitx5 did not start with its pinyin engine"
fi

export QT_IM_MODULE=fcitx XMODIFIERS=@im=fcitx
open_empty_document chinese.txt
switch_to_pinyin() {
    fcitx5-remote -o
    [ "$(fcitx5-remote -n)" = pinyin ]
}
check "pinyin is switched on in the editor" eventually switch_to_pinyin

file_hex() { od -An -tx1 "$folder/chinese.txt" | tr -d ' \n'; }
# The input method answers the editor asynchronously: save until the file shows the result.
saved_as() {
    xdotool key ctrl+s
    sleep 0.2
    [ "$(file_hex)" = "$1" ]
}
saved_other_than() {
    xdotool key ctrl+s
    sleep 0.2
    [ -s "$folder/chinese.txt" ] && [ "$(file_hex)" != "$1" ]
}

zhongwen=d6d0cec4 # 中文 in GBK
xdotool type zhongwen
xdotool key space
check "zhongwen and space commit 中文, saved in GBK" eventually saved_as "$zhongwen"

xdotool key ctrl+a
xdotool type wen
xdotool key space
check "committing over the selection replaced it" eventually saved_other_than "$zhongwen"
xdotool key ctrl+z
check "one undo brings the selection's text back" eventually saved_as "$zhongwen"

# Saved, so unchanged; composing over a selection removes it, and the document has changed.
xdotool key ctrl+a
xdotool type zhong
sleep 0.5
xdotool key Escape # the composition is cancelled; the selection stays removed
sleep 0.5
xdotool key alt+F4
save_prompt_shown() { wait_for_window '^QUILLPAD$' >/dev/null; }
check "closing asks to save the composition's change" save_prompt_shown
stop_editor
finish
