#include "platform/Fonts.h"
#include "platform/WrappedLines.h"
#include "support/TestMain.h"

#include <QRandomGenerator>
#include <QTextLayout>

using platform::LineGeometry;
using platform::TextBuffer;
using platform::WrappedLines;

namespace {

constexpr qreal Width = 300;

LineGeometry geometry(const QString& face)
{
    LineGeometry result;
    result.font = platform::makeFont(face, 10.5);
    result.width = Width;
    result.option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    result.option.setTabStopDistance(48);
    return result;
}

// Where the lines after the first start when Qt lays the whole paragraph out at once.
QList<int> lineStartsLaidOutWhole(const QString& paragraph, const LineGeometry& geometry)
{
    QTextLayout layout(paragraph, geometry.font);
    layout.setTextOption(geometry.option);
    QList<int> starts;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(geometry.width);
        if (line.textStart() > 0)
            starts.append(line.textStart());
    }
    layout.endLayout();
    return starts;
}

QList<int> lineStarts(WrappedLines& lines, int paragraph)
{
    QList<int> starts;
    for (int line = 1; line < lines.lineCount(paragraph); ++line)
        starts.append(lines.lineStart(paragraph, line));
    return starts;
}

// Paragraphs that stress line breaking: runs without a break opportunity over many lines, words,
// spaces and tabs, Chinese with its punctuation, a line separator.
QString paragraph(const QString& kind)
{
    if (kind == u"unbroken")
        return QString(3000, u'x');
    if (kind == u"words")
        return QStringLiteral("The quick brown fox jumps over the lazy dog. ").repeated(60);
    if (kind == u"chinese")
        return QStringLiteral("墨舟记事：今天把文本框的撤销做完了，明天写测试。").repeated(60);
    if (kind == u"mixed")
        return QStringLiteral("word\tx-ray  (a) 墨舟，“引号”\u2028") + QString(400, u'y') +
               QStringLiteral("    ") + QString(90, u' ') + QStringLiteral("end. ").repeated(40);
    return QString();
}

// A buffer and its lines in the Song face, edited together as a text box edits them.
struct Edited {
    TextBuffer buffer;
    WrappedLines lines{buffer};

    explicit Edited(const QString& text)
    {
        lines.setGeometry(geometry(QStringLiteral("宋体")));
        replace(0, 0, text);
    }
    void replace(qsizetype from, qsizetype length, const QString& with)
    {
        const qsizetype removed = std::min(length, buffer.size() - from);
        lines.textReplaced(buffer.replace(from, length, with), from, removed, with.size());
    }
};

const QStringList Kinds = {QStringLiteral("unbroken"), QStringLiteral("words"),
                           QStringLiteral("chinese"), QStringLiteral("mixed")};

} // namespace

class WrappedLinesTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Broken a line at a time, a paragraph has the lines the whole paragraph laid out has.
    void linesAreThoseOfTheWholeParagraph_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("face");
        for (const QString& kind : Kinds) {
            for (const QString& face : {QStringLiteral("宋体"), QStringLiteral("Fixedsys")})
                QTest::addRow("%s, %s", qPrintable(kind), qPrintable(face))
                    << paragraph(kind) << face;
        }
        QTest::newRow("empty") << QString() << QStringLiteral("宋体");
        QTest::newRow("one short line") << QStringLiteral("short") << QStringLiteral("宋体");
    }
    void linesAreThoseOfTheWholeParagraph()
    {
        QFETCH(QString, text);
        QFETCH(QString, face);
        TextBuffer buffer;
        buffer.setText(text);
        WrappedLines lines(buffer);
        lines.setGeometry(geometry(face));
        const int estimated = lines.estimatedLineCount(0);
        QCOMPARE(lineStarts(lines, 0), lineStartsLaidOutWhole(text, lines.geometry()));
        QCOMPARE(lines.estimatedLineCount(0), lines.lineCount(0));
        // Before any line was broken the count was a guess, but not a wild one.
        QVERIFY2(estimated * 2 >= lines.lineCount(0) && estimated <= 2 * lines.lineCount(0) + 1,
                 qPrintable(QStringLiteral("%1 for %2").arg(estimated).arg(lines.lineCount(0))));
    }

    // After edits anywhere in a long paragraph, some of them looked at only near the edit and the
    // rest left to the slices of idle time, the lines are those of the edited paragraph laid out
    // anew: the lines kept, the lines confirmed and the ones broken again all agree.
    void editsKeepTheLinesRight_data()
    {
        QTest::addColumn<QString>("text");
        for (const QString& kind : Kinds)
            QTest::newRow(qPrintable(kind)) << paragraph(kind);
    }
    void editsKeepTheLinesRight()
    {
        QFETCH(QString, text);
        const QStringList inserts = {QStringLiteral("x"),
                                     QStringLiteral(" "),
                                     QStringLiteral("墨"),
                                     QStringLiteral("long insertion "),
                                     QStringLiteral("\t"),
                                     QStringLiteral("\r\n"),
                                     QString()};
        QRandomGenerator random(13);
        Edited edited(text);
        const TextBuffer& buffer = edited.buffer;
        WrappedLines& lines = edited.lines;
        lines.breakRemaining(QDeadlineTimer::Forever);
        for (int edit = 0; edit < 60; ++edit) {
            // Half of the edits where a line starts, where a line kept and a line moved meet.
            int from = random.bounded(int(buffer.size()) + 1);
            if (edit % 2 == 0) {
                const int paragraph = buffer.paragraphAt(from);
                const int line = lines.lineAt(paragraph, from - buffer.paragraphStart(paragraph));
                from = buffer.paragraphStart(paragraph) + lines.lineStart(paragraph, line);
            }
            const int removed = random.bounded(3) == 0 ? random.bounded(5) : 0;
            const QString& with = inserts[random.bounded(int(inserts.size()))];
            edited.replace(from, removed, with);
            // Now the caret's line, as a view would ask; now and then a slice of idle time.
            const int at = buffer.paragraphAt(from + with.size());
            lines.lineAt(at, int(from + with.size()) - buffer.paragraphStart(at));
            if (edit % 4 == 0)
                lines.breakRemaining(QDeadlineTimer(0));
            if (edit % 10 != 9)
                continue;
            for (int i = 0; i < buffer.paragraphCount(); ++i) {
                const QString paragraphText = buffer.paragraphText(i).toString();
                QCOMPARE(lineStarts(lines, i),
                         lineStartsLaidOutWhole(paragraphText, lines.geometry()));
            }
        }
        QVERIFY(lines.breakRemaining(QDeadlineTimer::Forever));
        QVERIFY(lines.isComplete());
    }

    // Text removed where a line starts, with nothing in its place: the line that started there
    // is not one to confirm the rest by.
    void removalsWhereALineStarts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("removed");
        for (const QString& kind : Kinds) {
            for (const int removed : {1, 3, 25})
                QTest::addRow("%s, %d removed", qPrintable(kind), removed)
                    << paragraph(kind) << removed;
        }
    }
    void removalsWhereALineStarts()
    {
        QFETCH(QString, text);
        QFETCH(int, removed);
        Edited edited(text);
        WrappedLines& lines = edited.lines;
        const int from = lines.lineStart(0, 6);
        edited.replace(from, removed, QString());
        QCOMPARE(lineStarts(lines, 0),
                 lineStartsLaidOutWhole(edited.buffer.text(), lines.geometry()));
    }

    // A whole text replaced and brought back, as undo does, finds its long paragraphs' lines
    // kept: nothing is left to break. Other text of the same length, or the same text at another
    // width, is broken anew.
    void textBroughtBackFindsItsLines_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("back");
        QTest::addColumn<qreal>("width");
        for (const QString& kind : Kinds) {
            const QString long_ = paragraph(kind).repeated(2);
            const QString two = long_ + QStringLiteral("\r\n") + long_;
            QTest::addRow("%s, the same text", qPrintable(kind)) << long_ << long_ << Width;
            QTest::addRow("%s, the same two paragraphs", qPrintable(kind)) << two << two << Width;
            QString other = two; // as long, with wider characters here and there
            for (qsizetype i = 0; i < other.size(); i += 7) {
                if (other[i] != u'\r' && other[i] != u'\n')
                    other[i] = u'W';
            }
            QTest::addRow("%s, other text", qPrintable(kind)) << two << other << Width;
            QTest::addRow("%s, another width", qPrintable(kind)) << two << two << Width / 2;
        }
    }
    void textBroughtBackFindsItsLines()
    {
        QFETCH(QString, text);
        QFETCH(QString, back);
        QFETCH(qreal, width);
        Edited edited(text);
        const TextBuffer& buffer = edited.buffer;
        WrappedLines& lines = edited.lines;
        QVERIFY(lines.breakRemaining(QDeadlineTimer::Forever));
        edited.replace(0, text.size(), QStringLiteral("x"));
        LineGeometry changed = lines.geometry();
        changed.width = width;
        if (width != Width)
            lines.setGeometry(changed);
        edited.replace(0, 1, back);
        if (back == text && width == Width)
            QVERIFY(lines.breakRemaining(QDeadlineTimer(0)));
        for (int i = 0; i < buffer.paragraphCount(); ++i)
            QCOMPARE(lineStarts(lines, i),
                     lineStartsLaidOutWhole(buffer.paragraphText(i).toString(), changed));
    }

    // The line that holds a position, and the ends of lines, as a caret and a paint ask for them.
    void positionsAndLines()
    {
        const QString text = paragraph(QStringLiteral("words"));
        TextBuffer buffer;
        buffer.setText(text);
        WrappedLines lines(buffer);
        lines.setGeometry(geometry(QStringLiteral("宋体")));
        const QList<int> starts = lineStartsLaidOutWhole(text, lines.geometry());
        QVERIFY(starts.size() > 3);
        QCOMPARE(lines.lineAt(0, 0), 0);
        QCOMPARE(lines.lineAt(0, starts[2] - 1), 2);
        QCOMPARE(lines.lineAt(0, starts[2]), 3); // a wrapped line's end belongs to the next
        QCOMPARE(lines.lineAt(0, int(text.size())), int(starts.size()));
        QCOMPARE(lines.lineEnd(0, 1), starts[1]);
        QCOMPARE(lines.lineEnd(0, int(starts.size())), int(text.size()));
    }

    // The running sums of the paragraphs' counts, which number the lines for the scroll bar,
    // agree with the counts themselves through edits that add and remove paragraphs, lines
    // broken on demand and in slices, and a new width.
    void sumsFollowTheCounts()
    {
        QString text;
        for (int i = 0; i < 12; ++i)
            text += paragraph(Kinds[i % Kinds.size()]).left(150 * i) + QStringLiteral("\r\n");
        const QStringList inserts = {QStringLiteral("x"), QStringLiteral("\r\n"),
                                     QStringLiteral("a\r\n\r\nb"),
                                     QStringLiteral("墨舟 ").repeated(40), QString()};
        QRandomGenerator random(7);
        Edited edited(text);
        const TextBuffer& buffer = edited.buffer;
        WrappedLines& lines = edited.lines;
        for (int edit = 0; edit < 80; ++edit) {
            const int from = random.bounded(int(buffer.size()) + 1);
            const qsizetype removed = std::min<qsizetype>(
                random.bounded(2) ? random.bounded(400) : 0, buffer.size() - from);
            const QString& with = inserts[random.bounded(int(inserts.size()))];
            edited.replace(from, removed, with);
            const int at = buffer.paragraphAt(from);
            lines.lineAt(at, int(from) - buffer.paragraphStart(at));
            if (edit % 3 == 0)
                lines.breakRemaining(QDeadlineTimer(0));
            if (edit == 40) {
                LineGeometry narrower = lines.geometry();
                narrower.width = Width / 2;
                lines.setGeometry(narrower);
            }
            int sum = 0;
            for (int p = 0; p < buffer.paragraphCount(); ++p) {
                QCOMPARE(lines.linesBefore(p), sum);
                for (int line = sum; line < sum + lines.estimatedLineCount(p); ++line)
                    QCOMPARE(lines.paragraphHoldingLine(line), p);
                sum += lines.estimatedLineCount(p);
            }
            QCOMPARE(lines.lineTotal(), sum);
            QCOMPARE(lines.paragraphHoldingLine(sum + 5), buffer.paragraphCount() - 1);
        }
        // Once every line is broken the counts are exact.
        lines.breakRemaining(QDeadlineTimer::Forever);
        int exact = 0;
        for (int p = 0; p < buffer.paragraphCount(); ++p)
            exact +=
                int(lineStartsLaidOutWhole(buffer.paragraphText(p).toString(), lines.geometry())
                        .size()) +
                1;
        QCOMPARE(lines.lineTotal(), exact);
    }

    // Empty lines cost nothing to break: a load of 32,767 of them is known at once.
    void emptyLines()
    {
        Edited edited(QStringLiteral("\r\n").repeated(32767));
        WrappedLines& lines = edited.lines;
        QCOMPARE(edited.buffer.paragraphCount(), 32768);
        QVERIFY(lines.breakRemaining(QDeadlineTimer(2000)));
        QCOMPARE(lines.lineCount(32767), 1);
        QCOMPARE(lines.estimatedLineCount(100), 1);
    }
};

QUILLPAD_TEST_MAIN(WrappedLinesTest)
#include "tst_wrappedlines.moc"
