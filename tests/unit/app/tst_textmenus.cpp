#include "app/Form1.h"
#include "app/Layout.h"
#include "document/DocumentState.h"
#include "platform/MenuItem.h"
#include "platform/TextBox.h"
#include "platform/Toolbar.h"
#include "support/TestMain.h"
#include "tools/Form3.h"
#include "tools/Form5.h"
#include "tools/Form6.h"
#include "tools/Form7.h"
#include "tools/Form8.h"
#include "tools/Form9.h"

#include <QLineEdit>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>
#include <memory>

using testing::scriptedHost;

// The text tools as the main window opens them: each command opens its dialog, and what a
// dialog writes is an ordinary change of the document.
class TestTextMenus : public QObject {
    Q_OBJECT

    std::unique_ptr<app::Form1> form;
    QTemporaryDir programFolder;

    app::Form1& start(const QString& text, int selStart, int selLength)
    {
        scriptedHost().appFolderPath = programFolder.path();
        form = std::make_unique<app::Form1>();
        form->load();
        app::LayoutMainWindow(*form);
        form->Text1->setText(text);
        form->Text1->setSelStart(selStart);
        form->Text1->setSelLength(selLength);
        document::DocModified = false;
        return *form;
    }

    // Chooses a menu item whose dialog is modal and runs `act` on the dialog while it is open;
    // returns the dialog's class name.
    QString whileOpen(platform::MenuItem* item, const std::function<void(QWidget*)>& act)
    {
        QString opened;
        QTimer::singleShot(0, [&] {
            QWidget* dialog = QApplication::activeModalWidget();
            opened = dialog ? QString::fromLatin1(dialog->metaObject()->className()) : QString();
            if (dialog)
                act(dialog);
        });
        item->click();
        return opened;
    }

private Q_SLOTS:
    void init()
    {
        scriptedHost().reset();
        document::resetDocumentState();
    }
    void cleanup() { form.reset(); }

    void eachCommandOpensItsDialog()
    {
        app::Form1& f = start(QStringLiteral("Hello"), 0, 5);
        const auto close = [](QWidget* dialog) { QTest::keyClick(dialog, Qt::Key_Escape); };
        QCOMPARE(whileOpen(f.mnuDateTime, close), QStringLiteral("tools::Form5"));
        QCOMPARE(whileOpen(f.mnuNumber, close), QStringLiteral("tools::Form6"));
        QCOMPARE(whileOpen(f.mnuSymbol, close), QStringLiteral("tools::Form7"));
        QCOMPARE(whileOpen(f.mnuCountWord,
                           [](QWidget* dialog) { QTest::keyClick(dialog, Qt::Key_Return); }),
                 QStringLiteral("tools::Form8"));
        QCOMPARE(whileOpen(f.mnuConvert, close), QStringLiteral("tools::Form9"));
        QCOMPARE(f.Text1->text(), QStringLiteral("Hello"));
        QVERIFY(!document::DocModified);
    }

    // Toolbar button 5 is 查找: it opens the find dialog, modeless, with the selection.
    void theFindButtonOpensTheFindDialog()
    {
        app::Form1& f = start(QStringLiteral("Hello"), 1, 3);
        f.Toolbar1_ButtonClick(5);
        QPointer<tools::Form3> find = f.findChild<tools::Form3*>();
        QVERIFY(find);
        QVERIFY(find->isVisible());
        QVERIFY(!QApplication::activeModalWidget());
        QCOMPARE(find->Text1->text(), QStringLiteral("ell"));
        find->unload();
    }

    // What a dialog inserts changes the document as typing would: the document counts as
    // changed and the find button, which needs text, is enabled.
    void anInsertionIsAnOrdinaryChange()
    {
        app::Form1& f = start(QString(), 0, 0);
        QVERIFY(!f.Toolbar1->button(5).enabled());
        whileOpen(f.mnuSymbol, [](QWidget* dialog) { QTest::keyClick(dialog, Qt::Key_Return); });
        QCOMPARE(f.Text1->text(), QStringLiteral("\u2488"));
        QVERIFY(document::DocModified);
        QVERIFY(f.Toolbar1->button(5).enabled());
    }

    // A dialog opened while "前端显示" (F11) is on opens on top; without it only the find dialog
    // does, which stays on top when the option goes off while it is open.
    void theDialogsFollowAlwaysOnTop()
    {
        app::Form1& f = start(QStringLiteral("Hello"), 0, 0);
        const auto convertDialogOnTop = [&] {
            bool onTop = false;
            whileOpen(f.mnuConvert, [&](QWidget* dialog) {
                onTop = dialog->windowFlags() & Qt::WindowStaysOnTopHint;
                QTest::keyClick(dialog, Qt::Key_Escape);
            });
            return onTop;
        };
        QVERIFY(!convertDialogOnTop());
        f.mnuFind->click();
        QPointer<tools::Form3> find = f.findChild<tools::Form3*>();
        QVERIFY(find->windowFlags() & Qt::WindowStaysOnTopHint);
        f.mnuFore->click();
        QVERIFY(convertDialogOnTop());
        f.mnuFore->click();
        QVERIFY(!convertDialogOnTop());
        QVERIFY(find->windowFlags() & Qt::WindowStaysOnTopHint);
        find->unload();
    }
};

QUILLPAD_TEST_MAIN(TestTextMenus)
#include "tst_textmenus.moc"
