#include "platform/TextBox.h"
#include "support/TestMain.h"
#include "support/TextBoxEdits.h"

#include <QBackingStore>
#include <QImage>
#include <QInputMethodEvent>
#include <QScrollBar>

#include <functional>
#include <memory>

using platform::TextBox;

using namespace testing;

namespace {

Edit replaceSelection(int length, const QString& text)
{
    return [length, text](TextBox& box) {
        box.setSelLength(length);
        QCoreApplication::processEvents(); // the selection drawn
        box.setSelText(text);
    };
}

// A box on screen, its window's pixels readable as the window last drew them.
std::unique_ptr<TextBox> shownBox(const QString& text)
{
    auto box = std::make_unique<TextBox>();
    box->resize(300, 200);
    box->setText(text);
    box->show();
    if (!QTest::qWaitForWindowExposed(box.get()))
        return nullptr;
    return box;
}

// What the window shows of the box's view now, and what a fresh paint of the whole view draws.
QImage shownView(TextBox& box)
{
    auto* pixels = static_cast<QImage*>(box.backingStore()->paintDevice());
    const QRect view(box.viewport()->mapTo(&box, QPoint(0, 0)), box.viewport()->size());
    return pixels->copy(view).convertToFormat(QImage::Format_RGB32);
}

QImage freshView(TextBox& box)
{
    return box.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// A caret before the last character of the view's bottom line: what is typed there moves the
// caret to the line below, and the view scrolls in the same edit.
constexpr int LastCharacterInView = -1;

// The position before the last character of the view's bottom line.
int lastCharacterInView(TextBox& box)
{
    const QPoint bottomRight(box.viewport()->width() - 2, box.viewport()->height() - 8);
    return int(box.positionAt(bottomRight)) - 1;
}

} // namespace

class TextBoxPaintTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // A caret that does not blink is drawn the same in both pictures.
        QApplication::setCursorFlashTime(0);
    }

    // An edit repaints only the lines it changed; afterwards the window shows what a paint of the
    // whole view shows, and the paragraph has the lines a fresh layout of its text gives it.
    // Paragraphs long and short, wrapped at words, anywhere and between Chinese characters; edits
    // at the start, in the middle and at the end, that push lines on and pull them back.
    void editShowsWhatAFreshPaintShows_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("caret");
        QTest::addColumn<Edit>("edit");
        QTest::addColumn<int>("alignment");

        const QString unbroken(3000, u'x');
        const QString words = QStringLiteral("quill pad ").repeated(300);
        const QString chinese = QStringLiteral("墨舟记事，今天把文本框做完了。").repeated(100);
        const QString mixed =
            QStringLiteral("墨舟 QUILLPAD 一行文字 with some Latin, ").repeated(60);
        const QString shortLines = QStringLiteral("one short line\r\n").repeated(20);
        const struct {
            const char* name;
            QString text;
        } paragraphs[] = {{"no spaces", unbroken},
                          {"words", words},
                          {"Chinese", chinese},
                          {"mixed", mixed},
                          {"short lines", shortLines}};
        const struct {
            const char* name;
            Edit edit;
        } edits[] = {
            {"typed letters", typeText(QStringLiteral("ab"))},
            {"typed Chinese", commitInput(QStringLiteral("墨"))},
            {"a typed space", typeText(QStringLiteral(" "))},
            {"backspaces", pressKey(Qt::Key_Backspace, Qt::NoModifier, 3)},
            {"deletes", pressKey(Qt::Key_Delete, Qt::NoModifier, 3)},
            {"a word replaced by a space", replaceSelection(5, QStringLiteral(" "))},
            {"a selection typed over",
             [](TextBox& box) {
                 box.setSelLength(4);
                 QCoreApplication::processEvents();
                 QTest::keyClicks(&box, QStringLiteral("z"));
             }},
            {"a composition", composeInput(QStringLiteral("mo zhou"))},
            {"Enter", pressKey(Qt::Key_Return, Qt::NoModifier, 1)},
        };
        for (const auto& paragraph : paragraphs) {
            const int size = int(paragraph.text.size());
            for (const auto& [place, caret] :
                 {std::pair{"start", 0}, std::pair{"middle", size / 2}, std::pair{"end", size},
                  std::pair{"view's last character", LastCharacterInView}}) {
                for (const auto& edit : edits)
                    QTest::addRow("%s, %s at the %s", paragraph.name, edit.name, place)
                        << paragraph.text << caret << edit.edit << 0;
            }
        }
        // Lines aligned right or centred stand where their width puts them.
        for (const int alignment : {1, 2}) {
            for (const auto& edit : {edits[0], edits[3]})
                QTest::addRow("words, %s at the middle, alignment %d", edit.name, alignment)
                    << words << int(words.size() / 2) << edit.edit << alignment;
        }
    }
    void editShowsWhatAFreshPaintShows()
    {
        QFETCH(QString, text);
        QFETCH(int, caret);
        QFETCH(Edit, edit);
        QFETCH(int, alignment);
        const auto box = shownBox(text);
        QVERIFY(box);
        box->setAlignment(alignment);
        box->setSelStart(caret == LastCharacterInView ? lastCharacterInView(*box) : caret);
        QCoreApplication::processEvents();
        edit(*box);
        QCoreApplication::processEvents(); // the paint the edit asked for
        QCOMPARE(shownView(*box), freshView(*box));

        // A box given the edited text, caret, composition and scroll position anew shows the same.
        const auto fresh = shownBox(box->text());
        QVERIFY(fresh);
        fresh->setAlignment(alignment);
        fresh->setSelStart(box->selStart());
        if (const QString composing = box->preeditText(); !composing.isEmpty())
            composeInput(composing)(*fresh);
        fresh->verticalScrollBar()->setValue(box->verticalScrollBar()->value());
        QCoreApplication::processEvents();
        QCOMPARE(freshView(*fresh), freshView(*box));
    }
};

QUILLPAD_TEST_MAIN(TextBoxPaintTest)
#include "tst_textboxpaint.moc"
