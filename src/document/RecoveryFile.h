#pragma once

#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

// The files that keep unsaved text across the end of an editor, whatever ended it. Each editor
// keeps its own pair in the recovery folder: "unsaved-XXXXXXXX" holds the unsaved document, and
// "unsaved-XXXXXXXX.lock" is locked (flock) for as long as that editor runs. The kernel drops the
// lock when the process ends, however it ends, so a file whose lock can be taken belongs to an
// editor that no longer runs. Locks are only ever tried, never waited for.
namespace document {

// What a recovery file keeps: the document's path (empty for a new document) and its text as
// the bytes a save would write.
struct UnsavedDocument {
    QString path;
    QByteArray bytes;
};

// The file's content: a first line naming the format, a line with the byte counts of the path
// and of the text, then the path's own bytes (file names are bytes, see Paths.h) and the text's.
QByteArray encodeRecoveryFile(const UnsavedDocument& document);
// Nothing when the bytes are not exactly such a content.
std::optional<UnsavedDocument> decodeRecoveryFile(const QByteArray& bytes);

// An exclusive lock on an open lock file; closing the descriptor releases it.
class RecoveryLock {
public:
    RecoveryLock() = default;
    explicit RecoveryLock(int fd) : m_fd(fd) {}
    ~RecoveryLock();
    RecoveryLock(RecoveryLock&& other) noexcept;
    RecoveryLock& operator=(RecoveryLock&& other) noexcept;
    RecoveryLock(const RecoveryLock&) = delete;
    RecoveryLock& operator=(const RecoveryLock&) = delete;

    bool held() const { return m_fd >= 0; }

private:
    int m_fd = -1;
};

// One editor's pair of files.
class RecoveryFile {
public:
    RecoveryFile() = default;
    // A new editor's: no name and no lock until its first write.
    explicit RecoveryFile(QString folder);
    // A leftover's, locked by this editor, holding a document.
    RecoveryFile(QString folder, QString name, RecoveryLock lock);

    // The file's name within the folder; empty before the first write of a new editor.
    const QString& name() const { return m_name; }

    // Replaces the unsaved document with `content`, crash-safe (see writeWholeFile), creating the
    // folder (0700), the lock and the file (0600) first where needed. Returns an errno value.
    int write(const QByteArray& content);
    // The unsaved document goes; the lock stays while the editor runs.
    void removeDocument();
    // Both files go, and the lock with them.
    void removeAll();
    // Lets go of the lock, leaving both files for the next editor to find.
    void release();
    // Whether the file holds a document this editor wrote or took over.
    bool holdsDocument() const { return m_holdsDocument; }

private:
    int takeNewName();

    QString m_folder;
    QString m_name;
    RecoveryLock m_lock;
    bool m_holdsDocument = false;
};

// A recovery file of an editor that no longer runs, locked by this editor while it is offered.
struct Leftover {
    RecoveryFile file;
    UnsavedDocument document;
};

// The leftovers in the folder, oldest first. Files of running editors are passed over; so are
// files that cannot be read or are not in the format above, which stay as they are. A lock
// file without its document (an editor killed after a save) is removed.
std::vector<Leftover> claimLeftovers(const QString& folder);
// The leftover of that name, when it is one.
std::optional<Leftover> claimLeftover(const QString& folder, const QString& name);

} // namespace document
