#include "MainFixture.h"
#include "support/TestMain.h"
#include "tools/Form5.h"

#include <QListWidget>
#include <QPointer>
#include <QPushButton>

using testing::MainFixture;
using testing::scriptedHost;
using testing::whileModal;

namespace {

QStringList listItems(const QListWidget* list)
{
    QStringList items;
    for (int row = 0; row < list->count(); ++row)
        items << list->item(row)->text();
    return items;
}

} // namespace

class TestDateTime : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init() { scriptedHost().reset(); }

    void theThirteenFormats_data()
    {
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QStringList>("formats");
        QTest::newRow("Friday 5 January 2007, 23:04:00")
            << QDateTime(QDate(2007, 1, 5), QTime(23, 4, 0))
            << QStringList{"2007-1-5",        "2007/1/5",           "2007.1.5",
                           "2007年1月5日",    "2007年1月5日星期五", "07.1.5",
                           "2007年1月",       "23:04:00",           "23时4分0秒",
                           "23时4分",         "2007-1-5 23:04:00",  "2007年1月5日23时4分0秒",
                           "2007年1月23时4分"};
        QTest::newRow("Thursday 14 May 2009, 06:08:09")
            << QDateTime(QDate(2009, 5, 14), QTime(6, 8, 9))
            << QStringList{"2009-5-14",           "2009/5/14",
                           "2009.5.14",           "2009年5月14日",
                           "2009年5月14日星期四", "09.5.14",
                           "2009年5月",           "6:08:09",
                           "6时8分9秒",           "6时8分",
                           "2009-5-14 6:08:09",   "2009年5月14日6时8分9秒",
                           "2009年5月6时8分"};
        QTest::newRow("Sunday 31 December 2000, 00:00:00")
            << QDateTime(QDate(2000, 12, 31), QTime(0, 0, 0))
            << QStringList{"2000-12-31",
                           "2000/12/31",
                           "2000.12.31",
                           "2000年12月31日",
                           "2000年12月31日星期日",
                           "00.12.31",
                           "2000年12月",
                           "0:00:00",
                           "0时0分0秒",
                           "0时0分",
                           "2000-12-31 0:00:00",
                           "2000年12月31日0时0分0秒",
                           "2000年12月0时0分"};
    }

    void theThirteenFormats()
    {
        QFETCH(QDateTime, now);
        QFETCH(QStringList, formats);
        scriptedHost().clock = now;
        MainFixture fixture;
        QPointer<tools::Form5> form = new tools::Form5(fixture.main);
        QCOMPARE(listItems(form->List1), formats);
        QCOMPARE(form->List1->currentRow(), 0);
        form->unload();
    }

    void theWeekdayNames_data()
    {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QString>("weekday");
        // 7 to 13 May 2012 run from Monday to Sunday.
        const char16_t* names[] = {u"星期一", u"星期二", u"星期三", u"星期四",
                                   u"星期五", u"星期六", u"星期日"};
        for (int day = 7; day <= 13; ++day)
            QTest::addRow("2012-05-%02d", day)
                << QDate(2012, 5, day) << QString::fromUtf16(names[day - 7]);
    }

    void theWeekdayNames()
    {
        QFETCH(QDate, date);
        scriptedHost().clock = QDateTime(date, QTime(12, 0));
        MainFixture fixture;
        QPointer<tools::Form5> form = new tools::Form5(fixture.main);
        QTEST(form->GetWeekday(), "weekday");
        form->unload();
    }

    // The clock is read once: a dialog left open keeps the moment it was opened.
    void theMomentIsThatOfLoading()
    {
        MainFixture fixture;
        QPointer<tools::Form5> form = new tools::Form5(fixture.main);
        const QStringList before = listItems(form->List1);
        scriptedHost().clock = scriptedHost().clock.addDays(1).addSecs(3600);
        form->Command1->click();
        QCOMPARE(listItems(form->List1), before);
        QCOMPARE(form->GetWeekday(), QStringLiteral("星期四"));
        form->unload();
    }

    void okInsertsTheChosenFormat_data()
    {
        QTest::addColumn<int>("selStart");
        QTest::addColumn<int>("selLength");
        QTest::addColumn<int>("row");
        QTest::addColumn<bool>("backToDefault");
        QTest::addColumn<QString>("result");
        QTest::newRow("at the caret") << 2 << 0 << 6 << false << "ab2009年5月cd";
        QTest::newRow("over the selection") << 1 << 2 << 9 << false << "a6时8分d";
        QTest::newRow("默认 selects the first again") << 4 << 0 << 12 << true << "abcd2009-5-14";
    }

    void okInsertsTheChosenFormat()
    {
        QFETCH(int, selStart);
        QFETCH(int, selLength);
        QFETCH(int, row);
        QFETCH(bool, backToDefault);
        MainFixture fixture(QStringLiteral("abcd"), selStart, selLength);
        int changes = 0;
        connect(fixture.text, &platform::TextBox::change, [&] { ++changes; });
        QPointer<tools::Form5> form = new tools::Form5(fixture.main);
        form->List1->setCurrentRow(row);
        if (backToDefault) {
            form->Command1->click();
            QCOMPARE(form->List1->currentRow(), 0);
            QCOMPARE(changes, 0); // nothing is inserted before 确定
        }
        form->Command2->click();
        QTEST(fixture.text->text(), "result");
        QCOMPARE(changes, 1);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(form.isNull());
    }

    // The menu command's modal dialog: Enter at once inserts the first format; Esc and a double
    // click insert nothing.
    void keysOfTheModalDialog_data()
    {
        QTest::addColumn<bool>("doubleClick");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("result");
        QTest::newRow("Enter inserts the first format")
            << false << int(Qt::Key_Return) << "2009-5-14";
        QTest::newRow("Esc inserts nothing") << false << int(Qt::Key_Escape) << "";
        QTest::newRow("a double click only selects") << true << int(Qt::Key_Escape) << "";
    }

    void keysOfTheModalDialog()
    {
        QFETCH(bool, doubleClick);
        QFETCH(int, key);
        MainFixture fixture;
        bool stillOpenAfterDoubleClick = false;
        testing::pressInModalList<tools::Form5>(fixture, doubleClick, 3, Qt::Key(key),
                                                stillOpenAfterDoubleClick);
        QTEST(fixture.text->text(), "result");
        QCOMPARE(stillOpenAfterDoubleClick, doubleClick);
    }
};

QUILLPAD_TEST_MAIN(TestDateTime)
#include "tst_datetime.moc"
