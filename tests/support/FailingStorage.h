#pragma once

#include <QByteArray>
#include <QString>

#include <sys/resource.h>

// Ways to make writing fail that root feels too, since file modes do not stop root.
namespace testing {

// A 64 KiB tmpfs mounted at a folder for as long as the object lives. Mounting needs root and
// the right to mount (CAP_SYS_ADMIN); mounted() tells whether it worked.
class SmallFileSystem {
public:
    explicit SmallFileSystem(const QString& folder);
    ~SmallFileSystem();
    SmallFileSystem(const SmallFileSystem&) = delete;
    SmallFileSystem& operator=(const SmallFileSystem&) = delete;

    bool mounted() const { return !m_target.isEmpty(); }
    // Writes until no room is left.
    void fill() const;
    bool remountReadOnly() const;

    static constexpr const char* SkipReason =
        "needs root and the right to mount a tmpfs (CAP_SYS_ADMIN)";

private:
    QString m_folder;
    QByteArray m_target;
};

// Lowers the largest file size this process may write, with SIGXFSZ ignored so that the write
// fails with EFBIG instead of killing the test; the old limit comes back with the object.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;
    bool ok() const { return m_ok; }

private:
    rlimit m_previous{};
    void (*m_previousHandler)(int);
    bool m_ok;
};

} // namespace testing
