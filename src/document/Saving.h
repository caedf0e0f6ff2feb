#pragma once

#include <QString>

namespace document {

// Saves the document to its own file, asking for a path when it has none; true when written.
bool SaveDocument();

// Writes a copy of the text to a path chosen in a dialog; the document itself is unchanged.
bool SaveDocumentAs();

// Writes the whole text in the code page, nothing added, keeping the file's attributes; a
// failure is reported and leaves the old file as it was.
bool WriteDocument(const QString& path);

} // namespace document
