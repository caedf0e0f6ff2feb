#include "platform/AnsiCodec.h"
#include "platform/Printer.h"
#include "support/TestMain.h"

#include <QFile>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QRawFont>
#include <QRegularExpression>
#include <QTemporaryDir>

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
