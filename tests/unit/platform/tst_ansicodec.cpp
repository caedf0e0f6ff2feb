#include "platform/AnsiCodec.h"
#include "support/TestMain.h"

#include <iconv.h>

using namespace platform;

namespace {

// glibc's converter, an independent reference for the codes it knows.
QString iconvDecode(const QByteArray& bytes)
{
    iconv_t cd = iconv_open("UTF-16LE", "CP936");
    if (cd == iconv_t(-1))
        return {};
    QByteArray in = bytes;
    QByteArray out(in.size() * 4 + 4, '\0');
    char* inPtr = in.data();
    char* outPtr = out.data();
    size_t inLeft = size_t(in.size());
    size_t outLeft = size_t(out.size());
    const size_t result = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
    iconv_close(cd);
    if (result == size_t(-1))
        return {};
    return QString::fromUtf16(reinterpret_cast<const char16_t*>(out.data()),
                              (out.size() - qsizetype(outLeft)) / 2);
}

} // namespace

class TestAnsiCodec : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void codecIsAvailable() { QVERIFY(ansiCodecAvailable()); }

    void everyDoubleByteCodeRoundTrips()
    {
        int checkedAgainstIconv = 0;
        for (int lead = 0x81; lead <= 0xFE; ++lead) {
            for (int trail = 0x40; trail <= 0xFE; ++trail) {
                if (trail == 0x7F)
                    continue;
                const char pair[] = {char(lead), char(trail)};
                const QByteArray bytes(pair, 2);
                const QString text = ansiToText(bytes);
                QCOMPARE(text.size(), 1);
                QVERIFY2(text[0] != QChar::ReplacementCharacter, bytes.toHex().constData());
                QCOMPARE(textToAnsi(text), bytes);
                QCOMPARE(ansiByteLength(text), 2);
                const QString reference = iconvDecode(bytes);
                if (!reference.isEmpty()) {
                    QCOMPARE(text, reference);
                    ++checkedAgainstIconv;
                }
            }
        }
        // The reference must have taken part, or the comparison above proved nothing.
        QVERIFY(checkedAgainstIconv > 20000);
    }

    void singleBytes_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("ascii") << QByteArray("Hello, 1!") << QStringLiteral("Hello, 1!");
        QTest::newRow("line ends") << QByteArray("a\r\nb\nc\rd") << QStringLiteral("a\r\nb\nc\rd");
        QTest::newRow("euro sign") << QByteArray("\x80") << QStringLiteral("€");
        QTest::newRow("mixed") << QByteArray("\xd6\xd0\xce\xc4 ok") << QStringLiteral("中文 ok");
    }
    void singleBytes()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QCOMPARE(ansiToText(bytes), text);
        QCOMPARE(textToAnsi(text), bytes);
        QCOMPARE(ansiByteLength(text), bytes.size());
    }

    void loneLeadByteAtTheEndIsNotLost()
    {
        const QString text = ansiToText(QByteArray("ab\xd6"));
        QCOMPARE(text, QStringLiteral("ab") + QChar(QChar::ReplacementCharacter));
        // A lead byte followed by its trail is not mistaken for a lone one.
        QCOMPARE(ansiToText(QByteArray("a\xd6\xd0")), QStringLiteral("a中"));
        QCOMPARE(ansiToText(QByteArray("\xd6\xd0\xd6")).size(), 2);
    }

    void charactersOutsideTheCodePageBecomeQuestionMarks_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("thai") << QStringLiteral("a\u0E01b") << QByteArray("a?b");
        QTest::newRow("emoji is one character")
            << QString::fromUtf8("x\xF0\x9F\x98\x80y") << QByteArray("x?y");
        QTest::newRow("two in a row") << QStringLiteral("\u0E01\u0E02") << QByteArray("??");
        QTest::newRow("korean") << QStringLiteral("\uD55C") << QByteArray("?");
    }
    void charactersOutsideTheCodePageBecomeQuestionMarks()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        QCOMPARE(textToAnsi(text), bytes);
        QCOMPARE(ansiByteLength(text), bytes.size());
    }
};

QUILLPAD_TEST_MAIN(TestAnsiCodec)
#include "tst_ansicodec.moc"
