#include "app/Form1.h"
#include "document/DocumentState.h"
#include "format/Form2.h"
#include "platform/Colors.h"
#include "platform/Conversions.h"
#include "platform/Fonts.h"
#include "platform/MenuItem.h"
#include "platform/TextBox.h"
#include "platform/Toolbar.h"
#include "support/TestMain.h"
#include "support/X11Keys.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QSet>
#include <QTimer>
#include <QToolButton>

#include <memory>

using format::Form2;
using testing::scriptedHost;

namespace {

constexpr std::uint32_t Red = 0x0000FF;
constexpr std::uint32_t Blue = 0xFF0000;
constexpr std::uint32_t Green = 0x00FF00;

// How a test works the size box.
enum class SizeKeys {
    SelectAllThenType, // the keys over the selected text; no keys: Delete
    EndThenType,
    HomeThenDelete,
    EndLeftDelete,
    SetText, // as a paste or the program would
    PickListEntry,
};

QStringList selectedFonts(const Form2& dialog)
{
    QStringList names;
    for (const QListWidgetItem* item : dialog.List1->selectedItems())
        names << item->text();
    return names;
}

QString checkValues(const Form2& dialog)
{
    QString values;
    for (const QCheckBox* box : {dialog.Check1, dialog.Check2, dialog.Check3, dialog.Check4})
        values += box->isChecked() ? u'1' : u'0';
    return values;
}

QString styleButtonValues(app::Form1& form)
{
    QString values;
    for (int index = 12; index <= 15; ++index)
        values += QString::number(form.Toolbar1->button(index).value());
    return values;
}

} // namespace

class TestForm2 : public QObject {
    Q_OBJECT

    std::unique_ptr<app::Form1> form;
    QPointer<Form2> dialog;

    app::Form1& start()
    {
        form = std::make_unique<app::Form1>();
        form->load();
        form->Text1->setText(QStringLiteral("正文"));
        document::DocModified = false;
        return *form;
    }

    // The dialog over the main window, shown without blocking the test, as the command loads it.
    Form2& open()
    {
        dialog = new Form2({form.get(), form->Text1, form->Toolbar1, form->mnuFore->checked()});
        dialog->showModeless();
        [&] { QVERIFY(QTest::qWaitForWindowActive(dialog)); }();
        return *dialog;
    }

    // Types into the size box as the keyboard does: to the widget that has the focus.
    void typeInSizeBox(const QString& keys)
    {
        dialog->Combo1->setFocus();
        for (const QChar key : keys)
            QTest::keyClick(QApplication::focusWidget(), key.toLatin1());
    }

    // Presses a key as X11 sends it, with the text it carries there (Delete carries DEL).
    void pressInSizeBox(Qt::Key key)
    {
        dialog->Combo1->setFocus();
        testing::x11KeyClick(QApplication::focusWidget(), key);
    }

private Q_SLOTS:
    void init()
    {
        scriptedHost().reset();
        document::resetDocumentState();
        start();
    }

    void cleanup()
    {
        if (dialog)
            dialog->unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        form.reset();
    }

    void loadShowsTheTextBoxAttributes()
    {
        platform::TextBox* text = form->Text1;
        text->setFontName(QStringLiteral("宋体"));
        text->setFontSize(10.5f);
        text->setFontBold(true);
        text->setFontUnderline(true);
        text->setForeColor(Red);
        text->setBackColor(Blue);
        Form2& d = open();
        QCOMPARE(d.windowTitle(), QStringLiteral("字休和颜色"));
        QCOMPARE(selectedFonts(d), QStringList{QStringLiteral("宋体")});
        // The font selection step wrote the preview's own size first; the text box's wins.
        QCOMPARE(d.Combo1->currentText(), QStringLiteral("10.5"));
        QCOMPARE(checkValues(d), QStringLiteral("1010"));
        QCOMPARE(platform::backColor(d.Picture1), Red);
        QCOMPARE(platform::backColor(d.Picture2), Blue);
        const QFont preview = d.Label5->font();
        QCOMPARE(preview.pointSizeF(), 10.5);
        QVERIFY(preview.bold() && preview.underline() && !preview.italic() && !preview.strikeOut());
        QCOMPARE(preview.family(), platform::substituteFamily(QStringLiteral("宋体")));
        QCOMPARE(platform::foreColor(d.Label5), Red);
        QCOMPARE(platform::backColor(d.Label6), Blue);
        // The lists: the screen's fonts with the stand-ins, and the sizes 8 to 72.
        QVERIFY(!d.List1->findItems(QStringLiteral("Fixedsys"), Qt::MatchExactly).isEmpty());
        QCOMPARE(d.Combo1->count(), 65);
        QCOMPARE(d.Combo1->itemText(0), QStringLiteral("8"));
        QCOMPARE(d.Combo1->itemText(64), QStringLiteral("72"));
        // Nothing reached the text box.
        QCOMPARE(text->fontSize(), 10.5f);
        QVERIFY(!document::DocModified);
    }

