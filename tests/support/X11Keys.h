#pragma once

#include <QString>
#include <QTest>

namespace testing {

// The text an X11 key event carries, as Qt's xcb platform gives it: Delete types DEL (0x7F),
// Backspace, Tab, Enter and Esc their control characters, Ctrl with a letter the letter's
// control character; the arrows, Home and End nothing. Qt Test's own key events carry no text
// for most of these keys.
inline QString x11KeyText(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    switch (key) {
    case Qt::Key_Delete:
        return QStringLiteral("\x7f");
    case Qt::Key_Backspace:
        return QStringLiteral("\b");
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return QStringLiteral("\t");
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return QStringLiteral("\r");
    case Qt::Key_Escape:
        return QStringLiteral("\x1b");
    default:
        break;
    }
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return modifiers & Qt::ControlModifier ? QString(QChar(key - Qt::Key_A + 1))
                                               : QString(QChar(key)).toLower();
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return QString(QChar(key));
    return QString();
}

// Presses and releases a key on `widget` as an X11 keyboard sends it, text included.
inline void x11KeyClick(QWidget* widget, Qt::Key key,
                        Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::sendKeyEvent(QTest::Click, widget, key, x11KeyText(key, modifiers), modifiers);
}

} // namespace testing
