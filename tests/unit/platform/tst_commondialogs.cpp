#include "platform/CommonDialogs.h"
#include "support/TestMain.h"

#include <QColorDialog>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTimer>

using namespace platform;

namespace {

// Runs `answer` on the modal dialog once it is shown.
template <typename Dialog, typename Answer> void whenShown(Answer answer)
{
    QTimer::singleShot(0, [answer] {
        if (auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget()))
            answer(dialog);
    });
}

} // namespace

class TestCommonDialogs : public QObject {
    Q_OBJECT

    QTemporaryDir config;

private Q_SLOTS:
    void initTestCase()
    {
        // Qt keeps its dialogs' settings in the user's configuration: keep them in the test's.
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
    }

    void colorDialog_data()
    {
        QTest::addColumn<bool>("accepted");
        QTest::newRow("a colour chosen") << true;
        QTest::newRow("cancelled") << false;
    }

    // Each pick opens on black with sixteen black custom colours, gives the colour as 0x00BBGGRR,
    // and leaves the custom colours other Qt programs share as they were.
    void colorDialog()
    {
        QFETCH(bool, accepted);
        for (int slot = 0; slot < 16; ++slot)
            QColorDialog::setCustomColor(slot, QColor(slot, 100, 200));
        QColor openedOn;
        QList<QColor> customWhileOpen;
        whenShown<QColorDialog>([&](QColorDialog* dialog) {
            openedOn = dialog->currentColor();
            for (int slot = 0; slot < 16; ++slot)
                customWhileOpen << QColorDialog::customColor(slot);
            QColorDialog::setCustomColor(3, Qt::red); // the user defines one
            dialog->setCurrentColor(QColor(0x12, 0x34, 0x56));
            accepted ? dialog->accept() : dialog->reject();
        });
        const std::optional<std::uint32_t> chosen = runColorDialog();
        QCOMPARE(openedOn, QColor(Qt::black));
        QCOMPARE(customWhileOpen, QList<QColor>(16, QColor(Qt::black)));
        QCOMPARE(chosen.has_value(), accepted);
        if (accepted)
            QCOMPARE(*chosen, 0x563412u);
        for (int slot = 0; slot < 16; ++slot)
            QCOMPARE(QColorDialog::customColor(slot), QColor(slot, 100, 200));
    }

    void printDialog_data()
    {
        QTest::addColumn<bool>("accepted");
        QTest::newRow("print") << true;
        QTest::newRow("cancelled") << false;
    }

    void printDialog()
    {
        QFETCH(bool, accepted);
        int copies = 0;
        whenShown<QPrintDialog>([&](QPrintDialog* dialog) {
            copies = dialog->printer()->copyCount();
            accepted ? dialog->accept() : dialog->reject();
        });
        QCOMPARE(runPrintDialog(), accepted);
        QCOMPARE(copies, 1);
    }
};

QUILLPAD_TEST_MAIN(TestCommonDialogs)
#include "tst_commondialogs.moc"