    void fontsNotListedSelectNothing_data()
    {
        QTest::addColumn<QString>("fontName");
        QTest::newRow("an unknown font") << QStringLiteral("No Such Font");
        QTest::newRow("a listed name in other letters") << QStringLiteral("fixedsys");
    }

    void fontsNotListedSelectNothing()
    {
        QFETCH(QString, fontName);
        form->Text1->setFontName(fontName);
        form->Text1->setFontSize(20);
        form->Text1->setFontItalic(true);
        Form2& d = open();
        QVERIFY(d.List1->selectedItems().isEmpty());
        QCOMPARE(d.Combo1->currentText(), QStringLiteral("20"));
        // The preview keeps the label's own font, at the text box's size and styles.
        QCOMPARE(d.Label5->font().family(), d.font().family());
        QCOMPARE(d.Label5->font().pointSizeF(), 20.0);
        QVERIFY(d.Label5->font().italic());
        // OK without a selected entry leaves the font name alone.
        d.Command1->click();
        QCOMPARE(form->Text1->fontName(), fontName);
        QCOMPARE(form->Text1->fontSize(), 20.0f);
    }

    void previewText_data()
    {
        QTest::addColumn<QString>("fontName");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("previewFontName");
        QTest::newRow("宋体") << QStringLiteral("宋体") << QStringLiteral("你好")
                              << QStringLiteral("宋体");
        QTest::newRow("@宋体, the vertical face")
            << QStringLiteral("@宋体") << QStringLiteral("你好") << QStringLiteral("宋体");
        QTest::newRow("Fixedsys") << QStringLiteral("Fixedsys") << QStringLiteral("ABC")
                                  << QStringLiteral("Fixedsys");
        // The euro sign is the single byte 0x80: its code has no top bit.
        QTest::newRow("a single byte above 0x7F")
            << QStringLiteral("€Font") << QStringLiteral("ABC") << QStringLiteral("€Font");
        QTest::newRow("a character GBK lacks")
            << QStringLiteral("한글") << QStringLiteral("ABC") << QStringLiteral("한글");
        QTest::newRow("only @") << QStringLiteral("@") << QStringLiteral("ABC") << QString();
    }

    void previewText()
    {
        QFETCH(QString, fontName);
        form->Text1->setFontName(fontName);
        Form2& d = open();
        QTEST(d.Label5->text(), "caption");
        QTEST(d.PreviewFontName, "previewFontName");
    }

    void pickingAFontChangesThePreviewOnly()
    {
        form->Text1->setFontName(QStringLiteral("Fixedsys"));
        form->Text1->setFontSize(14);
        form->Text1->setFontStrikethru(true);
        Form2& d = open();
        QCOMPARE(d.Label5->text(), QStringLiteral("ABC"));
        d.List1->setCurrentItem(d.List1->findItems(QStringLiteral("宋体"), Qt::MatchExactly)[0]);
        QCOMPARE(d.Label5->text(), QStringLiteral("你好"));
        QCOMPARE(d.Label5->font().family(), platform::substituteFamily(QStringLiteral("宋体")));
        QCOMPARE(d.Combo1->currentText(), QStringLiteral("14"));
        QCOMPARE(checkValues(d), QStringLiteral("0001"));
        QCOMPARE(form->Text1->fontName(), QStringLiteral("Fixedsys"));
    }

