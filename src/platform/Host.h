#pragma once

#include <QDateTime>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

class QWidget;

// Everything that waits for a person or touches the world outside the editor goes through one
// Host, so that tests can script the person and fix the world.
namespace platform {

// Message box styles: the buttons plus one icon.
enum MessageBoxStyle {
    MbOk = 0,
    MbOkCancel = 1,
    MbYesNoCancel = 3,
    MbYesNo = 4,
    MbIconCritical = 16,
    MbIconQuestion = 32,
    MbIconExclamation = 48,
    MbIconInformation = 64,
};

// What a message box returns.
enum MessageBoxResult {
    IdOk = 1,
    IdCancel = 2,
    IdYes = 6,
    IdNo = 7,
};

// An open or save dialog: its title, its filters ("文本文件(*.txt)"), and the path whose folder
// it starts in.
struct FileDialogRequest {
    enum Kind { Open, Save };
    Kind kind = Open;
    QString title;
    QStringList filters;
    QString initialPath;
    // For a save dialog, the extension that each filter adds to a chosen name that does not
    // end in it (empty for none), so that the dialog asks about the file really written.
    QStringList addedExtensions;
};

// The path with the extension added, unless it already ends in it in any letter case.
QString withExtension(const QString& path, const QString& extension);

// The dialog's answer: the chosen path and the filter that was selected, numbered from 1.
struct FileDialogAnswer {
    bool accepted = false;
    QString path;
    int filterIndex = 1;
};

class Host {
public:
    virtual ~Host() = default;

    // Shows a modal message box over the active window; returns a MessageBoxResult.
    virtual int messageBox(const QString& text, int style, const QString& title) = 0;

    // An open dialog shows existing files only; a save dialog asks before an existing file is
    // chosen and wants an existing folder.
    virtual FileDialogAnswer fileDialog(const FileDialogRequest& request) = 0;

    // The desktop's colour dialog, opened on black with sixteen black custom colours every time;
    // the chosen colour as 0x00BBGGRR, nothing when the user cancels.
    virtual std::optional<std::uint32_t> colorDialog() = 0;

    // The desktop's print dialog over the default printer; true when the user confirms printing.
    virtual bool printDialog() = 0;
    // The printer object's Print: the text and one line end on the desktop's default printer, in
    // a job that ends at once. False when there is no default printer or the job is refused.
    virtual bool printerPrint(const QString& text) = 0;
    // Whether the print spooler answers a question within about two seconds. The print dialog
    // and the printer ask it on the window's thread and wait for as long as it hangs; this asks
    // it on a thread of its own, and the window waits no longer than the bound.
    virtual bool spoolerAnswers() = 0;

    // The command line after the program's name, its arguments joined by single spaces.
    virtual QString commandLine() const = 0;
    // The folder of the executable, without a trailing slash unless it is the root.
    virtual QString appFolder() const = 0;
    // The executable's full path, from its bytes (see Paths.h); empty when it cannot be known.
    virtual QString exePath() const = 0;

    // The desktop's per-user data, settings and state folders ($XDG_DATA_HOME, $XDG_CONFIG_HOME,
    // $XDG_STATE_HOME); empty when there is none, and then nothing is written there.
    virtual QString dataHome() const = 0;
    virtual QString configHome() const = 0;
    virtual QString stateHome() const = 0;
    // Starts another editor of this program, with no command line, which shows the unsaved text
    // of the named recovery file instead of asking about it (see document/Recovery.h).
    virtual void startRecoveringEditor(const QString& recoveryName) = 0;
    // In an editor started so, the recovery file's name; otherwise empty.
    virtual QString handedOverRecovery() const = 0;
    // Opens a file with the desktop's application for its type, without waiting for it.
    virtual void openWithDesktop(const QString& path) = 0;

    virtual QDateTime now() const = 0;
    // The size of the primary screen, in twips.
    virtual QSizeF screenSize() const = 0;

    // Ends the process once the current event handler returns; no window event runs after it.
    virtual void endProcess() = 0;
};

// The process's one host. main() installs the real one, tests a scripted one.
Host& host();
void setHost(Host* host);

// The run time's message box: the title defaults to the program's name.
int msgBox(const QString& text, int style = MbOk,
           const QString& title = QStringLiteral("QUILLPAD"));

} // namespace platform
