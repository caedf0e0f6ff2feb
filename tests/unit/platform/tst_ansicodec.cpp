#include "platform/AnsiCodec.h"
#include "support/TestMain.h"

#include <QRandomGenerator>
#include <QStringDecoder>

#include <iconv.h>
#include <optional>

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

// Qt's converter asked about one sequence on its own: the character it decodes to, or nothing
// when it refuses the sequence. A line feed follows, since the converter silently drops a lead
// byte at the very end.
std::optional<QChar> qtDecodesTo(const QByteArray& sequence)
{
    const QString text =
        QStringDecoder("windows-936", QStringConverter::Flag::Stateless)(sequence + '\n');
    if (text.size() != 2 || text[0] == QChar::ReplacementCharacter)
        return std::nullopt;
    return text[0];
}

QString placeholders(std::initializer_list<unsigned char> bytes)
{
    QString text;
    for (const unsigned char byte : bytes)
        text += placeholderFor(byte);
    return text;
}

// Random bytes, most of them above 0x80, where the lead and trail bytes are.
QByteArray randomBytes(QRandomGenerator& random, qsizetype size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (char& byte : bytes)
        byte = char(random.bounded(4) == 0 ? random.bounded(0x80) : 0x80 + random.bounded(0x80));
    return bytes;
}

void verifyRoundTrip(const QByteArray& bytes)
{
    const QString text = ansiToText(bytes);
    QVERIFY2(textToAnsi(text) == bytes, bytes.toHex(' ').constData());
    QCOMPARE(ansiByteLength(text), bytes.size());
}

} // namespace

class TestAnsiCodec : public QObject {
    Q_OBJECT

private Q_SLOTS:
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

    // Every one- and two-byte input: a sequence Qt's converter accepts decodes exactly as it
    // says and never to a placeholder; any other byte becomes its own placeholder and decoding
    // goes on with the next byte. Whatever the input, encoding gives the same bytes back.
    void everyShortSequence()
    {
        int valid = 0;
        for (int first = 0; first < 256; ++first) {
            const QByteArray single(1, char(first));
            const QString singleText(qtDecodesTo(single).value_or(placeholderFor(uchar(first))));
            QCOMPARE(ansiToText(single), singleText);
            verifyRoundTrip(single);
            for (int second = 0; second < 256; ++second) {
                const QByteArray pair = single + char(second);
                const std::optional<QChar> pairChar = qtDecodesTo(pair);
                const QString text = ansiToText(pair);
                if (pairChar) {
                    ++valid;
                    QVERIFY(!isPlaceholder(*pairChar));
                    QCOMPARE(text, QString(*pairChar));
                } else {
                    QVERIFY2(text == singleText + ansiToText(QByteArray(1, char(second))),
                             pair.toHex().constData());
                }
                QVERIFY2(textToAnsi(text) == pair, pair.toHex().constData());
                QCOMPARE(ansiByteLength(text), 2);
            }
        }
        QCOMPARE(valid, 126 * 190); // every lead with every trail byte but 0x7F
    }

