#include "desktop/LockedFile.h"

#include "document/FileIo.h"
#include "platform/Paths.h"

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <fcntl.h>
#include <memory>
#include <mutex>
#include <sys/file.h>
#include <thread>
#include <unistd.h>
#include <utility>

namespace desktop {

namespace {

// Far more than any registry store or mimeapps.list (a few kilobytes); a bigger file is not ours
// to rewrite, and reading one this large still leaves the start quick.
constexpr qint64 LargestFile = 4 * 1024 * 1024;

QString folderOf(const QString& path)
{
    return path.left(path.lastIndexOf(u'/'));
}

} // namespace

FileLock::FileLock(const QString& lockPath)
{
    // A lock file that is a link is not ours: opening it would create or lock whatever it names.
    const int fd = ::open(platform::pathToBytes(lockPath).constData(),
                          O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd >= 0 && (::flock(fd, LOCK_EX | LOCK_NB) == 0 || waitForLock(fd)))
        m_fd = fd;
    else if (fd >= 0)
        ::close(fd);
}

// flock has no timeout, and polling would starve behind another editor that takes the lock
// again at once; so a thread of its own blocks in flock, and the caller waits for it with a
// bound. A thread that gets the lock after the caller has given up lets it go at once.
bool FileLock::waitForLock(int fd)
{
    struct Wait {
        std::mutex mutex;
        std::condition_variable done;
        bool locked = false;
        bool abandoned = false;
    };
    const auto wait = std::make_shared<Wait>();
    const int waiterFd = ::dup(fd);
    if (waiterFd < 0)
        return false;
    std::thread([wait, waiterFd] {
        int result = 0;
        do
            result = ::flock(waiterFd, LOCK_EX);
        while (result != 0 && errno == EINTR);
        const std::lock_guard<std::mutex> guard(wait->mutex);
        wait->locked = result == 0 && !wait->abandoned;
        // The lock belongs to the open file, which the caller's descriptor shares.
        ::close(waiterFd);
        wait->done.notify_one();
    }).detach();
    std::unique_lock<std::mutex> guard(wait->mutex);
    if (!wait->done.wait_for(guard, std::chrono::milliseconds(LockWaitMilliseconds),
                             [&] { return wait->locked; }))
        wait->abandoned = true;
    return wait->locked;
}

FileLock::~FileLock()
{
    if (m_fd >= 0)
        ::close(m_fd); // closing the descriptor releases the lock
}

std::optional<QByteArray> readSmallFile(const QString& path)
{
    const document::ReadResult result = document::readWholeFile(path, LargestFile);
    if (result.status == document::ReadStatus::Ok)
        return result.bytes;
    if (result.status == document::ReadStatus::Failed && result.error == ENOENT)
        return QByteArray();
    return std::nullopt;
}

LockedFile::LockedFile(QString path, const QString& lockPath) : m_path(std::move(path))
{
    if (!platform::makePrivateFolders(folderOf(m_path)) ||
        !platform::makePrivateFolders(folderOf(lockPath)))
        return;
    m_lock.emplace(lockPath);
    if (m_lock->locked())
        m_contents = readSmallFile(m_path);
}

bool LockedFile::replace(const QByteArray& bytes)
{
    if (!m_contents)
        return false;
    if (bytes == *m_contents)
        return true;
    if (document::writeWholeFile(m_path, bytes) != 0)
        return false;
    m_contents = bytes;
    return true;
}

bool changeFileLocked(const QString& path, const QString& lockPath,
                      const std::function<std::optional<QByteArray>(const QByteArray&)>& change)
{
    LockedFile file(path, lockPath);
    if (!file.contents())
        return false;
    const std::optional<QByteArray> changed = change(*file.contents());
    return !changed || file.replace(*changed);
}

} // namespace desktop
