#include "app/Form1.h"
#include "document/DocumentState.h"
#include "document/Opening.h"
#include "document/RecentFiles.h"
#include "document/Recovery.h"
#include "document/RecoveryFile.h"
#include "platform/AnsiCodec.h"
#include "platform/MenuItem.h"
#include "platform/Paths.h"
#include "platform/StatusBar.h"
#include "platform/TextBox.h"
#include "support/FailingStorage.h"
#include "support/TestMain.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <sys/stat.h>

#include <memory>
#include <optional>

using namespace document;
using testing::scriptedHost;

namespace {

// Waits for the snapshot a second after a change, with room for a busy machine.
constexpr int SnapshotWaitMs = 10 * Recovery::SnapshotDelayMs;

mode_t modeOf(const QString& path)
{
    struct stat info {};
    ::stat(platform::pathToBytes(path).constData(), &info);
    return info.st_mode & 07777;
}

QByteArray readBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Text with a character the code page lacks, Chinese, both line ends and two bytes that are not
// GBK, kept as their placeholders.
QString mixedText()
{
    return QStringLiteral("abc\r\n墨舟\n") + platform::placeholderFor(0x81) +
           QStringLiteral("x€😀") + platform::placeholderFor(0xFF);
}

enum class Ending { Saved, NewAfterNo, OpenAfterNo, ClosedAfterNo, CloseCancelled, SaveCancelled };

} // namespace

Q_DECLARE_METATYPE(Ending)
Q_DECLARE_METATYPE(document::UnsavedDocument)

class TestRecovery : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<app::Form1> form;

    QString folder() const { return dir->filePath(QStringLiteral("state/quillpad")); }

    // The recovery files in the folder, lock files aside.
    QStringList documents() const
    {
        return QDir(folder())
            .entryList({QStringLiteral("unsaved-*")}, QDir::Files | QDir::Hidden)
            .filter(QRegularExpression(QStringLiteral("^unsaved-[A-Za-z0-9]{8}$")));
    }

    QStringList allFiles() const { return QDir(folder()).entryList(QDir::Files | QDir::Hidden); }

    void start()
    {
        form = std::make_unique<app::Form1>();
        form->load();
    }

    // A file as an editor that has since ended leaves it.
    QString leaveFile(const UnsavedDocument& document)
    {
        RecoveryFile file(folder());
        if (file.write(encodeRecoveryFile(document)) != 0)
            qFatal("cannot write the leftover");
        const QString name = file.name();
        file.release();
        return name;
    }

    // Changes the text and waits for its snapshot.
    void typeAndWait(const QString& text)
    {
        form->Text1->setSelText(text);
        QTRY_COMPARE_WITH_TIMEOUT(documents().size(), 1, SnapshotWaitMs);
    }

    QString firstDocument() const
    {
        const QStringList names = documents();
        return names.isEmpty() ? QString() : folder() + u'/' + names.first();
    }

