#include "app/Form1.h"
#include "document/DocumentState.h"
#include "document/Opening.h"
#include "document/RecentFiles.h"
#include "document/SavePrompt.h"
#include "document/Saving.h"
#include "platform/AnsiCodec.h"
#include "platform/MenuItem.h"
#include "platform/Paths.h"
#include "platform/StatusBar.h"
#include "platform/TextBox.h"
#include "support/FailingStorage.h"
#include "support/TemporaryFolder.h"
#include "support/TestMain.h"

#include <QFile>
#include <QMenu>
#include <QRandomGenerator>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <memory>
#include <optional>

using namespace document;
using platform::FileDialogAnswer;
using testing::scriptedHost;

namespace {

QByteArray readBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

bool writeBytesAt(const QByteArray& path, const QByteArray& bytes)
{
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const bool written = fd >= 0 && ::write(fd, bytes.constData(), bytes.size()) == bytes.size();
    return ::close(fd) == 0 && written;
}

QByteArray readBytesAt(const QByteArray& path)
{
    QByteArray bytes(1 << 16, Qt::Uninitialized);
    const int fd = ::open(path.constData(), O_RDONLY);
    const ssize_t count = fd >= 0 ? ::read(fd, bytes.data(), bytes.size()) : -1;
    ::close(fd);
    bytes.resize(std::max<ssize_t>(count, 0));
    return bytes;
}

mode_t modeOf(const QString& path)
{
    struct stat info {};
    ::stat(QFile::encodeName(path).constData(), &info);
    return info.st_mode & 07777;
}

// Every double-byte code of the code page, in lines ending in CR LF, LF and CR by turns.
QByteArray everyDoubleByteCode()
{
    static const char* const lineEnds[] = {"\r\n", "\n", "\r"};
    QByteArray bytes;
    int line = 0;
    for (int lead = 0x81; lead <= 0xFE; ++lead) {
        for (int trail = 0x40; trail <= 0xFE; ++trail) {
            if (trail != 0x7F) {
                bytes += char(lead);
                bytes += char(trail);
            }
        }
        bytes += lineEnds[line++ % 3];
    }
    return bytes;
}

enum class Answer { None, Yes, No, Cancel };
enum class StorageFailure { FullDisk, ReadOnlyMount, FileSizeLimit, MissingFolder };
enum class SaveOutcome { Saved, Cancelled, Failed };

} // namespace

Q_DECLARE_METATYPE(Answer)
Q_DECLARE_METATYPE(SaveOutcome)
Q_DECLARE_METATYPE(StorageFailure)

class TestDocuments : public QObject {
    Q_OBJECT

    std::unique_ptr<app::Form1> form;
    std::unique_ptr<testing::TemporaryFolder> dir;

    QString pathOf(const QString& name) const { return dir->filePath(name); }

    QString writeFile(const QString& name, const QByteArray& bytes)
    {
        QFile file(pathOf(name));
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            qFatal("cannot write the fixture %s", qPrintable(name));
        return file.fileName();
    }

    app::Form1& start()
    {
        form = std::make_unique<app::Form1>();
        form->load();
        return *form;
    }

    QString panel3() const { return form->StatusBar1->panel(3).text(); }

    // A changed document whose save, when the prompt's Yes starts one, ends as asked.
    void prepareChangedDocument(SaveOutcome outcome)
    {
        form->Text1->setText(QStringLiteral("unsaved work"));
        QVERIFY(DocModified);
        switch (outcome) {
        case SaveOutcome::Saved:
            CurrentFile = pathOf(QStringLiteral("own.txt"));
            break;
        case SaveOutcome::Failed:
            CurrentFile = pathOf(QStringLiteral("no-such-folder/own.txt"));
            break;
        case SaveOutcome::Cancelled:
            break; // no file: the save dialog opens and the scripted person cancels it
        }
    }

    void answerPrompt(Answer answer)
    {
        const int results[] = {0, platform::IdYes, platform::IdNo, platform::IdCancel};
        if (answer != Answer::None)
            scriptedHost().messageAnswers.enqueue(results[int(answer)]);
    }

private Q_SLOTS:
    void init()
    {
        scriptedHost().reset();
        resetDocumentState();
        resetRecentFiles();
        dir = std::make_unique<testing::TemporaryFolder>();
        start();
    }
    void cleanup()
    {
        form.reset();
        dir.reset();
    }

