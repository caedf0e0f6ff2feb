#include "platform/TextArea.h"
#include "support/TestMain.h"

#include <QAccessible>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QMimeData>
#include <QScrollBar>
#include <QSignalSpy>

using platform::TextArea;

namespace {

// A key, with its modifiers and the text it types.
struct Key {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
    QString text = {};
};
using Keys = QList<Key>;

Key typed(QChar character)
{
    return {Qt::Key_unknown, Qt::NoModifier, QString(character)};
}

void press(TextArea& area, const Keys& keys)
{
    for (const Key& key : keys) {
        QKeyEvent event(QEvent::KeyPress, key.key, key.modifiers, key.text);
        QCoreApplication::sendEvent(&area, &event);
    }
}

std::unique_ptr<TextArea> shownArea(const QString& text, int width = 320)
{
    auto area = std::make_unique<TextArea>();
    area->resize(width, 200);
    area->setText(text);
    area->show();
    return area;
}

} // namespace

Q_DECLARE_METATYPE(Keys)

class TextAreaTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Keys from a caret (or a selection from the anchor to the caret) to the text and selection
    // they leave: line breaks are stepped over and removed whole, a character and its surrogate
    // pair too, Up and Down keep to the column they started from.
    void keys_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("anchor");
        QTest::addColumn<int>("caret");
        QTest::addColumn<Keys>("keys");
        QTest::addColumn<QString>("result");
        QTest::addColumn<int>("resultAnchor");
        QTest::addColumn<int>("resultCaret");
        const QString lines = QStringLiteral("abcdef\r\nab\r\nabcdef");
        QTest::newRow("typing") << QString() << 0 << 0 << Keys{typed(u'a'), typed(u'墨')}
                                << QStringLiteral("a墨") << 2 << 2;
        QTest::newRow("Enter types CR LF") << QStringLiteral("ab") << 1 << 1 << Keys{{Qt::Key_Return}}
                                           << QStringLiteral("a\r\nb") << 3 << 3;
        QTest::newRow("Tab types a tab") << QStringLiteral("ab") << 1 << 1 << Keys{{Qt::Key_Tab}}
                                         << QStringLiteral("a\tb") << 2 << 2;
        QTest::newRow("Left over CR LF") << QStringLiteral("a\r\nb") << 3 << 3 << Keys{{Qt::Key_Left}}
                                         << QStringLiteral("a\r\nb") << 1 << 1;
        QTest::newRow("Right over CR LF") << QStringLiteral("a\r\nb") << 1 << 1 << Keys{{Qt::Key_Right}}
                                          << QStringLiteral("a\r\nb") << 3 << 3;
        QTest::newRow("Right over a lone CR") << QStringLiteral("a\rb") << 1 << 1 << Keys{{Qt::Key_Right}}
                                              << QStringLiteral("a\rb") << 2 << 2;
        QTest::newRow("Backspace removes CR LF") << QStringLiteral("a\r\nb") << 3 << 3
                                                 << Keys{{Qt::Key_Backspace}} << QStringLiteral("ab") << 1 << 1;
        QTest::newRow("Backspace removes a lone LF") << QStringLiteral("a\nb") << 2 << 2
                                                     << Keys{{Qt::Key_Backspace}} << QStringLiteral("ab") << 1 << 1;
        QTest::newRow("Delete removes CR LF") << QStringLiteral("a\r\nb") << 1 << 1 << Keys{{Qt::Key_Delete}}
                                              << QStringLiteral("ab") << 1 << 1;
        QTest::newRow("Right over a surrogate pair")
            << QStringLiteral("a😀b") << 1 << 1 << Keys{{Qt::Key_Right}} << QStringLiteral("a😀b") << 3 << 3;
        QTest::newRow("Backspace removes a surrogate pair")
            << QStringLiteral("a😀b") << 3 << 3 << Keys{{Qt::Key_Backspace}} << QStringLiteral("ab") << 1 << 1;
        QTest::newRow("Shift+Right selects, typing replaces")
            << QStringLiteral("abc") << 0 << 0
            << Keys{{Qt::Key_Right, Qt::ShiftModifier}, {Qt::Key_Right, Qt::ShiftModifier}, typed(u'x')}
            << QStringLiteral("xc") << 1 << 1;
        QTest::newRow("Left collapses a selection to its start")
            << QStringLiteral("abcd") << 3 << 1 << Keys{{Qt::Key_Left}} << QStringLiteral("abcd") << 1 << 1;
        QTest::newRow("Ctrl+Right to the next word") << QStringLiteral("one two") << 0 << 0
                                                     << Keys{{Qt::Key_Right, Qt::ControlModifier}}
                                                     << QStringLiteral("one two") << 4 << 4;
        QTest::newRow("Ctrl+Left to the word before") << QStringLiteral("one two") << 6 << 6
                                                      << Keys{{Qt::Key_Left, Qt::ControlModifier}}
                                                      << QStringLiteral("one two") << 4 << 4;
        QTest::newRow("Ctrl+Backspace removes a word") << QStringLiteral("one two") << 7 << 7
                                                       << Keys{{Qt::Key_Backspace, Qt::ControlModifier}}
                                                       << QStringLiteral("one ") << 4 << 4;
        QTest::newRow("Down keeps the column") << lines << 5 << 5 << Keys{{Qt::Key_Down}, {Qt::Key_Down}}
                                               << lines << 17 << 17;
        QTest::newRow("Down to a shorter line") << lines << 5 << 5 << Keys{{Qt::Key_Down}} << lines << 10 << 10;
        QTest::newRow("Up on the first line goes to its start")
            << lines << 3 << 3 << Keys{{Qt::Key_Up}} << lines << 0 << 0;
        QTest::newRow("Home and Shift+End") << lines << 10 << 10
                                            << Keys{{Qt::Key_Home}, {Qt::Key_End, Qt::ShiftModifier}}
                                            << lines << 8 << 10;
        QTest::newRow("Ctrl+End, Ctrl+Shift+Home") << lines << 3 << 3
                                                   << Keys{{Qt::Key_End, Qt::ControlModifier},
                                                           {Qt::Key_Home, Qt::ControlModifier | Qt::ShiftModifier}}
                                                   << lines << 18 << 0;
        QTest::newRow("Ctrl+A selects all") << lines << 3 << 3 << Keys{{Qt::Key_A, Qt::ControlModifier}}
                                            << lines << 0 << 18;
        QTest::newRow("Ctrl with a letter types nothing")
            << QStringLiteral("ab") << 1 << 1 << Keys{{Qt::Key_D, Qt::ControlModifier, QStringLiteral("\x04")}}
            << QStringLiteral("ab") << 1 << 1;
    }
    void keys()
    {
        QFETCH(QString, text);
        QFETCH(int, anchor);
        QFETCH(int, caret);
        QFETCH(Keys, keys);
        auto area = shownArea(text);
        area->setSelection(anchor, caret);
        press(*area, keys);
        QFETCH(QString, result);
        QFETCH(int, resultAnchor);
        QFETCH(int, resultCaret);
        QCOMPARE(area->text(), result);
        QCOMPARE(area->anchor(), resultAnchor);
        QCOMPARE(area->caret(), resultCaret);
    }

    // A selection is never left inside a CR LF or a surrogate pair.
    void selectionsStayOutOfPairs()
    {
        auto area = shownArea(QStringLiteral("a\r\n😀"));
        area->setSelection(2, 4);
        QCOMPARE(area->anchor(), 1);
        QCOMPARE(area->caret(), 3);
    }

    // End on a wrapped line stops before the space it wraps at, so that the caret stays on it; the
    // next End, from there, stays too.
    void endOfAWrappedLine()
    {
        auto area = shownArea(QStringLiteral("word ").repeated(40), 120);
        area->setSelection(0, 0);
        press(*area, {{Qt::Key_End}});
        const qsizetype end = area->caret();
        QVERIFY(end > 0 && end < 60);
        QCOMPARE(area->text()[end], u' ');
        const int row = area->caretRect().top();
        press(*area, {{Qt::Key_End}});
        QCOMPARE(area->caret(), end);
        QCOMPARE(area->caretRect().top(), row);
    }

    // The mouse: a click puts the caret at the character clicked, a drag selects, a double click
    // selects the word.
    void mouse()
    {
        auto area = shownArea(QStringLiteral("one two three\r\nfour"));
        area->setSelection(4, 4);
        const QPoint two = area->caretRect().center();
        area->setSelection(13, 13);
        const QPoint endOfThree = area->caretRect().center();
        area->setSelection(0, 0);
        QTest::mouseClick(area->viewport(), Qt::LeftButton, {}, two);
        QCOMPARE(area->caret(), 4);
        QTest::mousePress(area->viewport(), Qt::LeftButton, {}, two);
        QTest::mouseMove(area->viewport(), endOfThree);
        QTest::mouseRelease(area->viewport(), Qt::LeftButton, {}, endOfThree);
        QCOMPARE(area->selectedText(), QStringLiteral("two three"));
        QTest::mouseDClick(area->viewport(), Qt::LeftButton, {}, two + QPoint(3, 0));
        QCOMPARE(area->selectedText(), QStringLiteral("two"));
    }

    // An input method's composition changes no text until it commits; committing over a selection
    // replaces it; a replacement range is counted from the caret.
    void inputMethod()
    {
        auto area = shownArea(QStringLiteral("abc"));
        QSignalSpy replaced(area.get(), &TextArea::textReplaced);
        area->setSelection(1, 1);
        QInputMethodEvent composing(QStringLiteral("mo"), {});
        QCoreApplication::sendEvent(area.get(), &composing);
        QCOMPARE(area->text(), QStringLiteral("abc"));
        QCOMPARE(replaced.size(), 0);
        QInputMethodEvent commit;
        commit.setCommitString(QStringLiteral("墨"));
        QCoreApplication::sendEvent(area.get(), &commit);
        QCOMPARE(area->text(), QStringLiteral("a墨bc"));
        QCOMPARE(area->caret(), 2);

        area->setSelection(0, 2);
        QInputMethodEvent overSelection;
        overSelection.setCommitString(QStringLiteral("舟"));
        QCoreApplication::sendEvent(area.get(), &overSelection);
        QCOMPARE(area->text(), QStringLiteral("舟bc"));

        QInputMethodEvent replacing;
        replacing.setCommitString(QStringLiteral("X"), -1, 1); // the character before the caret
        QCoreApplication::sendEvent(area.get(), &replacing);
        QCOMPARE(area->text(), QStringLiteral("Xbc"));
        QCOMPARE(static_cast<QWidget*>(area.get())->inputMethodQuery(Qt::ImSurroundingText).toString(), QStringLiteral("Xbc"));
        QCOMPARE(static_cast<QWidget*>(area.get())->inputMethodQuery(Qt::ImCursorPosition).toInt(), 1);
    }

    // Cut, copy and paste through the clipboard; a read-only box only copies.
    void clipboard()
    {
        auto area = shownArea(QStringLiteral("one two"));
        area->setSelection(0, 4);
        area->cut();
        QCOMPARE(area->text(), QStringLiteral("two"));
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("one "));
        area->setSelection(3, 3);
        area->paste();
        QCOMPARE(area->text(), QStringLiteral("twoone "));
        area->setReadOnly(true);
        area->setSelection(0, 3);
        press(*area, {{Qt::Key_X, Qt::ControlModifier}, typed(u'z')});
        QCOMPARE(area->text(), QStringLiteral("twoone "));
        area->copy();
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("two"));
    }

    // The caret moved far is brought into view; the scroll bar counts the displayed lines.
    void scrolling()
    {
        const QString text = QStringLiteral("line\r\n").repeated(500);
        auto area = shownArea(text);
        QCOMPARE(area->displayedLineCount(), 501);
        const QScrollBar* bar = area->verticalScrollBar();
        QCOMPARE(bar->maximum() + bar->pageStep(), 501);
        press(*area, {{Qt::Key_End, Qt::ControlModifier}});
        QVERIFY(area->viewport()->rect().contains(area->caretRect()));
        QCOMPARE(bar->value(), bar->maximum());
        press(*area, {{Qt::Key_PageUp}});
        QVERIFY(bar->value() < bar->maximum());
        QVERIFY(area->viewport()->rect().contains(area->caretRect()));
    }

    // A document loaded into a box that was shown empty (as at start-up) has its scroll bar's
    // range right at once, before the lines off screen are broken: the range does not move, and
    // the bar is not drawn again, when they are.
    void scrollBarRightBeforeLinesAreBroken_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("Latin lines") << QStringLiteral("The quick brown fox.\r\n").repeated(300);
        QTest::newRow("Chinese lines") << QStringLiteral("墨舟记事：今天写测试。\r\n").repeated(300);
        QTest::newRow("lines after empty ones")
            << QStringLiteral("\r\n").repeated(5) + QStringLiteral("short line\r\n").repeated(300);
    }
    void scrollBarRightBeforeLinesAreBroken()
    {
        QFETCH(QString, text);
        auto area = shownArea(QString());
        QVERIFY(QTest::qWaitForWindowExposed(area.get()));
        area->setText(text);
        const QScrollBar* bar = area->verticalScrollBar();
        const int estimated = bar->maximum() + bar->pageStep();
        QCOMPARE(estimated, area->displayedLineCount());
    }

    // A screen reader sees an editable text field with the text, the caret and the selection,
    // and may move the caret and edit through it.
    void accessibility()
    {
        auto area = shownArea(QStringLiteral("one\r\ntwo"));
        area->setSelection(1, 3);
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(area.get());
        QVERIFY(accessible);
        QCOMPARE(accessible->role(), QAccessible::EditableText);
        QVERIFY(accessible->state().editable && accessible->state().multiLine);
        QCOMPARE(accessible->text(QAccessible::Value), area->text());
        QAccessibleTextInterface* text = accessible->textInterface();
        QVERIFY(text);
        QCOMPARE(text->characterCount(), 8);
        QCOMPARE(text->text(5, 8), QStringLiteral("two"));
        QCOMPARE(text->cursorPosition(), 3);
        int start = -1;
        int end = -1;
        text->selection(0, &start, &end);
        QCOMPARE(start, 1);
        QCOMPARE(end, 3);
        text->setCursorPosition(6);
        QCOMPARE(area->caret(), 6);
        QCOMPARE(text->offsetAtPoint(text->characterRect(6).center()), 6);
        accessible->editableTextInterface()->replaceText(0, 3, QStringLiteral("墨舟"));
        QCOMPARE(area->text(), QStringLiteral("墨舟\r\ntwo"));
        area->setReadOnly(true);
        QVERIFY(accessible->state().readOnly);
        accessible->editableTextInterface()->insertText(0, QStringLiteral("x"));
        QCOMPARE(area->text(), QStringLiteral("墨舟\r\ntwo"));
    }

    // 32,767 empty lines load at once and count as lines.
    void manyEmptyLines()
    {
        auto area = shownArea(QStringLiteral("\r\n").repeated(32767));
        QCOMPARE(area->displayedLineCount(), 32768);
        press(*area, {{Qt::Key_End, Qt::ControlModifier}, typed(u'x')});
        QCOMPARE(area->text().size(), 65535);
        QVERIFY(area->viewport()->rect().contains(area->caretRect()));
    }
};

QUILLPAD_TEST_MAIN(TextAreaTest)
#include "tst_textarea.moc"
