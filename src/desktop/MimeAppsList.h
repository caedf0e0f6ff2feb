#pragma once

#include <QByteArray>
#include <QStringList>

// Editing the desktop's mimeapps.list, a file the user and every other program share: the
// editor adds its desktop file id to the lists of some MIME types, or takes it out again, and
// changes nothing else. Lines it does not need to change stay byte for byte (blanks, empty
// items, a missing final ';', CR LF ends, a last line without its end), and an id it added and
// removed again leaves the line as it found it.
namespace desktop {

enum class ListChange {
    AddFirst, // the id heads the list (moved there when it is elsewhere in it)
    AddLast,  // the id is in the list (added at its end when missing)
    Remove,   // the id is in no list; a line left without ids goes, and a group left empty
};

// The text of a mimeapps.list with the desktop file id added to, or removed from, the lists of
// the MIME types in one group. The text comes back unchanged when there is nothing to do.
QByteArray changedMimeAppsList(const QByteArray& text, const QByteArray& group,
                               const QStringList& mimeTypes, const QByteArray& desktopId,
                               ListChange change);

// The ids of the type's list in the group, in order; none when it has no line there.
QByteArrayList listOf(const QByteArray& text, const QByteArray& group, const QByteArray& mimeType);

} // namespace desktop
