#include "app/Form1.h"
#include "document/DocumentState.h"
#include "platform/MenuItem.h"
#include "platform/TextBox.h"
#include "support/TestMain.h"

#include <memory>

using testing::scriptedHost;

class TestPrinting : public QObject {
    Q_OBJECT

    std::unique_ptr<app::Form1> form;

private Q_SLOTS:
    void init()
    {
        scriptedHost().reset();
        document::resetDocumentState();
        form = std::make_unique<app::Form1>();
        form->load();
    }

    void cleanup() { form.reset(); }

    void printCommand_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("confirmed");
        QTest::addColumn<bool>("printerReady");
        QTest::addColumn<QStringList>("printed");
        QTest::addColumn<bool>("reported");
        const QString lines = QStringLiteral("第一行\r\n第二行\nthird\r");
        QTest::newRow("cancelled: nothing printed, nothing said")
            << lines << false << true << QStringList() << false;
        QTest::newRow("the whole text as stored")
            << lines << true << true << QStringList{lines} << false;
        QTest::newRow("an empty document")
            << QString() << true << true << QStringList{QString()} << false;
        QTest::newRow("no printer, or the job refused")
            << lines << true << false << QStringList() << true;
        QTest::newRow("cancelled without a printer")
            << lines << false << false << QStringList() << false;
    }

    void printCommand()
    {
        QFETCH(QString, text);
        QFETCH(bool, confirmed);
        QFETCH(bool, printerReady);
        QFETCH(bool, reported);
        form->Text1->setText(text);
        document::DocModified = false;
        document::CurrentFile = QStringLiteral("/tmp/a.txt");
        scriptedHost().printDialogAnswers.enqueue(confirmed);
        scriptedHost().printerReady = printerReady;

        form->mnuPrint->click();

        QCOMPARE(scriptedHost().printDialogs, 1);
        QTEST(scriptedHost().printed, "printed");
        QCOMPARE(scriptedHost().messages.size(), reported ? 1 : 0);
        if (reported) {
            const auto& message = scriptedHost().messages.first();
            QCOMPARE(message.text, QStringLiteral("打印时出错，请确定打印机是否就绪。"));
            QCOMPARE(message.style, 48);
            QCOMPARE(message.title, QStringLiteral("QUILLPAD"));
        }
        QCOMPARE(form->Text1->text(), text);
        QVERIFY(!document::DocModified);
        QCOMPARE(document::CurrentFile, QStringLiteral("/tmp/a.txt"));
    }

    // A spooler that does not answer in time, before the dialog or before the job, is reported
    // as a failed print; the dialog is not shown when it was silent before it.
    void silentSpooler_data()
    {
        QTest::addColumn<QList<bool>>("replies");
        QTest::addColumn<int>("dialogs");
        QTest::newRow("silent before the dialog") << QList<bool>{false} << 0;
        QTest::newRow("silent once the dialog is confirmed") << QList<bool>{true, false} << 1;
    }

    void silentSpooler()
    {
        QFETCH(QList<bool>, replies);
        QFETCH(int, dialogs);
        form->Text1->setText(QStringLiteral("abc"));
        scriptedHost().spoolerReplies.append(replies);
        scriptedHost().printDialogAnswers.enqueue(true);

        form->mnuPrint->click();

        QCOMPARE(scriptedHost().printDialogs, dialogs);
        QVERIFY(scriptedHost().printed.isEmpty());
        QCOMPARE(scriptedHost().messages.size(), 1);
        QCOMPARE(scriptedHost().messages.first().text,
                 QStringLiteral("打印时出错，请确定打印机是否就绪。"));
        QCOMPARE(form->Text1->text(), QStringLiteral("abc"));
    }

    void ctrlPPrints()
    {
        form->Text1->setText(QStringLiteral("abc"));
        form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        scriptedHost().printDialogAnswers.enqueue(true);
        QTest::keyClick(form->Text1, Qt::Key_P, Qt::ControlModifier);
        QCOMPARE(scriptedHost().printed, QStringList{QStringLiteral("abc")});
        QCOMPARE(form->Text1->text(), QStringLiteral("abc")); // the key typed nothing
    }
};

QUILLPAD_TEST_MAIN(TestPrinting)
#include "tst_printing.moc"
