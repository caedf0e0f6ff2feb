#include "platform/QtHost.h"

#include "platform/Conversions.h"
#include "platform/MessageBox.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QGuiApplication>
#include <QScreen>

namespace platform {

QtHost::QtHost(const QStringList& arguments) : m_commandLine(arguments.join(u' ')) {}

int QtHost::messageBox(const QString& text, int style, const QString& title)
{
    return showMessageBox(nullptr, text, style, title);
}

FileDialogAnswer QtHost::fileDialog(const FileDialogRequest& request)
{
    // Qt's own dialog rather than the desktop's: it speaks Chinese with Qt's translation and
    // behaves the same on every desktop.
    QFileDialog dialog(QApplication::activeWindow(), request.title);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setNameFilters(request.filters);
    // "*.*" names every file, as it did where these filters come from; Qt would want a dot.
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                     [&dialog](const QString& filter) {
                         auto* model = dialog.findChild<QFileSystemModel*>();
                         if (model && filter.endsWith(QStringLiteral("(*.*)")))
                             model->setNameFilters({QStringLiteral("*")});
                     });
    if (!request.initialPath.isEmpty())
        dialog.setDirectory(QFileInfo(request.initialPath).absolutePath());
    if (request.kind == FileDialogRequest::Save) {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
    } else {
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return {true, dialog.selectedFiles().constFirst(),
            int(request.filters.indexOf(dialog.selectedNameFilter())) + 1};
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
