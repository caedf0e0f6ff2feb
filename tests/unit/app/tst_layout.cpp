#include "app/Layout.h"
#include "support/TestMain.h"

using namespace app;

Q_DECLARE_METATYPE(LayoutInput)
Q_DECLARE_METATYPE(TextBoxPlace)

namespace {

// A window with a 360-twip toolbar and a 300-twip status bar, both shown.
LayoutInput window(double width, double height)
{
    return {false, 0, 0, width, height, true, 360, true, 300};
}

const TextBoxPlace designPlace{0, 360, 4575, 2655};

} // namespace

class TestLayout : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void textBoxPlace_data()
    {
        QTest::addColumn<LayoutInput>("input");
        QTest::addColumn<TextBoxPlace>("expected");

        QTest::newRow("between the bars") << window(9000, 6000) << TextBoxPlace{0, 360, 9000, 5340};

        LayoutInput noToolbar = window(9000, 6000);
        noToolbar.toolbarVisible = false;
        QTest::newRow("toolbar hidden") << noToolbar << TextBoxPlace{0, 0, 9000, 5700};

        LayoutInput noStatusBar = window(9000, 6000);
        noStatusBar.statusBarVisible = false;
        QTest::newRow("status bar hidden") << noStatusBar << TextBoxPlace{0, 360, 9000, 5640};

        LayoutInput noBars = noToolbar;
        noBars.statusBarVisible = false;
        QTest::newRow("both hidden: the whole client area")
            << noBars << TextBoxPlace{0, 0, 9000, 6000};

        QTest::newRow("width of 1000 is too small") << window(1000, 6000) << designPlace;
        QTest::newRow("height of 1000 is too small") << window(6000, 1000) << designPlace;
        QTest::newRow("just above 1000 lays out")
            << window(1001, 1001) << TextBoxPlace{0, 360, 1001, 341};

        LayoutInput minimized = window(9000, 6000);
        minimized.minimized = true;
        QTest::newRow("minimised keeps the box") << minimized << designPlace;

        // A toolbar taller than the client area keeps the old height; the status bar's
        // height is still taken off, but the box never goes below zero.
        LayoutInput tallToolbar = window(3000, 1200);
        tallToolbar.toolbarHeight = 1500;
        QTest::newRow("toolbar taller than client")
            << tallToolbar << TextBoxPlace{0, 1500, 3000, 2355};
        LayoutInput tallerStill = tallToolbar;
        tallerStill.statusBarHeight = 4000;
        QTest::newRow("height never below zero") << tallerStill << TextBoxPlace{0, 1500, 3000, 0};
    }
    void textBoxPlace()
    {
        QFETCH(LayoutInput, input);
        QFETCH(TextBoxPlace, expected);
        const TextBoxPlace place = layoutTextBox(input, designPlace);
        QCOMPARE(place.left, expected.left);
        QCOMPARE(place.top, expected.top);
        QCOMPARE(place.width, expected.width);
        QCOMPARE(place.height, expected.height);
    }

    void repeatedLayoutsDoNotShrinkBelowZero()
    {
        LayoutInput tallToolbar = window(3000, 1200);
        tallToolbar.toolbarHeight = 1500;
        TextBoxPlace place = designPlace;
        for (int i = 0; i < 20; ++i)
            place = layoutTextBox(tallToolbar, place);
        QCOMPARE(place.height, 0.0);
    }
};

QUILLPAD_TEST_MAIN(TestLayout)
#include "tst_layout.moc"