    // Each family once, by its family name: Qt names a family that several foundries make once
    // per foundry, as "C059 [urw]" and "C059 [UKWN]" (fonts-urw-base35 installs both).
    void theFontListNamesEachFamilyOnce()
    {
        Form2& d = open();
        QStringList listed;
        for (int row = 0; row < d.List1->count(); ++row)
            listed << d.List1->item(row)->text();
        QCOMPARE(QSet<QString>(listed.cbegin(), listed.cend()).size(), listed.size());
        const QStringList families = QFontDatabase::families();
        QVERIFY2(families.contains(QStringLiteral("C059 [urw]")), "no family in two foundries");
        for (const QString& family : families) {
            const QString plain = family.left(family.indexOf(QStringLiteral(" [")));
            QVERIFY2(listed.contains(plain), qPrintable(family));
            if (plain != family)
                QVERIFY2(!listed.contains(family), qPrintable(family));
        }
        // The family picked is the text box's font name as the family is called.
        d.List1->setCurrentItem(d.List1->findItems(QStringLiteral("C059"), Qt::MatchExactly)[0]);
        QCOMPARE(d.Label5->font().family(), QStringLiteral("C059"));
        d.Command1->click();
        QCOMPARE(form->Text1->fontName(), QStringLiteral("C059"));
    }

    // Every name shows whole: a name wider than the list widens it and the dialog, and the
    // controls to its right move over without overlapping it.
    void noFontNameIsCutOff()
    {
        Form2& d = open();
        QListWidget* list = d.List1;
        int widest = 0;
        for (int row = 0; row < list->count(); ++row)
            widest = std::max(widest, list->sizeHintForIndex(list->model()->index(row, 0)).width());
        QVERIFY2(widest <= list->viewport()->width(),
                 qPrintable(QStringLiteral("%1 > %2").arg(widest).arg(list->viewport()->width())));
        QCOMPARE(list->horizontalScrollBar()->maximum(), 0);
        // The dialog grew by what the list grew; the controls to its right moved as far.
        const int grown = list->width() - platform::twipsToPixels(2175);
        QCOMPARE(d.width() - platform::twipsToPixels(5175), grown);
        QCOMPARE(d.Combo1->x() - platform::twipsToPixels(2400), grown);
        QCOMPARE(d.Frame2->x() - platform::twipsToPixels(2400), grown);
        QCOMPARE(d.Command2->x() - platform::twipsToPixels(3840), grown);
        QVERIFY(d.Frame1->x() > list->geometry().right());
        // The preview below it widened as much; its text keeps its place from the middle.
        QCOMPARE(d.Frame3->width(), list->width());
        QCOMPARE(d.Label6->width() - platform::twipsToPixels(1935), grown);
        const int middle = d.Label6->x() + d.Label6->width() / 2;
        const int designedMiddle = platform::twipsToPixels(120) + platform::twipsToPixels(1935) / 2;
        QVERIFY(qAbs((middle - d.Label5->x()) - (designedMiddle - platform::twipsToPixels(840))) <=
                1);
    }

    void sizeBox_data()
    {
        QTest::addColumn<SizeKeys>("how");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("previewSize");
        using enum SizeKeys;
        QTest::newRow("emptied") << SelectAllThenType << QString() << "1" << 1.0;
        QTest::newRow("2000 over the selection") << SelectAllThenType << "2000"
                                                 << "1024" << 1024.0;
        QTest::newRow("0 over the selection") << SelectAllThenType << "0"
                                              << "1" << 1.0;
        QTest::newRow("36 over the selection") << SelectAllThenType << "36"
                                               << "36" << 36.0;
        QTest::newRow("a digit typed") << EndThenType << "4"
                                       << "124" << 124.0;
        QTest::newRow("letters") << EndThenType << "aZ"
                                 << "12" << 12.0;
        QTest::newRow("decimal point") << EndThenType << "."
                                       << "12" << 12.0;
        QTest::newRow("minus sign") << EndThenType << "-"
                                    << "12" << 12.0;
        QTest::newRow("space") << EndThenType << " "
                               << "12" << 12.0;
        QTest::newRow("Backspace") << EndThenType << "\b"
                                   << "12" << 12.0;
        QTest::newRow("Delete still deletes") << HomeThenDelete << QString() << "2" << 2.0;
        QTest::newRow("End Left Delete deletes the last digit")
            << EndLeftDelete << QString() << "1" << 1.0;
        QTest::newRow("pasted letters") << SetText << "abc"
                                        << "1" << 1.0;
        QTest::newRow("pasted text after a number") << SetText << "7.5pt"
                                                    << "7.5pt" << 7.5;
        QTest::newRow("digits beyond a double")
            << SetText << QString(400, u'9') << "1024" << 1024.0;
        QTest::newRow("a list entry picked") << PickListEntry << "48"
                                             << "48" << 48.0;
    }

