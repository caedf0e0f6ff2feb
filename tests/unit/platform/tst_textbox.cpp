#include "platform/Colors.h"
#include "platform/Conversions.h"
#include "platform/Fonts.h"
#include "platform/TextBox.h"
#include "support/TestMain.h"
#include "support/TextBoxEdits.h"

#include <QAction>
#include <QClipboard>
#include <QImage>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPaintEvent>
#include <QRandomGenerator>
#include <QScreen>
#include <QSignalSpy>
#include <QTextLayout>
#include <QUrl>

#include <functional>
#include <memory>

using platform::TextBox;

using namespace testing;

namespace {

// The highlight a pixel shows, allowing for the antialiased edge of glyphs.
bool isHighlight(const QColor& pixel, const QColor& highlight)
{
    return std::abs(pixel.red() - highlight.red()) < 8 &&
           std::abs(pixel.green() - highlight.green()) < 8 &&
           std::abs(pixel.blue() - highlight.blue()) < 8;
}

// The lines Qt lays the box's text out in, each paragraph at once, at the width of the box's text.
int linesTheBoxLaysOut(const TextBox& box)
{
    const qreal width = box.viewport()->width() - 8; // the text's margins, 4 pixels each side
    int lines = 0;
    const QString text = box.text();
    qsizetype start = 0;
    for (qsizetype i = 0; i <= text.size(); ++i) {
        const qsizetype breakLength = i < text.size() ? platform::lineBreakLength(text, i) : 1;
        if (breakLength == 0)
            continue;
        QTextLayout layout(text.mid(start, i - start), box.font());
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine())
            line.setLineWidth(width);
        layout.endLayout();
        lines += layout.lineCount();
        i += breakLength - 1;
        start = i + 1;
    }
    return lines;
}

} // namespace

// Adds the region of every paint of a widget to a region.
class PaintRecorder : public QObject {
public:
    PaintRecorder(QWidget* widget, QRegion& painted) : m_painted(painted)
    {
        widget->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            m_painted += static_cast<QPaintEvent*>(event)->region();
        return false;
    }

private:
    QRegion& m_painted;
};

// Clipboard content that another program may offer, built fresh for each use.
using Offer = std::function<QMimeData*()>;
Q_DECLARE_METATYPE(Offer)

namespace {

Offer offerFormat(const QString& format, const QByteArray& bytes)
{
    return [format, bytes] {
        auto* data = new QMimeData;
        data->setData(format, bytes);
        return data;
    };
}

Offer offerText(const QString& text)
{
    return [text] {
        auto* data = new QMimeData;
        data->setText(text);
        return data;
    };
}

// The preedit text shown in the box.
QString shownPreedit(const TextBox& box)
{
    return box.preeditText();
}

} // namespace

class TextBoxTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<QWidget> window;
    TextBox* box = nullptr;

    void setUpBox(const QString& text, int caret)
    {
        box->setText(text);
        box->setSelStart(caret);
    }

