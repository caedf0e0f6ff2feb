#include "MainFixture.h"
#include "support/TestMain.h"
#include "support/X11Keys.h"
#include "tools/Form6.h"

#include <QClipboard>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>

using testing::MainFixture;
using testing::scriptedHost;
using testing::whileModal;

namespace {

// The styles in list order.
enum Style { Digits, Lower, Upper, Chinese, Parenthesised, Circled, Ideographic };

// Types each character as a key of its own, Chinese ones included, which Qt Test's keyClicks
// cannot type.
void typeCharacters(QWidget* widget, const QString& text)
{
    for (const QChar c : text) {
        const Qt::Key key = c.unicode() < 0x80 ? Qt::Key(c.toUpper().unicode()) : Qt::Key_unknown;
        QTest::sendKeyEvent(QTest::Click, widget, key, QString(c), Qt::NoModifier);
    }
}

void processDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

class TestNumbers : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init() { scriptedHost().reset(); }

    void theStylesInListOrder()
    {
        MainFixture fixture;
        QPointer<tools::Form6> form = new tools::Form6(fixture.main);
        QStringList captions;
        for (int row = 0; row < form->List1->count(); ++row)
            captions << form->List1->item(row)->text();
        QCOMPARE(captions, (QStringList{"1,2,3,…", "a,b,c,…", "A,B,C,…", "一,二,三,…", "⑴,⑵,⑶,…",
                                        "①,②,③,…", "㈠,㈡,㈢,…"}));
        QCOMPARE(form->List1->currentRow(), 0);
        QVERIFY(form->Text1->text().isEmpty());
        form->unload();
    }

    // Every style at both ends of its range and one past each end; what 确定 inserts, or "!" for
    // the message "输入值无效" with the dialog left open.
    void okChecksTheRange_data()
    {
        QTest::addColumn<int>("style");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("inserted");
        struct Bounds {
            Style style;
            const char* name;
            int largest;
            QString first;
            QString last;
        };
        const Bounds bounds[] = {
            {Digits, "digits", 9, "1", "9"},
            {Lower, "lower case", 26, "a", "z"},
            {Upper, "upper case", 26, "A", "Z"},
            {Chinese, "Chinese", 10, "一", "十"},
            {Parenthesised, "parenthesised", 10, "\u2474", "\u247D"},
            {Circled, "circled", 10, "\u2460", "\u2469"},
            {Ideographic, "parenthesised ideographs", 10, "\u3220", "\u3229"},
        };
        for (const Bounds& b : bounds) {
            QTest::addRow("%s 0", b.name) << int(b.style) << "0"
                                          << "!";
            QTest::addRow("%s 1", b.name) << int(b.style) << "1" << b.first;
            QTest::addRow("%s %d", b.name, b.largest)
                << int(b.style) << QString::number(b.largest) << b.last;
            QTest::addRow("%s %d", b.name, b.largest + 1)
                << int(b.style) << QString::number(b.largest + 1) << "!";
        }
        QTest::newRow("the third of each: c") << int(Lower) << "3"
                                              << "c";
        QTest::newRow("the third of each: 三") << int(Chinese) << "3"
                                               << "三";
        QTest::newRow("the third of each: ⑶") << int(Parenthesised) << "3"
                                              << "⑶";
        QTest::newRow("the third of each: ③") << int(Circled) << "3"
                                              << "③";
        QTest::newRow("the third of each: ㈢") << int(Ideographic) << "3"
                                               << "㈢";
        QTest::newRow("empty box") << int(Digits) << ""
                                   << "!";
        QTest::newRow("007 reads as 7") << int(Digits) << "007"
                                        << "7";
        QTest::newRow("leading blanks are skipped") << int(Lower) << "  2"
                                                    << "b";
        QTest::newRow("reading stops at a letter") << int(Lower) << "2x5"
                                                   << "b";
        QTest::newRow("no number at all") << int(Lower) << "x"
                                          << "!";
        QTest::newRow("a half rounds to the even neighbour, down") << int(Lower) << "2.5"
                                                                   << "b";
        QTest::newRow("a half rounds to the even neighbour, up") << int(Lower) << "3.5"
                                                                 << "d";
        QTest::newRow("just past the range before rounding") << int(Digits) << "9.4"
                                                             << "!";
        QTest::newRow("negative") << int(Digits) << "-1"
                                  << "!";
        QTest::newRow("too large for any number") << int(Digits) << "1e999"
                                                  << "!";
        QTest::newRow("a huge number of digits") << int(Digits) << QString(400, u'9') << "!";
    }

    void okChecksTheRange()
    {
        QFETCH(int, style);
        QFETCH(QString, entry);
        QFETCH(QString, inserted);
        MainFixture fixture(QStringLiteral("<>"), 1, 0);
        QPointer<tools::Form6> form = new tools::Form6(fixture.main);
        form->List1->setCurrentRow(style);
        form->Text1->setText(entry);
        form->Command1->click();
        processDeletes();
        if (inserted == u"!") {
            QCOMPARE(scriptedHost().messages.size(), 1);
            QCOMPARE(scriptedHost().messages[0].text, QStringLiteral("输入值无效"));
            QCOMPARE(scriptedHost().messages[0].style, 48);
            QCOMPARE(scriptedHost().messages[0].title, QStringLiteral("QUILLPAD"));
            QVERIFY(!form.isNull());
            QCOMPARE(form->Text1->text(), entry);
            QCOMPARE(form->List1->currentRow(), style);
            QCOMPARE(fixture.text->text(), QStringLiteral("<>"));
            form->unload();
        } else {
            QVERIFY(scriptedHost().messages.isEmpty());
            QVERIFY(form.isNull());
            QCOMPARE(fixture.text->text(), u'<' + inserted + u'>');
        }
    }

