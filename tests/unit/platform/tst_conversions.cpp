#include "platform/Conversions.h"
#include "support/TestMain.h"

#include <stdexcept>

using namespace platform;

class TestConversions : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void textToNumber_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("expected");
        QTest::newRow("integer") << "12" << 12.0;
        QTest::newRow("decimal") << "10.5" << 10.5;
        QTest::newRow("leading blanks") << "  \t7" << 7.0;
        QTest::newRow("blanks inside") << "1 2 3" << 123.0;
        QTest::newRow("stops at text") << "42px" << 42.0;
        QTest::newRow("negative") << "-3.25" << -3.25;
        QTest::newRow("plus sign") << "+8" << 8.0;
        QTest::newRow("exponent") << "1.5E3" << 1500.0;
        QTest::newRow("dangling exponent") << "2E" << 2.0;
        QTest::newRow("comma is not a decimal point") << "3,5" << 3.0;
        QTest::newRow("second point ends it") << "1.2.3" << 1.2;
        QTest::newRow("no number") << "abc" << 0.0;
        QTest::newRow("empty") << "" << 0.0;
        QTest::newRow("sign only") << "-" << 0.0;
        QTest::newRow("setting value") << "width=9500" << 0.0;
        QTest::newRow("too small is zero") << "1e-400" << 0.0;
        QTest::newRow("many leading zeros, tiny") << "0." + QString(400, u'0') + "1" << 0.0;
        QTest::newRow("largest double") << "1.7976931348623157e308" << 1.7976931348623157e308;
        QTest::newRow("nan is no number") << "nan" << 0.0;
        QTest::newRow("inf is no number") << "inf" << 0.0;
    }
    void textToNumber()
    {
        QFETCH(QString, text);
        QFETCH(double, expected);
        QCOMPARE(val(text), expected);
    }

    void textTooLargeForANumberIsAnError_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("exponent") << "1e400";
        QTest::newRow("negative") << "-2.5E309";
        QTest::newRow("D exponent") << "1D999999999999";
        QTest::newRow("many digits") << QString(400, u'9');
        QTest::newRow("small mantissa, large exponent") << "0.0001e313";
    }
    void textTooLargeForANumberIsAnError()
    {
        QFETCH(QString, text);
        QVERIFY_THROWS_EXCEPTION(std::overflow_error, val(text));
        QVERIFY(!toBool(text).has_value());
    }

    void roundingHalfToEven_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("expected");
        QTest::newRow("0.5 down") << 0.5 << 0;
        QTest::newRow("1.5 up") << 1.5 << 2;
        QTest::newRow("2.5 down") << 2.5 << 2;
        QTest::newRow("-2.5 to -2") << -2.5 << -2;
        QTest::newRow("-3.5 to -4") << -3.5 << -4;
        QTest::newRow("2.4999") << 2.4999 << 2;
        QTest::newRow("2.5001") << 2.5001 << 3;
        QTest::newRow("16-bit top") << 32767.4 << 32767;
        QTest::newRow("16-bit bottom") << -32768.0 << -32768;
    }
    void roundingHalfToEven()
    {
        QFETCH(double, value);
        QFETCH(int, expected);
        QCOMPARE(int(toInt16(value)), expected);
        QCOMPARE(int(toInt32(value)), expected);
    }

    void roundingOverflowIsAnError()
    {
        QVERIFY_THROWS_EXCEPTION(std::overflow_error, toInt16(32767.5));
        QVERIFY_THROWS_EXCEPTION(std::overflow_error, toInt16(-32768.6));
        QCOMPARE(toInt32(32767.5), 32768);
        QVERIFY_THROWS_EXCEPTION(std::overflow_error, toInt32(3e9));
        QVERIFY_THROWS_EXCEPTION(std::overflow_error, toInt32(std::nan("")));
    }

    void textToBoolean_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("expected"); // -1 = error, 0 false, 1 true
        QTest::newRow("True") << "True" << 1;
        QTest::newRow("lower true") << "true" << 1;
        QTest::newRow("upper FALSE") << "FALSE" << 0;
        QTest::newRow("zero") << "0" << 0;
        QTest::newRow("minus one") << "-1" << 1;
        QTest::newRow("decimal") << "0.5" << 1;
        QTest::newRow("blanks around") << " False " << 0;
        QTest::newRow("yes is not a boolean") << "yes" << -1;
        QTest::newRow("empty is not a boolean") << "" << -1;
        QTest::newRow("number with text") << "1x" << -1;
        QTest::newRow("exponent") << "1e3" << 1;
        QTest::newRow("zero with exponent") << "0E5" << 0;
        QTest::newRow("nan") << "nan" << -1;
        QTest::newRow("NaN") << "NaN" << -1;
        QTest::newRow("inf") << "inf" << -1;
        QTest::newRow("-infinity") << "-infinity" << -1;
        QTest::newRow("hexadecimal") << "0x10" << -1;
    }
    void textToBoolean()
    {
        QFETCH(QString, text);
        QFETCH(int, expected);
        const std::optional<bool> result = toBool(text);
        if (expected < 0)
            QVERIFY(!result.has_value());
        else
            QCOMPARE(result, std::optional<bool>(expected == 1));
    }

    void singleAsText_data()
    {
        QTest::addColumn<float>("value");
        QTest::addColumn<QString>("expected");
        QTest::newRow("whole") << 12.0f << "12";
        QTest::newRow("half") << 10.5f << "10.5";
        QTest::newRow("tenth") << 0.1f << "0.1";
        QTest::newRow("negative") << -7.25f << "-7.25";
        QTest::newRow("zero") << 0.0f << "0";
        QTest::newRow("large") << 1024.0f << "1024";
    }
    void singleAsText()
    {
        QFETCH(float, value);
        QFETCH(QString, expected);
        QCOMPARE(singleText(value), expected);
        QCOMPARE(float(val(singleText(value))), value); // reads back as the same number
    }

    void booleansAsText()
    {
        QCOMPARE(boolText(true), QStringLiteral("True"));
        QCOMPARE(boolText(false), QStringLiteral("False"));
        QCOMPARE(toBool(boolText(true)), std::optional<bool>(true));
        QCOMPARE(toBool(boolText(false)), std::optional<bool>(false));
    }

    void twipsAndPixels()
    {
        // The offscreen screen has 96 logical dots per inch: 15 twips a pixel.
        QCOMPARE(twipsPerPixel(), 15.0);
        QCOMPARE(pixelsToTwips(606), 9090.0);
        QCOMPARE(twipsToPixels(360), 24);
        QCOMPARE(twipsToPixels(7), 0);
        QCOMPARE(twipsToPixels(8), 1);
    }
};

QUILLPAD_TEST_MAIN(TestConversions)
#include "tst_conversions.moc"
