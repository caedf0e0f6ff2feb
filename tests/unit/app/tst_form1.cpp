#include "app/Form1.h"
#include "app/Layout.h"
#include "document/DocumentState.h"
#include "platform/MenuItem.h"
#include "platform/StatusBar.h"
#include "platform/TextBox.h"
#include "platform/Toolbar.h"
#include "support/TestMain.h"

#include <QClipboard>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QToolButton>
#include <QWindow>

#include <memory>

using testing::scriptedHost;

class TestForm1 : public QObject {
    Q_OBJECT

    std::unique_ptr<app::Form1> form;
    QTemporaryDir dir;

    // Starts the editor as main() does, with the given command line.
    app::Form1& start(const QString& commandLine = {})
    {
        scriptedHost().commandLineText = commandLine;
        form = std::make_unique<app::Form1>();
        form->load();
        app::LayoutMainWindow(*form);
        return *form;
    }

private Q_SLOTS:
    void init()
    {
        scriptedHost().reset();
        document::resetDocumentState();
    }
    void cleanup() { form.reset(); }

    void startUpState()
    {
        QGuiApplication::clipboard()->clear();
        app::Form1& f = start();
        QCOMPARE(f.caption(), QStringLiteral("QUILLPAD - 新文档"));
        QCOMPARE(f.StatusBar1->panelCount(), 3);
        QCOMPARE(f.StatusBar1->panel(1).text(), QStringLiteral("墨舟v1.0"));
        QCOMPARE(f.StatusBar1->panel(1).width(), 2000.0);
        QCOMPARE(f.StatusBar1->panel(2).style(), int(platform::SbrCaps));
        QCOMPARE(f.StatusBar1->panel(2).width(), 1000.0);
        QCOMPARE(f.StatusBar1->panel(3).text(), QStringLiteral("新文档"));
        QCOMPARE(f.StatusBar1->panel(3).autoSize(), int(platform::SbrSpring));
        // An empty document with nothing selected and nothing on the clipboard.
        for (int index = 1; index <= 23; ++index) {
            const bool disabled = index >= 5 && index <= 9;
            QCOMPARE(f.Toolbar1->button(index).enabled(), !disabled);
            const bool check = (index >= 12 && index <= 15) || index == 22;
            if (f.Toolbar1->button(index).style() != platform::TbrSeparator)
                QCOMPARE(f.Toolbar1->button(index).style(), check ? 1 : 0);
        }
        QCOMPARE(f.Toolbar1->button(21).toolTipText(), QStringLiteral("字体和颜色"));
        QVERIFY(f.Toolbar1->button(4).toolTipText().isEmpty());
        QVERIFY(!document::DocModified);
        QVERIFY(f.isVisible());
        QVERIFY(scriptedHost().messages.isEmpty());
        QCOMPARE(f.focusWidget(), static_cast<QWidget*>(f.Text1));
    }

    void textBoxFillsTheSpaceBetweenTheBars()
    {
        app::Form1& f = start();
        f.resize(800, 600);
        QCoreApplication::processEvents();
        QCOMPARE(f.Text1->geometry().top(), f.Toolbar1->height());
        QCOMPARE(f.Text1->width(), f.client()->width());
        QCOMPARE(f.Text1->geometry().bottom() + 1, f.StatusBar1->geometry().top());
        QCOMPARE(f.StatusBar1->geometry().bottom() + 1, f.client()->height());
    }

    void viewCommandsShowAndHideTheBars()
    {
        app::Form1& f = start();
        f.resize(800, 600);
        QCoreApplication::processEvents();
        // Without a settings file both bars start shown and checked.
        QVERIFY(f.mnuToolbar->checked());
        QVERIFY(f.mnuStatusbar->checked());
        f.mnuToolbar_Click();
        QVERIFY(!f.mnuToolbar->checked());
        QVERIFY(f.Toolbar1->isHidden());
        QCOMPARE(f.Text1->y(), 0);
        f.mnuStatusbar_Click();
        QVERIFY(f.StatusBar1->isHidden());
        QCOMPARE(f.Text1->height(), f.client()->height());
        f.mnuToolbar_Click();
        QCOMPARE(f.Text1->y(), f.Toolbar1->height());
    }