    void bytesThatAreNotGbk_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("lead byte, then DEL")
            << QByteArray("\x81\x7f") << placeholders({0x81}) + u'\x7f';
        QTest::newRow("lead byte, then a line feed")
            << QByteArray("\xd6\na") << placeholders({0xD6}) + QStringLiteral("\na");
        QTest::newRow("lead byte, then a digit (a four-byte GB 18030 start)")
            << QByteArray("\x81\x30\x81\x30")
            << placeholders({0x81}) + u'0' + placeholders({0x81}) + u'0';
        QTest::newRow("lone lead byte at the end")
            << QByteArray("ab\xd6") << QStringLiteral("ab") + placeholders({0xD6});
        QTest::newRow("a pair, then a lone lead byte at the end")
            << QByteArray("\xd6\xd0\xd6") << QStringLiteral("中") + placeholders({0xD6});
        QTest::newRow("two lead bytes make a pair, the third is alone")
            << QByteArray("\xd6\xd0\xd6\x0d")
            << QStringLiteral("中") + placeholders({0xD6}) + u'\r';
        QTest::newRow("lead byte before a valid pair: the pair is read afresh")
            << QByteArray("\xd6\x20\xd6\xd0") << placeholders({0xD6}) + QStringLiteral(" 中");
        QTest::newRow("0xFF after a lead byte")
            << QByteArray("\xd6\xff") << placeholders({0xD6}) + u'\uF8F5';
        QTest::newRow("lone lead bytes in a row")
            << QByteArray("\xfe\x0a\xfe") << placeholders({0xFE}) + u'\n' + placeholders({0xFE});
    }
    void bytesThatAreNotGbk()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QCOMPARE(ansiToText(bytes), text);
        QCOMPARE(textToAnsi(text), bytes);
        QCOMPARE(ansiByteLength(text), bytes.size());
    }

    // Valid text decodes as Qt's converter decodes it whole, so files that are all GBK read as
    // they always did; a UTF-8 file happens to be valid GBK and comes back unchanged too.
    void validTextDecodesAsTheConverterDoes_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("ascii") << QByteArray("Hello, 1!");
        QTest::newRow("line ends") << QByteArray("a\r\nb\nc\rd");
        QTest::newRow("NUL") << QByteArray("a\0b", 3);
        QTest::newRow("euro sign") << QByteArray("\x80");
        QTest::newRow("0xFF") << QByteArray("\xff");
        QTest::newRow("mixed") << QByteArray("\xd6\xd0\xce\xc4 ok");
        QTest::newRow("user-defined area") << QByteArray("\xaa\xa1\xf8\xfe\xa1\x40");
        QTest::newRow("UTF-8 of 中文") << QByteArray("\xe4\xb8\xad\xe6\x96\x87\x0a");
    }
    void validTextDecodesAsTheConverterDoes()
    {
        QFETCH(QByteArray, bytes);
        const QString text = ansiToText(bytes);
        QCOMPARE(text, QStringDecoder("windows-936")(bytes).operator QString());
        QCOMPARE(textToAnsi(text), bytes);
        QCOMPARE(ansiByteLength(text), bytes.size());
    }

    void randomBytesRoundTrip()
    {
        QRandomGenerator random(936);
        for (int round = 0; round < 20000; ++round)
            verifyRoundTrip(randomBytes(random, random.bounded(1, 40)));
        verifyRoundTrip(randomBytes(random, 65535));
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
        QTest::newRow("lone high surrogate inside")
            << QString::fromUtf16(u"x\xD800y") << QByteArray("x?y");
        QTest::newRow("lone high surrogate at the end")
            << QString::fromUtf16(u"x\xD800") << QByteArray("x?");
        QTest::newRow("a pair whose second half looks like a placeholder")
            << QString::fromUtf16(u"x\xD800\xDC81y") << QByteArray("x?y");
    }
    void charactersOutsideTheCodePageBecomeQuestionMarks()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        QCOMPARE(textToAnsi(text), bytes);
        QCOMPARE(ansiByteLength(text), bytes.size());
    }

    // Every character, in and above the Basic Multilingual Plane, encodes as Qt's converter
    // encodes it, the ones it drops (soft hyphen, zero-width joiner, variation selectors, ...)
    // included; so does every character between two others.
    void everyCharacterEncodesAsTheConverterDoes()
    {
        QStringEncoder encoder("windows-936", QStringConverter::Flag::Stateless);
        int dropped = 0;
        for (char32_t codePoint = 0; codePoint <= 0x10FFFF; ++codePoint) {
            if (QChar::isSurrogate(codePoint) || isPlaceholder(QChar(char16_t(codePoint))))
                continue;
            const QString text = QStringLiteral("a") + QString::fromUcs4(&codePoint, 1) + u'b';
            const QByteArray expected = encoder.encode(text);
            if (textToAnsi(text) != expected || ansiByteLength(text) != expected.size())
                QFAIL(qPrintable(QStringLiteral("U+%1: %2, Qt %3")
                                     .arg(qulonglong(codePoint), 4, 16, QChar(u'0'))
                                     .arg(QString::fromLatin1(textToAnsi(text).toHex(' ')),
                                          QString::fromLatin1(expected.toHex(' ')))));
            dropped += expected.size() == 2;
        }
        QVERIFY(dropped > 60); // the dropped characters took part
    }
};

QUILLPAD_TEST_MAIN(TestAnsiCodec)
#include "tst_ansicodec.moc"
