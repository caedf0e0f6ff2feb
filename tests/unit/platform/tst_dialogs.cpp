#include "platform/Conversions.h"
#include "platform/DialogForm.h"
#include "support/TestMain.h"
#include "support/X11Keys.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTimer>

using namespace platform;

namespace {

// A dialog with a text box, an OK button that counts its clicks and a Cancel button that
// unloads, as the tools build theirs.
struct SampleDialog {
    QPointer<DialogForm> form;
    QLineEdit* box = nullptr;
    QPushButton* ok = nullptr;
    QPushButton* cancel = nullptr;
    int okClicks = 0;

    SampleDialog(QWidget* owner, bool withCancel)
        : form(new DialogForm(owner, QStringLiteral("样例"), 3900, 2145))
    {
        box = addTextBox(form, 120, 120, 2000, 270, 5);
        ok = addButton(form, QStringLiteral("确定"), 2640, 840, 855, 325);
        form->setDefaultButton(ok);
        QObject::connect(ok, &QPushButton::clicked, [this] { ++okClicks; });
        if (withCancel) {
            cancel = addButton(form, QStringLiteral("取消"), 2640, 1200, 855, 325);
            form->setCancelButton(cancel);
            QObject::connect(cancel, &QPushButton::clicked, form, &DialogForm::unload);
        }
    }
};

// Lets a form that was closed be destroyed.
void processDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

class TestDialogs : public QObject {
    Q_OBJECT

    QWidget owner;

private Q_SLOTS:
    void initTestCase()
    {
        owner.setGeometry(100, 100, 800, 600);
        owner.show();
    }

    void aDialogHasAFixedBorderWithACloseBoxOnly()
    {
        SampleDialog dialog(&owner, true);
        const Qt::WindowFlags flags = dialog.form->windowFlags();
        QVERIFY(flags & Qt::WindowCloseButtonHint);
        QVERIFY(!(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
        QCOMPARE(dialog.form->minimumSize(), dialog.form->maximumSize());
        QCOMPARE(dialog.form->width(), twipsToPixels(3900));
        QCOMPARE(dialog.form->height(), twipsToPixels(2145));
        // Owned by the main window: out of the task bar, in front of its owner.
        QCOMPARE(dialog.form->parentWidget(), &owner);
        dialog.form->unload();
    }

    void aModelessDialogOpensCentredOverItsOwner()
    {
        SampleDialog dialog(&owner, true);
        dialog.form->showModeless();
        QVERIFY(dialog.form->isVisible());
        QVERIFY(qAbs(dialog.form->geometry().center().x() - owner.geometry().center().x()) <= 1);
        QVERIFY(qAbs(dialog.form->geometry().center().y() - owner.geometry().center().y()) <= 1);
        dialog.form->unload();
    }

    void keysReachTheDefaultAndCancelButtons_data()
    {
        QTest::addColumn<bool>("withCancel");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("okClicks");
        QTest::addColumn<bool>("unloaded");
        QTest::newRow("Enter clicks the default button")
            << true << int(Qt::Key_Return) << 1 << false;
        QTest::newRow("Esc clicks the cancel button") << true << int(Qt::Key_Escape) << 0 << true;
        QTest::newRow("Esc without a cancel button does nothing")
            << false << int(Qt::Key_Escape) << 0 << false;
    }

    void keysReachTheDefaultAndCancelButtons()
    {
        QFETCH(bool, withCancel);
        QFETCH(int, key);
        SampleDialog dialog(&owner, withCancel);
        dialog.form->showModeless();
        dialog.box->setFocus();
        QTest::keyClick(dialog.box, Qt::Key(key));
        processDeletes();
        QTEST(dialog.okClicks, "okClicks");
        QTEST(dialog.form.isNull(), "unloaded");
        if (dialog.form)
            dialog.form->unload();
    }

    void theCloseBoxUnloads()
    {
        SampleDialog dialog(&owner, false);
        dialog.form->showModeless();
        QVERIFY(dialog.form->close());
        processDeletes();
        QVERIFY(dialog.form.isNull());
    }

    void aModalShowReturnsOnceTheFormIsUnloaded()
    {
        SampleDialog dialog(&owner, true);
        bool modalWhileShown = false;
        QTimer::singleShot(0, [&] {
            modalWhileShown = QApplication::activeModalWidget() == dialog.form;
            dialog.cancel->click();
        });
        dialog.form->showModal();
        QVERIFY(modalWhileShown);
        QVERIFY(dialog.form.isNull());
    }

    // The digits-only filter judges the characters keys type, not the texts X11 gives keys that
    // type none: Delete carries DEL there.
    void theDigitsFilterDiscardsOnlyCharacters_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("discarded");
        const int none = int(Qt::NoModifier);
        const int shift = int(Qt::ShiftModifier);
        const int control = int(Qt::ControlModifier);
        QTest::newRow("a digit") << int(Qt::Key_7) << none << false;
        QTest::newRow("a letter") << int(Qt::Key_A) << none << true;
        QTest::newRow("Ctrl+V types a control character") << int(Qt::Key_V) << control << true;
        QTest::newRow("Delete") << int(Qt::Key_Delete) << none << false;
        QTest::newRow("Shift+Delete") << int(Qt::Key_Delete) << shift << false;
        QTest::newRow("Ctrl+Delete") << int(Qt::Key_Delete) << control << false;
        for (const auto& [name, key] : {std::pair{"Left", Qt::Key_Left},
                                        {"Right", Qt::Key_Right},
                                        {"Up", Qt::Key_Up},
                                        {"Down", Qt::Key_Down},
                                        {"Home", Qt::Key_Home},
                                        {"End", Qt::Key_End},
                                        {"Tab", Qt::Key_Tab},
                                        {"Enter", Qt::Key_Return},
                                        {"keypad Enter", Qt::Key_Enter},
                                        {"Esc", Qt::Key_Escape}})
            QTest::newRow(name) << int(key) << none << false;
        QTest::newRow("Shift+Tab") << int(Qt::Key_Backtab) << shift << false;
        QTest::newRow("Shift+End") << int(Qt::Key_End) << shift << false;
    }

    void theDigitsFilterDiscardsOnlyCharacters()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        const auto mask = Qt::KeyboardModifiers(modifiers);
        const QKeyEvent event(QEvent::KeyPress, key, mask, testing::x11KeyText(Qt::Key(key), mask));
        QTEST(typesNonDigit(&event), "discarded");
    }

