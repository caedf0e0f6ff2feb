#include "document/FileIo.h"

#include "platform/Host.h"
#include "platform/Paths.h"

#include <QCryptographicHash>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>
#include <vector>

namespace document {

namespace {

constexpr mode_t permissionBits = 07777;
constexpr int maxLinkHops = 40; // the kernel's own limit before ELOOP

// Repeats a system call that a signal interrupted.
template <typename Call> auto retryOnInterrupt(Call call)
{
    decltype(call()) result;
    do {
        result = call();
    } while (result == -1 && errno == EINTR);
    return result;
}

class FileHandle {
public:
    explicit FileHandle(int fd) : fd_(fd) {}
    ~FileHandle() { ::close(fd_); }
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;

private:
    int fd_;
};

// Gives the owner read and write permission for as long as it lives, then puts the exact mode
// back: read-only and unreadable files of ours can be read and overwritten and keep their
// attributes. Where chmod is refused (not our file) nothing changes and the caller's open fails.
class OwnerAccess {
public:
    OwnerAccess(const QByteArray& path, const struct stat& info)
        : path_(path), mode_(info.st_mode & permissionBits)
    {
        const mode_t granted = mode_ | S_IRUSR | S_IWUSR;
        changed_ = granted != mode_ && ::chmod(path_.constData(), granted) == 0;
    }
    ~OwnerAccess()
    {
        if (changed_)
            ::chmod(path_.constData(), mode_);
    }
    OwnerAccess(const OwnerAccess&) = delete;
    OwnerAccess& operator=(const OwnerAccess&) = delete;

private:
    QByteArray path_;
    mode_t mode_;
    bool changed_;
};

// Opens the file; when its mode is what refuses us, grants the owner access (kept in `access`,
// which puts the mode back when it goes) and tries once more.
int openGrantingAccess(const QByteArray& path, int flags, const struct stat& info,
                       std::optional<OwnerAccess>& access)
{
    const auto openFile = [&] { return ::open(path.constData(), flags | O_CLOEXEC); };
    const int fd = retryOnInterrupt(openFile);
    if (fd >= 0 || errno != EACCES)
        return fd;
    access.emplace(path, info);
    return retryOnInterrupt(openFile);
}

// A FIFO or a device would block us or be replaced by a regular file on saving.
int nonRegularError(const struct stat& info)
{
    if (S_ISDIR(info.st_mode))
        return EISDIR;
    return S_ISREG(info.st_mode) ? 0 : EINVAL;
}

// The status of a regular file; an errno value for anything else.
int statRegularFile(const QByteArray& name, struct stat& info)
{
    if (::stat(name.constData(), &info) != 0)
        return errno;
    return nonRegularError(info);
}

// Appends what the next read gives, at most one piece: the number of bytes, 0 at the end of the
// file, -1 with errno set on a failure.
ssize_t readPiece(int fd, QByteArray& out)
{
    constexpr qsizetype piece = 1 << 16;
    const qsizetype done = out.size();
    out.resize(done + piece);
    const ssize_t count = retryOnInterrupt([&] { return ::read(fd, out.data() + done, piece); });
    const int error = errno;
    out.resize(done + std::max<ssize_t>(count, 0));
    errno = error;
    return count;
}

// Reads from the current position to the end of the file, or until more than `limit` bytes
// have come.
int readToEnd(int fd, qint64 limit, QByteArray& out)
{
    for (;;) {
        const ssize_t count = readPiece(fd, out);
        if (count < 0)
            return errno;
        if (count == 0 || out.size() > limit)
            return 0;
    }
}

// Writes all of `bytes` from the start of the file, going on after short writes.
int writeFromStart(int fd, const QByteArray& bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t count = retryOnInterrupt([&] {
            return ::pwrite(fd, bytes.constData() + done, size_t(bytes.size() - done), done);
        });
        if (count < 0)
            return errno;
        done += count;
    }
    return 0;
}

int syncFile(int fd)
{
    return retryOnInterrupt([&] { return ::fsync(fd); }) == 0 ? 0 : errno;
}

QByteArray folderOf(const QByteArray& path)
{
    return path.left(path.lastIndexOf('/') + 1);
}

// Follows symbolic links to the name that really holds the bytes. A link to a file that does
// not exist yet resolves to that missing name, which a save then creates.
int resolveLinks(QByteArray& path)
{
    for (int hop = 0; hop < maxLinkHops; ++hop) {
        struct stat info {};
        if (::lstat(path.constData(), &info) != 0)
            return errno == ENOENT ? 0 : errno;
        if (!S_ISLNK(info.st_mode))
            return 0;
        char target[PATH_MAX];
        const ssize_t length = ::readlink(path.constData(), target, sizeof target);
        if (length < 0)
            return errno;
        if (length == ssize_t(sizeof target))
            return ENAMETOOLONG;
        // A relative link is relative to the folder that holds it. The folder part is kept as
        // it is, not cleaned up, so ".." means what the kernel means by it.
        const QByteArray next(target, length);
        path = next.startsWith('/') ? next : folderOf(path) + next;
    }
    return ELOOP;
}

QByteArray nameOf(const QByteArray& path)
{
    return path.mid(path.lastIndexOf('/') + 1);
}

// A folder held open, in which files are made, renamed and removed by their names alone: a
// temporary name beside a file whose path is near the length limit still works.
class Folder {
public:
    Folder() = default;
    ~Folder()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;

