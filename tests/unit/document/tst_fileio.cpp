#include "document/FileIo.h"
#include "platform/Paths.h"
#include "support/FailingStorage.h"
#include "support/TestMain.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <climits>
#include <csignal>
#include <fcntl.h>
#include <functional>
#include <memory>
#include <optional>
#include <pwd.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace document;
using testing::scriptedHost;

namespace {

constexpr qint64 documentLimit = 65535;

// Every byte value in turn, so NUL, CR and LF all appear.
QByteArray pattern(qsizetype size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (qsizetype i = 0; i < size; ++i)
        bytes[i] = char(i % 256);
    return bytes;
}

QByteArray oldContent()
{
    return QByteArray("old line\r\n").repeated(100);
}

QByteArray native(const QString& path)
{
    return QFile::encodeName(path);
}

bool hardLink(const QString& existing, const QString& name)
{
    return ::link(native(existing).constData(), native(name).constData()) == 0;
}

void makeFile(const QString& path, const QByteArray& bytes, mode_t mode)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
    file.close();
    QCOMPARE(::chmod(native(path).constData(), mode), 0);
}

QByteArray contentOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

struct stat statOf(const QString& path)
{
    struct stat info {};
    ::lstat(native(path).constData(), &info);
    return info;
}

int modeOf(const QString& path)
{
    return int(statOf(path).st_mode & 07777);
}

// All that this process has read from files so far, or -1 when the kernel does not say.
qint64 bytesReadByThisProcess()
{
    QFile io(QStringLiteral("/proc/self/io"));
    if (!io.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : io.readAll().split('\n')) {
        if (line.startsWith("rchar:"))
            return line.mid(6).trimmed().toLongLong();
    }
    return -1;
}

// Every name in the folder, hidden ones included: a temporary file left behind shows up here.
QStringList entries(const QString& folder)
{
    return QDir(folder).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// Acts as another user (effective IDs only) while it lives. Root ignores permission bits, so
// this is how the tests meet a folder or a file that refuses them.
class ActingAs {
public:
    ActingAs(uid_t uid, gid_t gid) { ok_ = ::setegid(gid) == 0 && ::seteuid(uid) == 0; }
    ~ActingAs()
    {
        ::seteuid(0);
        ::setegid(0);
    }
    ActingAs(const ActingAs&) = delete;
    ActingAs& operator=(const ActingAs&) = delete;
    bool ok() const { return ok_; }

private:
    bool ok_;
};

// Dates the file back to 2001: as if an earlier run of the editor had left it.
void makeOlderThanThisProcess(const QString& path)
{
    const timespec times[2] = {{978307200, 0}, {978307200, 0}};
    QCOMPARE(::utimensat(AT_FDCWD, native(path).constData(), times, AT_SYMLINK_NOFOLLOW), 0);
}

// Runs the save in a child process whose file size limit's signal ends it at its first write past
// 8 KiB, as a kill at that instant would end it; true when it ended so.
bool killedPastEightKiB(const std::function<void()>& save)
{
    const pid_t child = ::fork();
    if (child < 0)
        return false;
    if (child == 0) {
        const rlimit noCore{0, 0};
        const rlimit limit{8192, 8192};
        ::setrlimit(RLIMIT_CORE, &noCore);
        ::setrlimit(RLIMIT_FSIZE, &limit);
        std::signal(SIGXFSZ, SIG_DFL);
        save();
        ::_exit(0);
    }
    int status = 0;
    return ::waitpid(child, &status, 0) == child && WIFSIGNALED(status) &&
           WTERMSIG(status) == SIGXFSZ;
}

enum Failure { FullDisk, ReadOnlyFileSystem, SizeLimit };
enum Kind { NewFile, SingleLink, HardLinked };

} // namespace

