#include "platform/FileDialog.h"

#include "platform/MessageBox.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>

namespace platform {

namespace {

class DocumentFileDialog : public QFileDialog {
public:
    explicit DocumentFileDialog(const FileDialogRequest& request)
        : QFileDialog(QApplication::activeWindow(), request.title), m_request(request)
    {
        setOption(QFileDialog::DontUseNativeDialog);
        setNameFilters(request.filters);
        // "*.*" names every file, as it did where these filters come from; Qt would want a dot.
        connect(this, &QFileDialog::filterSelected, this, [this](const QString& filter) {
            auto* model = findChild<QFileSystemModel*>();
            if (model && filter.endsWith(QStringLiteral("(*.*)")))
                model->setNameFilters({QStringLiteral("*")});
        });
        if (!request.initialPath.isEmpty())
            setDirectory(QFileInfo(request.initialPath).absolutePath());
        if (request.kind == FileDialogRequest::Save) {
            setAcceptMode(QFileDialog::AcceptSave);
            setFileMode(QFileDialog::AnyFile);
            // The replace question is asked here, about the name with its added extension.
            setOption(QFileDialog::DontConfirmOverwrite);
        } else {
            setAcceptMode(QFileDialog::AcceptOpen);
            setFileMode(QFileDialog::ExistingFile);
        }
    }

    int filterIndex() const { return int(m_request.filters.indexOf(selectedNameFilter())) + 1; }

    void accept() override
    {
        if (acceptMode() == QFileDialog::AcceptSave && !confirmSavePath())
            return;
        QFileDialog::accept();
    }

private:
    // Stays open (false) for a name in a folder that does not exist, and for an existing file
    // the user does not want replaced.
    bool confirmSavePath()
    {
        const QStringList chosen = selectedFiles();
        if (chosen.isEmpty() || QFileInfo(chosen.first()).isDir())
            return true; // Qt opens the folder and stays
        const QFileInfo file(chosen.first());
        if (!QFileInfo(file.absolutePath()).isDir()) {
            ask(QCoreApplication::translate("QFileDialog", "%1\nDirectory not found.\nPlease "
                                                           "verify the correct directory name "
                                                           "was given.")
                    .arg(file.absolutePath()),
                MbOk);
            return false;
        }
        const QString written =
            withExtension(file.filePath(), m_request.addedExtensions.value(filterIndex() - 1));
        if (!QFileInfo::exists(written))
            return true;
        return ask(QCoreApplication::translate("QFileDialog",
                                               "%1 already exists.\nDo you want to replace it?")
                       .arg(QFileInfo(written).fileName()),
                   MbYesNo) == IdYes;
    }

    int ask(const QString& text, int buttons)
    {
        return showMessageBox(this, text, buttons | MbIconExclamation, windowTitle());
    }

    FileDialogRequest m_request;
};

} // namespace

FileDialogAnswer runFileDialog(const FileDialogRequest& request)
{
    DocumentFileDialog dialog(request);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return {true, dialog.selectedFiles().constFirst(), dialog.filterIndex()};
}

} // namespace platform