    void theMarkReplacesTheSelection()
    {
        MainFixture fixture(QStringLiteral("one two"), 4, 3);
        QPointer<tools::Form6> form = new tools::Form6(fixture.main);
        form->List1->setCurrentRow(Chinese);
        form->Text1->setText(QStringLiteral("2"));
        form->Command1->click();
        QCOMPARE(fixture.text->text(), QStringLiteral("one 二"));
    }

    void noStyleSelectedDoesNothing()
    {
        MainFixture fixture(QStringLiteral("x"), 0, 0);
        QPointer<tools::Form6> form = new tools::Form6(fixture.main);
        form->List1->setCurrentRow(-1);
        form->Text1->setText(QStringLiteral("1"));
        form->Command1->click();
        processDeletes();
        QVERIFY(!form.isNull());
        QVERIFY(scriptedHost().messages.isEmpty());
        QCOMPARE(fixture.text->text(), QStringLiteral("x"));
        form->unload();
    }

    void getObjstr_data()
    {
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("numeral");
        const QString numerals = QStringLiteral("一二三四五六七八九十");
        for (int n = 1; n <= 10; ++n)
            QTest::addRow("%d", n) << n << QString(numerals[n - 1]);
        QTest::newRow("0 gives 一") << 0 << "一";
        QTest::newRow("11 gives 一") << 11 << "一";
        QTest::newRow("-3 gives 一") << -3 << "一";
    }

    void getObjstr()
    {
        QFETCH(int, number);
        QTEST(tools::Form6::GetObjstr(std::int16_t(number)), "numeral");
    }

    // What the keys leave in the number box: only digits and Backspace type; the editing keys
    // that type nothing still work; Ctrl with a letter neither pastes nor cuts.
    void theKeyFilter_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<int>("cursor"); // -1: the whole content selected
        QTest::addColumn<int>("key");    // pressed first, when not 0
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("typed"); // then typed character by character
        QTest::addColumn<QString>("result");
        const int none = int(Qt::NoModifier);
        const int control = int(Qt::ControlModifier);
        QTest::newRow("digits") << "" << 0 << 0 << none << "0123456789"
                                << "0123456789";
        QTest::newRow("letters, signs, point and space are discarded")
            << "" << 0 << 0 << none << "1a-.+ e2"
            << "12";
        QTest::newRow("Chinese is discarded") << "" << 0 << 0 << none << "3中"
                                              << "3";
        QTest::newRow("Backspace works") << "12" << 2 << int(Qt::Key_Backspace) << none << ""
                                         << "1";
        QTest::newRow("Delete works") << "12" << 0 << int(Qt::Key_Delete) << none << ""
                                      << "2";
        QTest::newRow("Delete over the whole content")
            << "12" << -1 << int(Qt::Key_Delete) << none << ""
            << "";
        QTest::newRow("Home, then a digit") << "12" << 2 << int(Qt::Key_Home) << none << "5"
                                            << "512";
        QTest::newRow("Left, then a digit") << "12" << 2 << int(Qt::Key_Left) << none << "5"
                                            << "152";
        QTest::newRow("Ctrl+V does not paste") << "" << 0 << int(Qt::Key_V) << control << ""
                                               << "";
        QTest::newRow("Ctrl+X does not cut") << "12" << -1 << int(Qt::Key_X) << control << ""
                                             << "12";
        QTest::newRow("Ctrl+Backspace deletes nothing")
            << "12" << 2 << int(Qt::Key_Backspace) << control << ""
            << "12";
    }

    void theKeyFilter()
    {
        QFETCH(QString, start);
        QFETCH(int, cursor);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, typed);
        QGuiApplication::clipboard()->setText(QStringLiteral("99"));
        MainFixture fixture;
        QPointer<tools::Form6> form = new tools::Form6(fixture.main);
        form->showModeless();
        QTRY_VERIFY(form->Text1->hasFocus());
        form->Text1->setText(start);
        if (cursor < 0)
            form->Text1->selectAll();
        else
            form->Text1->setCursorPosition(cursor);
        // The key as X11 sends it, with the text it carries there (Delete carries DEL).
        if (key != 0)
            testing::x11KeyClick(form->Text1, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        typeCharacters(form->Text1, typed);
        QTEST(form->Text1->text(), "result");
        form->unload();
    }

    // The number box has the focus as the dialog opens; Enter then clicks 确定 and Esc 取消.
    void keysOfTheModalDialog_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("result");
        QTest::newRow("typed number and Enter") << int(Qt::Key_Return) << "4";
        QTest::newRow("Esc") << int(Qt::Key_Escape) << "";
    }

    void keysOfTheModalDialog()
    {
        QFETCH(int, key);
        MainFixture fixture;
        bool numberBoxFocused = false;
        whileModal([&] { tools::Form6::open(fixture.main); },
                   [&](QWidget* dialog) {
                       auto* form = qobject_cast<tools::Form6*>(dialog);
                       QVERIFY(form);
                       numberBoxFocused = form->focusWidget() == form->Text1;
                       QTest::keyClicks(form->Text1, QStringLiteral("4"));
                       QTest::keyClick(form->Text1, Qt::Key(key));
                   });
        QVERIFY(numberBoxFocused);
        QTEST(fixture.text->text(), "result");
    }
};

QUILLPAD_TEST_MAIN(TestNumbers)
#include "tst_numbers.moc"