class TestFileIo : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> root_;
    // The user's state folder, where copies of old bytes go when a file's folder refuses them.
    std::unique_ptr<QTemporaryDir> state_;

    QString path(const QString& name) const { return root_->filePath(name); }

    // Whether the test may act as the unprivileged user "nobody", whose IDs it gives.
    bool canActAsNobody(uid_t& uid, gid_t& gid)
    {
        const passwd* entry = ::getpwnam("nobody");
        if (::geteuid() != 0 || !entry)
            return false;
        uid = entry->pw_uid;
        gid = entry->pw_gid;
        // The temporary folders are root's alone; the other user must be able to pass through
        // the test's folder and to keep copies in the state folder, as in a home of their own.
        return ::chmod(native(root_->path()).constData(), 0755) == 0 &&
               ::chown(native(state_->path()).constData(), uid, gid) == 0;
    }

    static void addPathErrorRows()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("error");
        QTest::newRow("missing folder") << "missing/new.txt" << ENOENT;
        QTest::newRow("folder") << "folder" << EISDIR;
        QTest::newRow("file used as a folder") << "file/new.txt" << ENOTDIR;
        QTest::newRow("FIFO") << "fifo" << EINVAL;
        QTest::newRow("link loop") << "loop" << ELOOP;
        QTest::newRow("empty path") << "" << ENOENT;
    }

    // A file, a folder, a FIFO and a link to itself: things that are not a document.
    void makePathErrorFixture()
    {
        makeFile(path("file"), "keep", 0644);
        QVERIFY(QDir(root_->path()).mkdir("folder"));
        QCOMPARE(::mkfifo(native(path("fifo")).constData(), 0644), 0);
        QCOMPARE(::symlink("loop", native(path("loop")).constData()), 0);
    }

