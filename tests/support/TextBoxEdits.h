#pragma once

#include "platform/TextBox.h"

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QList>
#include <QMetaType>
#include <QTest>

#include <functional>

// An edit made on a text box as a user makes it, for tables of edit cases.
using Edit = std::function<void(platform::TextBox&)>;
Q_DECLARE_METATYPE(Edit)

namespace testing {

inline Edit typeText(const QString& text)
{
    return [text](platform::TextBox& box) { QTest::keyClicks(&box, text); };
}

inline Edit pressKey(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, int times = 1)
{
    return [key, modifiers, times](platform::TextBox& box) {
        for (int i = 0; i < times; ++i)
            QTest::keyClick(&box, key, modifiers);
    };
}

inline Edit select(int start, int length)
{
    return [start, length](platform::TextBox& box) {
        box.setSelStart(start);
        box.setSelLength(length);
    };
}

inline Edit setSelText(const QString& text)
{
    return [text](platform::TextBox& box) { box.setSelText(text); };
}

inline Edit pasteText(const QString& text)
{
    return [text](platform::TextBox& box) {
        QGuiApplication::clipboard()->setText(text);
        QTest::keyClick(&box, Qt::Key_Insert, Qt::ShiftModifier);
    };
}

// Text an input method commits, and what it goes on composing after it.
inline Edit commitInput(const QString& text, const QString& stillComposing = {})
{
    return [text, stillComposing](platform::TextBox& box) {
        QInputMethodEvent event(stillComposing, {});
        event.setCommitString(text);
        QApplication::sendEvent(&box, &event);
    };
}

// An input method's composition shown at the caret, as the input method updates it.
inline Edit composeInput(const QString& preedit)
{
    return [preedit](platform::TextBox& box) {
        QInputMethodEvent event(preedit, {});
        QApplication::sendEvent(&box, &event);
    };
}

inline Edit inSequence(const QList<Edit>& edits)
{
    return [edits](platform::TextBox& box) {
        for (const Edit& edit : edits)
            edit(box);
    };
}

} // namespace testing
