#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// The Linux desktop's side of the registry choices: a Linux desktop reads no registry, so the
// editor also keeps its desktop entry (applications menu, starting by name), its default
// application lines and its "Open With" lines in the places the freedesktop.org standards
// give. Only the editor's own lines are ever added or removed.
namespace desktop {

// The desktop file id of the editor.
inline constexpr char DesktopFileId[] = "quillpad.desktop";

// The value of an Exec key that starts the program with one file: the path quoted and escaped
// so that no character of it can add an argument, a field code or a line.
QString desktopExecValue(const QString& program);

// The whole desktop entry that starts the program, as written to the file, signed as the
// editor's own with the icon it copies.
QByteArray desktopEntryText(const QString& program, const QByteArray& icon);

// Keeps $XDG_DATA_HOME/applications/quillpad.desktop starting the executable, and the program's
// icon among the user's icons. Each is written only where it is missing or still as the editor
// wrote it: an entry or icon the user changed, or a file of another program's behind a link, is
// left byte for byte. Where readers of desktop entries would take the executable's path for
// something else (blanks, quotes, '%', a name that is not UTF-8), the entry starts it through a
// link with a plain name in the editor's data folder, which every start points at it again.
void keepDesktopEntry(const QString& executable);

// The MIME types the shared MIME database gives the file extensions (".txt"), each once, in
// the extensions' order; an extension the database does not know gives none.
QStringList mimeTypesOfExtensions(const QStringList& extensions);

// Makes the editor the default application of the MIME types in $XDG_CONFIG_HOME/mimeapps.list,
// or takes its name out of their default lines again.
void setDefaultApplication(const QStringList& mimeTypes, bool on);

// Lists the editor for the MIME types among the applications a file manager offers under
// "Open With", or takes it off those lists again; which application opens them by default
// stays as it was.
void setOpenWith(const QStringList& mimeTypes, bool on);

} // namespace desktop