private Q_SLOTS:
    void init()
    {
        root_ = std::make_unique<QTemporaryDir>();
        state_ = std::make_unique<QTemporaryDir>();
        QVERIFY(root_->isValid() && state_->isValid());
        scriptedHost().stateHomePath = state_->path();
    }

    // Whatever happened, no copy of old bytes is left behind in the state folder.
    void cleanup()
    {
        QCOMPARE(entries(state_->filePath("quillpad")), QStringList());
        testing::removeTree(native(root_->path()));
        root_.reset();
        state_.reset();
    }

    void roundTrip_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("existing");
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("new empty file") << "a.txt" << false << QByteArray();
        QTest::newRow("new file of the largest size") << "a.txt" << false << pattern(65535);
        QTest::newRow("NUL and CR LF") << "a.txt" << true << QByteArray("a\0b\r\n\0\r\n", 8);
        QTest::newRow("shorter over longer") << "a.txt" << true << QByteArray("short");
        QTest::newRow("empty over content") << "a.txt" << true << QByteArray();
        // 85 three-byte characters: 255 bytes, the most a name may have, so the temporary
        // name must be shortened to fit.
        QTest::newRow("longest name") << QString(85, QChar(0x7B14)) << true << QByteArray("x");
        QTest::newRow("Chinese name") << "笔记 一.txt" << false << QByteArray("\xc4\xe3\xba\xc3");
    }
    void roundTrip()
    {
        QFETCH(QString, name);
        QFETCH(bool, existing);
        QFETCH(QByteArray, content);
        if (existing)
            makeFile(path(name), pattern(65535), 0644);

        QCOMPARE(writeWholeFile(path(name), content), 0);
        QCOMPARE(contentOf(path(name)), content);
        const ReadResult read = readWholeFile(path(name), documentLimit);
        QCOMPARE(read.status, ReadStatus::Ok);
        QCOMPARE(read.bytes, content);
        QCOMPARE(entries(root_->path()), QStringList{name});
    }

    void newFileModeFollowsUmask_data()
    {
        QTest::addColumn<int>("mask");
        QTest::addColumn<int>("mode");
        QTest::newRow("022") << 022 << 0644;
        QTest::newRow("002") << 002 << 0664;
        QTest::newRow("077") << 077 << 0600;
    }
    void newFileModeFollowsUmask()
    {
        QFETCH(int, mask);
        QFETCH(int, mode);
        const mode_t previous = ::umask(mode_t(mask));
        const int result = writeWholeFile(path("new.txt"), "x");
        ::umask(previous);
        QCOMPARE(result, 0);
        QCOMPARE(modeOf(path("new.txt")), mode);
    }

    void readLimit_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<qint64>("limit");
        QTest::addColumn<ReadStatus>("status");
        QTest::newRow("at the limit") << 65535 << documentLimit << ReadStatus::Ok;
        QTest::newRow("one byte over") << 65536 << documentLimit << ReadStatus::TooLarge;
        QTest::newRow("far over") << 300000 << documentLimit << ReadStatus::TooLarge;
        QTest::newRow("empty with no room") << 0 << qint64(0) << ReadStatus::Ok;
        QTest::newRow("one byte with no room") << 1 << qint64(0) << ReadStatus::TooLarge;
    }
    void readLimit()
    {
        QFETCH(int, size);
        QFETCH(qint64, limit);
        QFETCH(ReadStatus, status);
        makeFile(path("a.txt"), pattern(size), 0644);
        const ReadResult read = readWholeFile(path("a.txt"), limit);
        QCOMPARE(read.status, status);
        QCOMPARE(read.bytes, status == ReadStatus::Ok ? pattern(size) : QByteArray());
    }

    void readErrors_data()
    {
        addPathErrorRows();
        QTest::newRow("missing file") << "missing.txt" << ENOENT;
    }
    void readErrors()
    {
        QFETCH(QString, name);
        QFETCH(int, error);
        makePathErrorFixture();
        const ReadResult read = readWholeFile(name.isEmpty() ? name : path(name), documentLimit);
        QCOMPARE(read.status, ReadStatus::Failed);
        QCOMPARE(read.error, error);
    }

    void writeErrors_data() { addPathErrorRows(); }
    void writeErrors()
    {
        QFETCH(QString, name);
        QFETCH(int, error);
        makePathErrorFixture();
        const QStringList before = entries(root_->path());

        QCOMPARE(writeWholeFile(name.isEmpty() ? name : path(name), "new"), error);
        QCOMPARE(entries(root_->path()), before);
        QCOMPARE(entries(path("folder")), QStringList());
        QCOMPARE(contentOf(path("file")), QByteArray("keep"));
        QVERIFY(S_ISFIFO(statOf(path("fifo")).st_mode));
    }

    void keepsAttributes_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("linked");
        QTest::newRow("plain") << "notes.txt" << 0644 << false;
        QTest::newRow("read-only") << "notes.txt" << 0444 << false;
        QTest::newRow("private") << "notes.txt" << 0600 << false;
        QTest::newRow("group may read") << "notes.txt" << 0640 << false;
        QTest::newRow("no permission at all") << "notes.txt" << 0000 << false;
        QTest::newRow("set-user-ID") << "notes.txt" << 04755 << false;
        QTest::newRow("hidden") << ".notes" << 0600 << false;
        QTest::newRow("hidden read-only") << ".notes" << 0444 << false;
        QTest::newRow("hard-linked") << "notes.txt" << 0644 << true;
        QTest::newRow("hard-linked read-only") << "notes.txt" << 0444 << true;
        QTest::newRow("hard-linked hidden") << ".notes" << 0640 << true;
    }
    void keepsAttributes()
    {
        QFETCH(QString, name);
        QFETCH(int, mode);
        QFETCH(bool, linked);
        if (!(mode & S_IRUSR) && ::geteuid() != 0)
            QSKIP("only root can read back a file its owner may not read");
        const QString file = path(name);
        makeFile(file, oldContent(), mode_t(mode));
        if (linked)
            QVERIFY(hardLink(file, path("other")));
        // Root can hand the file back to anyone: give it to someone else to see that it does.
        // The mode is set again after chown, which clears the set-user-ID bit.
        if (::geteuid() == 0) {
            QCOMPARE(::chown(native(file).constData(), 65534, 65534), 0);
            QCOMPARE(::chmod(native(file).constData(), mode_t(mode)), 0);
        }
        const struct stat before = statOf(file);
        const QStringList names = entries(root_->path());

        const QByteArray content = pattern(65535);
        QCOMPARE(writeWholeFile(file, content), 0);
        const struct stat after = statOf(file);
        QCOMPARE(contentOf(file), content);
        QCOMPARE(int(after.st_mode & 07777), mode);
        QCOMPARE(after.st_uid, before.st_uid);
        QCOMPARE(after.st_gid, before.st_gid);
        QCOMPARE(after.st_nlink, before.st_nlink);
        QCOMPARE(isReadOnly(file), !(mode & S_IWUSR));
        QCOMPARE(isHidden(file), name.startsWith('.'));
        QCOMPARE(entries(root_->path()), names);
        if (linked) {
            QCOMPARE(after.st_ino, before.st_ino);
            QCOMPARE(contentOf(path("other")), content);
        }
    }

    void symbolicLinks_data()
    {
        // Each link is "name=target", made in this order; the first is the one saved through.
        // A target starting with '/' is taken from the test's folder.
        QTest::addColumn<QStringList>("links");
        QTest::addColumn<QString>("real");
        QTest::addColumn<bool>("existing");
        QTest::newRow("relative") << QStringList{"a/link=file"} << "a/file" << true;
        QTest::newRow("absolute") << QStringList{"a/link=/b/file"} << "b/file" << true;
        QTest::newRow("into another folder") << QStringList{"a/link=../b/file"} << "b/file" << true;
        QTest::newRow("chain, relative to each link")
            << QStringList{"a/link=../b/next", "b/next=file"} << "b/file" << true;
        QTest::newRow("to a hidden file") << QStringList{"a/link=.file"} << "a/.file" << true;
        QTest::newRow("dangling link creates its target")
            << QStringList{"a/link=new.txt"} << "a/new.txt" << false;
    }
    void symbolicLinks()
    {
        QFETCH(QStringList, links);
        QFETCH(QString, real);
        QFETCH(bool, existing);
        QVERIFY(QDir(root_->path()).mkpath("a") && QDir(root_->path()).mkpath("b"));
        if (existing)
            makeFile(path(real), oldContent(), 0640);
        for (const QString& link : links) {
            const QString name = link.section('=', 0, 0);
            QString target = link.section('=', 1);
            if (target.startsWith('/'))
                target = root_->path() + target;
            QCOMPARE(::symlink(native(target).constData(), native(path(name)).constData()), 0);
        }
        const QStringList expected = entries(path("a")) + entries(path("b"));

        const QString saved = path(links.first().section('=', 0, 0));
        QCOMPARE(writeWholeFile(saved, "new"), 0);
        for (const QString& link : links)
            QVERIFY(S_ISLNK(statOf(path(link.section('=', 0, 0))).st_mode));
        QCOMPARE(contentOf(path(real)), QByteArray("new"));
        QCOMPARE(readWholeFile(saved, documentLimit).bytes, QByteArray("new"));
        if (existing)
            QCOMPARE(modeOf(path(real)), 0640);
        QStringList after = entries(path("a")) + entries(path("b"));
        if (!existing)
            after.removeOne(real.section('/', 1));
        QCOMPARE(after, expected);
    }

    // Failures root cannot wave away: a full disk, a read-only file system, a size limit. The
    // old file must come out byte for byte as it was, with its mode, inode and links.
    void failedSaveKeepsOldFile_data()
    {
        QTest::addColumn<int>("failure");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("error");
        QTest::newRow("full disk") << int(FullDisk) << int(SingleLink) << 0644 << ENOSPC;
        QTest::newRow("full disk, read-only file")
            << int(FullDisk) << int(SingleLink) << 0444 << ENOSPC;
        QTest::newRow("full disk, hard-linked")
            << int(FullDisk) << int(HardLinked) << 0640 << ENOSPC;
        QTest::newRow("full disk, new file") << int(FullDisk) << int(NewFile) << 0 << ENOSPC;
        QTest::newRow("read-only file system")
            << int(ReadOnlyFileSystem) << int(SingleLink) << 0644 << EROFS;
        QTest::newRow("read-only file system, hard-linked")
            << int(ReadOnlyFileSystem) << int(HardLinked) << 0444 << EROFS;
        QTest::newRow("read-only file system, new file")
            << int(ReadOnlyFileSystem) << int(NewFile) << 0 << EROFS;
        QTest::newRow("size limit") << int(SizeLimit) << int(SingleLink) << 0600 << EFBIG;
        QTest::newRow("size limit, hard-linked")
            << int(SizeLimit) << int(HardLinked) << 0444 << EFBIG;
        QTest::newRow("size limit, new file") << int(SizeLimit) << int(NewFile) << 0 << EFBIG;
    }
    void failedSaveKeepsOldFile()
    {
        QFETCH(int, failure);
        QFETCH(int, kind);
        QFETCH(int, mode);
        QFETCH(int, error);
        const QString folder = failure == SizeLimit ? root_->path() : path("small");
        std::optional<testing::SmallFileSystem> small;
        if (failure != SizeLimit) {
            small.emplace(folder);
            if (!small->mounted())
                QSKIP(testing::SmallFileSystem::SkipReason);
        }
        const QString file = folder + "/notes.txt";
        if (kind != NewFile)
            makeFile(file, oldContent(), mode_t(mode));
        if (kind == HardLinked)
            QVERIFY(hardLink(file, folder + "/other"));
        if (failure == FullDisk)
            small->fill();
        if (failure == ReadOnlyFileSystem)
            QVERIFY(small->remountReadOnly());
        const struct stat before = statOf(file);
        const QStringList names = entries(folder);

        int result = 0;
        if (failure == SizeLimit) {
            const testing::FileSizeLimit limit(8192);
            QVERIFY(limit.ok());
            result = writeWholeFile(file, pattern(65535));
        } else {
            result = writeWholeFile(file, pattern(65535));
        }
        QCOMPARE(result, error);
        QCOMPARE(entries(folder), names);
        if (kind == NewFile)
            return;
        const struct stat after = statOf(file);
        QCOMPARE(contentOf(file), oldContent());
        QCOMPARE(int(after.st_mode & 07777), mode);
        QCOMPARE(after.st_ino, before.st_ino);
        QCOMPARE(after.st_nlink, before.st_nlink);
        if (kind == HardLinked)
            QCOMPARE(contentOf(folder + "/other"), oldContent());
    }

    // The saving process is ended by the file size limit's signal at its first write past the
    // limit, as a kill at that instant would end it. A small old file has been copied whole when
    // the new bytes pass the limit in the file itself, so the copy beside it holds the old bytes;
    // a large one passes the limit while it is being copied, before the file is touched.
    void killedDuringAnInPlaceSave_data()
    {
        QTest::addColumn<int>("oldSize");
        QTest::addColumn<int>("newSize");
        QTest::addColumn<bool>("fileTouched");
        QTest::newRow("killed while writing the new bytes") << 1000 << 20000 << true;
        QTest::newRow("killed while copying the old bytes") << 20000 << 1000 << false;
    }
    void killedDuringAnInPlaceSave()
    {
        QFETCH(int, oldSize);
        QFETCH(int, newSize);
        QFETCH(bool, fileTouched);
        const QString file = path("notes.txt");
        const QByteArray old = pattern(oldSize);
        makeFile(file, old, 0644);
        QVERIFY(hardLink(file, path("other")));

        QVERIFY(killedPastEightKiB([&] { writeWholeFile(file, QByteArray(newSize, 'n')); }));
        QCOMPARE(contentOf(file) != old, fileTouched);
        QStringList leftovers = entries(root_->path());
        leftovers.removeOne("notes.txt");
        leftovers.removeOne("other");
        QCOMPARE(leftovers.size(), 1);
        // Only a complete copy of the old bytes is named as one, and found for the file.
        if (fileTouched) {
            QVERIFY(leftovers[0].startsWith(".notes.txt.old-"));
            QCOMPARE(contentOf(path(leftovers[0])), old);
            QCOMPARE(interruptedSaveCopy(file), path(leftovers[0]));
        } else {
            QVERIFY(interruptedSaveCopy(file).isEmpty());
        }

        // The next good save, in a later run, removes what the interrupted one left.
        makeOlderThanThisProcess(path(leftovers[0]));
        QCOMPARE(writeWholeFile(file, "whole"), 0);
        QCOMPARE(entries(root_->path()), QStringList({"notes.txt", "other"}));
        QVERIFY(interruptedSaveCopy(file).isEmpty());
    }

    // A folder that takes no new file sends the copy of the old bytes to the state folder, where
    // copies of files from every folder meet. An interrupted save's copy there is found for its
    // own file (through a link to the folder as well) and never for a file of the same name in
    // another folder, and only its own file's next good save removes it.
    void interruptedSaveWithItsCopyInTheStateFolder_data()
    {
        QTest::addColumn<QByteArray>("folder");
        QTest::addColumn<QByteArray>("other"); // a folder holding a file of the same name
        QTest::addColumn<bool>("linked");      // the other is a link to the folder
        QTest::newRow("same name in another folder") << QByteArray("a") << QByteArray("b") << false;
        QTest::newRow("folders named 墨舟 in GBK and in UTF-8")
            << QByteArray("\xc4\xab\xd6\xdb") << QByteArray("\xe5\xa2\xa8\xe8\x88\x9f") << false;
        QTest::newRow("the folder through a link") << QByteArray("a") << QByteArray("link") << true;
    }
    void interruptedSaveWithItsCopyInTheStateFolder()
    {
        QFETCH(QByteArray, folder);
        QFETCH(QByteArray, other);
        QFETCH(bool, linked);
        uid_t uid = 0;
        gid_t gid = 0;
        if (!canActAsNobody(uid, gid))
            QSKIP("needs root to act as the user nobody");
        const QByteArray base = native(root_->path()) + '/';
        const QString file = platform::pathFromBytes(base + folder + "/notes.txt");
        const QString otherFile = platform::pathFromBytes(base + other + "/notes.txt");
        const QByteArray old = pattern(1000);
        // Folders the user nobody may not add to, holding nobody's files.
        QCOMPARE(::mkdir((base + folder).constData(), 0755), 0);
        QCOMPARE(writeWholeFile(file, old), 0);
        QCOMPARE(::chown(platform::pathToBytes(file).constData(), uid, gid), 0);
        if (linked) {
            QCOMPARE(::symlink(folder.constData(), (base + other).constData()), 0);
        } else {
            QCOMPARE(::mkdir((base + other).constData(), 0555), 0);
            QCOMPARE(writeWholeFile(otherFile, "other"), 0);
            QCOMPARE(::chown(platform::pathToBytes(otherFile).constData(), uid, gid), 0);
        }
        QCOMPARE(::chmod((base + folder).constData(), 0555), 0);

        QVERIFY(killedPastEightKiB([&] {
            const ActingAs user(uid, gid);
            writeWholeFile(file, QByteArray(20000, 'n'));
        }));
        const ActingAs user(uid, gid);
        QVERIFY(user.ok());
        QVERIFY(readWholeFile(file, documentLimit).bytes != old);
        const QString copy = interruptedSaveCopy(file);
        QCOMPARE(QFileInfo(copy).path(), state_->filePath("quillpad"));
        QCOMPARE(contentOf(copy), old);
        QCOMPARE(interruptedSaveCopy(otherFile), linked ? copy : QString());

        // Saves in a later run: the other file's leaves the copy, unless it is the same file.
        makeOlderThanThisProcess(copy);
        QCOMPARE(writeWholeFile(otherFile, "other, saved"), 0);
        QCOMPARE(QFile::exists(copy), !linked);
        QCOMPARE(writeWholeFile(file, "whole"), 0);
        QVERIFY(!QFile::exists(copy));
        QCOMPARE(readWholeFile(file, documentLimit).bytes, QByteArray("whole"));
    }

    // A good save removes only what an interrupted save of the same file left: this user's
    // regular files under its temporary names, made before this process started.
    void leftoversOfInterruptedSaves_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("kind"); // file, link, folder, or another user's file
        QTest::addColumn<bool>("old");
        QTest::addColumn<bool>("removed");
        QTest::newRow("new content") << ".notes.txt.Ab12Cd"
                                     << "file" << true << true;
        QTest::newRow("copy of the old content") << ".notes.txt.old-x9Y8z7"
                                                 << "file" << true << true;
        QTest::newRow("made since this process started") << ".notes.txt.old-x9Y8z7"
                                                         << "file" << false << false;
        QTest::newRow("another file's") << ".notes.tx.old-x9Y8z7"
                                        << "file" << true << false;
        QTest::newRow("not hidden") << "notes.txt.old-x9Y8z7"
                                    << "file" << true << false;
        QTest::newRow("five letters") << ".notes.txt.Ab12C"
                                      << "file" << true << false;
        QTest::newRow("not a letter") << ".notes.txt.Ab12C-"
                                      << "file" << true << false;
        QTest::newRow("a link") << ".notes.txt.Ab12Cd"
                                << "link" << true << false;
        QTest::newRow("a folder") << ".notes.txt.Ab12Cd"
                                  << "folder" << true << false;
        QTest::newRow("another user's") << ".notes.txt.Ab12Cd"
                                        << "other user" << true << false;
    }
    void leftoversOfInterruptedSaves()
    {
        QFETCH(QString, name);
        QFETCH(QString, kind);
        QFETCH(bool, old);
        QFETCH(bool, removed);
        const QString file = path("notes.txt");
        const QString leftover = path(name);
        makeFile(file, "torn", 0644);
        if (kind == "link")
            QCOMPARE(::symlink("notes.txt", native(leftover).constData()), 0);
        else if (kind == "folder")
            QVERIFY(QDir(root_->path()).mkdir(name));
        else
            makeFile(leftover, "left", 0600);
        uid_t uid = 0;
        gid_t gid = 0;
        if (kind == "other user") {
            if (!canActAsNobody(uid, gid))
                QSKIP("needs root and the user nobody");
            QCOMPARE(::chown(native(leftover).constData(), uid, gid), 0);
        }
        if (old)
            makeOlderThanThisProcess(leftover);

        QCOMPARE(writeWholeFile(path("elsewhere.txt"), "other file"), 0);
        QVERIFY(statOf(leftover).st_mode != 0); // another file's save leaves it
        QCOMPARE(writeWholeFile(file, "whole"), 0);
        QCOMPARE(statOf(leftover).st_mode == 0, removed);
        QCOMPARE(contentOf(file), QByteArray("whole"));
    }

    // A hard-linked file that grew to 3 GB (sparse here, so that the test stays fast and small)
    // is saved over without reading it: what the process reads stays far below its size.
    void inPlaceSaveDoesNotReadTheOldFile()
    {
        const QString file = path("huge.txt");
        makeFile(file, "start", 0644);
        QCOMPARE(::truncate(native(file).constData(), off_t(3) << 30), 0);
        QVERIFY(hardLink(file, path("other")));
        const qint64 before = bytesReadByThisProcess();
        if (before < 0)
            QSKIP("needs /proc/self/io");

        QCOMPARE(writeWholeFile(file, "new"), 0);
        QVERIFY(bytesReadByThisProcess() - before < (1 << 20));
        QCOMPARE(contentOf(file), QByteArray("new"));
        QCOMPARE(contentOf(path("other")), QByteArray("new"));
        QCOMPARE(entries(root_->path()), (QStringList{"huge.txt", "other"}));
    }

    // A failed in-place save puts a file with a hole back exactly: the new bytes that went over
    // the hole are replaced by zeros again, not just the data around it.
    void failedInPlaceSaveRestoresHoles()
    {
        const QString file = path("sparse.txt");
        QFile sparse(file);
        QVERIFY(sparse.open(QIODevice::WriteOnly) && sparse.seek(12288) &&
                sparse.write("tail") == 4);
        sparse.close();
        QVERIFY(hardLink(file, path("other")));
        const QByteArray old = contentOf(file);

        int result = 0;
        {
            const testing::FileSizeLimit limit(16384);
            QVERIFY(limit.ok());
            result = writeWholeFile(file, QByteArray(65535, 'n'));
        }
        QCOMPARE(result, EFBIG);
        QCOMPARE(contentOf(file), old);
        QCOMPARE(contentOf(path("other")), old);
        QCOMPARE(entries(root_->path()), (QStringList{"other", "sparse.txt"}));
    }

    // A path near the length limit (4,095 bytes) leaves no room for a longer temporary name
    // beside the file; saving works all the same.
    void pathNearTheLengthLimit_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("new file") << int(NewFile);
        QTest::newRow("existing file") << int(SingleLink);
        QTest::newRow("hard-linked") << int(HardLinked);
    }
    void pathNearTheLengthLimit()
    {
        QFETCH(int, kind);
        constexpr qsizetype longestPath = PATH_MAX - 1;
        QString folder = root_->path();
        while (folder.size() + 101 <= longestPath - 151)
            folder += '/' + QString(100, u'd');
        QVERIFY(QDir().mkpath(folder));
        const QString name(longestPath - folder.size() - 1, u'n');
        const QString file = folder + '/' + name;
        QCOMPARE(QFile::encodeName(file).size(), longestPath);
        if (kind != NewFile)
            makeFile(file, oldContent(), 0644);
        if (kind == HardLinked)
            QVERIFY(hardLink(file, folder + "/other"));
        const QStringList names = kind == NewFile ? QStringList{name} : entries(folder);

        QCOMPARE(writeWholeFile(file, "new"), 0);
        QCOMPARE(contentOf(file), QByteArray("new"));
        QCOMPARE(entries(folder), names);
    }

    // When the folder will not take a temporary file, or a replacement could not be given back
    // to the file's owner, the file is written in place: same inode, same owner, exact mode.
    void writesInPlaceWhenIdentityCannotBeKept_data()
    {
        QTest::addColumn<int>("folderMode");
        QTest::addColumn<bool>("ours");
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("error");
        QTest::addColumn<bool>("replaced");
        QTest::addColumn<bool>("stateFolder"); // the user has one, for the copy of the old bytes
        QTest::newRow("our file in an open folder") << 0777 << true << 0644 << 0 << true << true;
        QTest::newRow("our read-only file in an open folder")
            << 0777 << true << 0444 << 0 << true << true;
        QTest::newRow("folder refuses the temporary file")
            << 0555 << true << 0644 << 0 << false << true;
        QTest::newRow("our read-only file, folder refuses")
            << 0555 << true << 0444 << 0 << false << true;
        QTest::newRow("folder refuses, no state folder for the copy")
            << 0555 << true << 0644 << EACCES << false << false;
        QTest::newRow("someone else's file") << 0777 << false << 0666 << 0 << false << true;
        QTest::newRow("someone else's read-only file")
            << 0777 << false << 0444 << EACCES << false << true;
    }
    void writesInPlaceWhenIdentityCannotBeKept()
    {
        QFETCH(int, folderMode);
        QFETCH(bool, ours);
        QFETCH(int, mode);
        QFETCH(int, error);
        QFETCH(bool, replaced);
        QFETCH(bool, stateFolder);
        uid_t uid = 0;
        gid_t gid = 0;
        if (!canActAsNobody(uid, gid))
            QSKIP("needs root to act as the user nobody");
        if (!stateFolder)
            scriptedHost().stateHomePath.clear();
        const QString folder = path("folder");
        const QString file = folder + "/notes.txt";
        QVERIFY(QDir(root_->path()).mkdir("folder"));
        makeFile(file, oldContent(), mode_t(mode));
        if (ours)
            QCOMPARE(::chown(native(file).constData(), uid, gid), 0);
        QCOMPARE(::chmod(native(folder).constData(), mode_t(folderMode)), 0);
        const struct stat before = statOf(file);

        int result = -1;
        {
            const ActingAs user(uid, gid);
            QVERIFY(user.ok());
            result = writeWholeFile(file, "new");
        }
        const struct stat after = statOf(file);
        QCOMPARE(result, error);
        QCOMPARE(contentOf(file), error == 0 ? QByteArray("new") : oldContent());
        QCOMPARE(int(after.st_mode & 07777), mode);
        QCOMPARE(after.st_uid, before.st_uid);
        QCOMPARE(after.st_ino != before.st_ino, replaced);
        QCOMPARE(entries(folder), QStringList{"notes.txt"});
    }

    // Reading a file whose owner took away their own read permission: ours is read with the
    // mode put back exactly, someone else's is refused and left alone.
    void readGrantsOwnerAccess_data()
    {
        QTest::addColumn<bool>("ours");
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("error");
        QTest::newRow("ours, no permission at all") << true << 0000 << 0;
        QTest::newRow("ours, write only") << true << 0200 << 0;
        QTest::newRow("ours, others may read") << true << 0044 << 0;
        QTest::newRow("ours, read-only") << true << 0444 << 0;
        QTest::newRow("someone else's, private") << false << 0600 << EACCES;
    }
    void readGrantsOwnerAccess()
    {
        QFETCH(bool, ours);
        QFETCH(int, mode);
        QFETCH(int, error);
        uid_t uid = 0;
        gid_t gid = 0;
        if (!canActAsNobody(uid, gid))
            QSKIP("needs root to act as the user nobody");
        const QString file = path("notes.txt");
        makeFile(file, oldContent(), mode_t(mode));
        if (ours)
            QCOMPARE(::chown(native(file).constData(), uid, gid), 0);

        ReadResult read;
        {
            const ActingAs user(uid, gid);
            QVERIFY(user.ok());
            read = readWholeFile(file, documentLimit);
        }
        QCOMPARE(read.error, error);
        QCOMPARE(read.bytes, error == 0 ? oldContent() : QByteArray());
        QCOMPARE(modeOf(file), mode);
    }

    void attributesOfPaths_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("hidden");
        QTest::newRow("plain name") << "notes.txt" << false;
        QTest::newRow("dot name") << ".notes" << true;
        QTest::newRow("dot folder, plain name") << ".config/notes.txt" << false;
        QTest::newRow("dot inside the name") << "notes.old.txt" << false;
    }
    void attributesOfPaths()
    {
        QFETCH(QString, name);
        QFETCH(bool, hidden);
        QCOMPARE(isHidden(path(name)), hidden);
        QVERIFY(!isReadOnly(path(name))); // a missing file is not read-only
    }

    // Every error this module itself returns has a sentence of its own; the rest name the number.
    void describesErrors()
    {
        const QString unknown = QString::fromUtf8("未知错误");
        for (const int code : {ENOENT, ENOTDIR, EISDIR, EINVAL, ELOOP, ENAMETOOLONG, EACCES, EPERM,
                               ENOSPC, EDQUOT, EROFS, EIO, EFBIG, EBUSY, EMFILE})
            QVERIFY2(!describeError(code).startsWith(unknown), qPrintable(QString::number(code)));
        QCOMPARE(describeError(EPERM), describeError(EACCES));
        QCOMPARE(describeError(EDQUOT), describeError(ENOSPC));
        QCOMPARE(describeError(EXDEV), QString::fromUtf8("未知错误（错误号 %1）。").arg(EXDEV));
    }
};

QUILLPAD_TEST_MAIN(TestFileIo)
#include "tst_fileio.moc"
