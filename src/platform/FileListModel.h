#pragma once

#include <QAbstractListModel>
#include <QIcon>
#include <QList>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

namespace platform {

// The entries of one folder as a file dialog lists them: its folders first, then its files that
// match the name patterns ("*.txt"), each group in the order of their shown names. The folder is
// read from its bytes and every name is kept losslessly (see Paths.h), so a name that is not
// UTF-8 is shown readably and still chosen as the bytes it is. Hidden entries (a leading dot)
// are left out, and so is whatever is neither a regular file nor a folder: reading a pipe or a
// device would wait forever.
class FileListModel : public QAbstractListModel {
    Q_OBJECT

public:
    explicit FileListModel(QObject* parent = nullptr);

    // Reads the folder's entries; an unreadable folder lists nothing.
    void setFolder(const QString& folder);
    QString folder() const { return m_folder; }

    // Wildcard patterns that files must match, letter case ignored; "*.*" and "*" match every
    // name, as they do where these filters come from. None: every file is listed.
    void setPatterns(const QStringList& patterns);

    // The entry's name as it is stored, and whether it is a folder.
    QString nameAt(int row) const;
    bool isFolderAt(int row) const;
    // The row of the entry stored as `name`, or -1.
    int rowOf(const QString& name) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    // The name as a person reads it: GBK where it is not UTF-8, control characters as U+FFFD.
    static QString shownName(const QString& name);

private:
    struct Entry {
        QString name;
        QString shown;
        bool isFolder = false;
    };

    void showMatchingEntries();
    bool matchesPatterns(const Entry& entry) const;

    QString m_folder;
    QList<QRegularExpression> m_patterns;
    QList<Entry> m_read;
    QList<Entry> m_shown;
    QIcon m_folderIcon;
    QIcon m_fileIcon;
};

} // namespace platform