    void replaceRule_data()
    {
        QTest::addColumn<bool>("changed");
        QTest::addColumn<Answer>("answer");
        QTest::addColumn<SaveOutcome>("outcome");
        QTest::addColumn<bool>("loads");
        QTest::newRow("unchanged: no prompt")
            << false << Answer::None << SaveOutcome::Saved << true;
        QTest::newRow("Yes, saved") << true << Answer::Yes << SaveOutcome::Saved << true;
        QTest::newRow("Yes, save cancelled")
            << true << Answer::Yes << SaveOutcome::Cancelled << false;
        QTest::newRow("Yes, save failed") << true << Answer::Yes << SaveOutcome::Failed << false;
        QTest::newRow("No") << true << Answer::No << SaveOutcome::Saved << true;
        QTest::newRow("Cancel") << true << Answer::Cancel << SaveOutcome::Saved << false;
    }
    void replaceRule()
    {
        QFETCH(bool, changed);
        QFETCH(Answer, answer);
        QFETCH(SaveOutcome, outcome);
        QFETCH(bool, loads);
        const QString other = writeFile(QStringLiteral("other.txt"), "the other file");
        if (changed)
            prepareChangedDocument(outcome);
        answerPrompt(answer);

        dropFiles({other});

        QCOMPARE(form->Text1->text(),
                 loads ? QStringLiteral("the other file") : QStringLiteral("unsaved work"));
        QCOMPARE(CurrentFile == other, loads);
        QCOMPARE(DocModified, !loads);
        QVERIFY(!SaveAborted); // consumed by the rule
        const bool prompted = answer != Answer::None;
        QCOMPARE(!scriptedHost().messages.isEmpty(), prompted);
        if (prompted) {
            QCOMPARE(scriptedHost().messages[0].text,
                     QStringLiteral("文件 新文档 已发生改变，要存盘吗？"));
            QCOMPARE(scriptedHost().messages[0].style, 51);
        }
        if (answer == Answer::Yes && outcome == SaveOutcome::Saved)
            QCOMPARE(readBytes(pathOf(QStringLiteral("own.txt"))), QByteArray("unsaved work"));
    }

    void closeDecision_data()
    {
        QTest::addColumn<bool>("changed");
        QTest::addColumn<Answer>("answer");
        QTest::addColumn<SaveOutcome>("outcome");
        QTest::addColumn<bool>("closes");
        QTest::newRow("unchanged") << false << Answer::None << SaveOutcome::Saved << true;
        QTest::newRow("Cancel") << true << Answer::Cancel << SaveOutcome::Saved << false;
        QTest::newRow("Yes, save cancelled")
            << true << Answer::Yes << SaveOutcome::Cancelled << false;
        QTest::newRow("Yes, save failed") << true << Answer::Yes << SaveOutcome::Failed << false;
        QTest::newRow("Yes, saved") << true << Answer::Yes << SaveOutcome::Saved << true;
        QTest::newRow("No") << true << Answer::No << SaveOutcome::Saved << true;
    }
    void closeDecision()
    {
        QFETCH(bool, changed);
        QFETCH(Answer, answer);
        QFETCH(SaveOutcome, outcome);
        QFETCH(bool, closes);
        if (changed)
            prepareChangedDocument(outcome);
        if (answer == Answer::No)
            SaveAborted = true; // No closes whatever the flag holds, and leaves it alone
        answerPrompt(answer);

        form->mnuExit_Click();

        QCOMPARE(scriptedHost().endProcessCalls, closes ? 1 : 0);
        QCOMPARE(scriptedHost().messages.isEmpty(), !changed);
        QCOMPARE(SaveAborted, answer == Answer::No);
        QCOMPARE(form->Text1->text().isEmpty(), !changed);
    }

    // Restoring brings back the state the window had before it was minimised.
    void closingAMinimisedChangedWindowRestoresItFirst_data()
    {
        QTest::addColumn<int>("before");
        QTest::newRow("normal") << int(platform::VbNormal);
        QTest::newRow("maximised") << int(platform::VbMaximized);
    }
    void closingAMinimisedChangedWindowRestoresItFirst()
    {
        QFETCH(int, before);
        form->Text1->setText(QStringLiteral("changed"));
        form->setWindowStateValue(before);
        form->setWindowStateValue(platform::VbMinimized);
        QCOMPARE(form->windowStateValue(), int(platform::VbMinimized));
        answerPrompt(Answer::Cancel);
        form->mnuExit_Click();
        QCOMPARE(form->windowStateValue(), before);
        QCOMPARE(scriptedHost().endProcessCalls, 0);
    }

