#include "MainFixture.h"
#include "platform/AnsiCodec.h"
#include "support/TestMain.h"
#include "tools/Form7.h"

#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>

#include <iconv.h>

using testing::MainFixture;
using testing::scriptedHost;
using testing::whileModal;

namespace {

// The bytes of a character in code page 936 through glibc's converter, a reference that does
// not share the editor's code.
QByteArray glibcCp936(const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    iconv_t cd = iconv_open("CP936", "UTF-8");
    if (cd == iconv_t(-1))
        return {};
    QByteArray in = utf8;
    char out[16] = {};
    char* inPtr = in.data();
    char* outPtr = out;
    size_t inLeft = size_t(in.size());
    size_t outLeft = sizeof out;
    const size_t done = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
    iconv_close(cd);
    return done == size_t(-1) ? QByteArray() : QByteArray(out, int(outPtr - out));
}

QByteArray code(int value)
{
    const char bytes[] = {char(value >> 8), char(value & 0xFF)};
    return QByteArray(bytes, 2);
}

} // namespace

class TestSymbols : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init() { scriptedHost().reset(); }

    void theListItems_data()
    {
        QTest::addColumn<int>("index"); // 0-based
        QTest::addColumn<QString>("symbol");
        QTest::addColumn<int>("codeValue");
        QTest::newRow("first: ⒈") << 0 << "\u2488" << 0xA2B1;
        QTest::newRow("20th: ⒛") << 19 << "\u249B" << 0xA2C4;
        QTest::newRow("21st: ⑴") << 20 << "\u2474" << 0xA2C5;
        QTest::newRow("40th: ⒇") << 39 << "\u2487" << 0xA2D8;
        QTest::newRow("41st: ①") << 40 << "\u2460" << 0xA2D9;
        QTest::newRow("48th: ⑧") << 47 << "\u2467" << 0xA2E0;
        QTest::newRow("49th: 、") << 48 << "\u3001" << 0xA1A2;
        QTest::newRow("middle dot") << 50 << "\u00B7" << 0xA1A4;
        QTest::newRow("dash") << 56 << "\u2014" << 0xA1AA;
        QTest::newRow("tilde") << 57 << "\uFF5E" << 0xA1AB;
        QTest::newRow("last: ↓") << 139 << "\u2193" << 0xA1FD;
    }

    // Each item is one character whose bytes in code page 936 are its code, by the editor's
    // code page and by glibc's.
    void theListItems()
    {
        QFETCH(int, index);
        QFETCH(QString, symbol);
        QFETCH(int, codeValue);
        const QStringList symbols = tools::Form7::symbols();
        QCOMPARE(symbols.size(), 140);
        QCOMPARE(symbols[index], symbol);
        QCOMPARE(platform::textToAnsi(symbol), code(codeValue));
        QCOMPARE(glibcCp936(symbol), code(codeValue));
    }

    void everySymbolIsOneDoubleByteCharacter()
    {
        const QStringList symbols = tools::Form7::symbols();
        QCOMPARE(QSet<QString>(symbols.begin(), symbols.end()).size(), 140);
        for (const QString& symbol : symbols) {
            QCOMPARE(symbol.size(), 1);
            QVERIFY(!platform::isPlaceholder(symbol[0]));
            QCOMPARE(glibcCp936(symbol).size(), 2);
        }
        // ⑨, ⑩, the ideographic space and the last cell of row 1 are not offered.
        for (const QString& absent : {QStringLiteral("⑨"), QStringLiteral("⑩"),
                                      QStringLiteral("\u3000"), QStringLiteral("\u3013")})
            QVERIFY(!symbols.contains(absent));
    }

    void theDialogShowsThemInTenColumns()
    {
        MainFixture fixture;
        QPointer<tools::Form7> form = new tools::Form7(fixture.main);
        form->showModeless();
        QListWidget* list = form->List1;
        QCOMPARE(list->count(), 140);
        QCOMPARE(list->currentRow(), 0);
        QCOMPARE(list->font().pointSizeF(), 13.0);
        const QRect first = list->visualItemRect(list->item(0));
        QCOMPARE(list->visualItemRect(list->item(1)).left(), first.left());
        int rows = 1;
        while (list->visualItemRect(list->item(rows)).left() == first.left())
            ++rows;
        QCOMPARE(list->visualItemRect(list->item(rows)).left() - first.left(),
                 (list->viewport()->width() + 9) / 10);
        QVERIFY(list->horizontalScrollBar()->maximum() > 0);
        // A whole symbol shows in its cell.
        const QFontMetrics metrics(list->font());
        QVERIFY(metrics.horizontalAdvance(list->item(0)->text()) <= first.width());
        QVERIFY(metrics.height() <= first.height());
        form->unload();
    }

    void okInsertsTheSelectedSymbol_data()
    {
        QTest::addColumn<int>("selStart");
        QTest::addColumn<int>("selLength");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("result");
        QTest::newRow("at the caret") << 1 << 0 << 48 << "a、bc";
        QTest::newRow("over the selection") << 1 << 2 << 139 << "a↓";
    }

    void okInsertsTheSelectedSymbol()
    {
        QFETCH(int, selStart);
        QFETCH(int, selLength);
        QFETCH(int, row);
        MainFixture fixture(QStringLiteral("abc"), selStart, selLength);
        QPointer<tools::Form7> form = new tools::Form7(fixture.main);
        form->List1->setCurrentRow(row);
        form->Command1->click();
        QTEST(fixture.text->text(), "result");
    }

    void keysOfTheModalDialog_data()
    {
        QTest::addColumn<bool>("doubleClick");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("result");
        QTest::newRow("Enter at once inserts ⒈") << false << int(Qt::Key_Return) << "\u2488";
        QTest::newRow("Esc inserts nothing") << false << int(Qt::Key_Escape) << "";
        QTest::newRow("a double click only selects") << true << int(Qt::Key_Escape) << "";
    }

    void keysOfTheModalDialog()
    {
        QFETCH(bool, doubleClick);
        QFETCH(int, key);
        MainFixture fixture;
        bool openAfterDoubleClick = false;
        testing::pressInModalList<tools::Form7>(fixture, doubleClick, 5, Qt::Key(key),
                                                openAfterDoubleClick);
        QTEST(fixture.text->text(), "result");
        QCOMPARE(openAfterDoubleClick, doubleClick);
    }
};

QUILLPAD_TEST_MAIN(TestSymbols)
#include "tst_symbols.moc"
