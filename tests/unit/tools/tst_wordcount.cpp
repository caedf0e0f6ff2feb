#include "MainFixture.h"
#include "platform/AnsiCodec.h"
#include "support/TestMain.h"
#include "tools/Form8.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

using testing::MainFixture;
using testing::scriptedHost;
using testing::whileModal;

namespace {

// The four figures of a word count dialog, as shown.
QStringList figures(const tools::Form8& form)
{
    return {form.Text1->text(), form.Text2->text(), form.Text3->text(), form.Text4->text()};
}

} // namespace

class TestWordCount : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init() { scriptedHost().reset(); }

    // 字数, 字符数, 字符数(含空格) over the selection or else the whole text, and the lines of the
    // whole box as displayed.
    void theFigures_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("selStart");
        QTest::addColumn<int>("selLength");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("empty document") << "" << 0 << 0 << QStringList{"0", "0", "0", "1"};
        QTest::newRow("ab 中文, CR LF, x")
            << "ab 中文\r\nx" << 0 << 0 << QStringList{"7", "9", "10", "2"};
        QTest::newRow("a selection in three lines")
            << "first\r\nhello world\r\nlast" << 7 << 11 << QStringList{"10", "10", "11", "3"};
        QTest::newRow("the caret alone counts the whole text")
            << "a b" << 1 << 0 << QStringList{"2", "2", "3", "1"};
        QTest::newRow("a tab is a character, not a space")
            << "a\tb" << 0 << 0 << QStringList{"3", "3", "3", "1"};
        QTest::newRow("an ideographic space is a two-byte character")
            << "a\u3000b" << 0 << 0 << QStringList{"3", "4", "4", "1"};
        QTest::newRow("spaces only") << "   " << 0 << 0 << QStringList{"0", "0", "3", "1"};
        QTest::newRow("lone LF and CR breaks, as read from a file")
            << "a\nb\rc" << 0 << 0 << QStringList{"5", "5", "5", "3"};
        QTest::newRow("a character the code page lacks takes one byte")
            << "a\u0E01b" << 0 << 0 << QStringList{"3", "3", "3", "1"};
        QTest::newRow("an empty last line counts") << "a\r\n"
                                                   << 0 << 0 << QStringList{"3", "3", "3", "2"};
    }

    void theFigures()
    {
        QFETCH(QString, text);
        QFETCH(int, selStart);
        QFETCH(int, selLength);
        MainFixture fixture(text, selStart, selLength);
        QPointer<tools::Form8> form = new tools::Form8(fixture.main);
        QTEST(figures(*form), "expected");
        form->unload();
    }

    void aByteThatIsNotGbkCountsAsOne()
    {
        const QString text = platform::ansiToText(QByteArray("a\x80\xff"
                                                             "b"));
        MainFixture fixture(text, 0, 0);
        QPointer<tools::Form8> form = new tools::Form8(fixture.main);
        QCOMPARE(form->Text3->text(), QString::number(platform::textToAnsi(text).size()));
        form->unload();
    }

    // One line longer than the box is wide counts as several lines; the other figures do not
    // depend on the wrapping.
    void aWrappedLineCountsAsSeveral()
    {
        const QString line = QStringLiteral("word ").repeated(200);
        MainFixture fixture(line, 0, 0);
        QPointer<tools::Form8> narrow = new tools::Form8(fixture.main);
        const QStringList wrapped = figures(*narrow);
        narrow->unload();
        QVERIFY(wrapped[3].toInt() > 1);
        fixture.text->resize(fixture.text->width() / 2, fixture.text->height());
        QPointer<tools::Form8> narrower = new tools::Form8(fixture.main);
        const QStringList moreWrapped = figures(*narrower);
        narrower->unload();
        QVERIFY(moreWrapped[3].toInt() > wrapped[3].toInt());
        QCOMPARE(moreWrapped.mid(0, 3), wrapped.mid(0, 3));
        QCOMPARE(wrapped.mid(0, 3), (QStringList{"800", "800", "1000"}));
    }

    void theFiguresStayWhileOpen()
    {
        MainFixture fixture(QStringLiteral("abc"), 0, 0);
        QPointer<tools::Form8> form = new tools::Form8(fixture.main);
        fixture.text->setText(QStringLiteral("abcdef\r\nghi"));
        QCOMPARE(figures(*form), (QStringList{"3", "3", "3", "1"}));
        form->unload();
        QPointer<tools::Form8> again = new tools::Form8(fixture.main);
        QCOMPARE(figures(*again), (QStringList{"11", "11", "11", "2"}));
        again->unload();
    }

    // The dialog is built once and shown again at the next opening, as a new one would be:
    // modal, with the figures of that moment, the focus where a new one puts it, and on top only
    // while the main window is kept on top.
    void openingAgainShowsTheFiguresOfThatMoment()
    {
        MainFixture fixture(QStringLiteral("abc"), 0, 0);
        struct Seen {
            QPointer<tools::Form8> form;
            QStringList figures;
            bool modal = false;
            QString caption;
            QWidget* focus = nullptr;
            bool onTop = false;
        };
        const auto openAndClose = [&](bool tabAway) {
            Seen seen;
            whileModal([&] { tools::Form8::open(fixture.main); },
                       [&](QWidget* dialog) {
                           QVERIFY(QTest::qWaitForWindowActive(dialog));
                           seen.form = qobject_cast<tools::Form8*>(dialog);
                           QVERIFY(seen.form);
                           seen.figures = figures(*seen.form);
                           seen.modal = dialog->isModal();
                           seen.caption = dialog->windowTitle();
                           seen.focus = QApplication::focusWidget();
                           seen.onTop = dialog->windowFlags() & Qt::WindowStaysOnTopHint;
                           if (tabAway)
                               QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                           QTest::keyClick(dialog, Qt::Key_Return);
                       });
            return seen;
        };
        const Seen first = openAndClose(true);
        QCOMPARE(first.figures, (QStringList{"3", "3", "3", "1"}));
        QVERIFY(first.modal);
        QCOMPARE(first.caption, QStringLiteral("字数统计"));
        QVERIFY(!first.onTop);
        QVERIFY(first.form && !first.form->isVisible());

        fixture.text->setText(QStringLiteral("abcdef gh\r\n中文"));
        fixture.text->setSelStart(0);
        fixture.onTop = true;
        const Seen second = openAndClose(false);
        QCOMPARE(second.form, first.form);
        QCOMPARE(second.figures, (QStringList{"12", "14", "15", "2"}));
        QVERIFY(second.modal);
        QCOMPARE(second.focus, first.focus);
        QVERIFY(second.onTop);

        fixture.text->setSelStart(3);
        fixture.text->setSelLength(4);
        fixture.onTop = false;
        const Seen third = openAndClose(false);
        QCOMPARE(third.figures, (QStringList{"3", "3", "4", "2"}));
        QVERIFY(!third.onTop);
        QCOMPARE(fixture.text->text(), QStringLiteral("abcdef gh\r\n中文"));
    }

    // Each main window has a dialog of its own, counting its own box.
    void eachMainWindowCountsItsOwnBox()
    {
        QStringList seen;
        for (const QString& text : {QStringLiteral("one"), QStringLiteral("three")}) {
            MainFixture fixture(text, 0, 0);
            whileModal([&] { tools::Form8::open(fixture.main); },
                       [&](QWidget* dialog) {
                           seen += qobject_cast<tools::Form8*>(dialog)->Text1->text();
                           QTest::keyClick(dialog, Qt::Key_Return);
                       });
        }
        QCOMPARE(seen, (QStringList{"3", "5"}));
    }

    void theBoxesAreLockedOnTheButtonFace()
    {
        MainFixture fixture(QStringLiteral("abc"), 0, 0);
        QPointer<tools::Form8> form = new tools::Form8(fixture.main);
        for (QLineEdit* box : {form->Text1, form->Text2, form->Text3, form->Text4}) {
            QVERIFY(box->isReadOnly());
            QCOMPARE(box->palette().color(QPalette::Base), box->palette().color(QPalette::Button));
        }
        form->unload();
    }

    void countSpace_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("spaces");
        QTest::newRow("none") << "" << 0;
        QTest::newRow("first and last") << " a b " << 3;
        QTest::newRow("only U+0020") << "\t\u3000\u00A0\r\n" << 0;
    }

    void countSpace()
    {
        QFETCH(QString, text);
        QTEST(int(tools::Form8::CountSpace(text)), "spaces");
    }

    // Enter closes the dialog; there is no cancel button, so Esc leaves it open. The main box
    // does not change.
    void keysOfTheModalDialog()
    {
        MainFixture fixture(QStringLiteral("abc"), 1, 1);
        bool openAfterEsc = false;
        whileModal([&] { tools::Form8::open(fixture.main); },
                   [&](QWidget* dialog) {
                       QTest::keyClick(dialog, Qt::Key_Escape);
                       openAfterEsc = dialog->isVisible();
                       QTest::keyClick(dialog, Qt::Key_Return);
                   });
        QVERIFY(openAfterEsc);
        QCOMPARE(fixture.text->text(), QStringLiteral("abc"));
        QCOMPARE(fixture.text->selStart(), 1);
        QCOMPARE(fixture.text->selLength(), 1);
    }
};

QUILLPAD_TEST_MAIN(TestWordCount)
#include "tst_wordcount.moc"
