#pragma once

#include <QString>

namespace document {

// Whether a file (not a folder) exists at the path.
bool FileExists(const QString& path);

} // namespace document
