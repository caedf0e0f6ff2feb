#include "desktop/WindowOptions.h"
#include "platform/DialogForm.h"
#include "support/TestMain.h"

#include <QPointer>
#include <QWidget>
#include <QWindow>

class TestWindowOptions : public QObject {
    Q_OBJECT

    static bool onTop(const QWidget& window)
    {
        return window.windowHandle() &&
               window.windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint);
    }

private Q_SLOTS:
    // A shown window changes layer in place: the same native window, still shown.
    void topMostSwitchesAShownWindowInPlace()
    {
        QWidget window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const WId id = window.winId();
        for (const bool on : {true, false, true}) {
            desktop::SetTopMost(&window, on);
            QCOMPARE(onTop(window), on);
            QCOMPARE(window.winId(), id);
            QVERIFY(window.isVisible());
        }
    }

    // Set before the window is first shown, the option holds once it is.
    void topMostBeforeTheFirstShow()
    {
        QWidget window;
        desktop::SetTopMost(&window, true);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(onTop(window));
    }

    void translucencyOnAndOff()
    {
        QWidget window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        desktop::SetTranslucent(&window, true);
        QCOMPARE(window.windowOpacity(), 170.0 / 255.0);
        desktop::SetTranslucent(&window, true); // again: still 170
        QCOMPARE(window.windowOpacity(), 170.0 / 255.0);
        desktop::SetTranslucent(&window, false);
        QCOMPARE(window.windowOpacity(), 1.0);
    }

    void dialogRule_data()
    {
        QTest::addColumn<bool>("mainOnTop");
        QTest::newRow("main window on top: the dialog too") << true;
        QTest::newRow("main window normal: the dialog normal") << false;
    }
    void dialogRule()
    {
        QFETCH(bool, mainOnTop);
        QWidget owner;
        owner.show();
        QPointer<platform::DialogForm> dialog =
            new platform::DialogForm(&owner, QStringLiteral("样例"), 3000, 2000);
        desktop::applyDialogTopMost(dialog, mainOnTop);
        dialog->showModeless();
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        QCOMPARE(onTop(*dialog), mainOnTop);
        // The main window's option is its own: switching it leaves an open dialog as it is.
        desktop::SetTopMost(&owner, !mainOnTop);
        QCOMPARE(onTop(*dialog), mainOnTop);
        dialog->unload();
    }
};

QUILLPAD_TEST_MAIN(TestWindowOptions)
#include "tst_windowoptions.moc"
