#include "platform/FileDialog.h"
#include "platform/FileListModel.h"
#include "platform/Paths.h"
#include "support/TemporaryFolder.h"
#include "support/TestMain.h"

#include <QComboBox>
#include <QLabel>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QListView>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QTranslator>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace platform;

namespace {

// Answers every message box shown meanwhile with a key, and records their texts.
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

const QStringList DocumentFilters{QStringLiteral("文本文件(*.txt)"),
                                  QStringLiteral("所有文件(*.*)")};

// A temporary folder in which files and folders are made from their bytes.
class ByteFolder {
public:
    ByteFolder() { QVERIFY(m_folder.isValid()); }
    ByteFolder(const ByteFolder&) = delete;
    ByteFolder& operator=(const ByteFolder&) = delete;

    QString path(const QByteArray& relative = {}) const
    {
        const QByteArray root = QFile::encodeName(m_folder.path());
        return pathFromBytes(relative.isEmpty() ? root : root + '/' + relative);
    }
    void makeFolder(const QByteArray& relative) const
    {
        QVERIFY(::mkdir(pathToBytes(path(relative)).constData(), 0700) == 0);
    }
    void makeFile(const QByteArray& relative) const
    {
        const int file = ::open(pathToBytes(path(relative)).constData(), O_CREAT | O_WRONLY, 0600);
        QVERIFY(file >= 0);
        ::close(file);
    }

private:
    testing::TemporaryFolder m_folder;
};

FileDialogRequest request(FileDialogRequest::Kind kind, const QString& startPath)
{
    return {kind,
            QStringLiteral("打开文件"),
            DocumentFilters,
            startPath,
            {QStringLiteral(".txt"), QString()}};
}

// The dialog's parts, as the user meets them.
struct Controls {
    explicit Controls(FileDialog& dialog)
        : list(dialog.findChild<QListView*>()), model(qobject_cast<FileListModel*>(list->model())),
          name(dialog.findChild<QLineEdit*>()),
          lookIn(dialog.findChild<QComboBox*>(QStringLiteral("lookIn"))),
          fileType(dialog.findChild<QComboBox*>(QStringLiteral("fileType")))
    {
    }
    QStringList shownNames() const
    {
        QStringList names;
        for (int row = 0; row < model->rowCount(); ++row)
            names << model->index(row).data().toString();
        return names;
    }
    // Points at the entry in the list and presses Enter there; false when it is not listed.
    bool enter(const QString& entry) const
    {
        const int row = model->rowOf(entry);
        if (row < 0)
            return false;
        list->setCurrentIndex(model->index(row));
        QTest::keyClick(list, Qt::Key_Return);
        return true;
    }
    void type(const QString& text) const
    {
        name->clear();
        QTest::keyClicks(name, text);
        QTest::keyClick(name, Qt::Key_Return);
    }

    QListView* list;
    FileListModel* model;
    QLineEdit* name;
    QComboBox* lookIn;
    QComboBox* fileType;
};

} // namespace