    // Alt with an option's or a box's letter chooses it before the next key is read: Enter right
    // after it finds the new choice. Qt alone would make it 100 ms later.
    void aMnemonicChoosesAtOnce()
    {
        SampleDialog dialog(&owner, true);
        QGroupBox* frame = addFrame(dialog.form, QStringLiteral("类型"), 120, 500, 2000, 1400);
        QRadioButton* first = addOptionButton(frame, QStringLiteral("甲(&A)"), 240, 240, 1500, 255);
        QRadioButton* second =
            addOptionButton(frame, QStringLiteral("乙(&B)"), 240, 600, 1500, 255);
        QCheckBox* check =
            addCheckBox(dialog.form, QStringLiteral("全部(&C)"), 2280, 240, 1095, 255);
        first->setChecked(true);
        int clicks = 0;
        bool secondCheckedOnOk = false;
        bool checkedOnOk = false;
        QObject::connect(second, &QRadioButton::clicked, [&] { ++clicks; });
        QObject::connect(dialog.ok, &QPushButton::clicked, [&] {
            secondCheckedOnOk = second->isChecked();
            checkedOnOk = check->isChecked();
        });
        dialog.form->showModeless();
        QVERIFY(QTest::qWaitForWindowActive(dialog.form));
        dialog.box->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_B, Qt::AltModifier);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_C, Qt::AltModifier);
        QVERIFY(second->isChecked());
        QVERIFY(!first->isChecked());
        QVERIFY(check->isChecked());
        QCOMPARE(clicks, 1); // the click event, as a mouse click gives it
        QCOMPARE(QApplication::focusWidget(), check);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(dialog.okClicks, 1);
        QVERIFY(secondCheckedOnOk);
        QVERIFY(checkedOnOk);
        // Alt+C again clears the box at once.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_C, Qt::AltModifier);
        QVERIFY(!check->isChecked());
        QTest::qWait(150); // no animated click comes afterwards to undo the choice
        QVERIFY(second->isChecked());
        QVERIFY(!check->isChecked());
        dialog.form->unload();
    }

    void aTextBoxHoldsItsMaximumLength()
    {
        SampleDialog dialog(&owner, true);
        dialog.box->setText(QStringLiteral("1234567"));
        QCOMPARE(dialog.box->text(), QStringLiteral("12345"));
        dialog.form->unload();
    }

    void controlsInAFrameArePlacedFromItsCorner()
    {
        SampleDialog dialog(&owner, true);
        QGroupBox* frame = addFrame(dialog.form, QStringLiteral("统计信息"), 120, 120, 2535, 1815);
        QLineEdit* figure = addReadOnlyBox(frame, 1560, 360, 855, 270);
        QCOMPARE(figure->mapTo(dialog.form, QPoint(0, 0)),
                 QPoint(twipsToPixels(120) + twipsToPixels(1560),
                        twipsToPixels(120) + twipsToPixels(360)));
        QVERIFY(figure->isReadOnly());
        QCOMPARE(figure->palette().color(QPalette::Base),
                 figure->palette().color(QPalette::Button));
        dialog.form->unload();
    }

    void anAutoSizedLabelTakesTheSizeOfItsCaption()
    {
        SampleDialog dialog(&owner, true);
        QLabel* label = addLabel(dialog.form, QStringLiteral("字符数(含空格):"), 120, 120, 100, 100,
                                 LabelSize::AutoSize);
        QCOMPARE(label->size(), label->sizeHint());
        QCOMPARE(label->pos(), QPoint(twipsToPixels(120), twipsToPixels(120)));
        dialog.form->unload();
    }

    void aMultiColumnListFillsColumnsTopToBottom()
    {
        SampleDialog dialog(&owner, true);
        QListWidget* list = addListBox(dialog.form, 120, 360, 4935, 2940);
        setListColumns(list, 10);
        for (int i = 0; i < 140; ++i)
            list->addItem(QString::number(i));
        dialog.form->showModeless();
        const QRect first = list->visualItemRect(list->item(0));
        const QRect second = list->visualItemRect(list->item(1));
        QCOMPARE(second.left(), first.left());
        QVERIFY(second.top() > first.top());
        // The first item of the second column sits one tenth of the width, rounded up, to the
        // right.
        int rows = 1;
        while (list->visualItemRect(list->item(rows)).left() == first.left())
            ++rows;
        const QRect nextColumn = list->visualItemRect(list->item(rows));
        QCOMPARE(nextColumn.top(), first.top());
        QCOMPARE(nextColumn.left() - first.left(), (list->viewport()->width() + 9) / 10);
        // 140 items need more than ten columns: the list scrolls sideways.
        QVERIFY(rows * 10 < 140);
        QVERIFY(list->horizontalScrollBar()->maximum() > 0);
        dialog.form->unload();
    }
};

QUILLPAD_TEST_MAIN(TestDialogs)
#include "tst_dialogs.moc"
