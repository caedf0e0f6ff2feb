#include "platform/Fonts.h"
#include "platform/TextBoxLayout.h"
#include "support/TestMain.h"

#include <QPlainTextDocumentLayout>
#include <QPlainTextEdit>
#include <QRandomGenerator>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <memory>

using platform::TextBoxLayout;

namespace {
enum class Faces { One, Mixed };
}
Q_DECLARE_METATYPE(Faces)

namespace {

// Which characters the random paragraphs hold. Qt's layout gives a line inside a run without a
// break opportunity the height of the run's tallest character, looked ahead to the end of the run;
// the box's gives it its own characters' height. Where everything is drawn in one face the two
// agree to the pixel.

// Random paragraphs built from pieces that stress line breaking: runs without a break
// opportunity longer than a line, spaces and tabs, hyphens, and with mixed faces Chinese text
// and its punctuation (no break before "，"), a line separator, and bytes kept from an
// undecodable file (lone surrogates).
QString randomText(QRandomGenerator& random, int pieces, Faces faces)
{
    static const QStringList oneFace = {
        QStringLiteral("x"), QStringLiteral(" "),   QStringLiteral("word "), QStringLiteral("\t"),
        QStringLiteral("-"), QStringLiteral("   "), QStringLiteral("(a)"),   QStringLiteral("ABC"),
        QStringLiteral("="), QStringLiteral("42"),
    };
    static const QStringList mixed =
        oneFace + QStringList{
                      QStringLiteral("墨舟"),   QStringLiteral("，"),   QStringLiteral("。"),
                      QStringLiteral("\u2028"), QString(QChar(0xDC80)), QStringLiteral("“引号”"),
                  };
    const QStringList& alphabet = faces == Faces::One ? oneFace : mixed;
    QString text;
    for (int i = 0; i < pieces; ++i) {
        const QString& piece = alphabet[random.bounded(int(alphabet.size()))];
        // Now and then a long run of one piece, so that runs span several lines.
        text += random.bounded(8) == 0 ? piece.repeated(random.bounded(20, 200)) : piece;
    }
    return text;
}

struct Line {
    int start;
    int length;
    qreal y;
    qreal width;
    bool operator==(const Line&) const = default;
};

QList<Line> linesOf(const QTextLayout& layout, Faces faces = Faces::One)
{
    QList<Line> lines;
    for (int i = 0; i < layout.lineCount(); ++i) {
        const QTextLine line = layout.lineAt(i);
        const qreal y = faces == Faces::One ? line.y() : 0;
        lines.append({line.textStart(), line.textLength(), y, line.naturalTextWidth()});
    }
    return lines;
}

QString describe(const QList<Line>& lines)
{
    QStringList parts;
    for (const Line& line : lines)
        parts << QStringLiteral("%1+%2@%3").arg(line.start).arg(line.length).arg(line.y);
    return parts.join(u' ');
}

// The first line where two layouts of a text part, with the text around it.
QString firstDifference(const QString& text, const QList<Line>& want, const QList<Line>& got)
{
    qsizetype i = 0;
    while (i < want.size() && i < got.size() && want[i] == got[i])
        ++i;
    const auto show = [&](const QList<Line>& lines) {
        if (i >= lines.size())
            return QStringLiteral("none");
        const Line& line = lines[i];
        return QStringLiteral("%1+%2@%3 w%4 \"%5\"")
            .arg(line.start)
            .arg(line.length)
            .arg(line.y)
            .arg(line.width)
            .arg(text.mid(line.start, line.length));
    };
    return QStringLiteral("line %1 of %2/%3; before: \"%4\"\n Qt  %5\n box %6")
        .arg(i)
        .arg(want.size())
        .arg(got.size())
        .arg(i < want.size() ? text.mid(std::max(0, want[i].start - 30), 30) : QString())
        .arg(show(want), show(got));
}

// A plain text editor with the box's options, its document laid out by Qt's plain text layout
// or by the box's.
std::unique_ptr<QPlainTextEdit> editor(const QString& text, const QFont& font, int alignment,
                                       bool ownLayout)
{
    auto edit = std::make_unique<QPlainTextEdit>();
    if (ownLayout) {
        auto* doc = new QTextDocument(edit.get());
        doc->setDocumentLayout(new TextBoxLayout(doc));
        edit->setDocument(doc);
    }
    edit->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    edit->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    edit->setFont(font);
    QTextOption option = edit->document()->defaultTextOption();
    option.setAlignment(Qt::Alignment(alignment));
    edit->document()->setDefaultTextOption(option);
    edit->setPlainText(text);
    edit->show();
    return edit;
}

// Lays out every block, shown or not, and returns the document's line count.
int layOutAll(QTextDocument& doc)
{
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next())
        doc.documentLayout()->blockBoundingRect(block);
    return doc.lineCount();
}

} // namespace

class TextBoxLayoutTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The box's layout breaks every block where Qt's plain text layout breaks it, in the faces
    // the box uses, aligned every way, at many widths; in one face the lines' positions and the
    // blocks' rectangles are Qt's too.
    void sameLinesAsQtLayout_data()
    {
        QTest::addColumn<QString>("fontName");
        QTest::addColumn<int>("alignment");
        QTest::addColumn<Faces>("faces");
        for (const Faces faces : {Faces::One, Faces::Mixed}) {
            const char* const kind = faces == Faces::One ? "one face" : "mixed faces";
            QTest::addRow("宋体, left, %s", kind)
                << QStringLiteral("宋体") << int(Qt::AlignLeft) << faces;
            QTest::addRow("宋体, centred, %s", kind)
                << QStringLiteral("宋体") << int(Qt::AlignHCenter) << faces;
            QTest::addRow("Fixedsys, right, %s", kind)
                << QStringLiteral("Fixedsys") << int(Qt::AlignRight) << faces;
            QTest::addRow("DejaVu Sans, left, %s", kind)
                << QStringLiteral("DejaVu Sans") << int(Qt::AlignLeft) << faces;
        }
    }
    void sameLinesAsQtLayout()
    {
        QFETCH(QString, fontName);
        QFETCH(int, alignment);
        QFETCH(Faces, faces);
        const QFont font = platform::makeStyledFont(fontName, 10, QFont());
        QRandomGenerator random(20261213);
        for (int round = 0; round < 12; ++round) {
            QStringList paragraphs;
            for (int i = 0; i < 6; ++i)
                paragraphs << randomText(random, random.bounded(1, 60), faces);
            const QString text = paragraphs.join(u'\n');
            const auto expected = editor(text, font, alignment, false);
            const auto actual = editor(text, font, alignment, true);
            for (const int width : {60, 97, 150, 233, 400}) {
                expected->resize(width, 200);
                actual->resize(width, 200);
                QTextDocument* want = expected->document();
                QTextDocument* got = actual->document();
                for (QTextBlock wanted = want->begin(), block = got->begin(); wanted.isValid();
                     wanted = wanted.next(), block = block.next()) {
                    const QRectF wantRect = want->documentLayout()->blockBoundingRect(wanted);
                    const QRectF gotRect = got->documentLayout()->blockBoundingRect(block);
                    const QList<Line> wantLines = linesOf(*wanted.layout(), faces);
                    const QList<Line> gotLines = linesOf(*block.layout(), faces);
                    const bool sameRect = faces == Faces::One ? gotRect == wantRect
                                                              : gotRect.width() == wantRect.width();
                    QVERIFY2(
                        gotLines == wantLines && sameRect,
                        qPrintable(QStringLiteral("width %1, %2")
                                       .arg(width)
                                       .arg(firstDifference(wanted.text(), wantLines, gotLines))));
                }
                QCOMPARE(layOutAll(*got), layOutAll(*want));
            }
        }
    }

    // An input method's composition is laid out within its line, as Qt lays it out.
    void compositionBreaksLikeQt()
    {
        const QFont font = platform::makeStyledFont(QStringLiteral("宋体"), 10, QFont());
        QRandomGenerator random(7);
        for (int round = 0; round < 40; ++round) {
            const QString text = randomText(random, random.bounded(1, 40), Faces::Mixed);
            const QString preedit = randomText(random, random.bounded(1, 6), Faces::Mixed);
            const int at = random.bounded(int(text.size()) + 1);
            QTextLayout want(text, font);
            QTextLayout got(text, font);
            for (QTextLayout* layout : {&want, &got}) {
                QTextOption option;
                option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
                layout->setTextOption(option);
                layout->setPreeditArea(at, preedit);
            }
            want.beginLayout();
            for (QTextLine line = want.createLine(); line.isValid(); line = want.createLine())
                line.setLineWidth(120);
            want.endLayout();
            got.beginLayout();
            platform::breakIntoLines(got, text, 120, [](QTextLine&) {});
            got.endLayout();
            QCOMPARE(describe(linesOf(got, Faces::Mixed)), describe(linesOf(want, Faces::Mixed)));
        }
    }

    // The layout follows edits as Qt's does: an edit within a line, a new line, a merge, an
    // undo; afterwards every block has the lines a fresh layout would give it.
    void followsEdits()
    {
        const QFont font = platform::makeStyledFont(QStringLiteral("宋体"), 10, QFont());
        const QString start = QStringLiteral("x").repeated(300) + QStringLiteral("\nshort\n") +
                              QStringLiteral("墨舟 ").repeated(40);
        const auto edited = editor(start, font, Qt::AlignLeft, true);
        edited->resize(200, 200);
        QTextDocument* doc = edited->document();
        layOutAll(*doc);
        QTextCursor cursor(doc);
        cursor.setPosition(150);
        cursor.insertText(QStringLiteral(" a space "));
        cursor.insertBlock();
        cursor.movePosition(QTextCursor::End);
        cursor.insertText(QStringLiteral("y").repeated(90));
        cursor.setPosition(0);
        cursor.movePosition(QTextCursor::EndOfBlock);
        cursor.deleteChar(); // merges the first two lines
        doc->undo();

        const auto fresh = editor(doc->toPlainText(), font, Qt::AlignLeft, false);
        fresh->resize(200, 200);
        QCOMPARE(layOutAll(*doc), layOutAll(*fresh->document()));
        for (QTextBlock block = doc->begin(), want = fresh->document()->begin(); want.isValid();
             block = block.next(), want = want.next()) {
            QCOMPARE(doc->documentLayout()->blockBoundingRect(block),
                     fresh->document()->documentLayout()->blockBoundingRect(want));
            QCOMPARE(describe(linesOf(*block.layout())), describe(linesOf(*want.layout())));
        }
    }
};

QUILLPAD_TEST_MAIN(TextBoxLayoutTest)
#include "tst_textboxlayout.moc"