    void hidingTheToolbarOfATinyWindowStillMovesTheBox()
    {
        app::Form1& f = start();
        f.resize(50, 90); // a client area under 1000 twips: no layout
        QCoreApplication::processEvents();
        f.mnuToolbar_Click(); // off
        QCOMPARE(f.Text1->y(), 0);
        f.mnuToolbar_Click();
        QCOMPARE(f.Text1->y(), f.Toolbar1->height());
    }

    void choosingACheckedMenuItemDoesNotFlipItsMarkByItself()
    {
        app::Form1& f = start();
        QVERIFY(f.mnuToolbar->checked());
        f.mnuToolbar->trigger(); // as the user's click: the handler inverts the mark once
        QVERIFY(!f.mnuToolbar->checked());
        f.mnuToolbar->trigger();
        QVERIFY(f.mnuToolbar->checked());
    }

    void resizeRecordsTheSizeUnlessMinimised()
    {
        app::Form1& f = start();
        f.resize(700, 500);
        QCoreApplication::processEvents();
        const QSize outer = f.frameGeometry().size();
        QCOMPARE(f.SavedWidth, outer.width() * 15);
        QCOMPARE(f.SavedHeight, outer.height() * 15);
        f.setWindowStateValue(platform::VbMaximized);
        QCoreApplication::processEvents();
        QCOMPARE(f.SavedWidth, f.frameGeometry().width() * 15);
        f.setWindowStateValue(platform::VbNormal);
        f.resize(700, 500);
        QCoreApplication::processEvents();
        f.setWindowStateValue(platform::VbMinimized);
        f.resize(300, 300);
        QCoreApplication::processEvents();
        QCOMPARE(f.SavedWidth, outer.width() * 15);
    }

    void closingRecordsThePlacementAndEndsTheProgram_data()
    {
        QTest::addColumn<bool>("minimized");
        QTest::newRow("normal") << false;
        QTest::newRow("minimised") << true;
    }
    void closingRecordsThePlacementAndEndsTheProgram()
    {
        QFETCH(bool, minimized);
        app::Form1& f = start();
        f.move(40, 30);
        f.resize(600, 400);
        QCoreApplication::processEvents();
        const QSize outer = f.frameGeometry().size() * 15;
        if (minimized)
            f.setWindowStateValue(platform::VbMinimized);
        f.mnuExit_Click();
        QCOMPARE(scriptedHost().endProcessCalls, 1);
        if (minimized) {
            // A window of the recorded size centred on the 1024 x 768 screen.
            QCOMPARE(f.SavedLeft, (15360 - outer.width()) / 2);
            QCOMPARE(f.SavedTop, (11520 - outer.height()) / 2);
        } else {
            QCOMPARE(f.SavedLeft, f.frameGeometry().x() * 15);
            QCOMPARE(f.SavedTop, f.frameGeometry().y() * 15);
        }
    }

    void commandLine_data()
    {
        QTest::addColumn<QString>("commandLine");
        QTest::addColumn<QString>("message"); // empty when none is expected
        QTest::addColumn<bool>("maximized");
        QTest::newRow("none") << ""
                              << "" << false;
        QTest::newRow("only spaces") << "   "
                                     << "" << false;
        QTest::newRow("switch alone") << "/K"
                                      << "" << true;
        QTest::newRow("existing file") << "@/exists.txt"
                                       << "" << false;
        QTest::newRow("existing file quoted, switch") << "\"@/exists.txt\" /k"
                                                      << "" << true;
        QTest::newRow("missing file") << "@/missing.txt"
                                      << "找不到文件 @/missing.txt" << false;
        QTest::newRow("a folder is not a file") << "@"
                                                << "找不到文件 @" << false;
        QTest::newRow("relative name made absolute")
            << "missing-relative.txt"
            << "找不到文件 " + QDir::currentPath() + "/missing-relative.txt" << false;
    }
    void commandLine()
    {
        QFETCH(QString, commandLine);
        QFETCH(QString, message);
        QFETCH(bool, maximized);
        QFile existing(dir.filePath(QStringLiteral("exists.txt")));
        QVERIFY(existing.open(QIODevice::WriteOnly));
        existing.close();
        commandLine.replace(u'@', dir.path());
        message.replace(u'@', dir.path());

        app::Form1& f = start(commandLine);
        QCOMPARE(f.windowStateValue() == platform::VbMaximized, maximized);
        if (message.isEmpty()) {
            QVERIFY(scriptedHost().messages.isEmpty());
        } else {
            QCOMPARE(scriptedHost().messages.size(), 1);
            QCOMPARE(scriptedHost().messages[0].text, message);
            QCOMPARE(scriptedHost().messages[0].style, 48);
            QCOMPARE(scriptedHost().messages[0].title, QStringLiteral("QUILLPAD"));
        }
    }