    void sizeBox()
    {
        QFETCH(SizeKeys, how);
        QFETCH(QString, keys);
        form->Text1->setFontSize(12);
        Form2& d = open();
        QLineEdit* box = d.Combo1->lineEdit();
        switch (how) {
        case SizeKeys::SelectAllThenType:
            box->selectAll();
            if (keys.isEmpty())
                pressInSizeBox(Qt::Key_Delete);
            typeInSizeBox(keys);
            break;
        case SizeKeys::EndThenType:
            box->end(false);
            if (keys == u"\b")
                pressInSizeBox(Qt::Key_Backspace);
            else
                typeInSizeBox(keys);
            break;
        case SizeKeys::HomeThenDelete:
            box->home(false);
            pressInSizeBox(Qt::Key_Delete);
            break;
        case SizeKeys::EndLeftDelete:
            pressInSizeBox(Qt::Key_End);
            pressInSizeBox(Qt::Key_Left);
            pressInSizeBox(Qt::Key_Delete);
            break;
        case SizeKeys::SetText:
            d.Combo1->setEditText(keys);
            break;
        case SizeKeys::PickListEntry:
            d.Combo1->setCurrentIndex(d.Combo1->findText(keys));
            break;
        }
        QTEST(d.Combo1->currentText(), "text");
        QTEST(d.Label5->font().pointSizeF(), "previewSize");
        // The preview stays centred vertically on its background, whatever its size.
        const int centreOffset =
            d.Label5->geometry().center().y() - d.Label6->geometry().center().y();
        QVERIFY2(qAbs(centreOffset) <= 1, qPrintable(QString::number(centreOffset)));
        QCOMPARE(form->Text1->fontSize(), 12.0f);
    }

