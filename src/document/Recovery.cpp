#include "document/Recovery.h"

#include "document/DocumentState.h"
#include "document/DocumentWindow.h"
#include "document/Files.h"
#include "platform/AnsiCodec.h"
#include "platform/Host.h"
#include "platform/Paths.h"
#include "platform/TextBox.h"

namespace document {

namespace {

Recovery* attached = nullptr;

const QString NewDocumentName = QStringLiteral("新文档");

// The document's name in the caption: the file's name as stored, or the last part of the path
// when the file is gone meanwhile.
QString titleOf(const QString& path)
{
    if (path.isEmpty())
        return {};
    const QString stored = storedFileName(path);
    return stored.isEmpty() ? path.mid(path.lastIndexOf(u'/') + 1) : stored;
}

int askAbout(const UnsavedDocument& document)
{
    const QString name =
        document.path.isEmpty() ? NewDocumentName : platform::readablePath(document.path);
    return platform::msgBox(QStringLiteral("文件 ") + name +
                                QStringLiteral(" 上次关闭时有未保存的内容。要恢复吗？"),
                            platform::MbYesNo | platform::MbIconQuestion);
}

} // namespace

Recovery::Recovery(QString folder) : m_folder(std::move(folder)), m_file(m_folder)
{
    m_timer.setSingleShot(true);
    m_timer.setInterval(SnapshotDelayMs);
    connect(&m_timer, &QTimer::timeout, this, &Recovery::takeSnapshot);
}

Recovery::~Recovery()
{
    {
        const std::lock_guard lock(m_queueMutex);
        m_stopping = true;
    }
    m_queueChanged.notify_one();
    if (m_worker.joinable())
        m_worker.join();
    // The lock goes with the process; the files stay only while they hold unsaved text.
    if (!m_file.holdsDocument())
        m_file.removeAll();
}

void Recovery::noteChange()
{
    if (!m_folder.isEmpty() && !m_timer.isActive())
        m_timer.start();
}

void Recovery::forget()
{
    m_timer.stop();
    if (m_fileMayExist)
        queue(std::nullopt);
    m_fileMayExist = false;
}

void Recovery::keepNow()
{
    m_timer.stop();
    if (m_folder.isEmpty() || !DocModified)
        return;
    Job job;
    {
        const std::lock_guard lock(m_queueMutex);
        m_pending.reset(); // superseded by this one
        job.generation = ++m_generation;
    }
    job.snapshot = snapshot();
    m_fileMayExist = true;
    apply(job);
}

// The main thread's only share: a copy of the text, well under a millisecond for a full
// document (bench/recovery). Encoding it and the file work are the worker's.
Recovery::Snapshot Recovery::snapshot() const
{
    return {CurrentFile, window().text->text()};
}

void Recovery::takeSnapshot()
{
    if (DocModified) {
        m_fileMayExist = true;
        queue(snapshot());
    }
}

void Recovery::queue(std::optional<Snapshot> snapshot)
{
    if (m_folder.isEmpty())
        return;
    {
        const std::lock_guard lock(m_queueMutex);
        m_pending = Job{++m_generation, std::move(snapshot)};
        if (!m_worker.joinable())
            m_worker = std::thread([this] { runWorker(); });
    }
    m_queueChanged.notify_one();
}

void Recovery::runWorker()
{
    for (;;) {
        Job job;
        {
            std::unique_lock lock(m_queueMutex);
            m_queueChanged.wait(lock, [this] { return m_pending || m_stopping; });
            if (!m_pending)
                return;
            job = std::move(*m_pending);
            m_pending.reset();
        }
        apply(job);
    }
}

// A job older than one already applied is dropped: keepNow() may overtake the worker. A write
// that fails (a full or read-only disk) is dropped too; the next change tries again, and the
// person typing is never interrupted.
void Recovery::apply(const Job& job)
{
    const std::lock_guard lock(m_fileMutex);
    if (job.generation < m_applied)
        return;
    m_applied = job.generation;
    if (job.snapshot)
        m_file.write(
            encodeRecoveryFile({job.snapshot->path, platform::textToAnsi(job.snapshot->text)}));
    else
        m_file.removeDocument();
}

void Recovery::show(Leftover&& leftover)
{
    const DocumentWindow& shown = window();
    shown.text->setText(platform::ansiToText(leftover.document.bytes));
    shown.text->setSelStart(0);
    CurrentFile = leftover.document.path;
    CurrentTitle = titleOf(CurrentFile);
    if (CurrentFile.isEmpty())
        showDocumentName(NewDocumentName, NewDocumentName);
    else
        showDocumentName(CurrentTitle, CurrentFile);
    DocModified = true;
    // Its file becomes this editor's own, already holding the text.
    m_timer.stop();
    m_fileMayExist = true;
    const std::lock_guard lock(m_fileMutex);
    m_file = std::move(leftover.file);
}

void Recovery::offerLeftovers()
{
    for (Leftover& leftover : claimLeftovers(m_folder)) {
        const int answer = askAbout(leftover.document);
        if (answer == platform::IdNo) {
            leftover.file.removeAll();
        } else if (answer == platform::IdYes) {
            if (!DocModified && CurrentFile.isEmpty()) {
                show(std::move(leftover));
            } else {
                const QString name = leftover.file.name();
                leftover.file.release(); // for the other editor to take
                platform::host().startRecoveringEditor(name);
            }
        }
    }
}

void Recovery::takeOverLeftover(const QString& name)
{
    if (std::optional<Leftover> leftover = claimLeftover(m_folder, name))
        show(std::move(*leftover));
}

void attachRecovery(Recovery* recovery)
{
    attached = recovery;
}

void keepUnsavedTextNow()
{
    if (attached)
        attached->keepNow();
}

void noteUnsavedChange()
{
    if (attached)
        attached->noteChange();
}

void forgetUnsavedText()
{
    if (attached)
        attached->forget();
}

} // namespace document
