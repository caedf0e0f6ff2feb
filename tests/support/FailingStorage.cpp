#include "support/FailingStorage.h"

#include <QDir>
#include <QFile>

#include <csignal>
#include <sys/mount.h>
#include <unistd.h>

namespace testing {

SmallFileSystem::SmallFileSystem(const QString& folder) : m_folder(folder)
{
    const QByteArray target = QFile::encodeName(folder);
    if (::geteuid() == 0 && QDir().mkpath(folder) &&
        ::mount("tmpfs", target.constData(), "tmpfs", 0, "size=64k") == 0)
        m_target = target;
}

SmallFileSystem::~SmallFileSystem()
{
    if (mounted())
        ::umount2(m_target.constData(), MNT_DETACH);
}

void SmallFileSystem::fill() const
{
    QFile filler(m_folder + QStringLiteral("/filler"));
    if (!filler.open(QIODevice::WriteOnly))
        return;
    const QByteArray block(4096, 'x');
    while (filler.write(block) == block.size() && filler.flush()) {
    }
}

bool SmallFileSystem::remountReadOnly() const
{
    return mounted() &&
           ::mount("tmpfs", m_target.constData(), "tmpfs", MS_REMOUNT | MS_RDONLY, "size=64k") == 0;
}

FileSizeLimit::FileSizeLimit(rlim_t bytes)
{
    m_previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    ::getrlimit(RLIMIT_FSIZE, &m_previous);
    const rlimit lowered{bytes, m_previous.rlim_max};
    m_ok = ::setrlimit(RLIMIT_FSIZE, &lowered) == 0;
}

FileSizeLimit::~FileSizeLimit()
{
    ::setrlimit(RLIMIT_FSIZE, &m_previous);
    std::signal(SIGXFSZ, m_previousHandler);
}

} // namespace testing