    void closingTheDialog_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("applied");
        QTest::newRow("OK") << "OK" << true;
        QTest::newRow("Enter") << "Enter" << true;
        QTest::newRow("Cancel") << "Cancel" << false;
        QTest::newRow("Esc") << "Esc" << false;
        QTest::newRow("close box") << "close" << false;
    }

    // After 默认, OK gives Fixedsys 12 without styles in the system's colours; anything else
    // applies nothing.
    void closingTheDialog()
    {
        QFETCH(QString, how);
        QFETCH(bool, applied);
        platform::TextBox* text = form->Text1;
        text->setFontName(QStringLiteral("宋体"));
        text->setFontSize(20);
        text->setFontItalic(true);
        text->setForeColor(Red);
        text->setBackColor(Blue);
        form->Toolbar1->button(13).setValue(1);
        Form2& d = open();
        d.Command5->click();
        QCOMPARE(selectedFonts(d), QStringList{QStringLiteral("Fixedsys")});
        QCOMPARE(d.Combo1->currentText(), QStringLiteral("12"));
        QCOMPARE(checkValues(d), QStringLiteral("0000"));
        QCOMPARE(platform::backColor(d.Picture1), platform::SystemWindowText);
        QCOMPARE(platform::backColor(d.Picture2), platform::SystemWindowBackground);
        QCOMPARE(d.Label5->font().family(), platform::substituteFamily(QStringLiteral("Fixedsys")));
        QCOMPARE(d.Label5->text(), QStringLiteral("ABC"));
        QCOMPARE(text->fontName(), QStringLiteral("宋体")); // nothing before OK
        if (how == u"OK")
            d.Command1->click();
        else if (how == u"Enter")
            pressInSizeBox(Qt::Key_Return);
        else if (how == u"Cancel")
            d.Command2->click();
        else if (how == u"Esc")
            pressInSizeBox(Qt::Key_Escape);
        else
            d.close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(dialog.isNull());
        if (applied) {
            QCOMPARE(text->fontName(), QStringLiteral("Fixedsys"));
            QCOMPARE(text->fontSize(), 12.0f);
            QVERIFY(!text->fontItalic());
            QCOMPARE(text->foreColor(), platform::SystemWindowText);
            QCOMPARE(text->backColor(), platform::SystemWindowBackground);
            QCOMPARE(styleButtonValues(*form), QStringLiteral("0000"));
        } else {
            QCOMPARE(text->fontName(), QStringLiteral("宋体"));
            QCOMPARE(text->fontSize(), 20.0f);
            QVERIFY(text->fontItalic());
            QCOMPARE(text->foreColor(), Red);
            QCOMPARE(text->backColor(), Blue);
            QCOMPARE(styleButtonValues(*form), QStringLiteral("0100"));
        }
        QVERIFY(!document::DocModified);
        QCOMPARE(text->text(), QStringLiteral("正文"));
    }

    void colorPicks_data()
    {
        QTest::addColumn<bool>("background");
        QTest::addColumn<bool>("chosen");
        QTest::newRow("text colour chosen") << false << true;
        QTest::newRow("text colour cancelled") << false << false;
        QTest::newRow("background chosen") << true << true;
        QTest::newRow("background cancelled") << true << false;
    }

    void colorPicks()
    {
        QFETCH(bool, background);
        QFETCH(bool, chosen);
        form->Text1->setForeColor(Red);
        form->Text1->setBackColor(Blue);
        Form2& d = open();
        if (chosen)
            scriptedHost().colorAnswers.enqueue(Green);
        (background ? d.Command4 : d.Command3)->click();
        QCOMPARE(scriptedHost().colorDialogs, 1);
        const std::uint32_t fore = !background && chosen ? Green : Red;
        const std::uint32_t back = background && chosen ? Green : Blue;
        QCOMPARE(platform::backColor(d.Picture1), fore);
        QCOMPARE(platform::foreColor(d.Label5), fore);
        QCOMPARE(d.Label5->palette().color(QPalette::WindowText),
                 platform::resolveColor(fore, d.palette()));
        QCOMPARE(platform::backColor(d.Picture2), back);
        QCOMPARE(platform::backColor(d.Label6), back);
        QCOMPARE(form->Text1->foreColor(), Red);
        d.Command1->click();
        QCOMPARE(form->Text1->foreColor(), fore);
        QCOMPARE(form->Text1->backColor(), back);
    }

    void boldFromTheDialogAndBackFromTheToolbar()
    {
        open().Check1->setChecked(true);
        QVERIFY(dialog->Label5->font().bold());
        dialog->Command1->click();
        QVERIFY(form->Text1->fontBold());
        QCOMPARE(styleButtonValues(*form), QStringLiteral("1000"));
        form->Toolbar1->button(12).widget()->click();
        QVERIFY(!form->Text1->fontBold());
        QCOMPARE(form->Toolbar1->button(12).value(), 0);
        QCOMPARE(checkValues(open()), QStringLiteral("0000"));
    }

    void theCommandOpensTheDialogModally_data()
    {
        QTest::addColumn<bool>("fromToolbar");
        QTest::addColumn<bool>("onTop");
        QTest::newRow("menu") << false << false;
        QTest::newRow("toolbar button 21") << true << false;
        QTest::newRow("menu, main window on top") << false << true;
    }

    void theCommandOpensTheDialogModally()
    {
        QFETCH(bool, fromToolbar);
        QFETCH(bool, onTop);
        form->mnuFore->setCheckedMark(onTop);
        bool modal = false;
        bool topMost = false;
        QTimer::singleShot(0, this, [&] {
            dialog = qobject_cast<Form2*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            modal = true;
            topMost = dialog->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
            dialog->Combo1->setEditText(QStringLiteral("30"));
            dialog->Command1->click();
        });
        if (fromToolbar)
            form->Toolbar1->button(21).widget()->click();
        else
            form->mnuFont->click();
        QVERIFY(modal);
        QCOMPARE(topMost, onTop);
        QVERIFY(dialog.isNull());
        QCOMPARE(form->Text1->fontSize(), 30.0f);
    }
};

QUILLPAD_TEST_MAIN(TestForm2)
#include "tst_form2.moc"