    void yesWithACancelledSaveAsksAgainNextTime()
    {
        prepareChangedDocument(SaveOutcome::Cancelled);
        answerPrompt(Answer::Yes);
        form->mnuExit_Click();
        QCOMPARE(scriptedHost().dialogs.size(), 1);
        QCOMPARE(scriptedHost().dialogs[0].title, QStringLiteral("保存文件"));
        answerPrompt(Answer::Yes);
        form->mnuExit_Click();
        QCOMPARE(scriptedHost().dialogs.size(), 2);
        QCOMPARE(scriptedHost().endProcessCalls, 0);
    }

    void newDocument_data()
    {
        QTest::addColumn<bool>("changed");
        QTest::addColumn<Answer>("answer");
        QTest::addColumn<bool>("clears");
        QTest::addColumn<bool>("saveAborted");
        QTest::newRow("unchanged: no prompt") << false << Answer::None << true << false;
        QTest::newRow("No discards") << true << Answer::No << true << false;
        QTest::newRow("Cancel keeps") << true << Answer::Cancel << false << false;
        QTest::newRow("Yes, save dialog cancelled, keeps") << true << Answer::Yes << false << true;
    }
    void newDocument()
    {
        QFETCH(bool, changed);
        QFETCH(Answer, answer);
        QFETCH(bool, clears);
        QFETCH(bool, saveAborted);
        const QString file = writeFile(QStringLiteral("a.txt"), "from a file");
        QVERIFY(LoadDocument(file));
        if (changed) {
            CurrentFile.clear(); // a document without a file: Yes opens the save dialog
            form->Text1->setSelText(QStringLiteral("more "));
        }
        answerPrompt(answer);

        form->mnuNew->trigger();

        QCOMPARE(form->Text1->text().isEmpty(), clears);
        QCOMPARE(DocModified, !clears);
        QCOMPARE(SaveAborted, saveAborted);
        if (clears) {
            QCOMPARE(form->caption(), QStringLiteral("QUILLPAD - 新文档"));
            QCOMPARE(panel3(), QStringLiteral("新文档"));
            QVERIFY(CurrentFile.isEmpty());
            QVERIFY(CurrentTitle.isEmpty());
        }
        if (changed)
            QCOMPARE(scriptedHost().messages[0].text,
                     QStringLiteral("文件 a.txt 已发生改变，要存盘吗？"));
    }

