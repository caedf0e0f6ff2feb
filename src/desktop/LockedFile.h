#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

// Files that several editors may change at the same moment (the registry store, the desktop's
// mimeapps.list): each change reads the file, changes it and replaces it whole while holding an
// exclusive lock, so no editor writes over a change it has not seen.
namespace desktop {

// Holds an exclusive lock on a lock file until it goes out of scope; the lock ends with the
// process too, so a crashed editor never leaves it held. A lock that another process keeps
// (a stopped editor, a debugger, a hung network home) is waited for at most half a second: then
// the lock fails, and with it the change it guards, rather than the editor stopping with it.
class FileLock {
public:
    static constexpr int LockWaitMilliseconds = 500;

    explicit FileLock(const QString& lockPath);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    bool locked() const { return m_fd >= 0; }

private:
    static bool waitForLock(int fd);

    int m_fd = -1;
};

// The file's bytes: empty when it does not exist, nothing when it exists but cannot be read
// (a file that could not be read must not be replaced by one built from nothing).
std::optional<QByteArray> readSmallFile(const QString& path);

// A file read under its lock, which is held until the object goes; its folders are created as
// needed, private to the user.
class LockedFile {
public:
    LockedFile(QString path, const QString& lockPath);

    // The bytes read; nothing when the lock or the read failed.
    const std::optional<QByteArray>& contents() const { return m_contents; }
    // Replaces the file whole with the bytes, unless they are what was read; false on failure,
    // and then the file is unchanged.
    bool replace(const QByteArray& bytes);

private:
    QString m_path;
    std::optional<FileLock> m_lock;
    std::optional<QByteArray> m_contents;
};

// Under the lock, gives the file's current bytes to `change` and writes back what it returns;
// `change` returns nothing to leave the file as it is. Returns false when the lock, the read
// or the write failed, and then the file is unchanged.
bool changeFileLocked(const QString& path, const QString& lockPath,
                      const std::function<std::optional<QByteArray>(const QByteArray&)>& change);

} // namespace desktop
