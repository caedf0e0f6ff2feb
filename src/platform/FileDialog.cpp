#include "platform/FileDialog.h"

#include "platform/FileListModel.h"
#include "platform/MessageBox.h"
#include "platform/Paths.h"

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QRegularExpression>
#include <QShortcut>
#include <QStyle>
#include <QToolButton>

#include <sys/stat.h>

namespace platform {

namespace {

QString dialogText(const char* text)
{
    return QCoreApplication::translate("QFileDialog", text);
}

enum class Kind { Missing, Folder, File };

// A link followed, as opening or writing the path would.
Kind kindOf(const QString& path)
{
    struct stat info {};
    if (::stat(pathToBytes(path).constData(), &info) != 0)
        return Kind::Missing;
    return S_ISDIR(info.st_mode) ? Kind::Folder : Kind::File;
}

QString parentOf(const QString& path)
{
    const qsizetype slash = path.lastIndexOf(u'/');
    return slash <= 0 ? QStringLiteral("/") : path.left(slash);
}

QString inFolder(const QString& folder, const QString& name)
{
    return folder.endsWith(u'/') ? folder + name : folder + u'/' + name;
}

// A typed path: absolute, from the home folder ("~/notes"), or relative to the listed folder.
// QDir::cleanPath only works on the text, so placeholders of bytes pass through it unchanged.
QString absolutePath(const QString& typed, const QString& folder)
{
    if (typed == u'~' || typed.startsWith(QLatin1StringView("~/")))
        return QDir::cleanPath(environmentPath("HOME") + typed.sliced(1));
    return QDir::cleanPath(typed.startsWith(u'/') ? typed : inFolder(folder, typed));
}

// The folder the dialog starts in: that of the path last chosen, else the working folder; the
// nearest folder that still exists.
QString startFolder(const QString& initialPath)
{
    QString folder = initialPath.isEmpty() ? currentFolder() : parentOf(initialPath);
    while (folder.startsWith(u'/') && folder != u'/' && kindOf(folder) != Kind::Folder)
        folder = parentOf(folder);
    return folder.startsWith(u'/') ? folder : QStringLiteral("/");
}

// The wildcard patterns of a filter: "文本文件(*.txt)" gives "*.txt".
QStringList patternsOf(const QString& filter)
{
    const qsizetype open = filter.lastIndexOf(u'(');
    const qsizetype close = filter.lastIndexOf(u')');
    const QString patterns =
        open >= 0 && close > open ? filter.sliced(open + 1, close - open - 1) : filter;
    static const QRegularExpression separators(QStringLiteral("[ ;]+"));
    return patterns.split(separators, Qt::SkipEmptyParts);
}

QToolButton* toolButton(QWidget* parent, QStyle::StandardPixmap icon, const QString& tip,
                        QKeyCombination key)
{
    auto* button = new QToolButton(parent);
    button->setIcon(parent->style()->standardIcon(icon));
    button->setToolTip(tip);
    button->setAutoRaise(true);
    button->setShortcut(key);
    return button;
}

} // namespace

FileDialog::FileDialog(const FileDialogRequest& request, QWidget* owner)
    : QDialog(owner), m_request(request), m_model(new FileListModel(this))
{
    setWindowTitle(request.title);
    buildControls();
    m_fileType->addItems(request.filters); // applies the first
    listFolder(startFolder(request.initialPath));
    m_name->setFocus();
}

void FileDialog::buildControls()
{
    auto* layout = new QGridLayout(this);
    m_lookIn = new QComboBox(this);
    m_lookIn->setObjectName(QStringLiteral("lookIn"));
    m_lookIn->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_lookIn->setMinimumContentsLength(24);
    auto* lookInLabel = new QLabel(dialogText("Look in:"), this);
    lookInLabel->setBuddy(m_lookIn);
    m_back = toolButton(this, QStyle::SP_ArrowBack, dialogText("Back"), Qt::ALT | Qt::Key_Left);
    m_up = toolButton(this, QStyle::SP_FileDialogToParent, dialogText("Parent Directory"),
                      Qt::ALT | Qt::Key_Up);
    auto* lookInRow = new QHBoxLayout;
    lookInRow->addWidget(m_lookIn, 1);
    lookInRow->addWidget(m_back);
    lookInRow->addWidget(m_up);
    layout->addWidget(lookInLabel, 0, 0);
    layout->addLayout(lookInRow, 0, 1, 1, 2);

    m_list = new QListView(this);
    m_list->setModel(m_model);
    m_list->setUniformItemSizes(true);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->installEventFilter(this);
    layout->addWidget(m_list, 1, 0, 1, 3);

    m_name = new QLineEdit(this);
    auto* nameLabel = new QLabel(dialogText("File &name:"), this);
    nameLabel->setBuddy(m_name);
    m_fileType = new QComboBox(this);
    m_fileType->setObjectName(QStringLiteral("fileType"));
    auto* typeLabel = new QLabel(dialogText("Files of type:"), this);
    typeLabel->setBuddy(m_fileType);
    m_ok = new QPushButton(this);
    m_ok->setDefault(true);
    auto* cancel = new QPushButton(QCoreApplication::translate("QPlatformTheme", "Cancel"), this);
    layout->addWidget(nameLabel, 2, 0);
    layout->addWidget(m_name, 2, 1);
    layout->addWidget(m_ok, 2, 2);
    layout->addWidget(typeLabel, 3, 0);
    layout->addWidget(m_fileType, 3, 1);
    layout->addWidget(cancel, 3, 2);
    layout->setRowStretch(1, 1);
    layout->setColumnStretch(1, 1);
    const QFontMetrics metrics = fontMetrics();
    resize(metrics.averageCharWidth() * 80, metrics.height() * 28);

    // Queued: the box is filled anew for the folder entered, which is not done inside its own
    // key or mouse handling.
    connect(
        m_lookIn, &QComboBox::activated, this,
        [this](int index) { enterFolder(m_lookIn->itemData(index).toString()); },
        Qt::QueuedConnection);
    connect(m_back, &QToolButton::clicked, this, &FileDialog::goBack);
    connect(m_up, &QToolButton::clicked, this, &FileDialog::goUp);
    connect(new QShortcut(Qt::Key_Backspace, m_list, nullptr, nullptr, Qt::WidgetShortcut),
            &QShortcut::activated, this, &FileDialog::goUp);
    connect(m_list->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &FileDialog::showEntry);
    connect(m_list, &QListView::doubleClicked, this, &FileDialog::openEntry);
    connect(m_name, &QLineEdit::textEdited, this, [this] {
        m_folderPointedAt = false;
        updateOkButton();
    });
    connect(m_fileType, &QComboBox::currentIndexChanged, this, &FileDialog::applyFilter);
    connect(m_ok, &QPushButton::clicked, this, &FileDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &FileDialog::reject);
}

int FileDialog::filterIndex() const
{
    return m_fileType->currentIndex() + 1;
}

QString FileDialog::folder() const
{
    return m_model->folder();
}

void FileDialog::enterFolder(const QString& folder)
{
    if (folder == this->folder())
        return;
    m_history.append(this->folder());
    listFolder(folder);
}

void FileDialog::listFolder(const QString& folder)
{
    m_model->setFolder(folder);
    m_folderPointedAt = false;
    m_lookIn->clear();
    for (QString path = folder;; path = parentOf(path)) {
        m_lookIn->addItem(style()->standardIcon(QStyle::SP_DirIcon), readablePath(path), path);
        if (path == u'/')
            break;
    }
    m_back->setEnabled(!m_history.isEmpty());
    m_up->setEnabled(folder != u'/');
    updateOkButton();
}

void FileDialog::goBack()
{
    if (!m_history.isEmpty())
        listFolder(m_history.takeLast());
}

void FileDialog::goUp()
{
    enterFolder(parentOf(folder()));
}

bool FileDialog::eventFilter(QObject* watched, QEvent* event)
{
    // Coming to the list with the keys selects its first entry, so that what Enter acts on is
    // shown; the list would only mark it.
    if (watched == m_list && event->type() == QEvent::FocusIn && m_model->rowCount() > 0 &&
        !m_list->currentIndex().isValid() &&
        static_cast<QFocusEvent*>(event)->reason() != Qt::MouseFocusReason)
        m_list->setCurrentIndex(m_model->index(0));
    return QDialog::eventFilter(watched, event);
}

// A file chosen in the list goes into the file-name box; a folder is what OK then opens.
void FileDialog::showEntry(const QModelIndex& index)
{
    if (!index.isValid())
        return;
    m_folderPointedAt = m_model->isFolderAt(index.row());
    if (!m_folderPointedAt) {
        m_pickedName = m_model->nameAt(index.row());
        m_pickedText = FileListModel::shownName(m_pickedName);
        m_name->setText(m_pickedText);
    }
    updateOkButton();
}

void FileDialog::openEntry(const QModelIndex& index)
{
    if (!index.isValid())
        return;
    const QString path = inFolder(folder(), m_model->nameAt(index.row()));
    if (m_model->isFolderAt(index.row()))
        enterFolder(path);
    else if (choose(path))
        QDialog::accept();
}

void FileDialog::applyFilter(int index)
{
    m_model->setPatterns(patternsOf(m_request.filters.value(index)));
    m_folderPointedAt = false;
    updateOkButton();
}

bool FileDialog::pointsAtFolder() const
{
    return m_folderPointedAt && m_list->currentIndex().isValid();
}

QString FileDialog::namedPath() const
{
    const QString text = m_name->text();
    if (text.isEmpty())
        return {};
    if (text == m_pickedText && !m_pickedName.isEmpty())
        return inFolder(folder(), m_pickedName);
    return absolutePath(text, folder());
}

void FileDialog::updateOkButton()
{
    const bool opensFolder = pointsAtFolder() || kindOf(namedPath()) == Kind::Folder;
    const bool saves = m_request.kind == FileDialogRequest::Save && !opensFolder;
    m_ok->setText(dialogText(saves ? "&Save" : "&Open"));
    m_ok->setEnabled(opensFolder || !m_name->text().isEmpty());
}

void FileDialog::accept()
{
    if (pointsAtFolder()) {
        enterFolder(inFolder(folder(), m_model->nameAt(m_list->currentIndex().row())));
        return;
    }
    const QString path = namedPath();
    if (path.isEmpty())
        return;
    if (kindOf(path) == Kind::Folder) {
        m_name->clear();
        enterFolder(path);
        return;
    }
    if (choose(path))
        QDialog::accept();
}

// Takes the path as the answer; false, with the reason told, for a file that an open dialog does
// not find, a folder that is not there, or an existing file the user does not want replaced.
bool FileDialog::choose(const QString& path)
{
    if (kindOf(parentOf(path)) != Kind::Folder) {
        ask(dialogText("%1\nDirectory not found.\nPlease verify the correct directory name was "
                       "given.")
                .arg(readablePath(parentOf(path))),
            MbOk);
        return false;
    }
    if (m_request.kind == FileDialogRequest::Open && kindOf(path) != Kind::File) {
        ask(dialogText("%1\nFile not found.\nPlease verify the correct file name was given.")
                .arg(readablePath(path)),
            MbOk);
        return false;
    }
    if (m_request.kind == FileDialogRequest::Save && !confirmSavePath(path))
        return false;
    m_chosenPath = path;
    return true;
}

bool FileDialog::confirmSavePath(const QString& path)
{
    const QString written = withExtension(path, m_request.addedExtensions.value(filterIndex() - 1));
    if (kindOf(written) == Kind::Missing)
        return true;
    const QString name = written.sliced(written.lastIndexOf(u'/') + 1);
    return ask(dialogText("%1 already exists.\nDo you want to replace it?")
                   .arg(FileListModel::shownName(name)),
               MbYesNo) == IdYes;
}

int FileDialog::ask(const QString& text, int buttons)
{
    return showMessageBox(this, text, buttons | MbIconExclamation, windowTitle());
}

FileDialogAnswer runFileDialog(const FileDialogRequest& request)
{
    FileDialog dialog(request, QApplication::activeWindow());
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return {true, dialog.chosenPath(), dialog.filterIndex()};
}

} // namespace platform
