#pragma once

#include "document/RecoveryFile.h"

#include <QObject>
#include <QTimer>

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <thread>

// Unsaved text survives whatever ends the editor. While the document is changed, a recovery
// file (see RecoveryFile.h) holds its bytes as a save would write them and its path; it is
// written at most a second after a change, and goes when the text is saved, discarded or
// replaced. At start-up, the files of editors that no longer run are offered back.
namespace document {

class Recovery : public QObject {
    Q_OBJECT

public:
    // How long after the first change since the last snapshot the next one is taken.
    static constexpr int SnapshotDelayMs = 1000;

    // The recovery files live in `folder`; empty keeps none.
    explicit Recovery(QString folder);
    // Finishes the writing in hand. A file still holding unsaved text stays for the next start.
    ~Recovery() override;
    Recovery(const Recovery&) = delete;
    Recovery& operator=(const Recovery&) = delete;

    // A change of the text: the snapshot timer starts unless it runs already. It is not restarted
    // by further keys, so typing that goes on is kept every second.
    void noteChange();
    // The text was saved, discarded or replaced: the file goes.
    void forget();
    // The editor ends with nobody to ask: a changed document is written, and synced, before
    // this returns.
    void keepNow();

    // Start-up: asks about each file left by an editor that no longer runs. Yes shows its text
    // in this window when the window holds the new unchanged document (no file from the command
    // line), and otherwise in another editor; No discards it; any other answer leaves it for the
    // next start.
    void offerLeftovers();
    // Start-up of an editor that another one started for a leftover: shows it without asking.
    void takeOverLeftover(const QString& name);

private:
    // The text as it stands; the worker encodes it.
    struct Snapshot {
        QString path;
        QString text;
    };
    struct Job {
        std::uint64_t generation = 0;
        std::optional<Snapshot> snapshot; // nothing: remove the file
    };

    void takeSnapshot();
    Snapshot snapshot() const;
    void queue(std::optional<Snapshot> snapshot);
    void runWorker();
    void apply(const Job& job);
    void show(Leftover&& leftover);

    QTimer m_timer;
    QString m_folder;
    // Whether a file may be on disk since the last removal: a document opened or saved without
    // unsaved text before it needs no work, and no worker.
    bool m_fileMayExist = false;

    // Handing jobs to the worker: only the newest counts.
    std::mutex m_queueMutex;
    std::condition_variable m_queueChanged;
    std::optional<Job> m_pending;
    std::uint64_t m_generation = 0;
    bool m_stopping = false;
    std::thread m_worker;

    // The file itself, written by the worker or, at the end, by the main thread.
    std::mutex m_fileMutex;
    RecoveryFile m_file;
    std::uint64_t m_applied = 0;
};

// The main window attaches the recovery of its document, and detaches it when it goes.
void attachRecovery(Recovery* recovery);
// The hooks of the document's commands; nothing when no recovery is attached.
void noteUnsavedChange();
void forgetUnsavedText();
// The editor is about to end with nobody to ask: see Recovery::keepNow().
void keepUnsavedTextNow();

} // namespace document
