#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

namespace testing {

// Removes the folder and all in it by the bytes of their names, folders its owner may not write
// included.
void removeTree(const QByteArray& folder);

// A temporary folder that takes all it holds with it when it goes. QTemporaryDir removes through
// names decoded as UTF-8, so entries named in other bytes (GBK, say) would stay behind in /tmp.
class TemporaryFolder {
public:
    TemporaryFolder() { folder_.setAutoRemove(false); }
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    bool isValid() const { return folder_.isValid(); }
    QString path() const { return folder_.path(); }
    QString filePath(const QString& name) const { return folder_.filePath(name); }

private:
    QTemporaryDir folder_;
};

} // namespace testing
