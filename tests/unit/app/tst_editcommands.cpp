#include "app/ClipboardWatch.h"
#include "app/Form1.h"
#include "document/DocumentState.h"
#include "platform/MenuItem.h"
#include "platform/TextBox.h"
#include "platform/Toolbar.h"
#include "support/TestMain.h"

#include <QClipboard>
#include <QImage>
#include <QMenu>
#include <QMimeData>
#include <QScrollBar>
#include <QToolButton>
#include <QUrl>

#include <memory>

using testing::scriptedHost;

namespace {

enum class Clipboard {
    Cleared,
    Text,
    EmptyText,
    PictureOnly,
    FilesOnly,
    Utf8FormatOnly, // as some programs offer text on X11
    TextWithNul,
    NulFirst,
};

void setClipboardData(const QString& format, const QByteArray& bytes)
{
    auto* data = new QMimeData;
    data->setData(format, bytes);
    QGuiApplication::clipboard()->setMimeData(data);
}

void setClipboard(Clipboard content)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    switch (content) {
    case Clipboard::Cleared:
        clipboard->clear();
        break;
    case Clipboard::Text:
        clipboard->setText(QStringLiteral("粘贴的文字"));
        break;
    case Clipboard::EmptyText:
        clipboard->setText(QString());
        break;
    case Clipboard::PictureOnly: {
        QImage picture(4, 4, QImage::Format_RGB32);
        picture.fill(Qt::red);
        auto* data = new QMimeData;
        data->setImageData(picture);
        clipboard->setMimeData(data);
        break;
    }
    case Clipboard::FilesOnly: {
        auto* data = new QMimeData;
        data->setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/a.txt"))});
        clipboard->setMimeData(data);
        break;
    }
    case Clipboard::Utf8FormatOnly:
        setClipboardData(QStringLiteral("text/plain;charset=utf-8"), "别处");
        break;
    case Clipboard::TextWithNul:
        setClipboardData(QStringLiteral("text/plain"), QByteArray("ab\0cd", 5));
        break;
    case Clipboard::NulFirst:
        setClipboardData(QStringLiteral("text/plain"), QByteArray("\0cd", 3));
        break;
    }
}

// Enabled states of buttons 5 to 9, as a string of five 0s and 1s.
QString buttonStates(app::Form1& f)
{
    QString states;
    for (int index = 5; index <= 9; ++index)
        states += f.Toolbar1->button(index).enabled() ? u'1' : u'0';
    return states;
}

} // namespace

Q_DECLARE_METATYPE(Clipboard)

class TestEditCommands : public QObject {
    Q_OBJECT

    std::unique_ptr<app::Form1> form;

    app::Form1& start(const QString& text = {})
    {
        form = std::make_unique<app::Form1>();
        form->load();
        form->Text1->setText(text);
        form->activateWindow();
        return *form;
    }

private Q_SLOTS:
    void init()
    {
        scriptedHost().reset();
        document::resetDocumentState();
        setClipboard(Clipboard::Cleared);
    }
    void cleanup() { form.reset(); }

