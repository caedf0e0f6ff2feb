#include "MainFixture.h"
#include "support/TestMain.h"
#include "tools/Form3.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>

using testing::MainFixture;
using testing::scriptedHost;

namespace {

QPointer<tools::Form3> openFind(const tools::MainWindow& main)
{
    QPointer<tools::Form3> form = new tools::Form3(main);
    form->showModeless();
    QCoreApplication::processEvents();
    return form;
}

// What a Find next did: "!" when the completion message was shown, then the main box's
// selection as start+length.
QString findNext(tools::Form3& form, const platform::TextBox& text)
{
    const qsizetype before = scriptedHost().messages.size();
    form.Command1_Click();
    const bool message = scriptedHost().messages.size() > before;
    return QStringLiteral("%1%2+%3")
        .arg(message ? QStringLiteral("!") : QString())
        .arg(text.selStart())
        .arg(text.selLength());
}

} // namespace

class TestFind : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init() { scriptedHost().reset(); }

    void findNextWalksTheText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("selStart");
        QTest::addColumn<int>("selLength");
        QTest::addColumn<QString>("search"); // typed over the loaded search text when not empty
        QTest::addColumn<bool>("matchCase");
        // "up" and "down" switch the direction; any other step is a Find next and what it did.
        QTest::addColumn<QStringList>("steps");

        QTest::newRow("down, message, wrap to the start")
            << "abcabc" << 0 << 0 << "abc" << false << QStringList{"0+3", "3+3", "!0+0", "0+3"};
        QTest::newRow("overlapping matches one by one")
            << "aaaa" << 0 << 0 << "aa" << false << QStringList{"0+2", "1+2", "2+2", "!0+0"};
        QTest::newRow("up from the end, message, wrap to the end")
            << "abcabc" << 6 << 0 << "abc" << false
            << QStringList{"up", "3+3", "0+3", "!6+0", "3+3"};
        QTest::newRow("case ignored")
            << "ABC abc" << 0 << 0 << "abc" << false << QStringList{"0+3", "4+3"};
        QTest::newRow("case matched")
            << "ABC abc" << 0 << 0 << "abc" << true << QStringList{"4+3", "!0+0"};
        QTest::newRow("case ignored keeps positions")
            << "ßabc" << 0 << 0 << "ABC" << false << QStringList{"1+3"};
        QTest::newRow("the selection is the first candidate down")
            << "abcabcabc" << 3 << 3 << "" << false << QStringList{"3+3", "6+3"};
        QTest::newRow("up, the first candidate ends before the selection")
            << "abcabcabc" << 3 << 3 << "" << false << QStringList{"up", "0+3"};
        QTest::newRow("switching up after a match finds the one before")
            << "xabcabc" << 0 << 0 << "abc" << false << QStringList{"1+3", "4+3", "up", "1+3"};
        QTest::newRow("switching down after an upward match finds the one after")
            << "abcabcabc" << 9 << 0 << "abc" << false
            << QStringList{"up", "6+3", "3+3", "down", "6+3"};
        QTest::newRow("switching back before a search starts from the caret")
            << "abcabc" << 2 << 0 << "abc" << false << QStringList{"up", "down", "3+3"};
        QTest::newRow("a line break is the two characters CR LF")
            << "ab\r\ncd ab\r\ncd" << 0 << 0 << "b\r\nc" << false
            << QStringList{"1+4", "8+4", "!0+0"};
        QTest::newRow("absent text: only the message")
            << "abcabc" << 1 << 2 << "zz" << false << QStringList{"!1+2", "!1+2"};
    }

    void findNextWalksTheText()
    {
        QFETCH(QString, text);
        QFETCH(int, selStart);
        QFETCH(int, selLength);
        QFETCH(QString, search);
        QFETCH(bool, matchCase);
        QFETCH(QStringList, steps);
        MainFixture fixture(text, selStart, selLength);
        QPointer<tools::Form3> form = openFind(fixture.main);
        if (!search.isEmpty())
            form->Text1->setText(search);
        form->Check1->setChecked(matchCase);
        QStringList seen;
        for (const QString& step : steps) {
            if (step == QLatin1String("up") || step == QLatin1String("down")) {
                (step == QLatin1String("up") ? form->Option1 : form->Option2)->setChecked(true);
                seen << step;
            } else {
                seen << findNext(*form, *fixture.text);
            }
        }
        QCOMPARE(seen, steps);
        form->unload();
    }

    void theCompletionMessageIsTheDialogs()
    {
        MainFixture fixture(QStringLiteral("abc"), 0, 0);
        QPointer<tools::Form3> form = openFind(fixture.main);
        form->Text1->setText(QStringLiteral("x"));
        form->Command1->click();
        QCOMPARE(scriptedHost().messages.size(), 1);
        QCOMPARE(scriptedHost().messages[0].text, QStringLiteral("文档已搜索完毕"));
        QCOMPARE(scriptedHost().messages[0].style, 64);
        QCOMPARE(scriptedHost().messages[0].title, QStringLiteral("提示"));
        form->unload();
    }

    void theSearchTextComesFromTheSelection_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("selLength");
        QTest::addColumn<QString>("loaded");
        QTest::newRow("no selection") << "abc" << 0 << "";
        QTest::newRow("a selection") << "abc" << 2 << "ab";
        QTest::newRow("cut to 255") << QString(300, u'q') << 300 << QString(255, u'q');
        QTest::newRow("across a line break") << "ab\r\ncd" << 6 << "ab\r\ncd";
    }

    void theSearchTextComesFromTheSelection()
    {
        QFETCH(QString, text);
        QFETCH(int, selLength);
        QFETCH(QString, loaded);
        MainFixture fixture(text, 0, selLength);
        QPointer<tools::Form3> form = openFind(fixture.main);
        QCOMPARE(form->Text1->text(), loaded);
        QCOMPARE(form->Command1->isEnabled(), !loaded.isEmpty());
        QCOMPARE(form->Text1->selectedText(), loaded);
        QTest::keyClicks(form->Text1, QStringLiteral("b"));
        QVERIFY(form->Command1->isEnabled());
        form->Text1->clear();
        QVERIFY(!form->Command1->isEnabled());
        form->unload();
    }

    void returningFromTheMainWindowRestartsFromItsCaret()
    {
        MainFixture fixture(QStringLiteral("abcabcabc"), 0, 0);
        QPointer<tools::Form3> form = openFind(fixture.main);
        form->Text1->setText(QStringLiteral("abc"));
        QCOMPARE(findNext(*form, *fixture.text), QStringLiteral("0+3"));
        QVERIFY(form->searchPos() != 0);
        fixture.window.activateWindow();
        QTRY_VERIFY(fixture.window.isActiveWindow());
        fixture.text->setSelStart(4);
        form->activateWindow();
        QTRY_VERIFY(form->isActiveWindow());
        QCOMPARE(form->searchPos(), 0);
        QCOMPARE(findNext(*form, *fixture.text), QStringLiteral("6+3"));
        form->unload();
    }

    // Enter in the find box runs Find next and the focus stays in the dialog; Esc closes it.
    void keysOfTheFindDialog()
    {
        MainFixture fixture(QStringLiteral("abcabc"), 0, 0);
        QPointer<tools::Form3> form = openFind(fixture.main);
        form->activateWindow();
        QTRY_VERIFY(form->isActiveWindow());
        QTest::keyClicks(form->Text1, QStringLiteral("bc"));
        QTest::keyClick(form->Text1, Qt::Key_Return);
        QCOMPARE(fixture.text->selStart(), 1);
        QCOMPARE(fixture.text->selLength(), 2);
        QVERIFY(form->Text1->hasFocus());
        QTest::keyClick(form->Text1, Qt::Key_Escape);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(form.isNull());
    }

    void theDialogIsOneAndAlwaysOnTop()
    {
        MainFixture fixture(QStringLiteral("abc"), 0, 1);
        tools::Form3::open(fixture.main);
        tools::Form3::open(fixture.main);
        const QList<tools::Form3*> open = fixture.window.findChildren<tools::Form3*>();
        QCOMPARE(open.size(), 1);
        QVERIFY(open[0]->windowFlags() & Qt::WindowStaysOnTopHint);
        open[0]->unload();
    }
};

QUILLPAD_TEST_MAIN(TestFind)
#include "tst_find.moc"
