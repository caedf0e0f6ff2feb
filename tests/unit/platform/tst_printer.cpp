#include "platform/AnsiCodec.h"
#include "platform/Printer.h"
#include "support/TestMain.h"

#include <QFile>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPaintEngine>
#include <QPainter>
#include <QPdfWriter>
#include <QRawFont>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <limits>

using namespace platform;

namespace {

const QString Ten = QStringLiteral("一二三四五六七八九十");

// Pages of ten ideographs across and three lines down, in the printer's font on a PDF page.
struct SmallPages {
    QTemporaryDir folder;
    QPdfWriter writer{folder.filePath(QStringLiteral("unused.pdf"))};
    QFont font = printerFont();
    QFontMetricsF metrics{font, &writer};
    QSizeF area{metrics.horizontalAdvance(Ten) + 1, metrics.lineSpacing() * 3.5};

    QStringList pages(const QString& text)
    {
        const PageLayout layout(text, font, &writer, area);
        QStringList pages;
        for (int page = 0; page < layout.pageCount(); ++page)
            pages << layout.pageLines(page).join(u'\n');
        return pages;
    }
};

// A page at the PDF writer's resolution that records where each run of text is drawn.
class RecordingPage : public QPaintDevice {
public:
    struct Run {
        QPointF origin; // the start of its baseline
        QString text;
    };

    const QList<Run>& runs() const { return m_engine.runs; }
    QPaintEngine* paintEngine() const override { return &m_engine; }

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return Resolution;
        case PdmWidth:
            return 210 * Resolution * 10 / 254; // A4
        case PdmHeight:
            return 297 * Resolution * 10 / 254;
        case PdmWidthMM:
            return 210;
        case PdmHeightMM:
            return 297;
        case PdmDepth:
            return 32;
        case PdmNumColors:
            return std::numeric_limits<int>::max();
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return int(devicePixelRatioFScale());
        default:
            return QPaintDevice::metric(metric);
        }
    }

private:
    static constexpr int Resolution = 1200;

    struct Engine : QPaintEngine {
        QList<Run> runs;

        Engine() : QPaintEngine(AllFeatures) {}
        bool begin(QPaintDevice*) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState&) override {}
        void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
        void drawTextItem(const QPointF& origin, const QTextItem& item) override
        {
            runs.append({origin, item.text()});
        }
        Type type() const override { return User; }
    };
    mutable Engine m_engine;
};

// Lays out the text on recording pages as wide as ten ideographs and draws its first page.
struct RecordedPage {
    RecordingPage page;
    QFont font = printerFont();
    QFontMetricsF metrics{font, &page};
    QSizeF area{metrics.horizontalAdvance(Ten) + 1, metrics.lineSpacing() * 20.5};
    PageLayout layout;

    explicit RecordedPage(const QString& text) : layout(text, font, &page, area)
    {
        QPainter painter(&page);
        layout.drawPage(painter, 0);
    }

    // Where the run of text was drawn, or (-1, -1) if it was not.
    QPointF originOf(const QString& text) const
    {
        for (const RecordingPage::Run& run : page.runs()) {
            if (run.text == text)
                return run.origin;
        }
        return {-1, -1};
    }
};

int pdfPageCount(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    return int(QString::fromLatin1(file.readAll())
                   .count(QRegularExpression(QStringLiteral("/Type\\s*/Page\\b"))));
}

} // namespace

