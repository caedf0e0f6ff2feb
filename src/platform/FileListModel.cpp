#include "platform/FileListModel.h"

#include "platform/Paths.h"

#include <QApplication>
#include <QStyle>

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <memory>

namespace platform {

namespace {

struct ClosingDir {
    void operator()(DIR* dir) const { ::closedir(dir); }
};

// Whether the entry (a link followed) is a folder or a regular file; neither for anything else or
// an entry that went away.
enum class Kind { Folder, File, Other };

Kind kindOf(DIR* dir, const char* name)
{
    struct stat info {};
    if (::fstatat(::dirfd(dir), name, &info, 0) != 0)
        return Kind::Other;
    if (S_ISDIR(info.st_mode))
        return Kind::Folder;
    return S_ISREG(info.st_mode) ? Kind::File : Kind::Other;
}

} // namespace

FileListModel::FileListModel(QObject* parent)
    : QAbstractListModel(parent),
      m_folderIcon(QApplication::style()->standardIcon(QStyle::SP_DirIcon)),
      m_fileIcon(QApplication::style()->standardIcon(QStyle::SP_FileIcon))
{
}

QString FileListModel::shownName(const QString& name)
{
    QString shown = readablePath(name);
    for (QChar& character : shown) {
        if (character.unicode() < 0x20 || character.unicode() == 0x7F)
            character = QChar(0xFFFD);
    }
    return shown;
}

void FileListModel::setFolder(const QString& folder)
{
    m_folder = folder;
    m_read.clear();
    const std::unique_ptr<DIR, ClosingDir> dir(::opendir(pathToBytes(folder).constData()));
    if (dir) {
        while (const dirent* entry = ::readdir(dir.get())) {
            if (entry->d_name[0] == '.')
                continue; // hidden, and the folder itself and its parent
            const Kind kind = kindOf(dir.get(), entry->d_name);
            if (kind == Kind::Other)
                continue;
            const QString name = pathFromBytes(QByteArrayView(entry->d_name));
            m_read.append({name, shownName(name), kind == Kind::Folder});
        }
    }
    std::sort(m_read.begin(), m_read.end(), [](const Entry& a, const Entry& b) {
        if (a.isFolder != b.isFolder)
            return a.isFolder;
        const int order = a.shown.compare(b.shown, Qt::CaseInsensitive);
        return order != 0 ? order < 0 : a.name < b.name;
    });
    showMatchingEntries();
}

void FileListModel::setPatterns(const QStringList& patterns)
{
    m_patterns.clear();
    for (const QString& pattern : patterns) {
        const bool everyName = pattern == QLatin1StringView("*.*");
        m_patterns.append(QRegularExpression::fromWildcard(
            everyName ? QStringLiteral("*") : pattern, Qt::CaseInsensitive));
    }
    showMatchingEntries();
}

bool FileListModel::matchesPatterns(const Entry& entry) const
{
    if (entry.isFolder || m_patterns.isEmpty())
        return true;
    return std::any_of(
        m_patterns.begin(), m_patterns.end(),
        [&](const QRegularExpression& pattern) { return pattern.match(entry.shown).hasMatch(); });
}

void FileListModel::showMatchingEntries()
{
    beginResetModel();
    m_shown.clear();
    for (const Entry& entry : std::as_const(m_read)) {
        if (matchesPatterns(entry))
            m_shown.append(entry);
    }
    endResetModel();
}

QString FileListModel::nameAt(int row) const
{
    return m_shown.value(row).name;
}

bool FileListModel::isFolderAt(int row) const
{
    return m_shown.value(row).isFolder;
}

int FileListModel::rowOf(const QString& name) const
{
    for (qsizetype row = 0; row < m_shown.size(); ++row) {
        if (m_shown[row].name == name)
            return int(row);
    }
    return -1;
}

int FileListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_shown.size());
}

QVariant FileListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_shown.size())
        return {};
    const Entry& entry = m_shown[index.row()];
    if (role == Qt::DisplayRole)
        return entry.shown;
    if (role == Qt::DecorationRole)
        return entry.isFolder ? m_folderIcon : m_fileIcon;
    return {};
}

} // namespace platform