    // F11, the menu item and button 22 all run the same command; the button is pressed exactly
    // while the item is checked, and a second time undoes the first.
    void alwaysOnTopCommands_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("F11") << "key";
        QTest::newRow("menu") << "menu";
        QTest::newRow("button 22") << "button";
    }
    void alwaysOnTopCommands()
    {
        QFETCH(QString, how);
        app::Form1& f = start();
        QVERIFY(QTest::qWaitForWindowActive(&f));
        for (const bool on : {true, false}) {
            if (how == u"key")
                QTest::keyClick(f.Text1, Qt::Key_F11);
            else if (how == u"menu")
                f.mnuFore->trigger();
            else
                f.Toolbar1->button(22).widget()->click();
            QCOMPARE(f.mnuFore->checked(), on);
            QCOMPARE(f.Toolbar1->button(22).value(), on ? 1 : 0);
            QCOMPARE(f.windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint), on);
            QVERIFY(f.isVisible()); // switched in place, never hidden
        }
    }

    void translucencyCommands_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("F12") << "key";
        QTest::newRow("menu") << "menu";
    }
    void translucencyCommands()
    {
        QFETCH(QString, how);
        app::Form1& f = start();
        QVERIFY(QTest::qWaitForWindowActive(&f));
        for (const double opacity : {170.0 / 255.0, 1.0}) {
            if (how == u"key")
                QTest::keyClick(f.Text1, Qt::Key_F12);
            else
                f.mnuWndTran->trigger();
            QCOMPARE(f.mnuWndTran->checked(), opacity < 1);
            QCOMPARE(f.windowOpacity(), opacity);
            QCOMPARE(f.Toolbar1->button(22).value(), 0);
        }
    }

    void menuItemsCarryTheirShortcuts_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("shortcut");
        QTest::newRow("new") << "新建(&N)"
                             << "Ctrl+N";
        QTest::newRow("find") << "查找(&F)..."
                              << "Ctrl+F";
        QTest::newRow("clear") << "清除(&D)"
                               << "Del";
        QTest::newRow("always on top") << "前端显示(&F)"
                                       << "F11";
        QTest::newRow("translucent") << "窗口半透明(&W)"
                                     << "F12";
        QTest::newRow("word count") << "字数统计(&C)"
                                    << "Ctrl+T";
        QTest::newRow("help") << "使用说明(&E)..."
                              << "F1";
        QTest::newRow("date and time: F5 is caption text only") << "日期和时间(&D)...   F5"
                                                                << "";
    }
    void menuItemsCarryTheirShortcuts()
    {
        QFETCH(QString, caption);
        QFETCH(QString, shortcut);
        app::Form1& f = start();
        const QList<QAction*> actions = f.findChildren<QAction*>();
        const auto found = std::find_if(actions.begin(), actions.end(),
                                        [&](QAction* a) { return a->text() == caption; });
        QVERIFY(found != actions.end());
        QCOMPARE((*found)->shortcut().toString(), shortcut);
    }
};

QUILLPAD_TEST_MAIN(TestForm1)
#include "tst_form1.moc"