    void commandState_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("selLength");
        QTest::addColumn<Clipboard>("clipboard");
        QTest::addColumn<QString>("buttons");       // 5 find, 6 cut, 7 copy, 8 paste, 9 clear
        QTest::addColumn<QString>("menu");          // find, cut, copy, paste, clear
        QTest::addColumn<bool>("pasteAfterNotice"); // button 8 after the clipboard's notice
        QTest::newRow("empty, cleared") << "" << 0 << Clipboard::Cleared << "00000"
                                        << "00000" << false;
        QTest::newRow("text, no selection, clipboard text")
            << "abc" << 0 << Clipboard::Text << "10010"
            << "10010" << true;
        QTest::newRow("selection, clipboard text") << "abc" << 2 << Clipboard::Text << "11111"
                                                   << "11111" << true;
        QTest::newRow("selection, clipboard with empty text")
            << "abc" << 1 << Clipboard::EmptyText << "11111"
            << "11111" << false;
        QTest::newRow("selection, picture only") << "abc" << 3 << Clipboard::PictureOnly << "11101"
                                                 << "11101" << false;
        QTest::newRow("files only") << "abc" << 0 << Clipboard::FilesOnly << "10000"
                                    << "10000" << false;
        QTest::newRow("UTF-8 text format only")
            << "abc" << 0 << Clipboard::Utf8FormatOnly << "10010"
            << "10010" << true;
        // Text is offered, but it is empty up to its NUL.
        QTest::newRow("text starting with a NUL") << "abc" << 0 << Clipboard::NulFirst << "10010"
                                                  << "10010" << false;
        QTest::newRow("selection across a line break")
            << "a\r\nb" << 3 << Clipboard::Cleared << "11101"
            << "11101" << false;
    }
    void commandState()
    {
        QFETCH(QString, text);
        QFETCH(int, selLength);
        QFETCH(Clipboard, clipboard);
        QFETCH(QString, buttons);
        QFETCH(QString, menu);
        QFETCH(bool, pasteAfterNotice);
        app::Form1& f = start(text);
        setClipboard(clipboard);
        QCOMPARE(f.Toolbar1->button(8).enabled(), pasteAfterNotice);
        f.Text1->setSelStart(0);
        f.Text1->setSelLength(selLength);
        f.ToolEdit();
        QCOMPARE(buttonStates(f), buttons);
        QVERIFY(f.Toolbar1->button(10).enabled()); // undo is never disabled

        f.mnuEdit_Click();
        QString items;
        for (platform::MenuItem* item : {f.mnuFind, f.mnuCut, f.mnuCopy, f.mnuPaste, f.mnuClear})
            items += item->isEnabled() ? u'1' : u'0';
        QCOMPARE(items, menu);
        QVERIFY(f.mnuRollBack->isEnabled());
        QVERIFY(f.mnuSelectAll->isEnabled());
    }

    void editMenuKeepsItsStateUntilOpenedAgain()
    {
        app::Form1& f = start(QStringLiteral("abc"));
        QVERIFY(f.mnuCut->isEnabled()); // all enabled before the first opening
        f.mnuEdit_Click();
        QVERIFY(!f.mnuCut->isEnabled());
        f.Text1->selectAll();
        f.ToolEdit();
        QVERIFY(!f.mnuCut->isEnabled());
        f.mnuEdit_Click();
        QVERIFY(f.mnuCut->isEnabled());
    }

    void typingAndSelectingRefreshTheButtons()
    {
        app::Form1& f = start();
        QCOMPARE(buttonStates(f), QStringLiteral("00000"));
        QTest::keyClick(f.Text1, Qt::Key_X);
        QVERIFY(f.Toolbar1->button(5).enabled()); // on the change, before the key is released
        QVERIFY(document::DocModified);
        QTest::keyClick(f.Text1, Qt::Key_Left, Qt::ShiftModifier);
        QCOMPARE(buttonStates(f), QStringLiteral("11101"));
    }

    void clipboardChangesReachThePasteButton()
    {
        app::Form1& f = start(QStringLiteral("copy me"));
        QVERIFY(!f.Toolbar1->button(8).enabled());
        setClipboard(Clipboard::Text); // another program's copy: nothing happens in the editor
        QVERIFY(f.Toolbar1->button(8).enabled());
        setClipboard(Clipboard::Cleared);
        QVERIFY(!f.Toolbar1->button(8).enabled());

        f.Text1->setSelStart(0);
        f.Text1->setSelLength(4);
        f.mnuCopy_Click();
        QVERIFY(f.Toolbar1->button(8).enabled());
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("copy"));
        setClipboard(Clipboard::Cleared);
        f.mnuCut_Click();
        QVERIFY(f.Toolbar1->button(8).enabled());
        QCOMPARE(f.Text1->text(), QStringLiteral(" me"));
    }

    void unhookedWatchIgnoresTheClipboard()
    {
        app::Form1& f = start();
        app::UnhookTextBox();
        setClipboard(Clipboard::Text);
        QVERIFY(!f.Toolbar1->button(8).enabled());
        // Without the watch the command state asks the clipboard itself.
        f.ToolEdit();
        QVERIFY(f.Toolbar1->button(8).enabled());
        f.mnuEdit_Click();
        QVERIFY(f.mnuPaste->isEnabled());
    }

    // The watch answers from what it learnt at the last notice: a watch started again must
    // learn the changes made while none ran.
    void restartedWatchLearnsTheClipboardAgain()
    {
        app::Form1& f = start(QStringLiteral("abc"));
        app::UnhookTextBox();
        setClipboard(Clipboard::Text);
        app::HookTextBox(f);
        app::UpdatePasteButton(f);
        QVERIFY(f.Toolbar1->button(8).enabled());
        app::UnhookTextBox();
        setClipboard(Clipboard::PictureOnly);
        app::HookTextBox(f);
        f.ToolEdit();
        QVERIFY(!f.Toolbar1->button(8).enabled());
        f.mnuEdit_Click();
        QVERIFY(!f.mnuPaste->isEnabled());
    }

    void undoTakesBackTheLastActionAndUndoAgainRestoresIt_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("after");
        QTest::newRow("typing a run") << "type"
                                      << "abc123";
        QTest::newRow("paste") << "paste"
                               << "abc粘贴的文字";
        QTest::newRow("clear") << "clear"
                               << "ab";
    }
    void undoTakesBackTheLastActionAndUndoAgainRestoresIt()
    {
        QFETCH(QString, action);
        QFETCH(QString, after);
        app::Form1& f = start(QStringLiteral("abc"));
        f.Text1->setSelStart(3);
        if (action == u"type") {
            QTest::keyClicks(f.Text1, QStringLiteral("123"));
        } else if (action == u"paste") {
            setClipboard(Clipboard::Text);
            f.Toolbar1->button(8).widget()->click();
        } else {
            f.Text1->setSelStart(2);
            f.Text1->setSelLength(1);
            f.ToolEdit(); // as the key release after a selection would
            f.Toolbar1->button(9).widget()->click();
        }
        QCOMPARE(f.Text1->text(), after);
        f.mnuRollBack_Click();
        QCOMPARE(f.Text1->text(), QStringLiteral("abc"));
        f.Toolbar1->button(10).widget()->click();
        QCOMPARE(f.Text1->text(), after);
        f.mnuRollBack->trigger();
        QCOMPARE(f.Text1->text(), QStringLiteral("abc"));
    }

    void undoAfterTheTextWasSetDoesNothing()
    {
        app::Form1& f = start(QStringLiteral("set by the program"));
        f.mnuRollBack_Click();
        QCOMPARE(f.Text1->text(), QStringLiteral("set by the program"));
    }

    void clearRemovesTheSelectionOnly()
    {
        app::Form1& f = start(QStringLiteral("keep this"));
        setClipboard(Clipboard::Text);
        f.Text1->setSelStart(4);
        f.mnuClear_Click();
        QCOMPARE(f.Text1->text(), QStringLiteral("keep this"));
        f.Text1->setSelLength(5);
        f.mnuClear_Click();
        QCOMPARE(f.Text1->text(), QStringLiteral("keep"));
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("粘贴的文字"));
    }

    void deleteKeyClearsASelectionOrDeletesTheNextCharacter()
    {
        app::Form1& f = start(QStringLiteral("abcdef"));
        f.Text1->setSelStart(1);
        QTest::keyClick(f.Text1, Qt::Key_Delete);
        QCOMPARE(f.Text1->text(), QStringLiteral("acdef"));
        f.Text1->setSelLength(3);
        QTest::keyClick(f.Text1, Qt::Key_Delete);
        QCOMPARE(f.Text1->text(), QStringLiteral("af"));
    }

    void selectAllEndsWithTheCaretAtTheEnd()
    {
        app::Form1& f = start(QStringLiteral("one\r\ntwo"));
        f.mnuSelectAll_Click();
        QCOMPARE(f.Text1->selStart(), 0);
        QCOMPARE(f.Text1->selLength(), 8);
        QCOMPARE(f.Text1->caret(), f.Text1->selectionEnd());
        QCOMPARE(buttonStates(f), QStringLiteral("11101"));

        f.Text1->setText(QString());
        f.mnuSelectAll_Click();
        QCOMPARE(f.Text1->selStart(), 0);
        QCOMPARE(f.Text1->selLength(), 0);
    }

    void selectAllScrollsTheCaretIntoView()
    {
        app::Form1& f = start(QStringLiteral("line\r\n").repeated(500));
        const auto caretShown = [&f] {
            return f.Text1->viewport()->rect().contains(f.Text1->caretRect());
        };
        QVERIFY(f.Text1->verticalScrollBar()->maximum() > 0);
        QVERIFY(caretShown());
        f.mnuSelectAll_Click();
        QVERIFY(f.Text1->verticalScrollBar()->value() > 0);
        QVERIFY(caretShown());
    }

    void alignmentLeavesExactlyOneMark_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("alignment");
        QTest::newRow("menu right") << "menu" << 1;
        QTest::newRow("menu centre") << "menu" << 2;
        QTest::newRow("menu left") << "menu" << 0;
        QTest::newRow("button right") << "button" << 1;
        QTest::newRow("button centre") << "button" << 2;
        QTest::newRow("button left") << "button" << 0;
        QTest::newRow("Ctrl+R") << "key" << 1;
        QTest::newRow("Ctrl+E") << "key" << 2;
        QTest::newRow("Ctrl+L") << "key" << 0;
    }
    void alignmentLeavesExactlyOneMark()
    {
        QFETCH(QString, how);
        QFETCH(int, alignment);
        app::Form1& f = start(QStringLiteral("text"));
        // Start from another alignment, so the command has something to change.
        f.mnuCenter_Click();
        f.mnuRight_Click();
        if (alignment == 1)
            f.mnuLeft_Click();
        platform::MenuItem* items[] = {f.mnuLeft, f.mnuRight, f.mnuCenter};
        const int buttons[] = {17, 19, 18};
        const Qt::Key keys[] = {Qt::Key_L, Qt::Key_R, Qt::Key_E};
        if (how == u"menu")
            items[alignment]->trigger();
        else if (how == u"button")
            f.Toolbar1->button(buttons[alignment]).widget()->click();
        else
            QTest::keyClick(f.Text1, keys[alignment], Qt::ControlModifier);
        QCOMPARE(f.Text1->alignment(), alignment);
        for (int i = 0; i < 3; ++i)
            QCOMPARE(items[i]->checked(), i == alignment);
        QCOMPARE(f.Text1->text(), QStringLiteral("text"));
    }

    void fontSizeKeys_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("withShift");
        QTest::addColumn<float>("before");
        QTest::addColumn<float>("after");
        QTest::newRow("Ctrl+comma at 3: no change") << int(Qt::Key_Comma) << false << 3.0f << 3.0f;
        QTest::newRow("Ctrl+comma at 4 gives 1") << int(Qt::Key_Comma) << false << 4.0f << 1.0f;
        QTest::newRow("Ctrl+comma at 12") << int(Qt::Key_Comma) << false << 12.0f << 9.0f;
        QTest::newRow("Ctrl+full stop at 1021 gives 1024")
            << int(Qt::Key_Period) << false << 1021.0f << 1024.0f;
        QTest::newRow("Ctrl+full stop at 1022: no change")
            << int(Qt::Key_Period) << false << 1022.0f << 1022.0f;
        QTest::newRow("Ctrl+Shift+full stop at 1023 gives 1024")
            << int(Qt::Key_Greater) << true << 1023.0f << 1024.0f;
        QTest::newRow("Ctrl+Shift+full stop at 1024: no change")
            << int(Qt::Key_Greater) << true << 1024.0f << 1024.0f;
        QTest::newRow("Ctrl+Shift+comma at 1: no change")
            << int(Qt::Key_Less) << true << 1.0f << 1.0f;
        QTest::newRow("Ctrl+Shift+comma at 10.5") << int(Qt::Key_Less) << true << 10.5f << 9.5f;
    }
    void fontSizeKeys()
    {
        QFETCH(int, key);
        QFETCH(bool, withShift);
        QFETCH(float, before);
        QFETCH(float, after);
        app::Form1& f = start(QStringLiteral("abc"));
        f.Text1->setFontSize(before);
        const Qt::KeyboardModifiers modifiers =
            withShift ? Qt::ControlModifier | Qt::ShiftModifier : Qt::ControlModifier;
        QTest::keyClick(f.Text1, Qt::Key(key), modifiers);
        QCOMPARE(f.Text1->fontSize(), after);
        QCOMPARE(f.Text1->text(), QStringLiteral("abc"));
    }

    void styleKeysAndButtonsStayInStep()
    {
        app::Form1& f = start(QStringLiteral("abc"));
        QTest::keyClick(f.Text1, Qt::Key_B, Qt::ControlModifier);
        QVERIFY(f.Text1->fontBold());
        QCOMPARE(f.Toolbar1->button(12).value(), 1);
        QTest::keyClick(f.Text1, Qt::Key_B, Qt::ControlModifier);
        QVERIFY(!f.Text1->fontBold());
        QCOMPARE(f.Toolbar1->button(12).value(), 0);

        // A click on the button after one Ctrl+B releases it and turns bold off.
        QTest::keyClick(f.Text1, Qt::Key_B, Qt::ControlModifier);
        f.Toolbar1->button(12).widget()->click();
        QCOMPARE(f.Toolbar1->button(12).value(), 0);
        QVERIFY(!f.Text1->fontBold());

        // Ctrl+Alt+B and Ctrl+Shift+B do nothing.
        QTest::keyClick(f.Text1, Qt::Key_B, Qt::ControlModifier | Qt::AltModifier);
        QTest::keyClick(f.Text1, Qt::Key_B, Qt::ControlModifier | Qt::ShiftModifier);
        QVERIFY(!f.Text1->fontBold());
        QCOMPARE(f.Text1->text(), QStringLiteral("abc"));
    }

    void eachStyleKeyHasItsButton_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("button");
        QTest::newRow("Ctrl+I") << int(Qt::Key_I) << 13;
        QTest::newRow("Ctrl+U") << int(Qt::Key_U) << 14;
        QTest::newRow("Ctrl+D") << int(Qt::Key_D) << 15;
    }
    void eachStyleKeyHasItsButton()
    {
        QFETCH(int, key);
        QFETCH(int, button);
        app::Form1& f = start(QStringLiteral("abc"));
        f.Text1->setSelStart(1);
        QTest::keyClick(f.Text1, Qt::Key(key), Qt::ControlModifier);
        QCOMPARE(f.Toolbar1->button(button).value(), 1);
        const bool styles[] = {f.Text1->fontItalic(), f.Text1->fontUnderline(),
                               f.Text1->fontStrikethru()};
        QVERIFY(styles[button - 13]);
        QCOMPARE(f.Text1->text(), QStringLiteral("abc")); // Ctrl+D deletes nothing
        QCOMPARE(f.Text1->selStart(), 1);
    }

    void keypadColours_data()
    {
        QTest::addColumn<int>("digit");
        QTest::addColumn<uint>("color");
        QTest::newRow("0 black") << 0 << 0x000000u;
        QTest::newRow("3 red") << 3 << 0x0000FFu;
        QTest::newRow("6 green") << 6 << 0x00FF00u;
        QTest::newRow("7 cyan") << 7 << 0xFFFF00u;
        QTest::newRow("9 blue") << 9 << 0xFF0000u;
    }
    void keypadColours()
    {
        QFETCH(int, digit);
        QFETCH(uint, color);
        app::Form1& f = start(QStringLiteral("abc"));
        f.Text1->setForeColor(0x123456);
        QTest::keyClick(f.Text1, Qt::Key(Qt::Key_0 + digit),
                        Qt::ControlModifier | Qt::KeypadModifier);
        QCOMPARE(f.Text1->foreColor(), color);
        QCOMPARE(f.Text1->text(), QStringLiteral("abc"));
    }

    void f5InsertsTheDateAndTime_data()
    {
        QTest::addColumn<int>("modifiers");
        QTest::newRow("F5") << int(Qt::NoModifier);
        QTest::newRow("Shift+F5") << int(Qt::ShiftModifier);
        QTest::newRow("Ctrl+F5") << int(Qt::ControlModifier);
    }
    void f5InsertsTheDateAndTime()
    {
        QFETCH(int, modifiers);
        app::Form1& f = start(QStringLiteral("at: XX."));
        f.Text1->setSelStart(4);
        f.Text1->setSelLength(2);
        QTest::keyClick(f.Text1, Qt::Key_F5, Qt::KeyboardModifiers(modifiers));
        QCOMPARE(f.Text1->text(), QStringLiteral("at: 2009/5/14 6:08:09."));
    }

    // Every way to paste takes the same text: up to its first NUL, and nothing without any.
    void everyPasteTakesTheSameText_data()
    {
        QTest::addColumn<QString>("route");
        QTest::addColumn<Clipboard>("clipboard");
        QTest::addColumn<QString>("after");
        const struct {
            const char* name;
            Clipboard clipboard;
            const char16_t* after;
        } contents[] = {
            {"picture only", Clipboard::PictureOnly, u"keep this"},
            {"files only", Clipboard::FilesOnly, u"keep this"},
            {"empty text", Clipboard::EmptyText, u"keep this"},
            {"a NUL first", Clipboard::NulFirst, u"keep this"},
            {"text with a NUL", Clipboard::TextWithNul, u"abep this"},
            {"UTF-8 format only", Clipboard::Utf8FormatOnly, u"别处ep this"},
        };
        for (const char* route : {"menu", "button", "Ctrl+V", "Shift+Insert", "context menu"}) {
            for (const auto& content : contents) {
                QTest::addRow("%s, %s", route, content.name)
                    << QString::fromLatin1(route) << content.clipboard
                    << QString::fromUtf16(content.after);
            }
        }
    }
    void everyPasteTakesTheSameText()
    {
        QFETCH(QString, route);
        QFETCH(Clipboard, clipboard);
        QFETCH(QString, after);
        app::Form1& f = start(QStringLiteral("keep this"));
        document::DocModified = false;
        setClipboard(clipboard);
        f.Text1->setSelStart(0);
        f.Text1->setSelLength(2);
        if (route == u"menu") {
            f.mnuPaste->trigger();
        } else if (route == u"button") {
            f.Toolbar1_ButtonClick(8);
        } else if (route == u"Ctrl+V") {
            QTest::keyClick(f.Text1, Qt::Key_V, Qt::ControlModifier);
        } else if (route == u"Shift+Insert") {
            QTest::keyClick(f.Text1, Qt::Key_Insert, Qt::ShiftModifier);
        } else {
            QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5),
                                    f.Text1->mapToGlobal(QPoint(5, 5)));
            QApplication::sendEvent(f.Text1->viewport(), &event);
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            QVERIFY(menu);
            menu->findChild<QAction*>(QStringLiteral("edit-paste"))->trigger();
            menu->close();
        }
        QCOMPARE(f.Text1->text(), after);
        QCOMPARE(document::DocModified, after != u"keep this");
    }

    // A menu item disabled by the last opening of the Edit menu leaves its key to the text box,
    // which cuts, copies, pastes and undoes by itself; an enabled item runs its command once.
    // Keys that edit nothing stay dead either way.
    void editKeys_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("itemsEnabled");
        QTest::addColumn<QString>("after");
        QTest::addColumn<QString>("clipboard");
        const int ctrl = Qt::ControlModifier;
        const int shift = Qt::ShiftModifier;
        const struct {
            const char* name;
            int key;
            int modifiers;
            const char16_t* after;
            const char16_t* clipboard;
        } keys[] = {
            {"Ctrl+C", Qt::Key_C, ctrl, u"abc def1", u"abc"},
            {"Ctrl+Insert", Qt::Key_Insert, ctrl, u"abc def1", u"abc"},
            {"Ctrl+X", Qt::Key_X, ctrl, u" def1", u"abc"},
            {"Shift+Delete", Qt::Key_Delete, shift, u" def1", u"abc"},
            {"Ctrl+V", Qt::Key_V, ctrl, u"粘贴的文字 def1", u"粘贴的文字"},
            {"Shift+Insert", Qt::Key_Insert, shift, u"粘贴的文字 def1", u"粘贴的文字"},
            {"Ctrl+Z", Qt::Key_Z, ctrl, u"abc def", u"粘贴的文字"},
            {"Ctrl+Shift+V", Qt::Key_V, ctrl | shift, u"abc def1", u"粘贴的文字"},
            {"Ctrl+Shift+Z", Qt::Key_Z, ctrl | shift, u"abc def1", u"粘贴的文字"},
            {"Ctrl+Y", Qt::Key_Y, ctrl, u"abc def1", u"粘贴的文字"},
            {"Ctrl+K", Qt::Key_K, ctrl, u"abc def1", u"粘贴的文字"},
            {"Ctrl+Backspace", Qt::Key_Backspace, ctrl, u"abc def1", u"粘贴的文字"},
            {"Ctrl+Delete", Qt::Key_Delete, ctrl, u"abc def1", u"粘贴的文字"},
        };
        for (const bool enabled : {false, true}) {
            for (const auto& key : keys) {
                QTest::addRow("%s, items %s", key.name, enabled ? "enabled" : "disabled")
                    << key.key << key.modifiers << enabled << QString::fromUtf16(key.after)
                    << QString::fromUtf16(key.clipboard);
            }
        }
    }
    void editKeys()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(bool, itemsEnabled);
        QFETCH(QString, after);
        QFETCH(QString, clipboard);
        app::Form1& f = start(QStringLiteral("abc def"));
        f.Text1->setSelStart(7);
        QTest::keyClicks(f.Text1, QStringLiteral("1")); // something to undo
        // The Edit menu opened with a selection and text to paste, or with neither.
        setClipboard(itemsEnabled ? Clipboard::Text : Clipboard::Cleared);
        f.Text1->setSelStart(0);
        f.Text1->setSelLength(itemsEnabled ? 3 : 0);
        f.mnuEdit_Click();
        for (platform::MenuItem* item : {f.mnuCut, f.mnuCopy, f.mnuPaste})
            QCOMPARE(item->isEnabled(), itemsEnabled);

        setClipboard(Clipboard::Text);
        f.Text1->setSelStart(0);
        f.Text1->setSelLength(3);
        QTest::keyClick(f.Text1, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(f.Text1->text(), after);
        QCOMPARE(QGuiApplication::clipboard()->text(), clipboard);
    }
};

QUILLPAD_TEST_MAIN(TestEditCommands)
#include "tst_editcommands.moc"