    int open(const QByteArray& path)
    {
        const QByteArray name = path.isEmpty() ? QByteArray(".") : path;
        fd_ = retryOnInterrupt(
            [&] { return ::open(name.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC); });
        return fd_ >= 0 ? 0 : errno;
    }

    int fd() const { return fd_; }

    // Syncs the folder so that a name made or changed in it survives a crash. A folder we may
    // not read cannot be synced and is let go; a failed sync is still reported.
    int sync() const
    {
        const int fd = retryOnInterrupt(
            [&] { return ::openat(fd_, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC); });
        if (fd < 0)
            return 0;
        const FileHandle handle(fd);
        const int error = syncFile(fd);
        return error == EINVAL ? 0 : error; // some file systems cannot sync a folder
    }

private:
    int fd_ = -1;
};

// A folder where saves of one file keep their temporary files, held open, with the name that
// the temporary names there are made from.
struct Place {
    QByteArray path; // the folder, ending in '/' (empty for the working folder)
    Folder folder;
    QByteArray key;
};

// The file's own folder, and its own name.
int openBeside(Place& place, const QByteArray& target)
{
    place.path = folderOf(target);
    place.key = nameOf(target);
    return place.folder.open(place.path);
}

// The file's full path with its folder's links and ".." resolved: one file has one, whichever
// way it was reached.
std::optional<QByteArray> canonicalPath(const QByteArray& target)
{
    const QByteArray folder = folderOf(target);
    char* resolved = ::realpath(folder.isEmpty() ? "." : folder.constData(), nullptr);
    if (!resolved)
        return std::nullopt;
    QByteArray path(resolved);
    std::free(resolved);
    if (!path.endsWith('/'))
        path += '/';
    return path + nameOf(target);
}

// The state folder, where copies of old bytes go when the file's own folder takes no new file.
// Copies of files from every folder meet there, so the file's name is preceded by a digest of its
// canonical path's bytes: files of one name in different folders are told apart, whatever bytes
// their paths hold. The name itself tells which file a copy belongs to, so a copy appears
// complete and attributed in one rename, with no record beside it that could go astray.
// `create` makes the folder when it is missing.
int openInStateFolder(Place& place, const QByteArray& target, bool create)
{
    const QString folder = stateFolder();
    if (folder.isEmpty())
        return ENOENT;
    if (create)
        platform::makePrivateFolders(folder);
    place.path = platform::pathToBytes(folder) + '/';
    if (const int error = place.folder.open(place.path))
        return error;
    const std::optional<QByteArray> path = canonicalPath(target);
    if (!path)
        return errno;
    constexpr qsizetype digestBytes = 16; // 128 bits: no two paths meet by chance
    place.key =
        QCryptographicHash::hash(*path, QCryptographicHash::Sha256).left(digestBytes).toHex() +
        '.' + nameOf(target);
    return 0;
}

constexpr char suffixLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
constexpr int suffixLength = 6;
const QByteArray oldBytesTag = "old-";

// ".name." + tag: what a temporary name starts with. A name near the length limit is cut
// (between characters) so that the temporary name still fits.
QByteArray temporaryPrefix(const QByteArray& name, const QByteArray& tag)
{
    qsizetype keep = std::min<qsizetype>(name.size(), NAME_MAX - suffixLength - tag.size() - 2);
    while (keep > 0 && keep < name.size() && (uchar(name[keep]) & 0xC0) == 0x80)
        --keep;
    return '.' + name.left(keep) + '.' + tag;
}

// ".name.XXXXXX" for a new content, ".name.old-XXXXXX" for a copy of the old one.
QByteArray temporaryName(const QByteArray& name, const QByteArray& tag)
{
    QByteArray result = temporaryPrefix(name, tag);
    for (int i = 0; i < suffixLength; ++i)
        result += suffixLetters[QRandomGenerator::global()->bounded(int(sizeof suffixLetters - 1))];
    return result;
}

// Whether `entry` is a name temporaryName gives for the file `name` with the tag.
bool isTemporaryNameOf(const QByteArray& entry, const QByteArray& name, const QByteArray& tag)
{
    const QByteArray prefix = temporaryPrefix(name, tag);
    return entry.size() == prefix.size() + suffixLength && entry.startsWith(prefix) &&
           std::all_of(entry.begin() + prefix.size(), entry.end(), [](char letter) {
               return std::strchr(suffixLetters, letter) != nullptr && letter != '\0';
           });
}

// A file under a temporary name, removed again unless it was renamed into place or kept. It holds
// its folder open itself, so it may outlive the Folder it was made in.
class TemporaryFile {
public:
    TemporaryFile() = default;
    ~TemporaryFile()
    {
        if (fd_ >= 0)
            ::close(fd_);
        if (!name_.isEmpty())
            ::unlinkat(folder_, name_.constData(), 0);
        if (folder_ >= 0)
            ::close(folder_);
    }