private Q_SLOTS:
    void init()
    {
        window = std::make_unique<QWidget>();
        window->resize(400, 300);
        box = new TextBox(window.get());
        box->setGeometry(0, 0, 400, 300);
        window->show();
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        box->setFocus();
    }

    void cleanup()
    {
        window.reset();
        box = nullptr;
    }

    void roundTrip_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << QString();
        QTest::newRow("one line") << QStringLiteral("墨舟 notes");
        QTest::newRow("CR LF") << QStringLiteral("a\r\nb");
        QTest::newRow("LF") << QStringLiteral("a\nb");
        QTest::newRow("CR") << QStringLiteral("a\rb");
        QTest::newRow("mixed") << QStringLiteral("one\r\ntwo\nthree\rfour\r\n");
        QTest::newRow("CR then CR LF") << QStringLiteral("\r\r\n");
        QTest::newRow("LF then CR") << QStringLiteral("\n\r");
        QTest::newRow("empty lines") << QStringLiteral("\r\n\r\n\n\n\r\r");
        QTest::newRow("ends in a break") << QStringLiteral("last\n");
        QTest::newRow("no-break space") << QStringLiteral("a\u00A0b\u00A0");
        QTest::newRow("line separator") << QStringLiteral("a\u2028b\r\n\u2028");
        QTest::newRow("paragraph separator") << QStringLiteral("a\u2029b\u2029");
        QTest::newRow("Qt's frame marks") << QStringLiteral("a\uFDD0b\uFDD1c");
        QTest::newRow("tab and surrogates") << QStringLiteral("\t\U0001F600\r\n\U00020BB7");
        QTest::newRow("object replacement") << QStringLiteral("\uFFFC\r\n");
        QTest::newRow("NUL") << QString(QStringLiteral("a_b")).replace(u'_', QChar(0));
    }

    void roundTrip()
    {
        QFETCH(QString, text);
        box->setText(text);
        QCOMPARE(box->text(), text);
        QCOMPARE(box->textLength(), text.size());
        QCOMPARE(box->isEmpty(), text.isEmpty());
        box->setSelStart(0);
        box->setSelLength(int(text.size()));
        QCOMPARE(box->selText(), text);
    }

    void positions_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("selStart");
        QTest::addColumn<QString>("selText");
        const QString mixed = QStringLiteral("ab\r\ncd\nef\rgh");
        QTest::newRow("across CR LF") << mixed << 1 << 4 << 1 << QStringLiteral("b\r\nc");
        QTest::newRow("across LF") << mixed << 5 << 3 << 5 << QStringLiteral("d\ne");
        QTest::newRow("across CR") << mixed << 7 << 4 << 7 << QStringLiteral("ef\rg");
        QTest::newRow("a whole break") << mixed << 2 << 2 << 2 << QStringLiteral("\r\n");
        QTest::newRow("to the end") << mixed << 11 << 1 << 11 << QStringLiteral("h");
        QTest::newRow("length beyond the end") << mixed << 10 << 99 << 10 << QStringLiteral("gh");
        QTest::newRow("start beyond the end") << mixed << 99 << 3 << 12 << QString();
        QTest::newRow("negative start") << mixed << -5 << 2 << 0 << QStringLiteral("ab");
        QTest::newRow("negative length") << mixed << 3 << -2 << 2 << QString();
        QTest::newRow("start inside CR LF") << mixed << 3 << 3 << 2 << QStringLiteral("\r\nc");
        QTest::newRow("end inside CR LF") << mixed << 1 << 2 << 1 << QStringLiteral("b");
        QTest::newRow("no-break space")
            << QStringLiteral("x\r\n\u00A0y") << 3 << 2 << 3 << QStringLiteral("\u00A0y");
        QTest::newRow("empty lines")
            << QStringLiteral("\r\n\n\r\n") << 2 << 3 << 2 << QStringLiteral("\n\r\n");
    }

    void positions()
    {
        QFETCH(QString, text);
        QFETCH(int, start);
        QFETCH(int, length);
        QFETCH(int, selStart);
        QFETCH(QString, selText);
        box->setText(text);
        box->setSelStart(start);
        box->setSelLength(length);
        QCOMPARE(box->selStart(), selStart);
        QCOMPARE(box->selLength(), selText.size());
        QCOMPARE(box->selText(), selText);
    }

    void keyboardSelection_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("caret");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("presses");
        QTest::addColumn<int>("selStart");
        QTest::addColumn<QString>("selText");
        const QString mixed = QStringLiteral("ab\r\ncd\nef\rgh");
        QTest::newRow("forward over CR LF")
            << mixed << 1 << int(Qt::Key_Right) << 2 << 1 << QStringLiteral("b\r\n");
        QTest::newRow("backward over CR LF")
            << mixed << 4 << int(Qt::Key_Left) << 2 << 1 << QStringLiteral("b\r\n");
        QTest::newRow("backward over LF")
            << mixed << 8 << int(Qt::Key_Left) << 3 << 5 << QStringLiteral("d\ne");
        QTest::newRow("down over CR")
            << mixed << 7 << int(Qt::Key_Down) << 1 << 7 << QStringLiteral("ef\r");
        QTest::newRow("up from the last line")
            << mixed << 12 << int(Qt::Key_Up) << 2 << 6 << QStringLiteral("\nef\rgh");
        QTest::newRow("to the end of a line")
            << mixed << 4 << int(Qt::Key_End) << 1 << 4 << QStringLiteral("cd");
    }

    void keyboardSelection()
    {
        QFETCH(QString, text);
        QFETCH(int, caret);
        QFETCH(int, key);
        QFETCH(int, presses);
        QFETCH(int, selStart);
        QFETCH(QString, selText);
        setUpBox(text, caret);
        for (int i = 0; i < presses; ++i)
            QTest::keyClick(box, Qt::Key(key), Qt::ShiftModifier);
        QCOMPARE(box->selStart(), selStart);
        QCOMPARE(box->selLength(), selText.size());
        QCOMPARE(box->selText(), selText);
    }

    // Each edit must keep every other line's break, and its undo and redo must give back the
    // exact text, breaks included.
    void editsAcrossBreaks_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<Edit>("edit");
        QTest::addColumn<QString>("edited");
        QTest::newRow("Enter") << QStringLiteral("ab")
                               << inSequence({select(1, 0), pressKey(Qt::Key_Return)})
                               << QStringLiteral("a\r\nb");
        QTest::newRow("Enter on an LF line")
            << QStringLiteral("a\nbc") << inSequence({select(3, 0), pressKey(Qt::Key_Return)})
            << QStringLiteral("a\nb\r\nc");
        QTest::newRow("Enter before an LF")
            << QStringLiteral("a\nb") << inSequence({select(1, 0), pressKey(Qt::Key_Enter)})
            << QStringLiteral("a\r\n\nb");
        QTest::newRow("Enter on an empty LF line")
            << QStringLiteral("a\n") << inSequence({select(2, 0), pressKey(Qt::Key_Return)})
            << QStringLiteral("a\n\r\n");
        QTest::newRow("Enter after typing on an empty LF line")
            << QStringLiteral("a\n\rb")
            << inSequence({select(2, 0), typeText(QStringLiteral("x")), pressKey(Qt::Key_Return)})
            << QStringLiteral("a\nx\r\n\rb");
        QTest::newRow("Shift+Enter")
            << QStringLiteral("a\rb")
            << inSequence({select(3, 0), pressKey(Qt::Key_Return, Qt::ShiftModifier)})
            << QStringLiteral("a\rb\r\n");
        QTest::newRow("Enter over a selection")
            << QStringLiteral("a\nbc\rd") << inSequence({select(1, 4), pressKey(Qt::Key_Return)})
            << QStringLiteral("a\r\nd");
        QTest::newRow("Delete a CR LF")
            << QStringLiteral("a\r\nb\nc") << inSequence({select(1, 0), pressKey(Qt::Key_Delete)})
            << QStringLiteral("ab\nc");
        QTest::newRow("Delete a CR")
            << QStringLiteral("a\nb\rc") << inSequence({select(3, 0), pressKey(Qt::Key_Delete)})
            << QStringLiteral("a\nbc");
        QTest::newRow("Backspace over a CR LF")
            << QStringLiteral("x\ny\r\nz")
            << inSequence({select(5, 0), pressKey(Qt::Key_Backspace)}) << QStringLiteral("x\nyz");
        QTest::newRow("Delete the break of an empty line")
            << QStringLiteral("a\n\r\nb") << inSequence({select(2, 0), pressKey(Qt::Key_Delete)})
            << QStringLiteral("a\nb");
        QTest::newRow("Backspace after an empty line")
            << QStringLiteral("a\n\r\nb") << inSequence({select(4, 0), pressKey(Qt::Key_Backspace)})
            << QStringLiteral("a\nb");
        QTest::newRow("Delete a selection of lines")
            << QStringLiteral("a\nb\rc\r\nd")
            << inSequence({select(2, 3), pressKey(Qt::Key_Delete)}) << QStringLiteral("a\n\r\nd");
        QTest::newRow("setSelText with breaks")
            << QStringLiteral("a\nb")
            << inSequence({select(1, 1), setSelText(QStringLiteral("1\r2\n3"))})
            << QStringLiteral("a1\r2\n3b");
        QTest::newRow("paste LF text")
            << QStringLiteral("a\rb")
            << inSequence({select(1, 0), pasteText(QStringLiteral("1\n2\r\n3\r"))})
            << QStringLiteral("a1\r\n2\r\n3\r\n\rb");
        QTest::newRow("paste a no-break space")
            << QString() << pasteText(QStringLiteral("\u00A0x\u00A0"))
            << QStringLiteral("\u00A0x\u00A0");
    }

    void editsAcrossBreaks()
    {
        QFETCH(QString, text);
        QFETCH(Edit, edit);
        QFETCH(QString, edited);
        box->setText(text);
        edit(*box);
        QCOMPARE(box->text(), edited);
        QCOMPARE(box->textLength(), edited.size());
        box->undoLastEdit();
        QCOMPARE(box->text(), text);
        box->undoLastEdit();
        QCOMPARE(box->text(), edited);
    }

    // Text with every kind of break, put in by the box at the start, inside a line, next to
    // breaks of each kind and at the end: the box knows its breaks from the insertion, and every
    // break around it keeps its kind. Each position of the text maps to itself (one inside a
    // CR LF to the one before it), and undo and redo give back the exact texts. (No CR next to an
    // LF: the two breaks read as one CR LF, which a string cannot tell apart.)
    void insertionsKeepEveryBreak_data()
    {
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("length");
        const QString text = QStringLiteral("ab\ncd\r\nef\rgh\u2029ij");
        for (int start = 0; start <= text.size(); ++start)
            QTest::addRow("at %d", start) << start << 0;
        QTest::newRow("over an LF and a CR LF") << 1 << 6;
        QTest::newRow("over a CR and a paragraph separator") << 9 << 4;
        QTest::newRow("everything") << 0 << int(text.size());
    }
    void insertionsKeepEveryBreak()
    {
        QFETCH(int, start);
        QFETCH(int, length);
        const QString text = QStringLiteral("ab\ncd\r\nef\rgh\u2029ij");
        const QString inserted = QStringLiteral("1\n\n2\r\r3\r\n\u20294\r5");
        box->setText(text);
        box->setSelStart(start);
        box->setSelLength(length);
        // A place inside a CR LF stands for the place before it.
        const int from = box->selStart();
        const int to = from + box->selLength();
        QString edited = text;
        edited.replace(from, to - from, inserted);
        box->setSelText(inserted);
        QCOMPARE(box->text(), edited);
        QCOMPARE(box->textLength(), edited.size());
        QCOMPARE(box->selStart(), from + inserted.size());
        for (int position = 0; position <= edited.size(); ++position) {
            box->setSelStart(position);
            const bool insideCrLf = position > 0 && edited.mid(position - 1, 2) == u"\r\n";
            QCOMPARE(box->selStart(), insideCrLf ? position - 1 : position);
        }
        box->undoLastEdit();
        QCOMPARE(box->text(), text);
        box->undoLastEdit();
        QCOMPARE(box->text(), edited);
    }

    // Edits at random places, each checked against the same edit on a string: whatever Qt does
    // to its blocks, every break must keep its kind. (No lone CR here: CR then LF typed apart
    // reads the same as one CR LF, which a string cannot tell apart.)
    void editsMatchAStringModel()
    {
        const QStringList pieces{QStringLiteral("a"),
                                 QStringLiteral("bc"),
                                 QStringLiteral("\r\n"),
                                 QStringLiteral("\n"),
                                 QStringLiteral("\u00A0"),
                                 QStringLiteral("\u2029"),
                                 QString()};
        QRandomGenerator random(20240611);
        const auto boundary = [&random](const QString& text) {
            const int at = int(random.bounded(text.size() + 1));
            return at > 0 && at < text.size() && text.mid(at - 1, 2) == u"\r\n" ? at - 1 : at;
        };
        QString model = QStringLiteral("start\r\nend\n");
        // Delete and Backspace take a CR LF as one character.
        const auto lengthAt = [&model](int from) { return model.mid(from, 2) == u"\r\n" ? 2 : 1; };
        box->setText(model);
        for (int step = 0; step < 400; ++step) {
            const int at = boundary(model);
            box->setSelStart(at);
            switch (random.bounded(4)) {
            case 0: {
                const int end = boundary(model);
                const QString text = pieces.at(random.bounded(pieces.size())) +
                                     pieces.at(random.bounded(pieces.size()));
                const QString before = model;
                box->setSelStart(std::min(at, end));
                box->setSelLength(std::abs(end - at));
                box->setSelText(text);
                model.replace(std::min(at, end), std::abs(end - at), text);
                QCOMPARE(box->selStart(), std::min(at, end) + text.size());
                if (random.bounded(3) == 0) {
                    box->undoLastEdit();
                    QCOMPARE(box->text(), before);
                    box->undoLastEdit();
                }
                break;
            }
            case 1:
                QTest::keyClick(box, Qt::Key_Delete);
                model.remove(at, lengthAt(at));
                break;
            case 2: {
                QTest::keyClick(box, Qt::Key_Backspace);
                const int length = at >= 2 ? lengthAt(at - 2) : 1;
                if (at > 0)
                    model.remove(at - length, length);
                break;
            }
            default:
                QTest::keyClick(box, Qt::Key_Return);
                model.insert(at, QStringLiteral("\r\n"));
                break;
            }
            QCOMPARE(box->text(), model);
            QCOMPARE(box->textLength(), model.size());
        }
    }

    void clipboardGetsDesktopLineEnds_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("remaining");
        QTest::newRow("copy with Ctrl+Insert") << int(Qt::Key_Insert) << int(Qt::ControlModifier)
                                               << QStringLiteral("<a\r\nb\nc\rd\u00A0>");
        QTest::newRow("cut with Shift+Delete")
            << int(Qt::Key_Delete) << int(Qt::ShiftModifier) << QStringLiteral("<>");
    }

    void clipboardGetsDesktopLineEnds()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, remaining);
        setUpBox(QStringLiteral("<a\r\nb\nc\rd\u00A0>"), 1);
        box->setSelLength(9);
        QTest::keyClick(box, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("a\nb\nc\nd\u00A0"));
        QCOMPARE(box->text(), remaining);
    }

    // Only the desktop's plain-text formats are text; a paste inserts that text up to its first NUL
    // and, without any, changes nothing: the selection stays, as does the action undo reverts.
    void pasteTakesTextOnly_data()
    {
        QTest::addColumn<Offer>("offer");
        QTest::addColumn<bool>("offered");
        QTest::addColumn<QString>("after");
        QTest::newRow("text") << offerText(QStringLiteral("p\nq")) << true
                              << QStringLiteral("1ap\r\nqd");
        QTest::newRow("UTF-8 text format only")
            << offerFormat(QStringLiteral("text/plain;charset=utf-8"), "中文") << true
            << QStringLiteral("1a中文d");
        QTest::newRow("text ends at a NUL")
            << offerText(QString::fromUtf16(u"xy\0z", 4)) << true << QStringLiteral("1axyd");
        QTest::newRow("a NUL first")
            << offerText(QString::fromUtf16(u"\0z", 2)) << true << QStringLiteral("1abcd");
        QTest::newRow("empty text") << offerText(QString()) << true << QStringLiteral("1abcd");
        QTest::newRow("a picture only") << Offer([] {
            auto* data = new QMimeData;
            QImage picture(2, 2, QImage::Format_RGB32);
            picture.fill(Qt::blue);
            data->setImageData(picture);
            return data;
        }) << false << QStringLiteral("1abcd");
        QTest::newRow("a list of files only") << Offer([] {
            auto* data = new QMimeData;
            data->setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/a.txt"))});
            return data;
        }) << false << QStringLiteral("1abcd");
        QTest::newRow("HTML only") << offerFormat(QStringLiteral("text/html"), "<b>x</b>") << false
                                   << QStringLiteral("1abcd");
    }

    void pasteTakesTextOnly()
    {
        QFETCH(Offer, offer);
        QFETCH(bool, offered);
        QFETCH(QString, after);
        setUpBox(QStringLiteral("abcd"), 0);
        QTest::keyClicks(box, QStringLiteral("1"));
        QGuiApplication::clipboard()->setMimeData(offer());
        QCOMPARE(platform::clipboardOffersText(), offered);
        box->setSelStart(2);
        box->setSelLength(2);
        QSignalSpy changes(box, &TextBox::change);
        QTest::keyClick(box, Qt::Key_Insert, Qt::ShiftModifier);
        QCOMPARE(box->text(), after);
        const bool pasted = after != u"1abcd";
        QCOMPARE(changes.count(), pasted ? 1 : 0);
        QCOMPARE(box->selLength(), pasted ? 0 : 2);
        box->undoLastEdit();
        QCOMPARE(box->text(), pasted ? QStringLiteral("1abcd") : QStringLiteral("abcd"));

        // The context menu offers Paste by the same test.
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5),
                                box->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(box->viewport(), &event);
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QVERIFY(menu);
        const auto* paste = menu->findChild<QAction*>(QStringLiteral("edit-paste"));
        QVERIFY(paste);
        QCOMPARE(paste->isEnabled(), offered);
        menu->close();
    }

    // Undo reverts the last action only and a second undo re-applies it, however many steps Qt
    // made of it; a third reverts it again rather than reaching an older action.
    void undoIsOneLevel_data()
    {
        QTest::addColumn<Edit>("earlier");
        QTest::addColumn<Edit>("last");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        const Edit moveAway = pressKey(Qt::Key_Home);
        QTest::newRow("a run of typing")
            << pasteText(QStringLiteral("12")) << typeText(QStringLiteral("xy z"))
            << QStringLiteral("12abc") << QStringLiteral("12xy zabc");
        QTest::newRow("typing with corrections")
            << Edit()
            << inSequence({typeText(QStringLiteral("xy")), pressKey(Qt::Key_Backspace),
                           pressKey(Qt::Key_Return), typeText(QStringLiteral("z"))})
            << QStringLiteral("abc") << QStringLiteral("x\r\nzabc");
        QTest::newRow("typing after the caret moved")
            << typeText(QStringLiteral("12"))
            << inSequence({moveAway, typeText(QStringLiteral("3"))}) << QStringLiteral("12abc")
            << QStringLiteral("312abc");
        QTest::newRow("typing over a selection")
            << Edit() << inSequence({select(1, 1), typeText(QStringLiteral("XY"))})
            << QStringLiteral("abc") << QStringLiteral("aXYc");
        QTest::newRow("a paste after typing")
            << typeText(QStringLiteral("12")) << pasteText(QStringLiteral("p\nq"))
            << QStringLiteral("12abc") << QStringLiteral("12p\r\nqabc");
        QTest::newRow("setSelText after typing")
            << typeText(QStringLiteral("12")) << setSelText(QStringLiteral("s"))
            << QStringLiteral("12abc") << QStringLiteral("12sabc");
        QTest::newRow("typing after setSelText")
            << setSelText(QStringLiteral("s")) << typeText(QStringLiteral("12"))
            << QStringLiteral("sabc") << QStringLiteral("s12abc");
        QTest::newRow("a cut") << typeText(QStringLiteral("12"))
                               << inSequence(
                                      {select(0, 3), pressKey(Qt::Key_Delete, Qt::ShiftModifier)})
                               << QStringLiteral("12abc") << QStringLiteral("bc");
        QTest::newRow("a clear with Delete") << typeText(QStringLiteral("12"))
                                             << inSequence({select(1, 2), pressKey(Qt::Key_Delete)})
                                             << QStringLiteral("12abc") << QStringLiteral("1bc");
        QTest::newRow("input method text after typing")
            << typeText(QStringLiteral("12")) << commitInput(QStringLiteral("中文"))
            << QStringLiteral("12abc") << QStringLiteral("12中文abc");
        // Qt's undo would take back the typing, then the paste.
        QTest::newRow("Ctrl+Z twice undoes and redoes")
            << pasteText(QStringLiteral("12"))
            << inSequence({typeText(QStringLiteral("3")), pressKey(Qt::Key_Z, Qt::ControlModifier),
                           pressKey(Qt::Key_Z, Qt::ControlModifier)})
            << QStringLiteral("12abc") << QStringLiteral("123abc");
    }

    void undoIsOneLevel()
    {
        QFETCH(Edit, earlier);
        QFETCH(Edit, last);
        QFETCH(QString, before);
        QFETCH(QString, after);
        setUpBox(QStringLiteral("abc"), 0);
        if (earlier)
            earlier(*box);
        QCOMPARE(box->text(), before);
        last(*box);
        QCOMPARE(box->text(), after);
        for (const QString& expected : {before, after, before}) {
            box->undoLastEdit();
            QCOMPARE(box->text(), expected);
        }
    }

    // A composition that starts over a selection removes it at once (Qt's text boxes all do): that
    // is a change of the content, and it makes one undo action with the text committed.
    void compositionOverASelection_data()
    {
        QTest::addColumn<Edit>("input");
        QTest::addColumn<QString>("after");
        QTest::addColumn<int>("changes");
        QTest::newRow("composed, then committed")
            << inSequence({composeInput(QStringLiteral("z")), composeInput(QStringLiteral("zh")),
                           commitInput(QStringLiteral("中"))})
            << QStringLiteral("a中d") << 2;
        QTest::newRow("composed, then cancelled")
            << inSequence({composeInput(QStringLiteral("z")), composeInput(QString())})
            << QStringLiteral("ad") << 1;
        QTest::newRow("committed with no composition")
            << commitInput(QStringLiteral("中")) << QStringLiteral("a中d") << 1;
        QTest::newRow("committed twice in one composition")
            << inSequence({composeInput(QStringLiteral("zhongwen")),
                           commitInput(QStringLiteral("中"), QStringLiteral("wen")),
                           commitInput(QStringLiteral("文"))})
            << QStringLiteral("a中文d") << 3;
        // Input methods send these as the box gains the focus.
        QTest::newRow("an empty event") << composeInput(QString()) << QStringLiteral("abcd") << 0;
    }

    void compositionOverASelection()
    {
        QFETCH(Edit, input);
        QFETCH(QString, after);
        QFETCH(int, changes);
        setUpBox(QStringLiteral("bcd"), 0);
        QTest::keyClicks(box, QStringLiteral("a"));
        const QString before = box->text();
        box->setSelLength(2);
        QSignalSpy changed(box, &TextBox::change);
        input(*box);
        QCOMPARE(box->text(), after);
        QCOMPARE(changed.count(), changes);
        QCOMPARE(shownPreedit(*box), QString());
        // One undo brings the selection's text back; an untouched box still undoes the typing.
        box->undoLastEdit();
        QCOMPARE(box->text(), changes > 0 ? before : QStringLiteral("bcd"));
        box->undoLastEdit();
        QCOMPARE(box->text(), changes > 0 ? after : before);
    }

    // An edit made by the program ends an open composition first; without an input method to
    // commit it (offscreen) the preedit is dropped, and none is left on the screen.
    void programEditsEndTheComposition_data()
    {
        QTest::addColumn<Edit>("edit");
        QTest::addColumn<QString>("after");
        QTest::addColumn<QString>("afterUndo");
        QTest::newRow("setSelText")
            << setSelText(QStringLiteral("X")) << QStringLiteral("aXd") << QStringLiteral("ad");
        QTest::newRow("setText") << Edit([](TextBox& target) {
            target.setText(QStringLiteral("new"));
        }) << QStringLiteral("new")
                                 << QStringLiteral("new");
        QTest::newRow("undo") << Edit([](TextBox& target) { target.undoLastEdit(); })
                              << QStringLiteral("abcd") << QStringLiteral("ad");
        QTest::newRow("paste") << pasteText(QStringLiteral("p")) << QStringLiteral("apd")
                               << QStringLiteral("ad");
    }

    void programEditsEndTheComposition()
    {
        QFETCH(Edit, edit);
        QFETCH(QString, after);
        QFETCH(QString, afterUndo);
        setUpBox(QStringLiteral("abcd"), 1);
        box->setSelLength(2);
        composeInput(QStringLiteral("zhong"))(*box);
        QCOMPARE(shownPreedit(*box), QStringLiteral("zhong"));
        edit(*box);
        QCOMPARE(shownPreedit(*box), QString());
        QCOMPARE(box->text(), after);
        box->undoLastEdit();
        QCOMPARE(box->text(), afterUndo);
    }

    // Undo puts the caret where the undone change ends: where undone typing began, after restored
    // text; redo after the text it puts back.
    void caretAfterUndoAndRedo_data()
    {
        QTest::addColumn<Edit>("edit");
        QTest::addColumn<int>("afterUndo");
        QTest::addColumn<int>("afterRedo");
        QTest::newRow("typing") << inSequence({select(2, 0), typeText(QStringLiteral("abc"))}) << 2
                                << 5;
        QTest::newRow("typing across a new line")
            << inSequence({select(2, 0), typeText(QStringLiteral("ab")), pressKey(Qt::Key_Return),
                           typeText(QStringLiteral("cd"))})
            << 2 << 8;
        QTest::newRow("backspaces")
            << inSequence({select(8, 0), pressKey(Qt::Key_Backspace), pressKey(Qt::Key_Backspace),
                           pressKey(Qt::Key_Backspace)})
            << 8 << 5;
        QTest::newRow("deletes") << inSequence({select(3, 0), pressKey(Qt::Key_Delete),
                                                pressKey(Qt::Key_Delete), pressKey(Qt::Key_Delete)})
                                 << 6 << 3;
        QTest::newRow("replacing a selection")
            << inSequence({select(6, 5), setSelText(QStringLiteral("there\r\nyou"))}) << 11 << 16;
        QTest::newRow("typing over a selection")
            << inSequence({select(6, 5), typeText(QStringLiteral("X"))}) << 11 << 7;
        QTest::newRow("cut") << inSequence({select(0, 6), pressKey(Qt::Key_X, Qt::ControlModifier)})
                             << 6 << 0;
        QTest::newRow("joining lines")
            << inSequence({select(11, 0), pressKey(Qt::Key_Delete)}) << 13 << 11;
    }
    void caretAfterUndoAndRedo()
    {
        QFETCH(Edit, edit);
        QFETCH(int, afterUndo);
        QFETCH(int, afterRedo);
        box->setText(QStringLiteral("hello world\r\nsecond line\r\nthird"));
        edit(*box);
        box->undoLastEdit();
        QCOMPARE(box->selStart(), afterUndo);
        QCOMPARE(box->selLength(), 0);
        box->undoLastEdit();
        QCOMPARE(box->selStart(), afterRedo);
        QCOMPARE(box->selLength(), 0);
    }

    // An undo repaints the lines it changed; where lines come or go, or change height, the view.
    // Either way the window shows afterwards what a fresh paint of the box shows.
    void undoRepaintsWhatChanged_data()
    {
        QTest::addColumn<Edit>("edit");
        QTest::addColumn<bool>("wholeView");
        QTest::newRow("typing in a line") << typeText(QStringLiteral("typed")) << false;
        QTest::newRow("Enter and Backspace")
            << inSequence({typeText(QStringLiteral("ab")), pressKey(Qt::Key_Return),
                           pressKey(Qt::Key_Backspace), typeText(QStringLiteral("c"))})
            << false;
        QTest::newRow("a new line") << pressKey(Qt::Key_Return) << true;
        QTest::newRow("a line that wraps")
            << typeText(QStringLiteral(" and more words until the line wraps").repeated(3)) << true;
        QTest::newRow("everything")
            << inSequence({Edit([](TextBox& edited) { edited.selectAll(); }),
                           setSelText(QStringLiteral("x"))})
            << true;
    }
    void undoRepaintsWhatChanged()
    {
        QFETCH(Edit, edit);
        QFETCH(bool, wholeView);
        QStringList lines;
        for (int line = 0; line < 40; ++line)
            lines << QStringLiteral("line %1").arg(line);
        setUpBox(lines.join(QStringLiteral("\r\n")), 22); // in the third line
        QCoreApplication::processEvents();
        const QPoint inChangedLine = box->caretRect().center();
        edit(*box);
        QCoreApplication::processEvents();
        QRegion painted;
        const auto recorder = std::make_unique<PaintRecorder>(box->viewport(), painted);
        box->undoLastEdit();
        QCoreApplication::processEvents();

        const QRect viewport = box->viewport()->rect();
        QVERIFY(painted.contains(inChangedLine));
        QCOMPARE(painted.contains(QPoint(viewport.center().x(), viewport.bottom() - 2)), wholeView);
        QCOMPARE(box->text(), lines.join(QStringLiteral("\r\n")));
        const QImage shown = box->screen()
                                 ->grabWindow(window->winId())
                                 .toImage()
                                 .convertToFormat(QImage::Format_RGB32);
        const QImage fresh = window->grab().toImage().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(shown.copy(box->viewport()->geometry()), fresh.copy(box->viewport()->geometry()));
    }

    void setTextLeavesNothingToUndo()
    {
        QTest::keyClicks(box, QStringLiteral("typed"));
        box->setText(QStringLiteral("set"));
        box->undoLastEdit();
        QCOMPARE(box->text(), QStringLiteral("set"));
        box->undoLastEdit();
        QCOMPARE(box->text(), QStringLiteral("set"));
    }

    void contextMenuUndoIsTheBoxUndo()
    {
        setUpBox(QStringLiteral("abc"), 0);
        QTest::keyClicks(box, QStringLiteral("1"));
        QTest::keyClick(box, Qt::Key_End);
        QTest::keyClicks(box, QStringLiteral("2"));
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5),
                                box->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(box->viewport(), &event);
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QVERIFY(menu);
        QStringList shown;
        for (const QAction* action : menu->actions())
            shown << action->objectName();
        QVERIFY(shown.contains(QStringLiteral("edit-undo")));
        QVERIFY(!shown.contains(QStringLiteral("edit-redo")));
        menu->findChild<QAction*>(QStringLiteral("edit-undo"))->trigger();
        menu->close();
        QCOMPARE(box->text(), QStringLiteral("1abc"));
        box->undoLastEdit();
        QCOMPARE(box->text(), QStringLiteral("1abc2"));
    }

    void changeIsRaised_data()
    {
        QTest::addColumn<Edit>("edit");
        QTest::addColumn<int>("changes");
        QTest::newRow("typing") << typeText(QStringLiteral("xy")) << 2;
        QTest::newRow("Enter") << pressKey(Qt::Key_Return) << 1;
        QTest::newRow("Delete") << pressKey(Qt::Key_Delete) << 1;
        QTest::newRow("paste") << pasteText(QStringLiteral("p\nq\nr")) << 1;
        QTest::newRow("setText") << Edit([](TextBox& target) {
            target.setText(QStringLiteral("new"));
        }) << 1;
        QTest::newRow("setText to the same text")
            << Edit([](TextBox& target) { target.setText(target.text()); }) << 1;
        QTest::newRow("setSelText") << setSelText(QStringLiteral("s\nt")) << 1;
        QTest::newRow("undo") << Edit([](TextBox& target) { target.undoLastEdit(); }) << 1;
        QTest::newRow("input method text") << commitInput(QStringLiteral("中")) << 1;
        QTest::newRow("input method composition") << Edit([](TextBox& target) {
            QInputMethodEvent composing(QStringLiteral("zhong"), {});
            QApplication::sendEvent(&target, &composing);
        }) << 0;
        QTest::newRow("caret moves") << inSequence({pressKey(Qt::Key_End), select(1, 2)}) << 0;
        QTest::newRow("Delete at the end")
            << inSequence({pressKey(Qt::Key_End, Qt::ControlModifier), pressKey(Qt::Key_Delete)})
            << 0;
        QTest::newRow("formatting") << Edit([](TextBox& target) {
            target.setFontBold(true);
            target.setFontSize(14);
            target.setAlignment(2);
        }) << 0;
    }

    void changeIsRaised()
    {
        QFETCH(Edit, edit);
        QFETCH(int, changes);
        setUpBox(QStringLiteral("ab\ncd"), 0);
        QTest::keyClicks(box, QStringLiteral("1")); // something to undo
        QSignalSpy spy(box, &TextBox::change);
        edit(*box);
        QCOMPARE(spy.count(), changes);
    }

    // Qt's own bindings for these keys (X11's Ctrl+D, Ctrl+E, Ctrl+K; Ctrl with a keypad digit;
    // Ctrl+Y, Ctrl+Backspace) would change the text or move the caret in a plain
    // QPlainTextEdit. The offscreen platform has Qt's Windows bindings, so the three X11 rows only
    // bite where the tests run on xcb.
    void ctrlKeysChangeNothing_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::newRow("Ctrl+D") << int(Qt::Key_D) << int(Qt::ControlModifier);
        QTest::newRow("Ctrl+E") << int(Qt::Key_E) << int(Qt::ControlModifier);
        QTest::newRow("Ctrl+K") << int(Qt::Key_K) << int(Qt::ControlModifier);
        QTest::newRow("Ctrl+keypad 3")
            << int(Qt::Key_3) << int(Qt::ControlModifier | Qt::KeypadModifier);
        QTest::newRow("Ctrl+Y") << int(Qt::Key_Y) << int(Qt::ControlModifier);
        QTest::newRow("Ctrl+Shift+Z")
            << int(Qt::Key_Z) << int(Qt::ControlModifier | Qt::ShiftModifier);
        QTest::newRow("Ctrl+B") << int(Qt::Key_B) << int(Qt::ControlModifier);
        QTest::newRow("Ctrl+Backspace") << int(Qt::Key_Backspace) << int(Qt::ControlModifier);
        QTest::newRow("Ctrl+Delete") << int(Qt::Key_Delete) << int(Qt::ControlModifier);
        QTest::newRow("Alt+X") << int(Qt::Key_X) << int(Qt::AltModifier);
    }

    void ctrlKeysChangeNothing()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        setUpBox(QStringLiteral("first line\r\nsecond line"), 3);
        QTest::keyClicks(box, QStringLiteral("xy"));
        box->setSelLength(2);
        const QString text = box->text();
        QTest::keyClick(box, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(box->text(), text);
        QCOMPARE(box->selStart(), 5);
        QCOMPARE(box->selLength(), 2);
    }

    void keyDownCodes_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("nativeScanCode");
        QTest::addColumn<int>("keyCode");
        QTest::addColumn<int>("shift");
        const int ctrl = int(Qt::ControlModifier);
        const int shift = int(Qt::ShiftModifier);
        const int keypad = int(Qt::KeypadModifier);
        QTest::newRow("Ctrl+Shift+comma") << int(Qt::Key_Less) << (ctrl | shift) << 0 << 188 << 3;
        QTest::newRow("Ctrl+Shift+comma, native")
            << int(Qt::Key_Less) << (ctrl | shift) << 59 << 188 << 3;
        QTest::newRow("Shift+full stop") << int(Qt::Key_Greater) << shift << 0 << 190 << 1;
        QTest::newRow("full stop key, other layout")
            << int(Qt::Key_Colon) << shift << 60 << 190 << 1;
        QTest::newRow("Shift+1, native") << int(Qt::Key_Exclam) << shift << 10 << 49 << 1;
        QTest::newRow("Ctrl+keypad 3") << int(Qt::Key_3) << (ctrl | keypad) << 0 << 99 << 2;
        QTest::newRow("digit 3") << int(Qt::Key_3) << 0 << 0 << 51 << 0;
        QTest::newRow("F5") << int(Qt::Key_F5) << 0 << 0 << 116 << 0;
        QTest::newRow("F12") << int(Qt::Key_F12) << 0 << 0 << 123 << 0;
        QTest::newRow("Shift+A") << int(Qt::Key_A) << shift << 0 << 65 << 1;
        QTest::newRow("Alt+Z") << int(Qt::Key_Z) << int(Qt::AltModifier) << 0 << 90 << 4;
        QTest::newRow("Delete") << int(Qt::Key_Delete) << 0 << 0 << 46 << 0;
        QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << keypad << 0 << 13 << 0;
        QTest::newRow("Escape") << int(Qt::Key_Escape) << 0 << 0 << 27 << 0;
        QTest::newRow("Ctrl+Page Down") << int(Qt::Key_PageDown) << ctrl << 0 << 34 << 2;
        // X11 reports the modifiers held before the key; Qt adds the key's own modifier.
        QTest::newRow("Control itself") << int(Qt::Key_Control) << 0 << 0 << 17 << 2;
    }

    void keyDownCodes()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(int, nativeScanCode);
        QFETCH(int, keyCode);
        QFETCH(int, shift);
        QSignalSpy downs(box, &TextBox::keyDown);
        QSignalSpy ups(box, &TextBox::keyUp);
        const auto mods = Qt::KeyboardModifiers(modifiers);
        QKeyEvent press(QEvent::KeyPress, key, mods, quint32(nativeScanCode), 0, 0);
        QKeyEvent release(QEvent::KeyRelease, key, mods, quint32(nativeScanCode), 0, 0);
        QApplication::sendEvent(box, &press);
        QApplication::sendEvent(box, &release);
        QCOMPARE(downs.count(), 1);
        QCOMPARE(downs.at(0), QVariantList({keyCode, shift}));
        QCOMPARE(ups.count(), 1);
        QCOMPARE(ups.at(0), QVariantList({keyCode, shift}));
    }

    void keyDownComesBeforeTheKey()
    {
        QString textAtKeyDown;
        connect(box, &TextBox::keyDown, this, [&] { textAtKeyDown = box->text(); });
        QTest::keyClicks(box, QStringLiteral("ab"));
        QCOMPARE(textAtKeyDown, QStringLiteral("a"));
    }

    // The window's menu commands get every key with Ctrl or Alt, the function keys and Esc; the
    // box keeps the keys it types and moves with.
    void windowShortcutsWin_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("windowGetsIt");
        QTest::newRow("Ctrl+Z") << int(Qt::Key_Z) << int(Qt::ControlModifier) << true;
        QTest::newRow("Ctrl+A") << int(Qt::Key_A) << int(Qt::ControlModifier) << true;
        QTest::newRow("Ctrl+V") << int(Qt::Key_V) << int(Qt::ControlModifier) << true;
        QTest::newRow("Ctrl+Home") << int(Qt::Key_Home) << int(Qt::ControlModifier) << true;
        QTest::newRow("Alt+F") << int(Qt::Key_F) << int(Qt::AltModifier) << true;
        QTest::newRow("F5") << int(Qt::Key_F5) << 0 << true;
        QTest::newRow("Esc") << int(Qt::Key_Escape) << 0 << true;
        QTest::newRow("Delete") << int(Qt::Key_Delete) << 0 << false;
        QTest::newRow("Shift+Delete") << int(Qt::Key_Delete) << int(Qt::ShiftModifier) << false;
        QTest::newRow("Shift+Insert") << int(Qt::Key_Insert) << int(Qt::ShiftModifier) << false;
        QTest::newRow("Backspace") << int(Qt::Key_Backspace) << 0 << false;
        QTest::newRow("Home") << int(Qt::Key_Home) << 0 << false;
        QTest::newRow("Shift+Left") << int(Qt::Key_Left) << int(Qt::ShiftModifier) << false;
        QTest::newRow("letter") << int(Qt::Key_A) << 0 << false;
        QTest::newRow("Tab") << int(Qt::Key_Tab) << 0 << false;
        QTest::newRow("Enter") << int(Qt::Key_Return) << 0 << false;
    }

    void windowShortcutsWin()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(bool, windowGetsIt);
        QAction action(window.get());
        action.setShortcut(QKeyCombination(Qt::KeyboardModifiers(modifiers), Qt::Key(key)));
        window->addAction(&action);
        QSignalSpy triggered(&action, &QAction::triggered);
        QTest::keyClick(box, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(triggered.count(), windowGetsIt ? 1 : 0);
    }

    void mouseUp_data()
    {
        QTest::addColumn<int>("button");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("shift");
        QTest::newRow("left") << int(Qt::LeftButton) << 0 << 1 << 0;
        QTest::newRow("Shift+left") << int(Qt::LeftButton) << int(Qt::ShiftModifier) << 1 << 1;
        QTest::newRow("middle") << int(Qt::MiddleButton) << int(Qt::ControlModifier) << 4 << 2;
    }

    void mouseUp()
    {
        QFETCH(int, button);
        QFETCH(int, modifiers);
        QFETCH(int, code);
        QFETCH(int, shift);
        QSignalSpy spy(box, &TextBox::mouseUp);
        QTest::mouseClick(box->viewport(), Qt::MouseButton(button),
                          Qt::KeyboardModifiers(modifiers), QPoint(30, 10));
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0), QVariantList({code, shift, platform::pixelsToTwips(30),
                                          platform::pixelsToTwips(10)}));
    }

    void drops_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("urls");
        QTest::addColumn<QStringList>("paths");
        QTest::newRow("plain text") << QStringLiteral("dropped") << QStringList() << QStringList();
        QTest::newRow("a web address")
            << QString() << QStringList{QStringLiteral("https://example.com/a.txt")}
            << QStringList();
        QTest::newRow("files") << QStringLiteral("file:///tmp/a.txt\nfile:///tmp/b c.txt")
                               << QStringList{QStringLiteral("file:///tmp/a.txt"),
                                              QStringLiteral("file:///tmp/b%20c.txt")}
                               << QStringList{QStringLiteral("/tmp/a.txt"),
                                              QStringLiteral("/tmp/b c.txt")};
        // Only the first item decides; later ones are passed on as they are.
        QTest::newRow("a web address, then a file")
            << QString()
            << QStringList{QStringLiteral("https://example.com/a.txt"),
                           QStringLiteral("file:///tmp/a.txt")}
            << QStringList();
        QTest::newRow("a file, then a web address")
            << QString()
            << QStringList{QStringLiteral("file:///tmp/a.txt"),
                           QStringLiteral("https://example.com/b.txt")}
            << QStringList{QStringLiteral("/tmp/a.txt"), QString()};
    }

    void drops()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, urls);
        QFETCH(QStringList, paths);
        setUpBox(QStringLiteral("kept"), 2);
        QMimeData data;
        if (!text.isEmpty())
            data.setText(text);
        QList<QUrl> list;
        for (const QString& url : urls)
            list << QUrl(url);
        if (!list.isEmpty())
            data.setUrls(list);
        QSignalSpy spy(box, &TextBox::filesDropped);
        const QPoint point(20, 10);
        const Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction;

        QDragEnterEvent enter(point, actions, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(box->viewport(), &enter);
        QCOMPARE(enter.isAccepted(), !paths.isEmpty());
        QDropEvent drop(point, actions, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(box->viewport(), &drop);
        QCOMPARE(drop.isAccepted(), !paths.isEmpty());
        if (drop.isAccepted())
            QCOMPARE(drop.dropAction(), Qt::CopyAction);

        QCOMPARE(box->text(), QStringLiteral("kept"));
        QCOMPARE(spy.count(), paths.isEmpty() ? 0 : 1);
        if (!paths.isEmpty())
            QCOMPARE(spy.at(0).at(0).toStringList(), paths);
    }

    void displayedLineCount_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("lines");
        QTest::newRow("empty") << QString() << 1;
        QTest::newRow("one line") << QStringLiteral("abc") << 1;
        QTest::newRow("short lines") << QStringLiteral("a\r\nb\nc\rd") << 4;
        QTest::newRow("ends in a break") << QStringLiteral("a\r\n") << 2;
        QTest::newRow("line separator") << QStringLiteral("a\u2028b") << 2;
    }

    void displayedLineCount()
    {
        QFETCH(QString, text);
        QFETCH(int, lines);
        box->setText(text);
        QCOMPARE(box->displayedLineCount(), lines);
    }

    // The box's own layout of every block, shown or not, at a range of widths: any difference in
    // the width, font or options the count uses changes the wrapping at some of them.
    void displayedLineCountMatchesLayout_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("firstWidth");
        QTest::addColumn<int>("lastWidth");
        QTest::addColumn<int>("step");
        QTest::addColumn<int>("moreLinesThan");
        const QString longLine =
            QStringLiteral("墨舟 wraps long lines at the edge of the box. ").repeated(6);
        QTest::newRow("long lines and empty ones")
            << QStringList(40, longLine).join(QStringLiteral("\r\n")) +
                   QStringLiteral("\r\n\r\n\nshort\r\rlines\r\n")
            << 150 << 450 << 10 << 40 * 2;
        // Lines of every length around the width, with tabs and trailing spaces too: one just
        // short of the edge counts once, one just past it twice.
        QStringList lines;
        for (int length = 1; length <= 90; ++length) {
            lines << QString(length, u'm') << QString(length, u'墨')
                  << QStringLiteral("a\tb") + QString(length, u'i')
                  << QString(length, u'w') + QStringLiteral("   ");
        }
        QTest::newRow("lines at the edge")
            << lines.join(QStringLiteral("\r\n")) << 200 << 260 << 3 << int(lines.size());
    }
    void displayedLineCountMatchesLayout()
    {
        QFETCH(QString, text);
        QFETCH(int, firstWidth);
        QFETCH(int, lastWidth);
        QFETCH(int, step);
        QFETCH(int, moreLinesThan);
        box->setText(text);
        for (int width = firstWidth; width <= lastWidth; width += step) {
            box->resize(width, 300);
            const int counted = box->displayedLineCount();
            const int laidOut = linesTheBoxLaysOut(*box);
            QVERIFY2(
                counted == laidOut && counted > moreLinesThan,
                qPrintable(
                    QStringLiteral("width %1: %2, Qt %3").arg(width).arg(counted).arg(laidOut)));
        }
    }

    // Shown lines are counted from their layout, which an edit, an undo or a resize makes stale:
    // after each, the count is the layout's anew.
    void displayedLineCountFollowsEdits_data()
    {
        QTest::addColumn<Edit>("edit");
        const QString words = QStringLiteral("墨舟 wraps long lines at the edge of the edited. ");
        QTest::newRow("typing in a wrapped line") << Edit([](TextBox& edited) {
            edited.setSelStart(5);
            QTest::keyClicks(&edited, QStringLiteral("more words to wrap "));
        });
        QTest::newRow("joining two lines") << Edit([](TextBox& edited) {
            edited.setSelStart(0);
            QTest::keyClick(&edited, Qt::Key_End);
            QTest::keyClick(&edited, Qt::Key_Delete);
        });
        QTest::newRow("replacing everything") << setSelText(words.repeated(9));
        QTest::newRow("undo") << Edit([words](TextBox& edited) {
            edited.setSelText(words.repeated(3) + QStringLiteral("\r\n\r\n"));
            edited.undoLastEdit();
        });
        QTest::newRow("narrower") << Edit([](TextBox& edited) { edited.resize(170, 300); });
        QTest::newRow("larger font") << Edit([](TextBox& edited) { edited.setFontSize(14); });
    }
    void displayedLineCountFollowsEdits()
    {
        QFETCH(Edit, edit);
        const QString line = QStringLiteral("墨舟 wraps long lines at the edge of the box. ");
        box->resize(300, 300);
        box->setText(QStringList(6, line.repeated(4)).join(QStringLiteral("\r\n")));
        QCoreApplication::processEvents();
        QCOMPARE(box->displayedLineCount(), linesTheBoxLaysOut(*box));
        box->selectAll();
        edit(*box);
        QCoreApplication::processEvents();
        const int counted = box->displayedLineCount();
        QCOMPARE(counted, linesTheBoxLaysOut(*box));
        QVERIFY(counted > 6);
    }

    // The count is kept per line: whatever changes the text, the width or the font, the count
    // afterwards is the one a fresh box with the same text and looks gives, and the lines the
    // box lays out. Most lines here are out of view, where no layout of the box's stands for them.
    void displayedLineCountIsKept_data()
    {
        QTest::addColumn<Edit>("edit");
        // A change the box makes out of view (as a find dialog's Replace All may): `length`
        // characters from `offset` into a line replaced.
        const auto outOfView = [](int line, int offset, int length, const QString& with) {
            return [=](TextBox& edited) {
                const QString text = edited.text();
                qsizetype start = 0;
                for (int i = 0; i < line; ++i)
                    start = text.indexOf(QStringLiteral("\r\n"), start) + 2;
                edited.replace(start + offset, length, with);
            };
        };
        const QString grown = QStringLiteral("grown until it wraps ").repeated(4);
        QTest::newRow("a line out of view wraps")
            << Edit(outOfView(100, 0, 0, QStringLiteral("a line grows until it wraps ").repeated(4)));
        QTest::newRow("a wrapped line out of view shrinks") << Edit(outOfView(99, 0, 70, QString()));
        QTest::newRow("lines out of view changed one after the other")
            << Edit([outOfView, grown](TextBox& edited) {
                   outOfView(101, 0, 0, grown)(edited);
                   outOfView(105, 0, 0, grown)(edited);
               });
        QTest::newRow("lines out of view joined") << Edit([](TextBox& edited) {
            const QString text = edited.text();
            qsizetype end = 0;
            for (int i = 0; i < 91; ++i)
                end = text.indexOf(QStringLiteral("\r\n"), end) + 2;
            edited.replace(end - 2, 2, QString());
        });
        QTest::newRow("a line out of view split")
            << Edit(outOfView(104, 30, 0, QStringLiteral("\r\n")));
        const QString typed = QStringLiteral("typed words that wrap ").repeated(3);
        QTest::newRow("typing in view") << typeText(typed);
        QTest::newRow("typing out of view, undone and redone") << Edit([typed](TextBox& edited) {
            edited.setSelStart(edited.textLength());
            QTest::keyClicks(&edited, typed);
            edited.setSelStart(0);
            QCoreApplication::processEvents();
            edited.undoLastEdit();
            edited.displayedLineCount();
            edited.undoLastEdit();
        });
        const QString replacement = QStringLiteral("words that wrap ").repeated(5) + "\r\n";
        QTest::newRow("replacing everything, undone") << Edit([replacement](TextBox& edited) {
            edited.selectAll();
            edited.setSelText(replacement.repeated(30));
            edited.displayedLineCount();
            edited.undoLastEdit();
        });
        QTest::newRow("and redone") << Edit([replacement](TextBox& edited) {
            edited.selectAll();
            edited.setSelText(replacement.repeated(30));
            edited.undoLastEdit();
            edited.displayedLineCount();
            edited.undoLastEdit();
        });
        QTest::newRow("narrower") << Edit([](TextBox& edited) { edited.resize(230, 300); });
        QTest::newRow("narrower, measured while idle") << Edit([](TextBox& edited) {
            edited.resize(230, 300);
            QTest::qWait(1000);
        });
        QTest::newRow("larger font") << Edit([](TextBox& edited) { edited.setFontSize(12); });
        QTest::newRow("another face")
            << Edit([](TextBox& edited) { edited.setFontName(QStringLiteral("Fixedsys")); });
        QTest::newRow("bold") << Edit([](TextBox& edited) { edited.setFontBold(true); });
        QTest::newRow("new text") << Edit([](TextBox& edited) {
            edited.setText(QStringLiteral("墨舟 wraps long lines at the edge. ").repeated(40));
        });
    }
    void displayedLineCountIsKept()
    {
        QFETCH(Edit, edit);
        QStringList lines;
        for (int line = 0; line < 120; ++line)
            lines << QStringLiteral("墨舟 line %1 of words,\tsome wrap.")
                         .arg(line)
                         .repeated(line % 4);
        box->setText(lines.join(QStringLiteral("\r\n")));
        box->setSelStart(0);
        QCoreApplication::processEvents();
        box->displayedLineCount(); // every line counted
        edit(*box);
        const int counted = box->displayedLineCount(); // before the box shows the change

        TextBox fresh(window.get());
        fresh.setGeometry(box->geometry());
        fresh.setFontName(box->fontName());
        fresh.setFontSize(box->fontSize());
        fresh.setFontBold(box->fontBold());
        fresh.setText(box->text());
        fresh.show();
        QCOMPARE(counted, fresh.displayedLineCount());
        QCOMPARE(counted, linesTheBoxLaysOut(*box));
        QVERIFY(counted > int(box->text().count(QStringLiteral("\r\n"))) + 1);
    }

    // Many themes draw an unfocused selection in a faint colour or none; the box keeps the
    // focused one, so the find dialog can show what it found.
    void selectionShowsWithoutFocus()
    {
        const QColor highlight(200, 0, 0);
        QPalette theme = window->palette();
        theme.setColor(QPalette::Highlight, highlight);
        theme.setColor(QPalette::Inactive, QPalette::Highlight, theme.color(QPalette::Base));
        window->setPalette(theme);
        box->setFontSize(20);
        setUpBox(QStringLiteral("selected words"), 0);
        box->setSelLength(8);
        QLineEdit other(window.get());
        other.show();
        other.setFocus();
        QCoreApplication::processEvents();
        QVERIFY(!box->hasFocus());
        const QRect caret = box->caretRect(); // at the end of the selection
        const QImage image = box->viewport()->grab().toImage();
        int highlighted = 0;
        for (int x = caret.left() - 40; x < caret.left() - 2; ++x)
            highlighted += isHighlight(image.pixelColor(x, caret.center().y()), highlight) ? 1 : 0;
        QVERIFY2(highlighted > 10, qPrintable(QString::number(highlighted)));
    }

    // System colours are resolved again when the inherited palette changes (a theme switch).
    void colors()
    {
        box->setForeColor(0x0000FFu); // red, stored as 0x00BBGGRR
        box->setBackColor(platform::SystemWindowBackground);
        QPalette theme(QColor(40, 40, 40));
        theme.setColor(QPalette::Base, QColor(1, 2, 3));
        theme.setColor(QPalette::Highlight, QColor(4, 5, 6));
        window->setPalette(theme);
        QCOMPARE(box->palette().color(QPalette::Text), QColor(255, 0, 0));
        QCOMPARE(box->palette().color(QPalette::Base), QColor(1, 2, 3));
        QCOMPARE(box->palette().color(QPalette::Inactive, QPalette::Highlight), QColor(4, 5, 6));
        QCOMPARE(box->foreColor(), 0x0000FFu);
        QCOMPARE(box->backColor(), platform::SystemWindowBackground);
    }

    void fontAttributesAreKept()
    {
        box->setFontBold(true);
        box->setFontItalic(true);
        box->setFontUnderline(true);
        box->setFontStrikethru(true);
        box->setFontName(QStringLiteral("Fixedsys"));
        box->setFontSize(12.5f);
        QCOMPARE(box->fontName(), QStringLiteral("Fixedsys"));
        QCOMPARE(box->font().family(), platform::substituteFamily(QStringLiteral("Fixedsys")));
        QCOMPARE(box->fontSize(), 12.5f);
        QCOMPARE(box->font().pointSizeF(), 12.5);
        QVERIFY(box->fontBold() && box->fontItalic() && box->fontUnderline() &&
                box->fontStrikethru());
        // The text is laid out in that face: a line is as tall as its spacing.
        QCOMPARE(box->caretRect().height(), QFontMetrics(box->font()).lineSpacing());
    }

    void alignment_data()
    {
        QTest::addColumn<int>("alignment");
        QTest::newRow("left") << 0;
        QTest::newRow("right") << 1;
        QTest::newRow("centre") << 2;
    }

    void alignment()
    {
        QFETCH(int, alignment);
        box->setText(QStringLiteral("short"));
        box->setAlignment(alignment);
        QCOMPARE(box->alignment(), alignment);
        QCoreApplication::processEvents();
        // Where the text starts and ends, against the width the text may fill (the box less its
        // margins of 4 pixels).
        box->setSelStart(0);
        const int left = box->caretRect().left() - 4;
        box->setSelStart(5);
        const int width = box->caretRect().left() - 4 - left;
        const int free = box->viewport()->width() - 8 - width;
        const int expectedLeft = alignment == 0 ? 0 : alignment == 1 ? free : free / 2;
        QVERIFY(free > 100);
        QVERIFY2(std::abs(left - expectedLeft) < 3, qPrintable(QStringLiteral("%1 %2").arg(left).arg(expectedLeft)));
    }
};

QUILLPAD_TEST_MAIN(TextBoxTest)

#include "tst_textbox.moc"
