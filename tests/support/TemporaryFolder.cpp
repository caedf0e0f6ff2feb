#include "TemporaryFolder.h"

#include <QFile>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

namespace testing {

void removeTree(const QByteArray& folder)
{
    struct stat status {};
    if (::lstat(folder.constData(), &status) != 0)
        return;
    if (!S_ISDIR(status.st_mode)) {
        ::unlink(folder.constData());
        return;
    }
    // A test may leave a folder its owner cannot read or write (to meet a folder that refuses);
    // the owner may open it up again before taking it away.
    ::chmod(folder.constData(), (status.st_mode & 07777) | S_IRWXU);
    if (DIR* entries = ::opendir(folder.constData())) {
        while (const dirent* entry = ::readdir(entries)) {
            const QByteArray name(entry->d_name);
            if (name != "." && name != "..")
                removeTree(folder + '/' + name);
        }
        ::closedir(entries);
    }
    ::rmdir(folder.constData());
}

TemporaryFolder::~TemporaryFolder()
{
    if (folder_.isValid())
        removeTree(QFile::encodeName(folder_.path()));
}

} // namespace testing