    void loadLimits_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("opens");
        QTest::newRow("empty") << QByteArray() << true;
        QTest::newRow("65,535 bytes") << QByteArray(65535, 'x') << true;
        QTest::newRow("65,536 bytes") << QByteArray(65536, 'x') << false;
    }
    void loadLimits()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, opens);
        form->Text1->setText(QStringLiteral("current"));
        DocModified = false;
        const QString path = writeFile(QStringLiteral("big.txt"), bytes);
        QCOMPARE(LoadDocument(path), opens);
        if (opens) {
            QCOMPARE(form->Text1->textLength(), int(bytes.size()));
            QCOMPARE(form->caption(), QStringLiteral("QUILLPAD - big.txt"));
            QCOMPARE(panel3(), path);
            QVERIFY(!DocModified);
            QVERIFY(scriptedHost().messages.isEmpty());
        } else {
            QCOMPARE(form->Text1->text(), QStringLiteral("current"));
            QCOMPARE(scriptedHost().messages.size(), 1);
            QCOMPARE(scriptedHost().messages[0].text, QStringLiteral("文件大小已超过64K"));
            QCOMPARE(scriptedHost().messages[0].style, 48);
            QCOMPARE(form->caption(), QStringLiteral("QUILLPAD - 新文档"));
        }
    }

    void loadFailures_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("message");
        QTest::newRow("missing") << "missing.txt"
                                 << "文件不存在";
        QTest::newRow("a folder") << "folder"
                                  << "文件不存在";
        QTest::newRow("a pipe cannot be read as a document") << "pipe"
                                                             << "";
    }
    void loadFailures()
    {
        QFETCH(QString, name);
        QFETCH(QString, message);
        QVERIFY(QDir(dir->path()).mkdir(QStringLiteral("folder")));
        QCOMPARE(::mkfifo(QFile::encodeName(pathOf(QStringLiteral("pipe"))).constData(), 0644), 0);
        form->Text1->setText(QStringLiteral("current"));
        QVERIFY(!LoadDocument(pathOf(name)));
        QCOMPARE(form->Text1->text(), QStringLiteral("current"));
        QCOMPARE(scriptedHost().messages.size(), 1);
        const auto& shown = scriptedHost().messages[0];
        if (!message.isEmpty())
            QCOMPARE(shown.text, message);
        else
            QVERIFY(!shown.text.isEmpty() && shown.text != QStringLiteral("文件不存在"));
        QCOMPARE(shown.title, QStringLiteral("QUILLPAD"));
        QCOMPARE(shown.style, 48);
        QVERIFY(CurrentFile.isEmpty());
    }

    void nulBytesOpenAsSpacesAndSaveAsSpaces()
    {
        const QString path = writeFile(QStringLiteral("nul.txt"), QByteArray("a\0b\0\0c", 6));
        QVERIFY(LoadDocument(path));
        QCOMPARE(form->Text1->text(), QStringLiteral("a b  c"));
        QVERIFY(SaveDocument());
        QCOMPARE(readBytes(path), QByteArray("a b  c"));
    }

    // A document saved without a change gives back the file's bytes, those that are not GBK
    // included (each shows as one placeholder character), also after an edit that was undone.
    void documentRoundTripsByteForByte_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("every double-byte code") << everyDoubleByteCode();
        QTest::newRow("bytes that are not GBK") << QByteArray(
            "lead \x81\x7f then \xd6 and \xfe\r\nUTF-8: \xe4\xb8\xad\xe6\x96\x87\n\xd6");
        QByteArray random(65535, Qt::Uninitialized);
        QRandomGenerator generator(936);
        for (char& byte : random)
            byte = char(generator.bounded(1, 256)); // NUL aside, which opens as a space
        QTest::newRow("random bytes") << random;
    }
    void documentRoundTripsByteForByte()
    {
        QFETCH(QByteArray, bytes);
        QVERIFY(bytes.size() <= 65535);
        const QString path = writeFile(QStringLiteral("doc.txt"), bytes);
        QVERIFY(LoadDocument(path));
        QCOMPARE(form->Text1->text(), platform::ansiToText(bytes));
        const int length = form->Text1->textLength();
        form->Text1->setSelStart(length);
        QTest::keyClicks(form->Text1, QStringLiteral("x"));
        QCOMPARE(form->Text1->textLength(), length + 1);
        form->Text1->undoLastEdit();
        QVERIFY(SaveDocument());
        QCOMPARE(readBytes(path), bytes);
    }

    void savedTextIsExactlyItsBytes_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("two letters") << "ab" << QByteArray("ab");
        QTest::newRow("ends with a line end") << "ab\r\n" << QByteArray("ab\r\n");
        QTest::newRow("chinese") << "墨舟" << QByteArray("\xc4\xab\xd6\xdb");
        QTest::newRow("outside the code page") << "a\u0E01b" << QByteArray("a?b");
    }
    void savedTextIsExactlyItsBytes()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        form->Text1->setText(text);
        CurrentFile = pathOf(QStringLiteral("out.txt"));
        QVERIFY(SaveDocument());
        QCOMPARE(readBytes(CurrentFile), bytes);
        QVERIFY(!DocModified);
    }

    // A document beyond what opening takes is saved all the same, and the user is told, once for
    // the file, that the editor will not open it again; the size that counts is in bytes.
    void savingBeyondTheOpeningLimit_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("told");
        QTest::newRow("65,535 bytes") << QString(65535, u'a') << false;
        QTest::newRow("65,536 bytes") << QString(65536, u'a') << true;
        QTest::newRow("32,768 Chinese characters") << QString(32768, u'中') << true;
        QTest::newRow("one byte short of it") << QString(32767, u'中') + u'a' << false;
    }
    void savingBeyondTheOpeningLimit()
    {
        QFETCH(QString, text);
        QFETCH(bool, told);
        form->Text1->setText(text);
        CurrentFile = pathOf(QStringLiteral("big.txt"));
        QVERIFY(SaveDocument());
        QCOMPARE(readBytes(CurrentFile), platform::textToAnsi(text));
        QCOMPARE(scriptedHost().messages.size(), told ? 1 : 0);
        if (!told)
            return;
        const auto& message = scriptedHost().messages.first();
        QVERIFY(message.text.contains(u"big.txt"));
        QVERIFY(message.text.contains(u"64K"));
        QCOMPARE(message.style, platform::MbIconExclamation);

        form->Text1->setSelStart(0);
        form->Text1->setSelText(QStringLiteral("b"));
        QVERIFY(SaveDocument());
        QCOMPARE(scriptedHost().messages.size(), 1); // not again for the same file
        QVERIFY(!LoadDocument(CurrentFile));
        QCOMPARE(scriptedHost().messages.last().text, QStringLiteral("文件大小已超过64K"));
    }

    void attributesAreKept_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<uint>("mode");
        QTest::newRow("read-only") << "ro.txt" << 0444u;
        QTest::newRow("hidden") << ".hidden.txt" << 0640u;
        QTest::newRow("hidden and read-only") << ".both.txt" << 0400u;
    }
    void attributesAreKept()
    {
        QFETCH(QString, name);
        QFETCH(uint, mode);
        const QString path = writeFile(name, "old");
        QCOMPARE(::chmod(QFile::encodeName(path).constData(), mode), 0);
        QVERIFY(LoadDocument(path));
        QCOMPARE(modeOf(path), mode_t(mode));
        QCOMPARE(form->caption(), QStringLiteral("QUILLPAD - ") + name);
        form->Text1->setSelText(QStringLiteral("new "));
        QVERIFY(SaveDocument());
        QCOMPARE(readBytes(path), QByteArray("new old"));
        QCOMPARE(modeOf(path), mode_t(mode));
    }

    void readOnlyFileRefusedAsTooLargeKeepsItsMode()
    {
        const QString path = writeFile(QStringLiteral("big-ro.txt"), QByteArray(70000, 'x'));
        QCOMPARE(::chmod(QFile::encodeName(path).constData(), 0444), 0);
        QVERIFY(!LoadDocument(path));
        QCOMPARE(modeOf(path), mode_t(0444));
    }

    void saveDialogAndTheExtensionRule_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("filter");
        QTest::addColumn<QString>("written");
        QTest::newRow("text filter adds .txt") << "notes" << 1 << "notes.txt";
        QTest::newRow("any case of .txt stays") << "a.TXT" << 1 << "a.TXT";
        QTest::newRow("existing a.txt") << "a.txt" << 1 << "a.txt";
        QTest::newRow("all files: as typed") << "notes" << 2 << "notes";
        QTest::newRow("all files: other extension") << "list.md" << 2 << "list.md";
    }
    void saveDialogAndTheExtensionRule()
    {
        QFETCH(QString, typed);
        QFETCH(int, filter);
        QFETCH(QString, written);
        writeFile(QStringLiteral("a.txt"), "old");
        form->Text1->setText(QStringLiteral("saved"));
        scriptedHost().dialogAnswers.enqueue({true, pathOf(typed), filter});
        QVERIFY(SaveDocument());
        QCOMPARE(readBytes(pathOf(written)), QByteArray("saved"));
        QCOMPARE(CurrentFile, pathOf(written));
        QCOMPARE(form->caption(), QStringLiteral("QUILLPAD - ") + written);
        QCOMPARE(panel3(), pathOf(written));
        QCOMPARE(LastDialogFile, pathOf(typed));
        const platform::FileDialogRequest& asked = scriptedHost().dialogs.constFirst();
        QCOMPARE(asked.title, QStringLiteral("保存文件"));
        QCOMPARE(asked.kind, platform::FileDialogRequest::Save);
        QCOMPARE(asked.filters,
                 QStringList({QStringLiteral("文本文件(*.txt)"), QStringLiteral("所有文件(*.*)")}));
    }

    void saveAsLeavesTheDocumentAlone()
    {
        const QString own = writeFile(QStringLiteral("own.txt"), "own");
        QVERIFY(LoadDocument(own));
        form->Text1->setSelText(QStringLiteral("changed "));
        SaveAborted = true;
        scriptedHost().dialogAnswers.enqueue({true, pathOf(QStringLiteral("copy")), 1});
        QVERIFY(SaveDocumentAs());
        QCOMPARE(readBytes(pathOf(QStringLiteral("copy.txt"))), QByteArray("changed own"));
        QCOMPARE(scriptedHost().dialogs[0].title, QStringLiteral("文件另存为"));
        QCOMPARE(CurrentFile, own);
        QCOMPARE(form->caption(), QStringLiteral("QUILLPAD - own.txt"));
        QCOMPARE(panel3(), own);
        QVERIFY(DocModified);
        QVERIFY(SaveAborted);
        QCOMPARE(readBytes(own), QByteArray("own"));
        QVERIFY(!IsRecentFile(pathOf(QStringLiteral("copy.txt"))));
    }

    void cancelledSaveDialogsSetSaveAborted()
    {
        form->Text1->setText(QStringLiteral("x"));
        QVERIFY(!SaveDocument());
        QVERIFY(SaveAborted);
        SaveAborted = false;
        QVERIFY(!SaveDocumentAs());
        QVERIFY(SaveAborted);
        QVERIFY(DocModified);
    }

    void failedFirstSaveKeepsThePathForTheNextSave()
    {
        form->Text1->setText(QStringLiteral("work"));
        const QString target = pathOf(QStringLiteral("later/notes.txt"));
        scriptedHost().dialogAnswers.enqueue({true, target, 1});
        QVERIFY(!SaveDocument());
        QCOMPARE(CurrentFile, target);
        QVERIFY(SaveAborted);
        QVERIFY(DocModified);
        QCOMPARE(form->caption(), QStringLiteral("QUILLPAD - 新文档"));
        QCOMPARE(scriptedHost().messages.size(), 1);
        QCOMPARE(scriptedHost().messages[0].text, QStringLiteral("保存文件  时出错"));
        QCOMPARE(scriptedHost().messages[0].title, QStringLiteral("提示"));
        QCOMPARE(scriptedHost().messages[0].style, 48);

        QVERIFY(QDir(dir->path()).mkdir(QStringLiteral("later")));
        QVERIFY(SaveDocument());
        QCOMPARE(scriptedHost().dialogs.size(), 1); // no second dialog
        QCOMPARE(readBytes(target), QByteArray("work"));
        QVERIFY(!SaveAborted);
    }

    void failedSaveKeepsTheOldFile_data()
    {
        QTest::addColumn<StorageFailure>("failure");
        QTest::newRow("full disk") << StorageFailure::FullDisk;
        QTest::newRow("read-only mount") << StorageFailure::ReadOnlyMount;
        QTest::newRow("file size limit") << StorageFailure::FileSizeLimit;
        QTest::newRow("folder removed") << StorageFailure::MissingFolder;
    }
    void failedSaveKeepsTheOldFile()
    {
        QFETCH(StorageFailure, failure);
        const QString folder = pathOf(QStringLiteral("disk"));
        std::optional<testing::SmallFileSystem> disk;
        if (failure == StorageFailure::FullDisk || failure == StorageFailure::ReadOnlyMount) {
            disk.emplace(folder);
            if (!disk->mounted())
                QSKIP(testing::SmallFileSystem::SkipReason);
        } else {
            QVERIFY(QDir().mkpath(folder));
        }
        const QByteArray old = QByteArray("old line\r\n").repeated(200);
        const QString path = folder + QStringLiteral("/notes.txt");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(old) == old.size());
        file.close();
        QVERIFY(LoadDocument(path));
        form->Text1->setText(QString(60000, u'新')); // 120,000 bytes: more than the disk holds

        std::optional<testing::FileSizeLimit> limit;
        switch (failure) {
        case StorageFailure::FullDisk:
            disk->fill();
            break;
        case StorageFailure::ReadOnlyMount:
            QVERIFY(disk->remountReadOnly());
            break;
        case StorageFailure::FileSizeLimit:
            limit.emplace(8192);
            QVERIFY(limit->ok());
            break;
        case StorageFailure::MissingFolder:
            QVERIFY(QDir(folder).removeRecursively());
            break;
        }
        QVERIFY(!SaveDocument());
        limit.reset();

        QVERIFY(SaveAborted);
        QVERIFY(DocModified);
        QCOMPARE(scriptedHost().messages.size(), 1);
        const QString name =
            failure == StorageFailure::MissingFolder ? QString() : QStringLiteral("notes.txt");
        QCOMPARE(scriptedHost().messages[0].text,
                 QStringLiteral("保存文件 ") + name + QStringLiteral(" 时出错"));
        QCOMPARE(scriptedHost().messages[0].title, QStringLiteral("提示"));
        if (failure != StorageFailure::MissingFolder)
            QCOMPARE(readBytes(path), old);
        QCOMPARE(
            QDir(folder).entryList(QDir::Files | QDir::Hidden).filter(QStringLiteral(".notes")),
            QStringList());
    }

    void openDialogStartsFromTheLastChosenPath()
    {
        const QString a = writeFile(QStringLiteral("a.txt"), "a");
        scriptedHost().dialogAnswers.enqueue({true, a, 1});
        form->mnuOpen->trigger();
        QCOMPARE(form->Text1->text(), QStringLiteral("a"));
        form->mnuOpen->trigger(); // cancelled
        QCOMPARE(scriptedHost().dialogs.size(), 2);
        QCOMPARE(scriptedHost().dialogs[0].title, QStringLiteral("打开文件"));
        QVERIFY(scriptedHost().dialogs[0].initialPath.isEmpty());
        QCOMPARE(scriptedHost().dialogs[1].initialPath, a);
        QCOMPARE(form->Text1->text(), QStringLiteral("a"));
    }

    void dropOpensOnlyTheFirstFile()
    {
        const QString a = writeFile(QStringLiteral("a.txt"), "first");
        const QString b = writeFile(QStringLiteral("b.txt"), "second");
        dropFiles({pathOf(QStringLiteral("nothing-here")), a});
        dropFiles({dir->path(), a});
        dropFiles({QString(), a}); // a first item that is no local file
        QVERIFY(form->Text1->isEmpty());
        QVERIFY(scriptedHost().messages.isEmpty());
        dropFiles({a, b, pathOf(QStringLiteral("c.txt"))});
        QCOMPARE(form->Text1->text(), QStringLiteral("first"));
        QCOMPARE(RecentCount, 1);
    }

    void recentFilesNewestFirstRollingAtSix()
    {
        QStringList paths;
        for (int i = 1; i <= 6; ++i)
            paths << writeFile(QStringLiteral("f%1&.txt").arg(i), "x");
        for (int i = 0; i < 2; ++i)
            QVERIFY(LoadDocument(paths[i]));
        QCOMPARE(RecentCount, 2);
        QCOMPARE(RecentFiles[1], paths[0]);
        QCOMPARE(RecentFiles[2], paths[1]);
        QVERIFY(form->mnuSptRec->isVisible());
        QCOMPARE(
            form->mnuRecent->item(1)->text().replace(QStringLiteral("&&"), QStringLiteral("&")),
            paths[1]);

        // A file opened again keeps its place, and the menu is not rebuilt.
        platform::MenuItem* first = form->mnuRecent->item(1);
        QVERIFY(LoadDocument(paths[0]));
        QCOMPARE(form->mnuRecent->item(1), first);
        QCOMPARE(RecentFiles[1], paths[0]);

        for (int i = 2; i < 6; ++i)
            QVERIFY(LoadDocument(paths[i]));
        QCOMPARE(RecentCount, 5);
        QCOMPARE(form->mnuRecent->upperBound(), 5);
        for (int element = 1; element <= 5; ++element) // newest first; the oldest dropped out
            QCOMPARE(form->mnuRecent->item(element)->text().replace(QStringLiteral("&&"),
                                                                    QStringLiteral("&")),
                     paths[6 - element]);

        // Choosing an item reopens that file.
        form->mnuRecent->item(5)->trigger();
        QCOMPARE(CurrentFile, paths[1]);
    }

    // Folders unpacked from a Windows archive have GBK names, which are not UTF-8, and so do
    // their files; other names hold characters that GBK lacks. Such a file opens, saves to its
    // own bytes, is shown readably, and reopens from the recent list after a restart, which
    // takes its path through Config.ini.
    void byteNamedFiles_data()
    {
        QTest::addColumn<QByteArray>("folder");
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<QString>("readable"); // folder and name
        QTest::newRow("GBK folder")
            << QByteArray("\xd6\xd0\xce\xc4") << QByteArray("a.txt") << u"中文/a.txt"_qs;
        QTest::newRow("GBK name, valid UTF-8 up to its third byte")
            << QByteArray("plain") << QByteArray("\xc4\xab\xd6\xdb.txt") << u"plain/墨舟.txt"_qs;
        QTest::newRow("both, and a byte that is neither")
            << QByteArray("\xd6\xd0\xff") << QByteArray("\xb1\xca\xbc\xc7 & x.txt")
            << u"中\xfffd/笔记 & x.txt"_qs;
        QTest::newRow("UTF-8 that GBK lacks")
            << QByteArray("\xed\x95\x9c") << QByteArray("a.txt") << u"한/a.txt"_qs;
    }
    void byteNamedFiles()
    {
        QFETCH(QByteArray, folder);
        QFETCH(QByteArray, name);
        QFETCH(QString, readable);
        const QByteArray folderBytes = platform::pathToBytes(dir->path()) + '/' + folder;
        QCOMPARE(::mkdir(folderBytes.constData(), 0700), 0);
        const QByteArray fileBytes = folderBytes + '/' + name;
        QVERIFY(writeBytesAt(fileBytes, "old\r\n"));
        const QString path = platform::pathFromBytes(fileBytes);
        const QString shownPath = dir->path() + u'/' + readable;

        QVERIFY(LoadDocument(path));
        QCOMPARE(form->Text1->text(), QStringLiteral("old\r\n"));
        QCOMPARE(CurrentFile, path);
        QCOMPARE(form->caption(), QStringLiteral("QUILLPAD - ") + readable.section(u'/', 1));
        QCOMPARE(panel3(), shownPath);
        QCOMPARE(form->mnuRecent->item(1)->text(),
                 QString(shownPath).replace(u'&', QStringLiteral("&&")));

        form->Text1->setText(QStringLiteral("新的\r\n"));
        QVERIFY(SaveDocument());
        QCOMPARE(readBytesAt(fileBytes), platform::textToAnsi(u"新的\r\n"));

        // A restart: shut-down writes Config.ini, start-up reads it.
        form->mnuExit_Click();
        form.reset();
        resetDocumentState();
        resetRecentFiles();
        start();
        QCOMPARE(RecentFiles[1], path);
        form->mnuRecent->item(1)->trigger();
        QVERIFY(scriptedHost().messages.isEmpty());
        QCOMPARE(CurrentFile, path);
        QCOMPARE(form->Text1->text(), QStringLiteral("新的\r\n"));

        // A drop names it by the same bytes.
        NewDocument();
        dropFiles({path});
        QCOMPARE(form->Text1->text(), QStringLiteral("新的\r\n"));
    }

    // A file whose last save was interrupted while it was written in place: the complete earlier
    // version lies beside it. Opening it says so and where; Yes takes that version into the
    // document, to be saved over the torn file. The next good save removes the copy.
    void openingAfterAnInterruptedSave_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("text");
        QTest::newRow("Yes: the earlier version") << int(platform::IdYes) << u"完整的旧内容"_qs;
        QTest::newRow("No: the file as it is") << int(platform::IdNo) << u"新的开头旧内容"_qs;
    }
    void openingAfterAnInterruptedSave()
    {
        QFETCH(int, answer);
        QFETCH(QString, text);
        const QString file =
            writeFile(QStringLiteral("torn.txt"), platform::textToAnsi(u"新的开头旧内容"));
        const QString copy = writeFile(QStringLiteral(".torn.txt.old-Ab12Cd"),
                                       platform::textToAnsi(u"完整的旧内容"));
        const timespec earlier[2] = {{978307200, 0}, {978307200, 0}};
        QCOMPARE(::utimensat(AT_FDCWD, QFile::encodeName(copy).constData(), earlier, 0), 0);
        scriptedHost().messageAnswers.enqueue(answer);

        QVERIFY(LoadDocument(file));
        QCOMPARE(scriptedHost().messages.size(), 1);
        const auto& message = scriptedHost().messages.first();
        QVERIFY(message.text.contains(u"torn.txt"));
        QVERIFY(message.text.contains(copy));
        QCOMPARE(message.style, platform::MbYesNo | platform::MbIconExclamation);
        QCOMPARE(form->Text1->text(), text);
        QCOMPARE(DocModified, answer == platform::IdYes);
        QCOMPARE(CurrentFile, file);

        QVERIFY(SaveDocument());
        QCOMPARE(readBytes(file), platform::textToAnsi(text));
        QVERIFY(!QFile::exists(copy));
        QVERIFY(LoadDocument(file));
        QCOMPARE(scriptedHost().messages.size(), 1); // nothing more to say
    }

    void aVanishedRecentFileStaysListed()
    {
        const QString gone = writeFile(QStringLiteral("gone.txt"), "x");
        QVERIFY(LoadDocument(gone));
        form->Text1->setText(QStringLiteral("current"));
        DocModified = false;
        QVERIFY(QFile::remove(gone));
        form->mnuRecent->item(1)->trigger();
        QCOMPARE(scriptedHost().messages.size(), 1);
        QCOMPARE(scriptedHost().messages[0].text, QStringLiteral("文件不存在"));
        QCOMPARE(form->Text1->text(), QStringLiteral("current"));
        QCOMPARE(RecentCount, 1);
        QCOMPARE(form->mnuRecent->upperBound(), 1);
    }
};

QUILLPAD_TEST_MAIN(TestDocuments)
#include "tst_documents.moc"
