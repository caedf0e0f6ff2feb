#include "platform/Form.h"
#include "platform/ImageList.h"
#include "platform/MenuItem.h"
#include "platform/MessageBox.h"
#include "platform/StatusBar.h"
#include "platform/Toolbar.h"
#include "support/TestMain.h"

#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

#include <stdexcept>
#include <thread>

using namespace platform;

namespace {

// A form whose Unload handler cancels the close while asked to.
class CancellingForm : public Form {
public:
    bool cancelClose = true;
    int unloads = 0;

protected:
    void onUnload(bool& cancel) override
    {
        ++unloads;
        cancel = cancelClose;
    }
};

// Answers the next modal message box with a key, and records its buttons' captions.
void answerMessageBox(int key, QStringList* captions)
{
    QTimer::singleShot(0, [key, captions] {
        QPointer<QWidget> box = QApplication::activeModalWidget();
        if (!box)
            return;
        for (const QPushButton* button : box->findChildren<QPushButton*>())
            *captions << button->text();
        QTest::keyClick(box, Qt::Key(key));
    });
}

} // namespace

class TestControls : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void menuItemMarkIsTheHandlersToSet()
    {
        QMenu menu;
        MenuItem item(&menu, QStringLiteral("工具栏(&T)"));
        item.setCheckedMark(true);
        QList<bool> seen;
        item.onClick([&] { seen << item.checked(); });
        item.trigger();
        item.trigger();
        QCOMPARE(seen, QList<bool>({true, true})); // choosing the item does not flip the mark
        QVERIFY(item.checked());
    }

    void menuControlArrayLoadsAfterItsLastElement()
    {
        QMenu menu;
        MenuControlArray array(&menu, QStringLiteral("最近的文档(&R)"));
        QAction* separator = menu.addSeparator();
        QAction* exit = menu.addAction(QStringLiteral("退出(&E)"));
        int clicked = -1;
        array.onClick([&](int index) { clicked = index; });

        array.load(1)->setText(QStringLiteral("one"));
        array.load(2)->setText(QStringLiteral("two"));
        QCOMPARE(menu.actions(),
                 QList<QAction*>({array.item(0), array.item(1), array.item(2), separator, exit}));
        array.item(2)->trigger();
        QCOMPARE(clicked, 2);

        array.unload(2);
        array.unload(1);
        array.unload(0); // element 0 comes from the design and stays
        QCOMPARE(array.upperBound(), 0);
        QCOMPARE(menu.actions(), QList<QAction*>({array.item(0), separator, exit}));
        QCOMPARE(array.load(1)->text(), QStringLiteral("最近的文档(&R)"));
    }

    // On a screen of pixel ratio 1 (the offscreen platform's) only the 16-pixel picture is read.
    void imageListReadsTheLargerPictureOnlyWhereNeeded()
    {
        QCOMPARE(qApp->devicePixelRatio(), 1.0);
        const ImageList images({QStringLiteral(":/icons/01-new.png")});
        const QIcon icon = images.picture(1);
        QCOMPARE(icon.availableSizes(), QList<QSize>{QSize(16, 16)});
        QCOMPARE(icon.pixmap(QSize(16, 16)).size(), QSize(16, 16));
        QVERIFY(images.picture(2).isNull());
    }

    void checkButtonFlipsBeforeButtonClick()
    {
        const ImageList images({});
        Toolbar toolbar(images, {{TbrDefault, 0}, {TbrSeparator, 0}, {TbrCheck, 0}});
        QList<QPair<int, int>> clicks; // index, value seen by the handler
        connect(&toolbar, &Toolbar::buttonClick, this,
                [&](int index) { clicks << qMakePair(index, toolbar.button(index).value()); });

        toolbar.button(3).widget()->click();
        toolbar.button(3).widget()->click();
        toolbar.button(1).widget()->click();
        QCOMPARE(clicks, (QList<QPair<int, int>>{{3, 1}, {3, 0}, {1, 0}}));

        toolbar.button(3).setValue(1); // from the program: no event
        QCOMPARE(clicks.size(), 3);
        QCOMPARE(toolbar.button(3).value(), 1);

        QVERIFY(toolbar.button(2).widget() == nullptr); // a separator
        toolbar.button(1).setStyle(TbrCheck);
        toolbar.button(1).widget()->click();
        QCOMPARE(toolbar.button(1).value(), 1);
    }

    void statusBarPanelsInTwips()
    {
        StatusBar bar;
        bar.resize(600, bar.height());
        StatusPanel& first = bar.panel(1);
        first.setWidth(2000);
        first.setText(QStringLiteral("墨舟v1.0"));
        StatusPanel& caps = bar.addPanel();
        caps.setWidth(1000);
        caps.setStyle(SbrCaps);
        StatusPanel& spring = bar.addPanel();
        spring.setAutoSize(SbrSpring);
        spring.setText(QStringLiteral("新文档"));
        bar.show();
        QCoreApplication::processEvents();

        QCOMPARE(bar.panelCount(), 3);
        // At 15 twips a pixel: 2000 twips are 133 pixels, 1000 twips 67.
        QCOMPARE(first.label()->width(), 133);
        QCOMPARE(caps.label()->width(), 67);
        QCOMPARE(caps.label()->text(), QStringLiteral("CAPS"));
        QCOMPARE(first.label()->text(), QStringLiteral("墨舟v1.0"));
        // The spring takes what the others leave.
        QVERIFY(spring.label()->width() > 600 - 133 - 67 - 40);
        bar.resize(900, bar.height());
        QCoreApplication::processEvents();
        QVERIFY(spring.label()->width() > 900 - 133 - 67 - 40);
    }

    void formGeometryInTwips()
    {
        Form form;
        form.setSize(9090, 6195);
        QCOMPARE(form.Width(), 9090.0);
        QCOMPARE(form.Height(), 6195.0);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QCOMPARE(form.ScaleWidth(), form.client()->width() * 15.0);
        QCOMPARE(form.ScaleHeight(), (form.height() - form.menuBar()->height()) * 15.0);
        form.setWindowStateValue(VbMaximized);
        QCOMPARE(form.windowStateValue(), int(VbMaximized));
        form.setWindowStateValue(VbMinimized);
        QCOMPARE(form.windowStateValue(), int(VbMinimized));
        form.setWindowStateValue(VbNormal);
        QCOMPARE(form.windowStateValue(), int(VbNormal));
    }

    // However small the size asked for, the window keeps a client area of a pixel each way
    // below its menu bar: a window of no width or height is never shown by Qt, and the user
    // could neither see it nor close it.
    void aTinySizeStillLeavesAPixelOfClientArea_data()
    {
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("height");
        QTest::newRow("no width") << 0.0 << 6000.0;
        QTest::newRow("minus zero") << -0.0 << 6000.0;
        QTest::newRow("one pixel wide") << 15.0 << 6000.0;
        QTest::newRow("two pixels wide") << 30.0 << 6000.0;
        QTest::newRow("no height") << 9000.0 << 0.0;
        QTest::newRow("neither") << 0.0 << 0.0;
    }
    void aTinySizeStillLeavesAPixelOfClientArea()
    {
        QFETCH(double, width);
        QFETCH(double, height);
        QMenuBar* bar = nullptr;
        for (bool shownFirst : {false, true}) {
            Form form;
            bar = form.menuBar();
            bar->addMenu(QStringLiteral("文件(&F)"));
            if (shownFirst) {
                form.show();
                QVERIFY(QTest::qWaitForWindowExposed(&form));
            }
            form.setSize(width, height);
            form.show();
            QVERIFY(QTest::qWaitForWindowExposed(&form));
            QCoreApplication::processEvents();
            QVERIFY(!form.testAttribute(Qt::WA_OutsideWSRange));
            QVERIFY(form.client()->width() >= 1);
            QVERIFY(form.client()->height() >= 1);
            QCOMPARE(form.ScaleWidth(), form.client()->width() * 15.0);
            QVERIFY(form.Width() >= form.ScaleWidth());
            QVERIFY(form.Height() > form.ScaleHeight());
        }
    }

    void unloadCanBeCancelled()
    {
        CancellingForm form;
        form.show();
        QVERIFY(!form.unload());
        QVERIFY(form.isVisible());
        form.cancelClose = false;
        QVERIFY(form.unload());
        QVERIFY(!form.isVisible());
        QCOMPARE(form.unloads, 2);
    }

    void hourglassPointer()
    {
        Form form;
        form.setMousePointer(VbHourglass);
        QVERIFY(QApplication::overrideCursor());
        QCOMPARE(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
        form.setMousePointer(VbHourglass); // twice is still one hourglass
        form.setMousePointer(VbDefault);
        QVERIFY(!QApplication::overrideCursor());
    }

    void busyWorkGivesItsResultAndLeavesThePointerAsItWas_data()
    {
        QTest::addColumn<int>("milliseconds");
        QTest::addColumn<int>("pointer");
        const int slow = 3 * int(Form::HourglassDelay.count());
        QTest::newRow("quick") << 0 << int(VbDefault);
        QTest::newRow("slow") << slow << int(VbDefault);
        QTest::newRow("slow, hourglass already shown") << slow << int(VbHourglass);
    }
    void busyWorkGivesItsResultAndLeavesThePointerAsItWas()
    {
        QFETCH(int, milliseconds);
        QFETCH(int, pointer);
        Form form;
        form.setMousePointer(pointer);
        const int result = form.whileBusy([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
            return 42;
        });
        QCOMPARE(result, 42);
        QCOMPARE(form.mousePointer(), pointer);
        QCOMPARE(QApplication::overrideCursor() != nullptr, pointer == VbHourglass);
        form.setMousePointer(VbDefault);
    }

    void busyWorkFailureReachesTheCaller()
    {
        Form form;
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, form.whileBusy([]() -> int {
            std::this_thread::sleep_for(2 * Form::HourglassDelay);
            throw std::runtime_error("disk gone");
        }));
        QCOMPARE(form.mousePointer(), int(VbDefault));
        QVERIFY(!QApplication::overrideCursor());
    }

    void messageBoxAnswers_data()
    {
        QTest::addColumn<int>("style");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("result");
        QTest::addColumn<QStringList>("buttons");
        const QStringList yesNoCancel{QStringLiteral("是(&Y)"), QStringLiteral("否(&N)"),
                                      QStringLiteral("取消")};
        QTest::newRow("OK with Enter")
            << 48 << int(Qt::Key_Return) << 1 << QStringList{QStringLiteral("确定")};
        QTest::newRow("OK with Esc")
            << 64 << int(Qt::Key_Escape) << 1 << QStringList{QStringLiteral("确定")};
        QTest::newRow("Yes is the default") << 51 << int(Qt::Key_Return) << 6 << yesNoCancel;
        QTest::newRow("Esc is Cancel") << 51 << int(Qt::Key_Escape) << 2 << yesNoCancel;
        QTest::newRow("N is No") << 3 << int(Qt::Key_N) << 7 << yesNoCancel;
    }
    void messageBoxAnswers()
    {
        QFETCH(int, style);
        QFETCH(int, key);
        QFETCH(int, result);
        QFETCH(QStringList, buttons);
        QStringList captions;
        answerMessageBox(key, &captions);
        QCOMPARE(showMessageBox(nullptr, QStringLiteral("文件 新文档 已发生改变，要存盘吗？"),
                                style, QStringLiteral("QUILLPAD")),
                 result);
        captions.sort();
        buttons.sort();
        QCOMPARE(captions, buttons);
    }

    // A box is a fixed dialog without minimise and maximise buttons, wide enough for its title,
    // and never larger than the screen, so its buttons can always be reached. The text sits
    // beside its icon; the width the title needs goes to the right of the text.
    void messageBoxFitsTitleAndScreen_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("title");
        const QString words = QStringLiteral("/home/user/文件夹 ").repeated(20000);
        const QString unbroken = QStringLiteral("/很长的路径").repeated(4000);
        QTest::newRow("narrow box") << QStringLiteral("找不到文件 a") << QStringLiteral("QUILLPAD");
        QTest::newRow("long title") << QStringLiteral("x") << QStringLiteral("标题").repeated(15);
        QTest::newRow("20,000 words")
            << QStringLiteral("找不到文件 ") + words << QStringLiteral("QUILLPAD");
        QTest::newRow("one unbroken path") << unbroken << QStringLiteral("QUILLPAD");
    }
    void messageBoxFitsTitleAndScreen()
    {
        QFETCH(QString, text);
        QFETCH(QString, title);
        QRect box, screen, okButton;
        Qt::WindowFlags flags;
        int titleWidth = 0;
        int gap = -1; // between the icon and the text
        const auto placeIn = [](const QWidget* widget, const QWidget* dialog) {
            return QRect(widget->mapTo(dialog, QPoint(0, 0)), widget->size());
        };
        QTimer::singleShot(0, [&] {
            QPointer<QWidget> dialog = QApplication::activeModalWidget();
            if (!dialog)
                return;
            box = dialog->frameGeometry();
            screen = dialog->screen()->availableGeometry();
            flags = dialog->windowFlags();
            titleWidth = QFontMetrics(dialog->font()).horizontalAdvance(title);
            const QPushButton* ok = dialog->findChild<QPushButton*>();
            okButton = placeIn(ok, dialog);
            QRect icon, message;
            for (const QLabel* label : dialog->findChildren<QLabel*>()) {
                if (label->pixmap().isNull())
                    message = placeIn(label, dialog);
                else // the picture, drawn at the label's left
                    icon = QRect(label->mapTo(dialog, QPoint(0, 0)),
                                 label->pixmap().deviceIndependentSize().toSize());
            }
            gap = message.left() - icon.right() - 1;
            QTest::keyClick(dialog, Qt::Key_Return);
        });
        QCOMPARE(showMessageBox(nullptr, text, 48, title), 1);
        QVERIFY(!(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
        QVERIFY(flags & Qt::CustomizeWindowHint);
        QVERIFY2(box.width() > titleWidth, qPrintable(QString::number(box.width())));
        QVERIFY2(screen.contains(QRect(QPoint(0, 0), box.size()).translated(screen.topLeft())),
                 qPrintable(QStringLiteral("%1x%2").arg(box.width()).arg(box.height())));
        QVERIFY(QRect(QPoint(0, 0), box.size()).contains(okButton));
        QVERIFY2(gap >= 0 && gap <= 16, qPrintable(QString::number(gap)));
    }

    void yesNoBoxIgnoresEscape()
    {
        QTimer::singleShot(0, [] {
            QPointer<QWidget> dialog = QApplication::activeModalWidget();
            if (!dialog)
                return;
            QTest::keyClick(dialog, Qt::Key_Escape);
            dialog->close();
            if (dialog && dialog->isVisible())
                QTest::keyClick(dialog, Qt::Key_N);
        });
        QCOMPARE(showMessageBox(nullptr, QStringLiteral("?"), 4, QStringLiteral("QUILLPAD")), 7);
    }
};

QUILLPAD_TEST_MAIN(TestControls)
#include "tst_controls.moc"
