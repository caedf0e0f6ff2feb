#include "platform/QtHost.h"

#include "platform/CommonDialogs.h"
#include "platform/Conversions.h"
#include "platform/FileDialog.h"
#include "platform/MessageBox.h"
#include "platform/Paths.h"
#include "platform/Printer.h"

#include <QApplication>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QProcess>
#include <QScreen>

#include <climits>

#include <unistd.h>

namespace platform {

namespace {

// How an editor hands a recovery file to the editor it starts.
constexpr char RecoveryVariable[] = "QUILLPAD_RECOVERY";

} // namespace

// The variable is taken out of the environment at once: the programs this editor starts later
// (the help viewer, the desktop's opener) must not pass it on to an editor of theirs.
QtHost::QtHost(const QStringList& arguments)
    : m_commandLine(arguments.join(u' ')), m_handedOverRecovery(environmentPath(RecoveryVariable))
{
    qunsetenv(RecoveryVariable);
}

int QtHost::messageBox(const QString& text, int style, const QString& title)
{
    return showMessageBox(nullptr, text, style, title);
}

FileDialogAnswer QtHost::fileDialog(const FileDialogRequest& request)
{
    return runFileDialog(request);
}

std::optional<std::uint32_t> QtHost::colorDialog()
{
    return runColorDialog();
}

bool QtHost::printDialog()
{
    return runPrintDialog();
}

bool QtHost::printerPrint(const QString& text)
{
    return printOnDefaultPrinter(text);
}

bool QtHost::spoolerAnswers()
{
    return spoolerAnswersInTime();
}

QString QtHost::commandLine() const
{
    return m_commandLine;
}

QString QtHost::appFolder() const
{
    const QString executable = exePath();
    if (executable.isEmpty())
        return QCoreApplication::applicationDirPath();
    const qsizetype slash = executable.lastIndexOf(u'/');
    return slash > 0 ? executable.left(slash) : QStringLiteral("/");
}

// The kernel's link to the running executable, read as bytes: Qt's own reading turns a folder
// name that is not UTF-8 into U+FFFD.
QString QtHost::exePath() const
{
    char buffer[PATH_MAX];
    const ssize_t length = ::readlink("/proc/self/exe", buffer, sizeof buffer);
    if (length <= 0 || length == ssize_t(sizeof buffer))
        return {};
    return pathFromBytes(QByteArrayView(buffer, length));
}

namespace {

// A per-user folder of the desktop's base directory rules: the variable when it holds an absolute
// path (a relative one is invalid and ignored), else the given folder under an absolute $HOME,
// else none.
QString baseDirectory(const char* variable, QLatin1StringView underHome)
{
    const QString value = environmentPath(variable);
    if (value.startsWith(u'/'))
        return value;
    const QString home = environmentPath("HOME");
    if (!home.startsWith(u'/'))
        return {};
    return (home == u"/" ? QString() : home) + u'/' + underHome;
}

} // namespace

QString QtHost::dataHome() const
{
    return baseDirectory("XDG_DATA_HOME", QLatin1StringView(".local/share"));
}

QString QtHost::configHome() const
{
    return baseDirectory("XDG_CONFIG_HOME", QLatin1StringView(".config"));
}

QString QtHost::stateHome() const
{
    return baseDirectory("XDG_STATE_HOME", QLatin1StringView(".local/state"));
}

void QtHost::startRecoveringEditor(const QString& recoveryName)
{
    QProcess editor;
    editor.setProgram(exePath());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QLatin1String(RecoveryVariable), recoveryName);
    editor.setProcessEnvironment(environment);
    editor.startDetached();
}

QString QtHost::handedOverRecovery() const
{
    return m_handedOverRecovery;
}

// Handed over as a file URL whose bytes are percent-encoded: a process's arguments pass through
// Qt's own file name conversion, which would lose a name that is not UTF-8.
void QtHost::openWithDesktop(const QString& path)
{
    QProcess::startDetached(QStringLiteral("xdg-open"), {fileUrlOf(path)});
}

QDateTime QtHost::now() const
{
    return QDateTime::currentDateTime();
}

QSizeF QtHost::screenSize() const
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QSize pixels = screen ? screen->geometry().size() : QSize(1024, 768);
    return {pixelsToTwips(pixels.width()), pixelsToTwips(pixels.height())};
}

// Leaves every event loop that runs, a message box's included; a loop started afterwards would
// run again, which main() knows from endRequested().
void QtHost::endProcess()
{
    m_endRequested = true;
    QCoreApplication::exit(0);
}

} // namespace platform
