#include "document/RecoveryFile.h"

#include "document/FileIo.h"
#include "platform/Paths.h"

#include <QList>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <set>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace document {

namespace {

const QByteArray FormatLine = QByteArrayLiteral("QUILLPAD unsaved text 1\n");
const QString NamePrefix = QStringLiteral("unsaved-");
const QString LockSuffix = QStringLiteral(".lock");
constexpr int NameLetters = 8;
// Far more than a document the editor opens; a bigger file is not one of ours.
constexpr qint64 LargestRecoveryFile = 64 * 1024 * 1024;

QByteArray bytesOf(const QString& folder, const QString& name)
{
    return platform::pathToBytes(QString(folder + u'/' + name));
}

// "unsaved-" and eight letters or digits: the names this editor gives its files.
bool isRecoveryName(QStringView name)
{
    if (name.size() != NamePrefix.size() + NameLetters || !name.startsWith(NamePrefix))
        return false;
    return std::all_of(name.begin() + NamePrefix.size(), name.end(), [](QChar character) {
        return character.unicode() < 0x80 && character.isLetterOrNumber();
    });
}

QString randomName()
{
    static constexpr char letters[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QString name = NamePrefix;
    for (int i = 0; i < NameLetters; ++i)
        name += QLatin1Char(letters[QRandomGenerator::global()->bounded(int(sizeof letters - 1))]);
    return name;
}

// Tries the lock on an open lock file, without waiting. The lock only counts while the name
// still leads to the file locked: an editor that discards a leftover removes the name while
// holding the lock, and a second editor that opened it just before must not count it as taken.
bool tryLock(int fd, const QByteArray& path)
{
    int result = 0;
    do
        result = ::flock(fd, LOCK_EX | LOCK_NB);
    while (result != 0 && errno == EINTR);
    struct stat locked {};
    struct stat named {};
    return result == 0 && ::fstat(fd, &locked) == 0 && ::stat(path.constData(), &named) == 0 &&
           locked.st_dev == named.st_dev && locked.st_ino == named.st_ino;
}

// Opens (or creates) the lock file and takes its lock; an unheld lock when it is busy.
RecoveryLock lockExisting(const QByteArray& path)
{
    const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return {};
    RecoveryLock lock(fd);
    return tryLock(fd, path) ? std::move(lock) : RecoveryLock();
}

// The names of the pairs in the folder, each once, oldest document first.
std::vector<QString> pairNames(const QString& folder)
{
    DIR* directory = ::opendir(platform::pathToBytes(folder).constData());
    if (!directory)
        return {};
    std::set<QString> names;
    while (const dirent* entry = ::readdir(directory)) {
        QString name = platform::pathFromBytes(entry->d_name);
        if (name.endsWith(LockSuffix))
            name.chop(LockSuffix.size());
        if (isRecoveryName(name))
            names.insert(name);
    }
    ::closedir(directory);
    const auto modified = [&](const QString& name) {
        struct stat info {};
        ::stat(bytesOf(folder, name).constData(), &info);
        return info.st_mtim.tv_sec;
    };
    std::vector<QString> sorted(names.begin(), names.end());
    std::stable_sort(sorted.begin(), sorted.end(),
                     [&](const QString& a, const QString& b) { return modified(a) < modified(b); });
    return sorted;
}

} // namespace

QByteArray encodeRecoveryFile(const UnsavedDocument& document)
{
    const QByteArray path = platform::pathToBytes(document.path);
    return FormatLine + QByteArray::number(path.size()) + ' ' +
           QByteArray::number(document.bytes.size()) + '\n' + path + document.bytes;
}

std::optional<UnsavedDocument> decodeRecoveryFile(const QByteArray& bytes)
{
    if (!bytes.startsWith(FormatLine))
        return std::nullopt;
    const qsizetype sizesStart = FormatLine.size();
    const qsizetype sizesEnd = bytes.indexOf('\n', sizesStart);
    if (sizesEnd < 0)
        return std::nullopt;
    const QList<QByteArray> sizes = bytes.mid(sizesStart, sizesEnd - sizesStart).split(' ');
    bool pathOk = false;
    bool textOk = false;
    const qlonglong pathSize = sizes.size() == 2 ? sizes[0].toLongLong(&pathOk) : -1;
    const qlonglong textSize = sizes.size() == 2 ? sizes[1].toLongLong(&textOk) : -1;
    const qsizetype contentStart = sizesEnd + 1;
    if (!pathOk || !textOk || pathSize < 0 || textSize < 0 ||
        pathSize > bytes.size() - contentStart ||
        textSize != bytes.size() - contentStart - pathSize)
        return std::nullopt;
    const QByteArray path = bytes.mid(contentStart, qsizetype(pathSize));
    if (path.contains('\0'))
        return std::nullopt;
    return UnsavedDocument{platform::pathFromBytes(path),
                           bytes.mid(contentStart + qsizetype(pathSize))};
}

RecoveryLock::~RecoveryLock()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

RecoveryLock::RecoveryLock(RecoveryLock&& other) noexcept : m_fd(std::exchange(other.m_fd, -1)) {}

RecoveryLock& RecoveryLock::operator=(RecoveryLock&& other) noexcept
{
    if (this != &other) {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = std::exchange(other.m_fd, -1);
    }
    return *this;
}

RecoveryFile::RecoveryFile(QString folder) : m_folder(std::move(folder)) {}

RecoveryFile::RecoveryFile(QString folder, QString name, RecoveryLock lock)
    : m_folder(std::move(folder)), m_name(std::move(name)), m_lock(std::move(lock)),
      m_holdsDocument(true)
{
}

// A name no other editor uses, with its lock file made and locked.
int RecoveryFile::takeNewName()
{
    if (!platform::makePrivateFolders(m_folder))
        return errno ? errno : ENOTDIR;
    constexpr int attempts = 100;
    for (int i = 0; i < attempts; ++i) {
        const QString name = randomName();
        const QByteArray lockPath = bytesOf(m_folder, name + LockSuffix);
        const int fd =
            ::open(lockPath.constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0 && errno == EEXIST)
            continue;
        if (fd < 0)
            return errno;
        RecoveryLock lock(fd);
        if (!tryLock(fd, lockPath)) {
            ::unlink(lockPath.constData());
            return EAGAIN;
        }
        m_name = name;
        m_lock = std::move(lock);
        return 0;
    }
    return EEXIST;
}

int RecoveryFile::write(const QByteArray& content)
{
    if (m_folder.isEmpty())
        return ENOENT;
    if (!m_lock.held()) {
        if (const int error = takeNewName())
            return error;
    }
    // Created private before its first content, which the save's rename then keeps.
    const QByteArray path = bytesOf(m_folder, m_name);
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return errno;
    ::close(fd);
    const int error = writeWholeFile(platform::pathFromBytes(path), content);
    if (error == 0)
        m_holdsDocument = true;
    else if (!m_holdsDocument)
        ::unlink(path.constData()); // still the empty file made above
    return error;
}

void RecoveryFile::removeDocument()
{
    if (!m_name.isEmpty())
        ::unlink(bytesOf(m_folder, m_name).constData());
    m_holdsDocument = false;
}

void RecoveryFile::removeAll()
{
    if (m_name.isEmpty())
        return;
    removeDocument();
    // The lock's name goes while the lock is still held: see tryLock.
    ::unlink(bytesOf(m_folder, m_name + LockSuffix).constData());
    release();
}

void RecoveryFile::release()
{
    m_lock = RecoveryLock();
    m_name.clear();
}

std::optional<Leftover> claimLeftover(const QString& folder, const QString& name)
{
    if (!isRecoveryName(name))
        return std::nullopt;
    RecoveryLock lock = lockExisting(bytesOf(folder, name + LockSuffix));
    if (!lock.held())
        return std::nullopt; // its editor runs
    RecoveryFile file(folder, name, std::move(lock));
    const ReadResult read = readWholeFile(folder + u'/' + name, LargestRecoveryFile);
    // No document, or the empty file a crash left before the first content: nothing to offer.
    const bool nothing = read.status == ReadStatus::Failed
                             ? read.error == ENOENT
                             : read.status == ReadStatus::Ok && read.bytes.isEmpty();
    if (nothing) {
        file.removeAll();
        return std::nullopt;
    }
    if (read.status != ReadStatus::Ok)
        return std::nullopt;
    std::optional<UnsavedDocument> document = decodeRecoveryFile(read.bytes);
    if (!document)
        return std::nullopt;
    return Leftover{std::move(file), std::move(*document)};
}

std::vector<Leftover> claimLeftovers(const QString& folder)
{
    std::vector<Leftover> leftovers;
    if (folder.isEmpty())
        return leftovers;
    for (const QString& name : pairNames(folder)) {
        if (std::optional<Leftover> leftover = claimLeftover(folder, name))
            leftovers.push_back(std::move(*leftover));
    }
    return leftovers;
}

} // namespace document
