#pragma once

#include <QByteArray>
#include <QString>

// Reading and writing whole document files. Failures are errno values (0 is success), so the
// caller can both react to a particular one and tell the user with describeError().
namespace document {

enum class ReadStatus { Ok, TooLarge, Failed };

struct ReadResult {
    ReadStatus status = ReadStatus::Failed;
    QByteArray bytes; // the whole file when Ok
    int error = 0;    // the errno value when Failed
};

// Reads the whole file, following symbolic links. A file larger than `limit` bytes is not read
// at all. A file whose owner has taken away their own read permission is still read when it is
// ours: the owner gets read and write permission for the read and the exact mode is put back.
// Anything but a regular file fails with EISDIR (a folder) or EINVAL.
ReadResult readWholeFile(const QString& path, qint64 limit);

// A file opened for reading as readWholeFile opens one, read a piece at a time: a reader that
// needs only the start of a file never reads the rest of it.
class FileReader {
public:
    explicit FileReader(const QString& path);
    ~FileReader();
    FileReader(const FileReader&) = delete;
    FileReader& operator=(const FileReader&) = delete;

    // 0, or the errno value of the failure that stopped the reading.
    int error() const { return m_error; }
    // Appends the next piece of the file to `out`; false at the end of the file or on a failure.
    bool readMore(QByteArray& out);

private:
    int m_fd = -1;
    int m_error = 0;
};

// Makes `bytes` the whole content of the file, or creates it with mode 0666 less the umask.
// A symbolic link stays a link and its final target gets the bytes; the file keeps its exact
// mode, owner, group and hard links. Returns 0 or an errno value. After a failure the old file
// is byte for byte as it was and no temporary file is left beside it. A file that has to be
// written in place (hard-linked, an owner a new file could not be given, a folder that takes no
// new file) is first copied, beside it or else into stateFolder(): if the process ends during
// the save, the file or that copy holds the complete old bytes.
int writeWholeFile(const QString& path, const QByteArray& bytes);

// The copy of the old bytes that an in-place save of the file left, beside it or in
// stateFolder(), when it was interrupted (the newest, if several were), while the file itself
// may hold the new bytes, the old ones, or the new start over the old tail; empty when there is
// none. Every good save of the file removes what interrupted saves of it left in either place
// before this process started.
QString interruptedSaveCopy(const QString& path);

// The editor's folder in the user's state folder (the host's stateHome(), ~/.local/state), for
// unsaved text and for copies of old bytes whose own folder took none: kept across restarts,
// unlike /tmp, so that what a crash or a power cut left is still there to be found. Empty when
// the user has no state folder.
QString stateFolder();

// A short sentence in Simplified Chinese saying what an errno value means for the user.
QString describeError(int code);

// The file's attributes as this editor shows them: read-only when the owner may not write it,
// hidden when its name starts with a dot.
bool isReadOnly(const QString& path);
bool isHidden(const QString& path);

} // namespace document
