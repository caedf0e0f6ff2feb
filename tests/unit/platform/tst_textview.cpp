#include "platform/Fonts.h"
#include "platform/TextView.h"
#include "support/TestMain.h"

#include <QImage>
#include <QPainter>
#include <QRandomGenerator>

using platform::TextBuffer;
using platform::TextView;

namespace {

constexpr QSize Screen(300, 200);

platform::LineGeometry geometry(Qt::Alignment alignment = Qt::AlignLeft, qreal width = 292)
{
    platform::LineGeometry result;
    result.font = platform::makeFont(QStringLiteral("宋体"), 10.5);
    result.width = width;
    result.option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    result.option.setAlignment(alignment);
    return result;
}

// A buffer with its view, edited together.
struct Shown {
    TextBuffer buffer;
    TextView view{buffer};

    explicit Shown(const QString& text, Qt::Alignment alignment = Qt::AlignLeft)
    {
        view.setGeometry(geometry(alignment));
        replace(0, 0, text);
    }
    void replace(qsizetype from, qsizetype length, const QString& with)
    {
        const qsizetype removed = std::min(length, buffer.size() - from);
        view.textReplaced(buffer.replace(from, length, with), from, removed, with.size());
    }
    QImage drawn(qsizetype selectionStart = 0, qsizetype selectionEnd = 0)
    {
        QImage image(Screen, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        view.draw(painter, QRectF(QPointF(0, 0), Screen), selectionStart, selectionEnd,
                  {Qt::black, Qt::darkBlue, Qt::white});
        return image;
    }
};

const QStringList Documents = {
    QStringLiteral("The quick brown fox jumps over the lazy dog.\r\n").repeated(30),
    QString(3000, u'x'),
    QStringLiteral("墨舟记事：今天把文本框的撤销做完了，明天写测试。").repeated(40),
    QStringLiteral("a\rb\nc\r\n\u2029tab\there\u2028x\r\n\r\nword ").repeated(20),
};

} // namespace

class TextViewTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // A click on the caret's place puts the caret back where it was, for every position a caret
    // can take, near the top of the view and scrolled down, in every alignment.
    void caretAndClickAgree_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("alignment");
        for (int i = 0; i < Documents.size(); ++i) {
            for (const Qt::Alignment alignment : {Qt::AlignLeft, Qt::AlignRight, Qt::AlignHCenter})
                QTest::addRow("document %d, alignment %d", i, int(alignment))
                    << Documents[i] << int(alignment);
        }
    }
    void caretAndClickAgree()
    {
        QFETCH(QString, text);
        QFETCH(int, alignment);
        Shown shown(text, Qt::Alignment(alignment));
        for (const int scrolled : {0, 7}) {
            shown.view.setTop(shown.view.lineBelow({0, 0}, scrolled));
            const qsizetype visible = shown.view.lineEnd(shown.view.lineBelow(shown.view.top(), 12));
            for (qsizetype position = shown.view.lineStart(shown.view.top()); position <= visible; ++position) {
                if (position > 0 && platform::lineBreakLength(text, position - 1) == 2)
                    continue; // between CR and LF
                const QRectF caret = shown.view.caretRect(position, 1);
                QCOMPARE(shown.view.positionAt(caret.center()), position);
            }
        }
    }

    // Lines are counted and numbered the same way whichever way the view goes through them.
    void linesAreNumberedInOrder()
    {
        Shown shown(Documents[3] + Documents[0] + Documents[2]);
        shown.view.lines().breakRemaining(QDeadlineTimer::Forever);
        const int total = shown.view.lineTotal();
        TextView::Line line;
        for (int number = 0; number < total; ++number) {
            QCOMPARE(shown.view.lineNumbered(number), line);
            QCOMPARE(shown.view.lineNumber(line), number);
            // Five down and five up again: where it started, unless the text ended first.
            const int back = std::max(0, std::min(number + 5, total - 1) - 5);
            QCOMPARE(shown.view.lineBelow(shown.view.lineBelow(line, 5), -5),
                     shown.view.lineNumbered(back));
            line = shown.view.lineBelow(line, 1);
        }
        QCOMPARE(shown.view.lineBelow(line, 1), line); // the last line
    }

    // After any edit the screen shows what a view made for the edited text shows: the layouts
    // kept from before the edit are the ones still right.
    void editsDrawWhatAFreshViewDraws()
    {
        QRandomGenerator random(7);
        const QStringList inserts = {QStringLiteral("x"), QStringLiteral(" "), QStringLiteral("墨"),
                                     QStringLiteral("\r\n"), QStringLiteral("\t"), QString()};
        for (const QString& text : Documents) {
            Shown edited(text);
            edited.view.setTop({0, 2});
            for (int edit = 0; edit < 40; ++edit) {
                const qsizetype near = edited.view.lineStart(edited.view.top()) + random.bounded(400);
                const qsizetype from = std::min(near, edited.buffer.size());
                edited.replace(from, random.bounded(3), inserts[random.bounded(int(inserts.size()))]);
                const QImage got = edited.drawn(from, from + 30);
                edited.view.dropHiddenLayouts();
                Shown fresh(edited.buffer.text());
                fresh.view.setTop(edited.view.top());
                QVERIFY2(got == fresh.drawn(from, from + 30),
                         qPrintable(QStringLiteral("edit %1 at %2").arg(edit).arg(from)));
            }
        }
    }

    // The selection is drawn in the highlight colours, a selected line break included; nothing
    // else is.
    void selectionIsHighlighted()
    {
        Shown shown(QStringLiteral("abc\r\ndef"));
        const auto highlighted = [](const QImage& image, QRectF area) {
            for (int y = int(area.top()) + 1; y < int(area.bottom()) - 1; ++y) {
                for (int x = int(area.left()) + 1; x < int(area.right()) - 1; ++x) {
                    if (image.pixelColor(x, y) == QColor(Qt::darkBlue))
                        return true;
                }
            }
            return false;
        };
        const QImage image = shown.drawn(1, 5); // "bc" and the break
        const QRectF a = shown.view.caretRect(0, 1) | shown.view.caretRect(1, 1);
        const QRectF bc = shown.view.caretRect(1, 1) | shown.view.caretRect(3, 1);
        const QRectF lineBreak = shown.view.caretRect(3, 4);
        const QRectF d = shown.view.caretRect(5, 1) | shown.view.caretRect(6, 1);
        QVERIFY(!highlighted(image, a));
        QVERIFY(highlighted(image, bc));
        QVERIFY(highlighted(image, lineBreak));
        QVERIFY(!highlighted(image, d));
    }

    // A new width keeps the character that was first on the screen on its first line.
    void aNewWidthKeepsTheFirstCharacterShown()
    {
        Shown shown(Documents[2]);
        shown.view.setTop({0, 10});
        const qsizetype first = shown.view.lineStart(shown.view.top());
        shown.view.setGeometry(geometry(Qt::AlignLeft, 150));
        const TextView::Line top = shown.view.top();
        QVERIFY(shown.view.lineStart(top) <= first && first < shown.view.lineEnd(top));
    }
};

QUILLPAD_TEST_MAIN(TextViewTest)
#include "tst_textview.moc"
