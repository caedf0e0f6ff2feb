#include "MainFixture.h"
#include "support/TestMain.h"
#include "tools/Form9.h"

#include <QCheckBox>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>

using testing::MainFixture;
using testing::scriptedHost;
using testing::whileModal;

class TestCaseConversion : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init() { scriptedHost().reset(); }

    void convertLetter_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("selStart");
        QTest::addColumn<int>("selLength");
        QTest::addColumn<bool>("upper");
        QTest::addColumn<bool>("all");
        QTest::addColumn<QString>("result");
        QTest::addColumn<int>("changes"); // Change events of the main box
        QTest::newRow("selection to upper case")
            << "say Hello World now" << 4 << 11 << true << false << "say HELLO WORLD now" << 1;
        QTest::newRow("selection to lower case")
            << "SAY HELLO" << 4 << 5 << false << false << "SAY hello" << 1;
        QTest::newRow("no selection changes nothing")
            << "Hello" << 2 << 0 << true << false << "Hello" << 0;
        QTest::newRow("all, with a selection in the middle")
            << "ab CD ef" << 3 << 2 << true << true << "AB CD EF" << 1;
        QTest::newRow("all, with the caret only")
            << "Ab\r\nCd" << 4 << 0 << false << true << "ab\r\ncd" << 1;
        QTest::newRow("Chinese, digits and punctuation unchanged")
            << "中文123，。!" << 0 << 8 << true << false << "中文123，。!" << 1;
        QTest::newRow("letters beyond ASCII, one for one")
            << "ßÀéΣ" << 0 << 4 << true << false << "ßÀÉΣ" << 1;
        QTest::newRow("full-width letters") << "ａｂ" << 0 << 2 << true << false << "ＡＢ" << 1;
    }

    // The text changes as a change of the main box, and the same span stays selected.
    void convertLetter()
    {
        QFETCH(QString, text);
        QFETCH(int, selStart);
        QFETCH(int, selLength);
        QFETCH(bool, upper);
        QFETCH(bool, all);
        MainFixture fixture(text, selStart, selLength);
        int changes = 0;
        connect(fixture.text, &platform::TextBox::change, [&] { ++changes; });
        QPointer<tools::Form9> form = new tools::Form9(fixture.main);
        form->Check1->setChecked(all);
        form->ConvertLetter(upper);
        QTEST(fixture.text->text(), "result");
        QCOMPARE(fixture.text->selStart(), selStart);
        QCOMPARE(fixture.text->selLength(), selLength);
        QTEST(changes, "changes");
        form->unload();
    }

    // A converted selection is one edit that undo takes back.
    void aConvertedSelectionUndoes()
    {
        MainFixture fixture(QStringLiteral("Hello"), 0, 5);
        QPointer<tools::Form9> form = new tools::Form9(fixture.main);
        form->ConvertLetter(true);
        form->unload();
        QCOMPARE(fixture.text->text(), QStringLiteral("HELLO"));
        fixture.text->undoLastEdit();
        QCOMPARE(fixture.text->text(), QStringLiteral("Hello"));
    }

    // What undo does after a conversion: a converted selection is one action that undo takes
    // back, leaving the caret after the restored text, and a second undo does again; converting
    // the whole text leaves nothing to undo. Every kind of line break and a character beyond
    // the 16-bit range come through as they were.
    void undoAfterConversion_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("selStart");
        QTest::addColumn<int>("selLength");
        QTest::addColumn<bool>("all");
        QTest::addColumn<QString>("result");
        QTest::addColumn<QString>("undone"); // the text after one undo
        QTest::addColumn<int>("caret");      // selStart after it; selLength is 0
        const QString breaks = QStringLiteral("ab\r\ncd\nef\rgh");
        const QString breaksUpper = QStringLiteral("AB\r\nCD\nEF\rGH");
        QTest::newRow("selection of lines with every break")
            << breaks << 0 << 12 << false << breaksUpper << breaks << 12;
        QTest::newRow("selection ending in punctuation and a break")
            << "x ab, cd.\r\ny" << 2 << 9 << false << "x AB, CD.\r\ny"
            << "x ab, cd.\r\ny" << 11;
        QTest::newRow("selection without letters") << "1\r\n2\n"
                                                   << 0 << 5 << false << "1\r\n2\n"
                                                   << "1\r\n2\n"
                                                   << 5;
        QTest::newRow("selection without letters, ending in a break") << "1\r\n"
                                                                      << 0 << 3 << false << "1\r\n"
                                                                      << "1\r\n"
                                                                      << 3;
        QTest::newRow("selection without letters, ending beyond 16 bits")
            << "1\U0001F600" << 0 << 3 << false << "1\U0001F600"
            << "1\U0001F600" << 3;
        QTest::newRow("selection ending in a break") << "a\r\nb\r\n"
                                                     << 0 << 6 << false << "A\r\nB\r\n"
                                                     << "a\r\nb\r\n"
                                                     << 6;
        QTest::newRow("selection ending in a character beyond 16 bits")
            << "ab\U0001F600" << 0 << 4 << false << "AB\U0001F600"
            << "ab\U0001F600" << 4;
        QTest::newRow("all, letters only at the end")
            << QStringLiteral("\n").repeated(50) + "xy" << 3 << 4 << true
            << QStringLiteral("\n").repeated(50) + "XY" << QStringLiteral("\n").repeated(50) + "XY"
            << -1;
        QTest::newRow("all, letters only at the start") << "ab\r\n\r\n"
                                                        << 1 << 0 << true << "AB\r\n\r\n"
                                                        << "AB\r\n\r\n"
                                                        << -1;
        QTest::newRow("all, every break")
            << breaks << 4 << 3 << true << breaksUpper << breaksUpper << -1;
    }

    void undoAfterConversion()
    {
        QFETCH(QString, text);
        QFETCH(int, selStart);
        QFETCH(int, selLength);
        QFETCH(bool, all);
        QFETCH(int, caret);
        MainFixture fixture(text, selStart, selLength);
        int changes = 0;
        connect(fixture.text, &platform::TextBox::change, [&] { ++changes; });
        QPointer<tools::Form9> form = new tools::Form9(fixture.main);
        form->Check1->setChecked(all);
        form->ConvertLetter(true);
        form->unload();
        QTEST(fixture.text->text(), "result");
        QCOMPARE(changes, 1);
        QCOMPARE(fixture.text->selStart(), selStart);
        QCOMPARE(fixture.text->selLength(), selLength);
        fixture.text->undoLastEdit();
        QTEST(fixture.text->text(), "undone");
        QCOMPARE(fixture.text->selStart(), caret < 0 ? selStart : caret);
        QCOMPARE(fixture.text->selLength(), caret < 0 ? selLength : 0);
        fixture.text->undoLastEdit();
        QTEST(fixture.text->text(), "result");
    }

    // Lower case is chosen and "转换所有" clear at every opening; the buttons of the modal dialog.
    void theModalDialog_data()
    {
        QTest::addColumn<QString>("chosen"); // "" keeps the defaults
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("result");
        QTest::newRow("Enter at once: the selection to lower case")
            << "" << int(Qt::Key_Return) << "aB cd Ef";
        QTest::newRow("upper case") << "upper" << int(Qt::Key_Return) << "aB CD Ef";
        QTest::newRow("upper case, all") << "upper all" << int(Qt::Key_Return) << "AB CD EF";
        QTest::newRow("Esc converts nothing") << "upper all" << int(Qt::Key_Escape) << "aB Cd Ef";
    }

    void theModalDialog()
    {
        QFETCH(QString, chosen);
        QFETCH(int, key);
        MainFixture fixture(QStringLiteral("aB Cd Ef"), 3, 2);
        bool defaults = false;
        for (int opening = 0; opening < 2; ++opening) {
            whileModal([&] { tools::Form9::open(fixture.main); },
                       [&](QWidget* dialog) {
                           auto* form = qobject_cast<tools::Form9*>(dialog);
                           QVERIFY(form);
                           defaults = form->Option2->isChecked() && !form->Option3->isChecked() &&
                                      !form->Check1->isChecked();
                           if (opening == 0) { // the first opening is cancelled
                               form->Option3->setChecked(true);
                               form->Check1->setChecked(true);
                               QTest::keyClick(dialog, Qt::Key_Escape);
                               return;
                           }
                           if (chosen.contains(u"upper"))
                               form->Option3->setChecked(true);
                           form->Check1->setChecked(chosen.contains(u"all"));
                           QTest::keyClick(dialog, Qt::Key(key));
                       });
            QVERIFY(defaults);
        }
        QTEST(fixture.text->text(), "result");
        QCOMPARE(fixture.text->selStart(), 3);
        QCOMPARE(fixture.text->selLength(), 2);
    }

    // An option chosen with its Alt key takes effect at once: Enter right after it converts as
    // chosen.
    void anOptionsAltKeyThenEnterAtOnce_data()
    {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("result");
        QTest::newRow("Alt+U, Enter") << "U"
                                      << "aB CD Ef";
        QTest::newRow("Alt+U, Alt+L, Enter") << "UL"
                                             << "aB cd Ef";
    }

    void anOptionsAltKeyThenEnterAtOnce()
    {
        QFETCH(QString, keys);
        MainFixture fixture(QStringLiteral("aB Cd Ef"), 3, 2);
        whileModal([&] { tools::Form9::open(fixture.main); },
                   [&](QWidget* dialog) {
                       QVERIFY(QTest::qWaitForWindowActive(dialog));
                       for (const QChar letter : keys)
                           QTest::keyClick(QApplication::focusWidget(), Qt::Key(letter.unicode()),
                                           Qt::AltModifier);
                       QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
                   });
        QTEST(fixture.text->text(), "result");
    }
};

QUILLPAD_TEST_MAIN(TestCaseConversion)
#include "tst_caseconversion.moc"
