#include "platform/FileDialog.h"
#include "support/TestMain.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>

using namespace platform;

namespace {

// Answers every message box the file dialog shows with a key, and records their texts.
class BoxAnswerer : public QObject {
public:
    BoxAnswerer(QWidget* fileDialog, Qt::Key key) : m_fileDialog(fileDialog), m_key(key)
    {
        connect(&m_timer, &QTimer::timeout, this, &BoxAnswerer::answer);
        m_timer.start(10);
    }
    QStringList texts;

private:
    void answer()
    {
        QWidget* box = QApplication::activeModalWidget();
        if (!box || box == m_fileDialog)
            return;
        QString text;
        for (const QLabel* label : box->findChildren<QLabel*>())
            text += label->text();
        texts << text;
        QTest::keyClick(box, m_key);
    }

    QPointer<QWidget> m_fileDialog;
    Qt::Key m_key;
    QTimer m_timer;
};

} // namespace

class TestFileDialog : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The save dialog refuses a folder that does not exist, and asks before replacing the file
    // that will really be written, the text filter's ".txt" included; No returns to the dialog.
    void saveDialogChecksTheWrittenPath_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("filter");
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("question"); // part of the one box shown; empty for none
        QTest::newRow("missing folder")
            << "nosuch/b.txt" << 1 << int(Qt::Key_Return) << false << "nosuch";
        QTest::newRow("b becomes the existing b.txt, No")
            << "b" << 1 << int(Qt::Key_N) << false << "b.txt";
        QTest::newRow("b becomes the existing b.txt, Yes")
            << "b" << 1 << int(Qt::Key_Y) << true << "b.txt";
        QTest::newRow("existing name typed in full, Yes")
            << "b.txt" << 1 << int(Qt::Key_Y) << true << "b.txt";
        QTest::newRow("all files: b is new") << "b" << 2 << int(Qt::Key_N) << true << "";
        QTest::newRow("text filter: c is new") << "c" << 1 << int(Qt::Key_N) << true << "";
    }
    void saveDialogChecksTheWrittenPath()
    {
        QFETCH(QString, typed);
        QFETCH(int, filter);
        QFETCH(int, key);
        QFETCH(bool, accepted);
        QFETCH(QString, question);
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        QFile existing(folder.filePath("b.txt"));
        QVERIFY(existing.open(QIODevice::WriteOnly));
        existing.close();
        const FileDialogRequest request{
            FileDialogRequest::Save,
            QStringLiteral("保存文件"),
            {QStringLiteral("文本文件(*.txt)"), QStringLiteral("所有文件(*.*)")},
            folder.filePath("x"),
            {QStringLiteral(".txt"), QString()}};
        QStringList questions;
        bool stayedOpen = false;
        QTimer::singleShot(0, [&] {
            QPointer<QFileDialog> dialog =
                qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            dialog->selectNameFilter(request.filters[filter - 1]);
            dialog->selectFile(typed);
            BoxAnswerer answerer(dialog, Qt::Key(key));
            QMetaObject::invokeMethod(dialog, "accept", Qt::DirectConnection);
            questions = answerer.texts;
            if (dialog && dialog->isVisible()) {
                stayedOpen = true;
                dialog->reject();
            }
        });
        const FileDialogAnswer answer = runFileDialog(request);

        QCOMPARE(answer.accepted, accepted);
        QCOMPARE(stayedOpen, !accepted);
        QCOMPARE(questions.size(), question.isEmpty() ? 0 : 1);
        if (!question.isEmpty())
            QVERIFY2(questions.first().contains(question), qPrintable(questions.first()));
        if (accepted) {
            QCOMPARE(answer.path, QDir(folder.path()).filePath(typed));
            QCOMPARE(answer.filterIndex, filter);
        }
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList{"b.txt"});
    }
};

QUILLPAD_TEST_MAIN(TestFileDialog)
#include "tst_filedialog.moc"
