#pragma once

#include "platform/Host.h"

#include <QDialog>
#include <QStringList>

class QComboBox;
class QLineEdit;
class QListView;
class QPushButton;
class QToolButton;

namespace platform {

class FileListModel;

// The open or save dialog. It lists folders from their bytes and answers paths in the lossless
// form of Paths.h, so that a folder or file whose name is not UTF-8 (a Windows archive's GBK
// names) can be entered and chosen; names are shown readably. Its words are those of Qt's own
// file dialog, in Chinese with Qt's translation.
//
// An open dialog wants an existing file. A save dialog wants an existing folder, and asks
// before replacing the file that will really be written, the filter's added extension included.
class FileDialog : public QDialog {
    Q_OBJECT

public:
    explicit FileDialog(const FileDialogRequest& request, QWidget* owner = nullptr);

    // The chosen path (for a save dialog without the added extension) and the filter, from 1.
    QString chosenPath() const { return m_chosenPath; }
    int filterIndex() const;

    // The folder listed.
    QString folder() const;

    // Lists the folder, recording the one left for the back button.
    void enterFolder(const QString& folder);

    // What OK does: enters the folder last pointed at or typed, or chooses the file named.
    void accept() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void listFolder(const QString& folder);
    void goBack();
    void goUp();
    void showEntry(const QModelIndex& index);
    void openEntry(const QModelIndex& index);
    void applyFilter(int index);
    void updateOkButton();

    // The path the file-name box names: the entry chosen in the list while the box still
    // shows it, else the typed text, relative to the listed folder.
    QString namedPath() const;
    // Whether the folder last pointed at in the list is what OK opens.
    bool pointsAtFolder() const;
    bool choose(const QString& path);
    bool confirmSavePath(const QString& path);
    int ask(const QString& text, int buttons);

    FileDialogRequest m_request;
    FileListModel* m_model = nullptr;
    QComboBox* m_lookIn = nullptr;
    QToolButton* m_back = nullptr;
    QToolButton* m_up = nullptr;
    QListView* m_list = nullptr;
    QLineEdit* m_name = nullptr;
    QComboBox* m_fileType = nullptr;
    QPushButton* m_ok = nullptr;
    QStringList m_history;
    // The entry last chosen in the list and the text it put into the file-name box.
    QString m_pickedName;
    QString m_pickedText;
    bool m_folderPointedAt = false;
    QString m_chosenPath;
};

// Shows the dialog over the active window.
FileDialogAnswer runFileDialog(const FileDialogRequest& request);

} // namespace platform
