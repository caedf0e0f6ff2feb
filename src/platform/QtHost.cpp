#include "platform/QtHost.h"

#include "platform/CommonDialogs.h"
#include "platform/Conversions.h"
#include "platform/FileDialog.h"
#include "platform/MessageBox.h"
#include "platform/Printer.h"

#include <QApplication>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>

namespace platform {

QtHost::QtHost(const QStringList& arguments) : m_commandLine(arguments.join(u' ')) {}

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

QString QtHost::commandLine() const
{
    return m_commandLine;
}

QString QtHost::appFolder() const
{
    return QCoreApplication::applicationDirPath();
}

QString QtHost::exePath() const
{
    return QCoreApplication::applicationFilePath();
}

QString QtHost::dataHome() const
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
}

QString QtHost::configHome() const
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
}

void QtHost::openWithDesktop(const QString& path)
{
    QProcess::startDetached(QStringLiteral("xdg-open"), {path});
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

void QtHost::endProcess()
{
    QCoreApplication::exit(0);
}

} // namespace platform