class TestFileDialog : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Every name is listed readably and chosen as its own bytes, with the keys: Enter on a
    // folder enters it, Enter on a file chooses it (in a save dialog, after Yes to replacing it).
    void choosesNamesAsTheirBytes_data()
    {
        QTest::addColumn<QByteArray>("folder"); // empty: the file is in the starting folder
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("save");
        QTest::newRow("plain") << QByteArray() << QByteArray("plain.txt") << "plain.txt" << false;
        QTest::newRow("blanks") << QByteArray() << QByteArray("  a  b .txt") << "  a  b .txt"
                                << false;
        QTest::newRow("percent signs")
            << QByteArray("50%") << QByteArray("%41%.txt") << "%41%.txt" << false;
        QTest::newRow("newline shown as a mark")
            << QByteArray() << QByteArray("two\nlines.txt") << "two\uFFFDlines.txt" << false;
        QTest::newRow("UTF-8") << QByteArray("文件夹") << QByteArray("笔记.txt") << "笔记.txt"
                               << false;
        QTest::newRow("GBK file in a GBK folder")
            << QByteArray("\xd6\xd0\xce\xc4") << QByteArray("\xb1\xca\xbc\xc7.txt") << "笔记.txt"
            << false;
        QTest::newRow("GBK name that starts as UTF-8") // c4 ab is U+012B in UTF-8
            << QByteArray("\xc4\xab\xd6\xdb") << QByteArray("\xc4\xab\xd6\xdb.txt") << "墨舟.txt"
            << false;
        QTest::newRow("bytes neither UTF-8 nor GBK")
            << QByteArray("\xff") << QByteArray("a\x80\xff.txt") << "a\u20AC\uFFFD.txt" << false;
        QTest::newRow("save over a GBK file")
            << QByteArray("\xd6\xd0\xce\xc4") << QByteArray("\xb1\xca\xbc\xc7.txt") << "笔记.txt"
            << true;
        QTest::newRow("save over bytes neither UTF-8 nor GBK")
            << QByteArray() << QByteArray("\xfe\xfe.txt") << "\uFFFD.txt" << true;
    }
    void choosesNamesAsTheirBytes()
    {
        QFETCH(QByteArray, folder);
        QFETCH(QByteArray, file);
        QFETCH(QString, shown);
        QFETCH(bool, save);
        ByteFolder root;
        const QByteArray relative = folder.isEmpty() ? file : folder + '/' + file;
        if (!folder.isEmpty())
            root.makeFolder(folder);
        root.makeFile(relative);
        FileDialog dialog(
            request(save ? FileDialogRequest::Save : FileDialogRequest::Open, root.path("x")));
        const Controls controls(dialog);
        dialog.show();

        if (!folder.isEmpty()) {
            QVERIFY(controls.enter(pathFromBytes(folder)));
            QCOMPARE(pathToBytes(dialog.folder()), pathToBytes(root.path(folder)));
            QCOMPARE(controls.lookIn->currentText(), readablePath(root.path(folder)));
        }
        QCOMPARE(controls.shownNames(), QStringList{shown});
        BoxAnswerer answerer(&dialog, Qt::Key_Y);
        QVERIFY(controls.enter(pathFromBytes(file)));
        QCOMPARE(controls.name->text(), shown);
        QCOMPARE(answerer.texts.size(), save ? 1 : 0);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(pathToBytes(dialog.chosenPath()), pathToBytes(root.path(relative)));
    }

    // What is typed into the file-name box, each followed by Enter: a folder is entered, a file
    // relative to the listed folder or absolute is chosen, and what does not exist is told.
    void typedPaths_data()
    {
        QTest::addColumn<QStringList>("typed"); // "ROOT" stands for the temporary folder
        QTest::addColumn<QString>("chosen");    // relative to it; empty: the dialog stays
        QTest::addColumn<QString>("told");      // part of the one message shown
        QTest::newRow("name") << QStringList{"a.txt"} << "a.txt"
                              << "";
        QTest::newRow("relative") << QStringList{"sub/b.txt"} << "sub/b.txt"
                                  << "";
        QTest::newRow("absolute") << QStringList{"ROOT/sub/b.txt"} << "sub/b.txt"
                                  << "";
        QTest::newRow("through the parent") << QStringList{"sub/../a.txt"} << "a.txt"
                                            << "";
        QTest::newRow("folder, then a name in it") << QStringList{"sub", "b.txt"} << "sub/b.txt"
                                                   << "";
        QTest::newRow("folder with a slash, then the parent")
            << QStringList{"sub/", "../a.txt"} << "a.txt"
            << "";
        QTest::newRow("file that is not there") << QStringList{"c.txt"} << ""
                                                << "c.txt";
        QTest::newRow("folder that is not there") << QStringList{"nosuch/a.txt"} << ""
                                                  << "nosuch";
    }
    void typedPaths()
    {
        QFETCH(QStringList, typed);
        QFETCH(QString, chosen);
        QFETCH(QString, told);
        ByteFolder root;
        root.makeFolder("sub");
        root.makeFile("a.txt");
        root.makeFile("sub/b.txt");
        FileDialog dialog(request(FileDialogRequest::Open, root.path("x")));
        const Controls controls(dialog);
        dialog.show();
        BoxAnswerer answerer(&dialog, Qt::Key_Return);
        for (const QString& text : std::as_const(typed))
            controls.type(QString(text).replace(QStringLiteral("ROOT"), root.path()));

        QCOMPARE(answerer.texts.size(), told.isEmpty() ? 0 : 1);
        if (!told.isEmpty())
            QVERIFY2(answerer.texts.first().contains(told), qPrintable(answerer.texts.first()));
        QCOMPARE(dialog.result(), int(chosen.isEmpty() ? QDialog::Rejected : QDialog::Accepted));
        QCOMPARE(dialog.isVisible(), chosen.isEmpty());
        if (!chosen.isEmpty())
            QCOMPARE(dialog.chosenPath(), root.path(chosen.toUtf8()));
    }

    // Folders first, then the files the chosen filter names, letter case ignored.
    void filterListsMatchingFiles_data()
    {
        QTest::addColumn<int>("filter");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("text files") << 0 << QStringList{"d.log", "z", "a.txt", "B.TXT"};
        QTest::newRow("all files")
            << 1 << QStringList{"d.log", "z", "a.txt", "B.TXT", "c.log", "noext"};
    }
    void filterListsMatchingFiles()
    {
        QFETCH(int, filter);
        QFETCH(QStringList, shown);
        ByteFolder root;
        for (const char* name : {"z", "d.log"})
            root.makeFolder(name);
        for (const char* name : {"noext", "c.log", "B.TXT", "a.txt", ".hidden.txt"})
            root.makeFile(name);
        QVERIFY(::mkfifo(pathToBytes(root.path("pipe.txt")).constData(), 0600) == 0);
        FileDialog dialog(request(FileDialogRequest::Open, root.path("x")));
        const Controls controls(dialog);
        controls.fileType->setCurrentIndex(filter);
        QCOMPARE(controls.shownNames(), shown);
        QCOMPARE(dialog.filterIndex(), filter + 1);
    }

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
        ByteFolder root;
        root.makeFile("b.txt");
        FileDialogRequest saving = request(FileDialogRequest::Save, root.path("x"));
        QStringList questions;
        bool stayedOpen = false;
        QTimer::singleShot(0, [&] {
            QPointer<FileDialog> dialog =
                qobject_cast<FileDialog*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            const Controls controls(*dialog);
            controls.fileType->setCurrentIndex(filter - 1);
            BoxAnswerer answerer(dialog, Qt::Key(key));
            controls.type(typed);
            questions = answerer.texts;
            if (dialog && dialog->isVisible()) {
                stayedOpen = true;
                dialog->reject();
            }
        });
        const FileDialogAnswer answer = runFileDialog(saving);

        QCOMPARE(answer.accepted, accepted);
        QCOMPARE(stayedOpen, !accepted);
        QCOMPARE(questions.size(), question.isEmpty() ? 0 : 1);
        if (!question.isEmpty())
            QVERIFY2(questions.first().contains(question), qPrintable(questions.first()));
        if (accepted) {
            QCOMPARE(answer.path, root.path(typed.toUtf8()));
            QCOMPARE(answer.filterIndex, filter);
        }
        QCOMPARE(QDir(root.path()).entryList(QDir::Files), QStringList{"b.txt"});
    }

    // The words are those of Qt's own file dialog in Chinese, messages included.
    void speaksQtChinese_data()
    {
        QTest::addColumn<bool>("save");
        QTest::addColumn<QString>("ok");
        QTest::addColumn<QString>("typed"); // a name that is not there
        QTest::addColumn<QString>("told");  // part of the message about it
        QTest::newRow("open") << false << "打开(&O)"
                              << "c.txt"
                              << "文件未找到";
        QTest::newRow("save") << true << "保存(&S)"
                              << "nosuch/c.txt"
                              << "目录未找到";
    }
    void speaksQtChinese()
    {
        QFETCH(bool, save);
        QFETCH(QString, ok);
        QFETCH(QString, typed);
        QFETCH(QString, told);
        QTranslator translator;
        QVERIFY(translator.load(QStringLiteral("qtbase_zh_CN"),
                                QLibraryInfo::path(QLibraryInfo::TranslationsPath)));
        QCoreApplication::installTranslator(&translator);
        ByteFolder root;
        FileDialog dialog(
            request(save ? FileDialogRequest::Save : FileDialogRequest::Open, root.path("x")));
        const Controls controls(dialog);
        dialog.show();
        QStringList labels;
        for (const QLabel* label : dialog.findChildren<QLabel*>())
            labels << label->text();
        QStringList buttons;
        for (const QAbstractButton* button : dialog.findChildren<QAbstractButton*>())
            buttons << (button->text().isEmpty() ? button->toolTip() : button->text());
        BoxAnswerer answerer(&dialog, Qt::Key_Return);
        controls.type(typed);
        QCoreApplication::removeTranslator(&translator);

        QCOMPARE(labels, (QStringList{"查找范围：", "文件名称(&N)：", "文件类型："}));
        QCOMPARE(buttons, (QStringList{"后退", "父目录", ok, "取消"}));
        QCOMPARE(answerer.texts.size(), 1);
        QVERIFY2(answerer.texts.first().contains(told), qPrintable(answerer.texts.first()));
    }

    // Backspace in the list goes up, Alt+Up too, Alt+Left back, and the look-in box to any folder
    // above (its arrow keys go at once, as they do in a closed box);
    // Esc cancels from the list and from the file-name box alike.
    void movesBetweenFoldersWithTheKeys()
    {
        ByteFolder root;
        root.makeFolder("\xd6\xd0");
        root.makeFolder("\xd6\xd0/inner");
        const QString inner = root.path("\xd6\xd0/inner");
        FileDialog dialog(request(FileDialogRequest::Open, inner + "/x.txt"));
        const Controls controls(dialog);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        controls.list->setFocus();
        QCOMPARE(dialog.folder(), inner);
        QCOMPARE(controls.lookIn->itemData(controls.lookIn->count() - 1).toString(), "/");

        QTest::keyClick(controls.list, Qt::Key_Backspace);
        QCOMPARE(dialog.folder(), root.path("\xd6\xd0"));
        // The buttons' keys click them, which takes a moment.
        QTest::keyClick(controls.list, Qt::Key_Left, Qt::AltModifier);
        QTRY_COMPARE(dialog.folder(), inner);
        controls.lookIn->setFocus();
        QTest::keyClick(controls.lookIn, Qt::Key_Down);
        QTRY_COMPARE(dialog.folder(), root.path("\xd6\xd0"));
        QTest::keyClick(controls.lookIn, Qt::Key_Down);
        QTRY_COMPARE(dialog.folder(), root.path());
        QTest::keyClick(controls.list, Qt::Key_Up, Qt::AltModifier);
        QTRY_COMPARE(dialog.folder(), QFileInfo(root.path()).path());
        QTest::keyClick(controls.list, Qt::Key_Left, Qt::AltModifier);
        QTRY_COMPARE(dialog.folder(), root.path());

        QTest::keyClick(controls.name, Qt::Key_Escape);
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QVERIFY(!dialog.isVisible());
        dialog.show();
        QTest::keyClick(controls.list, Qt::Key_Escape);
        QVERIFY(!dialog.isVisible());
    }
};

QUILLPAD_TEST_MAIN(TestFileDialog)
#include "tst_filedialog.moc"