private Q_SLOTS:
    void init()
    {
        scriptedHost().reset();
        resetDocumentState();
        resetRecentFiles();
        dir = std::make_unique<QTemporaryDir>();
        scriptedHost().stateHomePath = dir->filePath(QStringLiteral("state"));
    }
    void cleanup()
    {
        form.reset();
        dir.reset();
    }

    void fileRoundTrips_data()
    {
        QTest::addColumn<UnsavedDocument>("document");
        QByteArray everyByte;
        for (int i = 0; i < 256; ++i)
            everyByte += char(i);
        QTest::newRow("new document") << UnsavedDocument{QString(), "text\r\n"};
        QTest::newRow("every byte, empty line ends")
            << UnsavedDocument{QStringLiteral("/tmp/a b.txt"), everyByte + "\n\n"};
        QTest::newRow("path that is not UTF-8")
            << UnsavedDocument{platform::pathFromBytes("/home/\xc4\xab/\xff.txt"), "x"};
        QTest::newRow("empty text") << UnsavedDocument{QStringLiteral("/a.txt"), QByteArray()};
    }
    void fileRoundTrips()
    {
        QFETCH(UnsavedDocument, document);
        const std::optional<UnsavedDocument> decoded =
            decodeRecoveryFile(encodeRecoveryFile(document));
        QVERIFY(decoded);
        QCOMPARE(decoded->path, document.path);
        QCOMPARE(platform::pathToBytes(decoded->path), platform::pathToBytes(document.path));
        QCOMPARE(decoded->bytes, document.bytes);
    }

    void damagedFilesAreRefused_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        const QByteArray good = encodeRecoveryFile({QStringLiteral("/a.txt"), "hello"});
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("cut short") << good.left(good.size() - 1);
        QTest::newRow("longer") << good + "x";
        QTest::newRow("other format") << QByteArray("QUILLPAD unsaved text 2\n6 5\n/a.txthello");
        QTest::newRow("no sizes line") << QByteArray("QUILLPAD unsaved text 1\n");
        QTest::newRow("negative size") << QByteArray("QUILLPAD unsaved text 1\n-1 12\n/a.txthello");
        QTest::newRow("size not a number")
            << QByteArray("QUILLPAD unsaved text 1\nsix 5\n/a.txthello");
        QTest::newRow("path beyond the end")
            << QByteArray("QUILLPAD unsaved text 1\n99999999999 0\n/a.txt");
        QTest::newRow("NUL in the path") << QByteArray("QUILLPAD unsaved text 1\n3 1\n/\0ax", 31);
    }
    void damagedFilesAreRefused()
    {
        QFETCH(QByteArray, bytes);
        QVERIFY(!decodeRecoveryFile(bytes));
    }

    // Every change is on disk within about a second: the bytes a save would write, the path, a
    // private file in a private folder.
    void changedTextIsKeptWithinASecond()
    {
        start();
        const QString path = dir->filePath(QStringLiteral("notes.txt"));
        QFile(path).open(QIODevice::WriteOnly);
        QVERIFY(LoadDocument(path));
        typeAndWait(mixedText());
        const QString file = firstDocument();
        QTRY_VERIFY_WITH_TIMEOUT(!readBytes(file).isEmpty(), SnapshotWaitMs);
        const std::optional<UnsavedDocument> kept = decodeRecoveryFile(readBytes(file));
        QVERIFY(kept);
        QCOMPARE(kept->path, path);
        QCOMPARE(kept->bytes, platform::textToAnsi(form->Text1->text()));
        QCOMPARE(kept->bytes, QByteArray("abc\r\n\xc4\xab\xd6\xdb\n\x81x\x80?\xff"));
        QCOMPARE(modeOf(file), mode_t(0600));
        QCOMPARE(modeOf(folder()), mode_t(0700));

        // Typing on: the file follows.
        form->Text1->setSelText(QStringLiteral("!"));
        QTRY_VERIFY_WITH_TIMEOUT(decodeRecoveryFile(readBytes(file))->bytes.endsWith("\xff!"),
                                 SnapshotWaitMs);
    }

    // The file goes when the text is saved, discarded or replaced, and stays while the text is
    // still only in the editor.
    void endingsOfTheChanges_data()
    {
        QTest::addColumn<Ending>("ending");
        QTest::addColumn<bool>("kept");
        QTest::newRow("saved") << Ending::Saved << false;
        QTest::newRow("New, No") << Ending::NewAfterNo << false;
        QTest::newRow("open another file, No") << Ending::OpenAfterNo << false;
        QTest::newRow("closed, No") << Ending::ClosedAfterNo << false;
        QTest::newRow("close cancelled") << Ending::CloseCancelled << true;
        QTest::newRow("save dialog cancelled") << Ending::SaveCancelled << true;
    }
    void endingsOfTheChanges()
    {
        QFETCH(Ending, ending);
        QFETCH(bool, kept);
        start();
        typeAndWait(QStringLiteral("unsaved"));
        const QString other = dir->filePath(QStringLiteral("other.txt"));
        QFile(other).open(QIODevice::WriteOnly);
        switch (ending) {
        case Ending::Saved:
            scriptedHost().dialogAnswers.enqueue({true, dir->filePath(QStringLiteral("s.txt")), 2});
            form->mnuSave->trigger();
            break;
        case Ending::NewAfterNo:
            scriptedHost().messageAnswers.enqueue(platform::IdNo);
            form->mnuNew->trigger();
            break;
        case Ending::OpenAfterNo:
            scriptedHost().messageAnswers.enqueue(platform::IdNo);
            scriptedHost().dialogAnswers.enqueue({true, other, 1});
            form->mnuOpen->trigger();
            break;
        case Ending::ClosedAfterNo:
            scriptedHost().messageAnswers.enqueue(platform::IdNo);
            form->mnuExit_Click();
            QCOMPARE(scriptedHost().endProcessCalls, 1);
            break;
        case Ending::CloseCancelled:
            scriptedHost().messageAnswers.enqueue(platform::IdCancel);
            form->mnuExit_Click();
            break;
        case Ending::SaveCancelled:
            form->mnuSave->trigger(); // the scripted person cancels the save dialog
            break;
        }
        QTRY_COMPARE(documents().size(), kept ? 1 : 0);
        form.reset(); // the editor ends
        QCOMPARE(documents().size(), kept ? 1 : 0);
        if (!kept)
            QCOMPARE(allFiles(), QStringList()); // no lock file either
    }

    // A snapshot never outlives the save that came after it.
    void aSaveRightAfterASnapshotWins()
    {
        start();
        typeAndWait(QStringLiteral("a"));
        CurrentFile = dir->filePath(QStringLiteral("s.txt"));
        for (int i = 0; i < 20; ++i) {
            form->Text1->setSelText(QStringLiteral("b"));
            QTest::qWait(Recovery::SnapshotDelayMs / 10);
            form->mnuSave->trigger();
        }
        form.reset();
        QCOMPARE(allFiles(), QStringList());
    }

    // Nobody to ask (a signal): the text is on disk before the editor ends, with its settings.
    void endingWithoutAskingKeepsTheText()
    {
        start();
        form->Text1->setText(QStringLiteral("typed just now"));
        form->endWithoutAsking();
        QCOMPARE(scriptedHost().endProcessCalls, 1);
        QVERIFY(scriptedHost().messages.isEmpty());
        QVERIFY(QFile::exists(scriptedHost().appFolderPath + QStringLiteral("/Config.ini")));
        QCOMPARE(documents().size(), 1);
        form.reset();
        const std::optional<UnsavedDocument> kept = decodeRecoveryFile(readBytes(firstDocument()));
        QVERIFY(kept);
        QCOMPARE(kept->bytes, QByteArray("typed just now"));
        QVERIFY(kept->path.isEmpty());
    }

    // A full or read-only disk: typing goes on, nothing is shown, nothing is kept.
    void aDiskThatRefusesTheFileShowsNothing_data()
    {
        QTest::addColumn<bool>("readOnly");
        QTest::newRow("full") << false;
        QTest::newRow("read-only") << true;
    }
    void aDiskThatRefusesTheFileShowsNothing()
    {
        QFETCH(bool, readOnly);
        QVERIFY(QDir().mkpath(folder()));
        testing::SmallFileSystem disk(folder());
        if (!disk.mounted())
            QSKIP(testing::SmallFileSystem::SkipReason);
        if (readOnly)
            QVERIFY(disk.remountReadOnly());
        else
            disk.fill();
        start();
        for (int i = 0; i < 3; ++i) {
            form->Text1->setSelText(QString(20000, u'新'));
            QTest::qWait(Recovery::SnapshotDelayMs + 200);
        }
        QVERIFY(scriptedHost().messages.isEmpty());
        QVERIFY(DocModified);
        QCOMPARE(form->Text1->textLength(), 60000);
        QCOMPARE(documents().size(), 0);
        form.reset();
    }

    void leftoverOffered_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<UnsavedDocument>("document");
        // A folder whose name is not UTF-8: the path is kept as its bytes.
        const QString path = platform::pathFromBytes("/no/\xd6\xdb/\xe5\x91\xa8.txt");
        const QByteArray bytes("line\r\n\xc4\xab\xd6\xdb\x81 end");
        QTest::newRow("Yes, new document") << int(platform::IdYes) << UnsavedDocument{{}, bytes};
        QTest::newRow("Yes, with its path") << int(platform::IdYes) << UnsavedDocument{path, bytes};
        QTest::newRow("No") << int(platform::IdNo) << UnsavedDocument{path, bytes};
        QTest::newRow("box failed") << 0 << UnsavedDocument{path, bytes};
    }
    void leftoverOffered()
    {
        QFETCH(int, answer);
        QFETCH(UnsavedDocument, document);
        const QString name = leaveFile(document);
        scriptedHost().messageAnswers.enqueue(answer);
        start();

        QCOMPARE(scriptedHost().messages.size(), 1);
        const auto& question = scriptedHost().messages.first();
        const QString shownName = document.path.isEmpty() ? QStringLiteral("新文档")
                                                          : platform::readablePath(document.path);
        QCOMPARE(question.text, QStringLiteral("文件 ") + shownName +
                                    QStringLiteral(" 上次关闭时有未保存的内容。要恢复吗？"));
        QCOMPARE(question.style, platform::MbYesNo | platform::MbIconQuestion);
        QCOMPARE(question.title, QStringLiteral("QUILLPAD"));
        if (answer == platform::IdYes) {
            QCOMPARE(platform::textToAnsi(form->Text1->text()), document.bytes);
            QVERIFY(DocModified);
            QCOMPARE(CurrentFile, document.path);
            const QString title =
                document.path.isEmpty() ? QStringLiteral("新文档") : QStringLiteral("周.txt");
            QCOMPARE(form->caption(), QStringLiteral("QUILLPAD - ") + title);
            // Its file is this editor's now: still there, and not offered to another editor.
            QCOMPARE(documents(), QStringList{name});
            QVERIFY(claimLeftovers(folder()).empty());
        } else {
            QVERIFY(form->Text1->text().isEmpty());
            QVERIFY(!DocModified);
        }
        form.reset();
        const bool stays = answer != platform::IdNo;
        QCOMPARE(documents(), stays ? QStringList{name} : QStringList());
        if (!stays)
            QCOMPARE(allFiles(), QStringList());
    }

    // A file named on the command line opens as always; the text offered back goes to another
    // editor, which takes over the file.
    void leftoverMeetsACommandLineFile()
    {
        const QString name = leaveFile({QString(), "recovered"});
        const QString path = dir->filePath(QStringLiteral("named.txt"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write("named") == 5);
        file.close();
        scriptedHost().commandLineText = path;
        scriptedHost().messageAnswers.enqueue(platform::IdYes);
        start();
        QCOMPARE(form->Text1->text(), QStringLiteral("named"));
        QVERIFY(!DocModified);
        QCOMPARE(scriptedHost().recoveringEditors, QStringList{name});
        // Released for that editor: it takes it over without asking.
        form.reset();
        QCOMPARE(documents(), QStringList{name});
        resetDocumentState();
        scriptedHost().reset();
        scriptedHost().stateHomePath = dir->filePath(QStringLiteral("state"));
        scriptedHost().handedOverRecoveryName = name;
        start();
        QVERIFY(scriptedHost().messages.isEmpty());
        QCOMPARE(form->Text1->text(), QStringLiteral("recovered"));
        QVERIFY(DocModified);
    }

    // Several at once: a running editor's file is never offered; a damaged file is left alone;
    // the others are offered oldest first, the first Yes here and the next in another editor.
    void onlyTheFilesOfEndedEditorsAreOffered()
    {
        RecoveryFile living(folder());
        QCOMPARE(living.write(encodeRecoveryFile({QString(), "alive"})), 0);
        const QString first = leaveFile({QString(), "first"});
        QTest::qWait(1100); // file times in whole seconds
        const QString second = leaveFile({QString(), "second"});
        const QString damaged = QStringLiteral("unsaved-DAMAGED0");
        QFile damagedFile(folder() + u'/' + damaged);
        QVERIFY(damagedFile.open(QIODevice::WriteOnly) && damagedFile.write("junk") == 4);
        damagedFile.close();
        scriptedHost().messageAnswers << platform::IdYes << platform::IdYes;
        start();
        QCOMPARE(scriptedHost().messages.size(), 2);
        QCOMPARE(form->Text1->text(), QStringLiteral("first"));
        QCOMPARE(scriptedHost().recoveringEditors, QStringList{second});
        QVERIFY(documents().contains(living.name()));
        QVERIFY(documents().contains(damaged));
        QCOMPARE(readBytes(folder() + u'/' + damaged), QByteArray("junk"));
    }

    // An editor killed after its text was saved leaves a lone lock file: it is cleared away.
    void aLoneLockFileIsRemoved()
    {
        RecoveryFile ended(folder());
        QCOMPARE(ended.write("x"), 0);
        ended.removeDocument();
        ended.release();
        QCOMPARE(allFiles().size(), 1);
        start();
        QVERIFY(scriptedHost().messages.isEmpty());
        QCOMPARE(allFiles(), QStringList());
    }

    // Without a state folder nothing is kept and nothing is asked.
    void noStateFolderKeepsNothing()
    {
        scriptedHost().stateHomePath.clear();
        start();
        form->Text1->setText(QStringLiteral("x"));
        QTest::qWait(Recovery::SnapshotDelayMs + 300);
        form->endWithoutAsking();
        QVERIFY(!QDir(dir->filePath(QStringLiteral("state"))).exists());
    }
};

QUILLPAD_TEST_MAIN(TestRecovery)
#include "tst_recovery.moc"
