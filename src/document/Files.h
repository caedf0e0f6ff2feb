#pragma once

#include <QString>

namespace document {

// The largest document the editor opens, in bytes.
constexpr qint64 MaxDocumentBytes = 65535;

// Whether a file (not a folder) exists at the path.
bool FileExists(const QString& path);

// A path returned by a file dialog, cut before its first NUL character. Paths keep their letter
// case: on a case-sensitive file system another case names another file.
QString TrimDialogPath(const QString& text);

// The file's own name as the folder stores it; empty when there is no such file.
QString storedFileName(const QString& path);

} // namespace document
