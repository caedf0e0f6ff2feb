#include "desktop/LockedFile.h"

#include "document/FileIo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#include <utility>

namespace desktop {

namespace {

// Far more than any registry store or mimeapps.list; a bigger file is not ours to rewrite.
constexpr qint64 LargestFile = 16 * 1024 * 1024;

} // namespace

FileLock::FileLock(const QString& lockPath)
{
    const QByteArray name = QFile::encodeName(lockPath);
    m_fd = ::open(name.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (m_fd < 0)
        return;
    int result = 0;
    do
        result = ::flock(m_fd, LOCK_EX);
    while (result != 0 && errno == EINTR);
    if (result != 0) {
        ::close(m_fd);
        m_fd = -1;
    }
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
    if (!QDir().mkpath(QFileInfo(m_path).absolutePath()) ||
        !QDir().mkpath(QFileInfo(lockPath).absolutePath()))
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