    // Makes the file in `folder`, named after `target` and `tag`, open with `access`.
    int create(const Folder& folder, const QByteArray& target, const QByteArray& tag, int access,
               mode_t mode)
    {
        constexpr int attempts = 100;
        folder_ = ::fcntl(folder.fd(), F_DUPFD_CLOEXEC, 0);
        if (folder_ < 0)
            return errno;
        for (int i = 0; i < attempts; ++i) {
            name_ = temporaryName(target, tag);
            fd_ = retryOnInterrupt([&] {
                return ::openat(folder_, name_.constData(), access | O_CREAT | O_EXCL | O_CLOEXEC,
                                mode);
            });
            if (fd_ >= 0)
                return 0;
            if (errno != EEXIST)
                break;
        }
        const int error = errno;
        name_.clear();
        return error;
    }

    int fd() const { return fd_; }

    int renameOver(const QByteArray& target)
    {
        if (::renameat(folder_, name_.constData(), folder_, target.constData()) != 0)
            return errno;
        name_.clear();
        return 0;
    }

    // Gives the file another name in its folder; it stays temporary.
    int renameTo(const QByteArray& name)
    {
        if (::renameat(folder_, name_.constData(), folder_, name.constData()) != 0)
            return errno;
        name_ = name;
        return 0;
    }

