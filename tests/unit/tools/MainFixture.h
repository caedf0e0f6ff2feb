#pragma once

#include "platform/TextBox.h"
#include "tools/TextTools.h"

#include <QApplication>
#include <QListWidget>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <functional>

namespace testing {

// The main window as the text tools see it: an owner window and its text box, with a text and
// a selection, and the main window's "always on top" choice.
struct MainFixture {
    QWidget window;
    platform::TextBox* text = new platform::TextBox(&window);
    bool onTop = false;
    tools::MainWindow main{&window, text, [this] { return onTop; }};

    explicit MainFixture(const QString& content = {}, int selStart = 0, int selLength = 0)
    {
        window.resize(600, 400);
        text->resize(580, 380);
        window.show();
        text->setText(content);
        text->setSelStart(selStart);
        text->setSelLength(selLength);
    }
};

// Runs `act` on the modal dialog once `open` has shown it; `open` returns when it is unloaded.
// Without a modal dialog nothing is done, and the test's checks of the outcome fail.
inline void whileModal(const std::function<void()>& open, const std::function<void(QWidget*)>& act)
{
    QTimer::singleShot(0, [act] {
        if (QWidget* dialog = QApplication::activeModalWidget())
            act(dialog);
    });
    open();
}

// Opens a list dialog of the text tools modally, double-clicks the list's item `row` first when
// asked (which must only select it: `openAfterDoubleClick` tells whether the dialog stayed), then
// presses `key` in the list.
template <typename Dialog>
void pressInModalList(MainFixture& fixture, bool doubleClick, int row, Qt::Key key,
                      bool& openAfterDoubleClick)
{
    whileModal([&] { Dialog::open(fixture.main); },
               [&](QWidget* dialog) {
                   auto* form = qobject_cast<Dialog*>(dialog);
                   QVERIFY(form);
                   if (doubleClick) {
                       QListWidget* list = form->List1;
                       const QPoint point = list->visualItemRect(list->item(row)).center();
                       QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, point);
                       openAfterDoubleClick = form->isVisible();
                   }
                   QTest::keyClick(form->List1, key);
               });
}

} // namespace testing
