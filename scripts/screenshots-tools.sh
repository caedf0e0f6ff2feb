# The six text tool dialogs, over the editor with some text. Sourced by screenshots.sh, whose
# display, editor start and shoot() it uses.
start_editor
window=$(wait_for_window '^QUILLPAD - 新文档$')
xdotool windowactivate --sync "$window"
printf '墨舟 QUILLPAD：查找、插入日期、数字和符号，统计字数，转换大小写。\nHello World, hello again.\n' | xclip -selection clipboard
xdotool key ctrl+v
# Select "hello" for the find dialog's search text.
xdotool key Up End ctrl+Left ctrl+Left shift+ctrl+Right

shoot_dialog() { # keys caption file keys-that-close
    xdotool key $1
    local dialog
    dialog=$(wait_for_window "^$2\$")
    shoot "$dialog" "$out/$3"
    xdotool key $4
    sleep 0.3
}
shoot_dialog "ctrl+f" "查找" "find.png" "Escape"
shoot_dialog "alt+i d" "日期和时间" "date-and-time.png" "Escape"
shoot_dialog "alt+i n" "数字" "numbers.png" "Escape"
shoot_dialog "alt+i s" "插入符号" "symbols.png" "Escape"
shoot_dialog "ctrl+t" "字数统计" "word-count.png" "Return"
shoot_dialog "alt+t f" "大小写转换" "case-conversion.png" "Escape"
stop_editor