    // Leaves the file where it is: it holds bytes that exist nowhere else.
    void keep() { name_.clear(); }

    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

private:
    int folder_ = -1;
    QByteArray name_;
    int fd_ = -1;
};

// Errors with which the folder turns the temporary file away although the file itself may still
// be writable: a folder we may not write in, a file that is a mount point of its own, or a file
// system whose names are shorter than ours (eCryptfs allows 143 bytes). A full disk is not among
// them: writing in place needs room for a copy of the old bytes all the same.
bool refusedByFolder(int error)
{
    return error == EACCES || error == EPERM || error == EROFS || error == EBUSY ||
           error == ENAMETOOLONG;
}

// Writes the bytes to a temporary file, gives it the old file's owner and mode, syncs it and
// renames it over the target, so the target is either all old or all new. `old` is null for a
// new file. Returns nothing when an existing file must be written in place instead.
std::optional<int> replaceViaTemporary(const Place& beside, const QByteArray& bytes,
                                       const struct stat* old)
{
    TemporaryFile temporary;
    // A new file gets 0666 through the umask, as any program's would; a replacement is private
    // until it has the old mode.
    if (const int error = temporary.create(beside.folder, beside.key, {}, O_WRONLY,
                                           old ? S_IRUSR | S_IWUSR : 0666)) {
        if (old && refusedByFolder(error))
            return std::nullopt;
        return error;
    }
    const int fd = temporary.fd();
    // Whether the old owner and group can be kept is the kernel's call (root may give any; others
    // only themselves with one of their groups), so ask it before writing anything.
    if (old && ::fchown(fd, old->st_uid, old->st_gid) != 0)
        return std::nullopt;
    if (const int error = writeFromStart(fd, bytes))
        return error;
    // The mode after the owner: chown clears the set-user-ID and set-group-ID bits.
    if (old && ::fchmod(fd, old->st_mode & permissionBits) != 0)
        return errno;
    if (const int error = syncFile(fd))
        return error;
    if (const int error = temporary.renameOver(beside.key)) {
        if (old && refusedByFolder(error))
            return std::nullopt;
        return error;
    }
    return beside.folder.sync();
}

// Copies [begin, end) to the same offsets, holes read as zeros: in the kernel where it can, else
// through a small buffer (across file systems, or where the file system has no kernel copy).
int copyRange(int from, int to, off_t begin, off_t end)
{
    off_t in = begin;
    off_t out = begin;
    while (in < end) {
        const ssize_t count = retryOnInterrupt(
            [&] { return ::copy_file_range(from, &in, to, &out, size_t(end - in), 0); });
        if (count > 0)
            continue;
        if (count == 0) // the source ended early
            return 0;
        if (errno != EXDEV && errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP)
            return errno;
        break;
    }
    constexpr qsizetype chunk = 1 << 16;
    QByteArray buffer(chunk, Qt::Uninitialized);
    while (in < end) {
        const ssize_t count = retryOnInterrupt([&] {
            return ::pread(from, buffer.data(), size_t(std::min<off_t>(chunk, end - in)), in);
        });
        if (count <= 0)
            return count < 0 ? errno : 0;
        for (ssize_t done = 0; done < count;) {
            const ssize_t written = retryOnInterrupt(
                [&] { return ::pwrite(to, buffer.constData() + done, size_t(count - done), in); });
            if (written < 0)
                return errno;
            done += written;
            in += written;
        }
    }
    return 0;
}

// Copies the data in [begin, end) to the same offsets and skips the holes, which read as zeros
// and stay holes in `to` where it has holes: a sparse file of any size copies in no time.
int copyData(int from, int to, off_t begin, off_t end)
{
    for (off_t offset = begin; offset < end;) {
        const off_t data = ::lseek(from, offset, SEEK_DATA);
        if (data < 0) {
            if (errno == ENXIO) // nothing but a hole up to the end
                return 0;
            return errno == EINVAL ? copyRange(from, to, offset, end) : errno;
        }
        if (data >= end)
            return 0;
        const off_t hole = std::min(::lseek(from, data, SEEK_HOLE), end);
        if (hole < 0)
            return errno;
        if (const int error = copyRange(from, to, data, hole))
            return error;
        offset = hole;
    }
    return 0;
}

// Copies the old content of the file `source` (`size` bytes) into `copy` in the place and syncs
// the copy and its name.
int copyInto(const Place& place, int source, off_t size, TemporaryFile& copy)
{
    if (const int error = copy.create(place.folder, place.key, {}, O_RDWR, S_IRUSR | S_IWUSR))
        return error;
    // The copy gets its full size first, so that the holes of a sparse file stay holes.
    if (retryOnInterrupt([&] { return ::ftruncate(copy.fd(), size); }) != 0)
        return errno;
    if (const int error = copyData(source, copy.fd(), 0, size))
        return error;
    if (const int error = syncFile(copy.fd()))
        return error;
    // Only a complete copy gets the name of one: an interrupted save that left a ".old-" copy
    // left the whole old content in it.
    if (const int error = copy.renameTo(temporaryName(place.key, oldBytesTag)))
        return error;
    return place.folder.sync();
}

// Makes the copy of the file `target` beside it, or in the state folder when that fails.
int makeCopy(const Place& beside, const QByteArray& target, int source, off_t size,
             std::optional<TemporaryFile>& copy)
{
    const int error = copyInto(beside, source, size, copy.emplace());
    if (error == 0)
        return 0;
    Place state;
    if (openInStateFolder(state, target, true) != 0 ||
        copyInto(state, source, size, copy.emplace()) != 0) {
        copy.reset();
        return error;
    }
    return 0;
}

// Replaces the content and syncs it. The new bytes go over the old ones from the start and the
// tail is cut afterwards, rather than truncating first: the old blocks stay allocated, so
// putting the old bytes back cannot run out of space.
int replaceContent(int fd, const QByteArray& bytes)
{
    if (const int error = writeFromStart(fd, bytes))
        return error;
    if (retryOnInterrupt([&] { return ::ftruncate(fd, bytes.size()); }) != 0)
        return errno;
    return syncFile(fd);
}

// Puts the old bytes back from the copy after the new ones went over [0, written). That range is
// copied whole, since a hole in the copy stands for zeros the new bytes replaced; the rest comes
// back only if the file was cut short, and a file that grew is cut to its old size.
int restoreFromCopy(int copy, int fd, off_t oldSize, off_t written)
{
    const off_t overwritten = std::min(written, oldSize);
    struct stat now {};
    if (::fstat(fd, &now) != 0)
        return errno;
    if (const int error = copyRange(copy, fd, 0, overwritten))
        return error;
    if (retryOnInterrupt([&] { return ::ftruncate(fd, oldSize); }) != 0)
        return errno;
    if (now.st_size < oldSize) {
        if (const int error = copyData(copy, fd, overwritten, oldSize))
            return error;
    }
    return syncFile(fd);
}

// The way for a file whose identity a rename would break. Before the file is touched, a copy of
// its old content is written and synced, so that whenever the process ends, the file or the copy
// holds the complete old bytes; the copy is streamed, never read into memory, and goes after a
// good save. If the save fails the old bytes are put back from it, and if even that fails the
// copy stays. The exact mode is put back whatever happens.
int overwriteInPlace(const Place& beside, const QByteArray& target, const QByteArray& bytes,
                     const struct stat& old)
{
    std::optional<OwnerAccess> access;
    const int fd = openGrantingAccess(target, O_RDWR, old, access);
    if (fd < 0)
        return errno;
    const FileHandle handle(fd);
    struct stat current {};
    if (::fstat(fd, &current) != 0)
        return errno;
    std::optional<TemporaryFile> copy;
    if (const int error = makeCopy(beside, target, fd, current.st_size, copy))
        return error;
    const int error = replaceContent(fd, bytes);
    if (error != 0 && restoreFromCopy(copy->fd(), fd, current.st_size, bytes.size()) != 0)
        copy->keep();
    return error;
}

// When this process started. A leftover made since may belong to a save that another editor is
// making right now, and is left alone.
const timespec processStart = [] {
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return now;
}();

bool isEarlier(const timespec& a, const timespec& b)
{
    return a.tv_sec < b.tv_sec || (a.tv_sec == b.tv_sec && a.tv_nsec < b.tv_nsec);
}

struct Leftover {
    QByteArray name;
    bool oldBytes = false; // a copy of the old content, not a new one
    timespec modified{};
};

// What saves of a file that were interrupted (killed, a power cut) left in the place: this
// user's regular files under the temporary names of that file. Another user's file, a link or a
// folder under such a name is not ours.
std::vector<Leftover> leftoversIn(const Place& place)
{
    std::vector<Leftover> found;
    const int fd = retryOnInterrupt(
        [&] { return ::openat(place.folder.fd(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC); });
    DIR* listing = fd >= 0 ? ::fdopendir(fd) : nullptr;
    if (!listing) {
        if (fd >= 0)
            ::close(fd);
        return found;
    }
    while (const dirent* entry = ::readdir(listing)) {
        const QByteArray entryName(entry->d_name);
        const bool oldBytes = isTemporaryNameOf(entryName, place.key, oldBytesTag);
        if (!oldBytes && !isTemporaryNameOf(entryName, place.key, {}))
            continue;
        struct stat info {};
        if (::fstatat(place.folder.fd(), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISREG(info.st_mode) && info.st_uid == ::geteuid())
            found.push_back({entryName, oldBytes, info.st_mtim});
    }
    ::closedir(listing);
    return found;
}

// Calls `visit` with each place where saves of the file `target` (links resolved) keep
// temporary files: its own folder, then the state folder, when there is one.
template <typename Visit> void forEachPlace(const QByteArray& target, Visit visit)
{
    Place beside;
    if (openBeside(beside, target) == 0)
        visit(beside);
    Place state;
    if (openInStateFolder(state, target, false) == 0)
        visit(state);
}

// After a good save the file holds its new bytes whole: what earlier interrupted saves of it
// left, beside it or in the state folder, is no longer needed.
void removeLeftovers(const QByteArray& target)
{
    forEachPlace(target, [](const Place& place) {
        for (const Leftover& leftover : leftoversIn(place)) {
            if (isEarlier(leftover.modified, processStart))
                ::unlinkat(place.folder.fd(), leftover.name.constData(), 0);
        }
    });
}

// Writes the bytes to the file `target`, links resolved, in its open folder.
int writeResolved(const Place& beside, const QByteArray& target, const QByteArray& bytes)
{
    struct stat old {};
    if (::stat(target.constData(), &old) != 0) {
        if (errno != ENOENT)
            return errno;
        // a new file is never declined
        return *replaceViaTemporary(beside, bytes, nullptr);
    }
    if (const int error = nonRegularError(old))
        return error;
    // A rename puts a new inode under this one name, and the file's other hard links would keep
    // the old bytes, so a hard-linked file is written in place. So is one whose owner the new
    // inode could not be given, or whose folder will not take the temporary file: the temporary
    // way declines those.
    if (old.st_nlink == 1) {
        if (const std::optional<int> result = replaceViaTemporary(beside, bytes, &old))
            return *result;
    }
    return overwriteInPlace(beside, target, bytes, old);
}

} // namespace

ReadResult readWholeFile(const QString& path, qint64 limit)
{
    const auto failed = [](int error) { return ReadResult{ReadStatus::Failed, {}, error}; };
    const QByteArray name = platform::pathToBytes(path);
    struct stat info {};
    if (const int error = statRegularFile(name, info))
        return failed(error);
    if (info.st_size > limit)
        return {ReadStatus::TooLarge, {}, 0};

    std::optional<OwnerAccess> access;
    const int fd = openGrantingAccess(name, O_RDONLY, info, access);
    if (fd < 0)
        return failed(errno);
    const FileHandle handle(fd);
    ReadResult result{ReadStatus::Ok, {}, 0};
    if (const int error = readToEnd(fd, limit, result.bytes))
        return failed(error);
    if (result.bytes.size() > limit) // it grew after we looked at its size
        return {ReadStatus::TooLarge, {}, 0};
    return result;
}

FileReader::FileReader(const QString& path)
{
    const QByteArray name = platform::pathToBytes(path);
    struct stat info {};
    m_error = statRegularFile(name, info);
    if (m_error)
        return;
    std::optional<OwnerAccess> access;
    m_fd = openGrantingAccess(name, O_RDONLY, info, access);
    if (m_fd < 0)
        m_error = errno;
}

FileReader::~FileReader()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

bool FileReader::readMore(QByteArray& out)
{
    if (m_error)
        return false;
    const ssize_t count = readPiece(m_fd, out);
    if (count < 0)
        m_error = errno;
    return count > 0;
}

int writeWholeFile(const QString& path, const QByteArray& bytes)
{
    if (path.isEmpty())
        return ENOENT;
    QByteArray target = platform::pathToBytes(path);
    if (const int error = resolveLinks(target))
        return error;
    Place beside;
    if (const int error = openBeside(beside, target))
        return error;
    const int error = writeResolved(beside, target, bytes);
    if (error == 0)
        removeLeftovers(target);
    return error;
}

QString interruptedSaveCopy(const QString& path)
{
    QByteArray target = platform::pathToBytes(path);
    if (resolveLinks(target) != 0)
        return {};
    QByteArray newest;
    timespec newestTime{};
    forEachPlace(target, [&](const Place& place) {
        for (const Leftover& leftover : leftoversIn(place)) {
            if (leftover.oldBytes &&
                (newest.isEmpty() || isEarlier(newestTime, leftover.modified))) {
                newest = place.path + leftover.name;
                newestTime = leftover.modified;
            }
        }
    });
    return newest.isEmpty() ? QString() : platform::pathFromBytes(newest);
}

QString stateFolder()
{
    const QString home = platform::host().stateHome();
    return home.isEmpty() ? QString() : home + QStringLiteral("/quillpad");
}

QString describeError(int code)
{
    struct Description {
        int code;
        const char* text;
    };
    static constexpr Description descriptions[] = {
        {EACCES, "拒绝访问。"},         {EPERM, "拒绝访问。"},
        {ENOENT, "文件不存在。"},       {ENOTDIR, "路径不存在。"},
        {EISDIR, "是一个文件夹。"},     {EINVAL, "文件名或文件类型无效。"},
        {ENAMETOOLONG, "文件名太长。"}, {ELOOP, "符号链接层数太多。"},
        {ENOSPC, "磁盘空间不足。"},     {EDQUOT, "磁盘空间不足。"},
        {EROFS, "文件系统为只读。"},    {EIO, "设备 I/O 错误。"},
        {EFBIG, "文件太大。"},          {EBUSY, "文件正在使用。"},
        {EMFILE, "打开的文件太多。"},   {ENFILE, "打开的文件太多。"},
    };
    const auto* found =
        std::find_if(std::begin(descriptions), std::end(descriptions),
                     [code](const Description& entry) { return entry.code == code; });
    if (found == std::end(descriptions))
        return QString::fromUtf8("未知错误（错误号 %1）。").arg(code);
    return QString::fromUtf8(found->text);
}

bool isReadOnly(const QString& path)
{
    struct stat info {};
    return ::stat(platform::pathToBytes(path).constData(), &info) == 0 && !(info.st_mode & S_IWUSR);
}

bool isHidden(const QString& path)
{
    return path.mid(path.lastIndexOf(u'/') + 1).startsWith(u'.');
}

} // namespace document
