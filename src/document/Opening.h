#pragma once

#include <QString>
#include <QStringList>

namespace document {

// Shows the open dialog and loads the chosen file; true when a file was chosen and loaded.
bool OpenDocument();

// Loads the file into the text box and makes it the current document; true on success. A
// missing file, one of more than 65,535 bytes, or one that cannot be read is reported, and the
// document stays as it was. The file's attributes are left as they were found.
bool LoadDocument(const QString& path);

// The open command: the save prompt where needed, then the open dialog.
void openCommand();

// Files dropped on the text box: the first one opens, when it is a file.
void dropFiles(const QStringList& paths);

// The filters of the open and save dialogs, the text files first.
QStringList documentFilters();

} // namespace document