class TestPrinter : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void pages_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("pages");
        const QString five = Ten.left(5);
        QTest::newRow("empty text: one empty line") << QString() << QStringList{QString()};
        QTest::newRow("CR LF, LF and CR each end a line")
            << QStringLiteral("a\r\nb\nc\rd") << QStringList{QStringLiteral("a\nb\nc"), "d"};
        QTest::newRow("a line end at the end leaves an empty last line")
            << QStringLiteral("a\r\n") << QStringList{QStringLiteral("a\n")};
        QTest::newRow("a line as wide as the page") << Ten << QStringList{Ten};
        QTest::newRow("a longer line wraps at the right margin")
            << Ten + Ten + five << QStringList{Ten + u'\n' + Ten + u'\n' + five};
        QTest::newRow("three lines fill a page")
            << QStringLiteral("1\r\n2\r\n3") << QStringList{QStringLiteral("1\n2\n3")};
        QTest::newRow("the fourth line starts a new page")
            << QStringLiteral("1\r\n2\r\n3\r\n4") << QStringList{QStringLiteral("1\n2\n3"), "4"};
        QTest::newRow("wrapped lines fill pages too")
            << Ten + Ten + Ten + five << QStringList{Ten + u'\n' + Ten + u'\n' + Ten, five};
        QTest::newRow("empty lines take their place")
            << QStringLiteral("\r\n\r\n\r\nx") << QStringList{QStringLiteral("\n\n"), "x"};
    }

    void pages()
    {
        QFETCH(QString, text);
        SmallPages small;
        QTEST(small.pages(text), "pages");
    }

    // Wrapping loses nothing: the printed lines, in order, hold every character of the text
    // but the line ends, and none is wider than the page.
    void wrappingKeepsEveryCharacterWithinTheMargins()
    {
        SmallPages small;
        const QString text = QStringLiteral("word word word word word\tword\r\n") +
                             QString(47, u'x') +
                             QStringLiteral("\n混合 mixed 文字和 words, 标点。") + Ten.repeated(4) +
                             QStringLiteral("\r\n\r\nend");
        const PageLayout layout(text, small.font, &small.writer, small.area);
        QString printed;
        int lines = 0;
        for (int page = 0; page < layout.pageCount(); ++page) {
            const QStringList pageLines = layout.pageLines(page);
            QVERIFY(pageLines.size() <= 3);
            for (const QString& line : pageLines) {
                const QString visible = QString(line).remove(QRegularExpression(u"\\s+$"_qs));
                QVERIFY2(small.metrics.horizontalAdvance(visible) <= small.area.width(),
                         qPrintable(line));
                printed += line;
                ++lines;
            }
        }
        QCOMPARE(printed, QString(text).remove(u'\r').remove(u'\n'));
        QVERIFY(lines > 10);
    }

    // Tab stops stand every eight character widths of the printer's face, whatever the
    // printer's resolution.
    void tabStops_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("run"); // the run after the tab
        QTest::addColumn<int>("column");  // where it starts, in character widths
        QTest::newRow("a tab after a letter") << QStringLiteral("a\tb") << "b" << 8;
        QTest::newRow("a tab first") << QStringLiteral("\tb") << "b" << 8;
        QTest::newRow("a tab after the first stop") << QStringLiteral("abcdefghi\tb") << "b" << 16;
        QTest::newRow("two tabs") << QStringLiteral("a\t\tb") << "b" << 16;
        QTest::newRow("an ideograph is two widths") << QStringLiteral("一二三四五\tb") << "b" << 16;
    }

    void tabStops()
    {
        QFETCH(QString, text);
        QFETCH(QString, run);
        QFETCH(int, column);
        const RecordedPage printed(text);
        QCOMPARE(printed.layout.pageLines(0), QStringList{text});
        const QPointF origin = printed.originOf(run);
        const qreal expected = column * printed.metrics.horizontalAdvance(u' ');
        QVERIFY2(qAbs(origin.x() - expected) < 0.5,
                 qPrintable(QStringLiteral("%1, not %2").arg(origin.x()).arg(expected)));
    }

    // Every printed line stands one line spacing of the printer's face below the one before,
    // on its baseline, whatever faces its characters come from: the Song face lacks some
    // two thousand GBK characters, whose fallback face has a taller ascent.
    void linesStandOnEvenlySpacedBaselines()
    {
        const QString lacking = QStringLiteral("刏刯剈");
        QFont song(printerFont().families().constFirst());
        song.setPixelSize(12);
        QVERIFY(!QRawFont::fromFont(song).supportsCharacter(lacking[0]));
        const QStringList lines = {QStringLiteral("一二三"),       lacking,
                                   QStringLiteral("abc"),          QStringLiteral("a") + lacking,
                                   lacking + QStringLiteral("一"), QStringLiteral("末行")};
        const RecordedPage printed(lines.join(QStringLiteral("\r\n")));
        QCOMPARE(printed.layout.pageLines(0), lines);
        QList<qreal> baselines;
        for (const RecordingPage::Run& run : printed.page.runs()) {
            if (!baselines.contains(run.origin.y()))
                baselines << run.origin.y();
        }
        QCOMPARE(baselines.size(), lines.size());
        for (int row = 0; row < baselines.size(); ++row) {
            const qreal expected = printed.metrics.ascent() + row * printed.metrics.lineSpacing();
            QVERIFY2(qAbs(baselines[row] - expected) < 0.5,
                     qPrintable(QStringLiteral("line %1 at %2, not %3")
                                    .arg(row + 1)
                                    .arg(baselines[row])
                                    .arg(expected)));
        }
    }

    // Every character of the code page prints in the printer's faces, not as a missing glyph.
    void thePrinterFontHasEveryGbkCharacter()
    {
        QList<QRawFont> faces;
        for (const QString& family : printerFont().families()) {
            QFont face(family);
            face.setPixelSize(12);
            faces << QRawFont::fromFont(face);
            QCOMPARE(faces.last().familyName(), family); // the face is installed
        }
        QString missing;
        for (int lead = 0x81; lead <= 0xFE; ++lead) {
            for (int trail = 0x40; trail <= 0xFE; ++trail) {
                const char bytes[] = {char(lead), char(trail)};
                const QString decoded = ansiToText(QByteArray(bytes, 2));
                const char32_t code = decoded.toUcs4().value(0);
                // Unassigned codes decode to placeholders; user-defined ones to private use.
                if (decoded.size() != 1 || isPlaceholder(decoded[0]) ||
                    QChar::category(code) == QChar::Other_PrivateUse)
                    continue;
                const bool printable = std::any_of(faces.cbegin(), faces.cend(), [&](auto& f) {
                    return f.supportsCharacter(code);
                });
                if (!printable)
                    missing += decoded;
            }
        }
        QVERIFY2(missing.isEmpty(), qPrintable(missing.left(50)));
    }

    void aPdfHasThePagesOfTheLayout_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << QString();
        QTest::newRow("one line") << QStringLiteral("你好");
        QTest::newRow("three pages of lines") << QStringLiteral("行\r\n").repeated(150);
    }

    void aPdfHasThePagesOfTheLayout()
    {
        QFETCH(QString, text);
        QTemporaryDir folder;
        const QPageLayout a5(QPageSize(QPageSize::A5), QPageLayout::Portrait,
                             QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter);
        const QString path = folder.filePath(QStringLiteral("out.pdf"));
        QVERIFY(writePdf(text, a5, path));
        QPdfWriter measure(folder.filePath(QStringLiteral("unused.pdf")));
        measure.setPageLayout(a5);
        const PageLayout expected(text, printerFont(), &measure,
                                  a5.paintRectPixels(measure.resolution()).size());
        QCOMPARE(pdfPageCount(path), expected.pageCount());
        if (text.size() > 100)
            QVERIFY(expected.pageCount() >= 3);
    }

    void aPdfThatCannotBeWrittenFails()
    {
        QTemporaryDir folder;
        const QPageLayout a4(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF());
        QVERIFY(
            !writePdf(QStringLiteral("x"), a4, folder.filePath(QStringLiteral("none/out.pdf"))));
    }
};

QUILLPAD_TEST_MAIN(TestPrinter)
#include "tst_printer.moc"
