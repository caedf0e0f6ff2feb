#include "desktop/DesktopEntries.h"

#include "desktop/LockedFile.h"
#include "document/FileIo.h"
#include "platform/Host.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QMimeDatabase>

#include <algorithm>

namespace desktop {

namespace {

const QByteArray DefaultApplications = QByteArrayLiteral("Default Applications");
const QByteArray AddedAssociations = QByteArrayLiteral("Added Associations");

// The program's icon, written among the user's icons so that the entry's icon name resolves
// also when the editor runs from where it was built.
const QString IconResource = QStringLiteral(":/icons/app@2x.png");
const QString UserIconPath = QStringLiteral("/icons/hicolor/64x64/apps/quillpad.png");

// One argument of an Exec key. An argument with a character that desktop entries reserve, or a
// control character, goes inside double quotes, where '"', '`', '$' and '\\' take a backslash;
// any other stays bare, since simpler readers of Exec (xdg-mime, xdg-open) take its first word
// as it stands.
QString execArgument(const QString& argument)
{
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    const bool needsQuotes =
        argument.isEmpty() || std::any_of(argument.begin(), argument.end(), [](QChar c) {
            return reserved.contains(c) || c.unicode() < 0x20 || c.unicode() == 0x7F;
        });
    if (!needsQuotes)
        return argument;
    QString out = QStringLiteral("\"");
    for (const QChar c : argument) {
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
            out += u'\\';
        out += c;
    }
    return out + u'"';
}

// A value of the string type: backslashes and control characters escaped, so the value stays
// on its one line.
QString escapedStringValue(const QString& value)
{
    QString out;
    for (const QChar c : value) {
        switch (c.unicode()) {
        case u'\\':
            out += QStringLiteral("\\\\");
            break;
        case u'\n':
            out += QStringLiteral("\\n");
            break;
        case u'\r':
            out += QStringLiteral("\\r");
            break;
        case u'\t':
            out += QStringLiteral("\\t");
            break;
        default:
            out += c;
        }
    }
    return out;
}

// Replaces the file under a lock kept in the editor's data folder; nothing without one.
void changeDesktopFile(const QString& path,
                       const std::function<std::optional<QByteArray>(const QByteArray&)>& change)
{
    const QString dataHome = platform::host().dataHome();
    if (dataHome.isEmpty())
        return;
    changeFileLocked(path, dataHome + QStringLiteral("/quillpad/desktop-files.lock"), change);
}

void changeMimeApps(const QByteArray& group, const QStringList& mimeTypes, ListChange change)
{
    const QString configHome = platform::host().configHome();
    if (configHome.isEmpty() || mimeTypes.isEmpty())
        return;
    changeDesktopFile(configHome + QStringLiteral("/mimeapps.list"),
                      [&](const QByteArray& text) -> std::optional<QByteArray> {
                          return changedMimeAppsList(text, group, mimeTypes,
                                                     QByteArray(DesktopFileId), change);
                      });
}

QByteArray resourceBytes(const QString& name)
{
    QFile file(name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Copies a resource to a file that does not exist yet; an existing file is left unread.
void copyResourceIfMissing(const QString& resource, const QString& path)
{
    if (QFileInfo::exists(path) || !QDir().mkpath(QFileInfo(path).absolutePath()))
        return;
    document::writeWholeFile(path, resourceBytes(resource));
}

// --- mimeapps.list ------------------------------------------------------------------------

bool isGroupHeader(const QByteArray& line)
{
    return line.trimmed().startsWith('[');
}

// The lines of one group: from the line after its header to the next header.
struct GroupRange {
    qsizetype begin = -1;
    qsizetype end = -1;
};

GroupRange findGroup(const QList<QByteArray>& lines, const QByteArray& group)
{
    const QByteArray header = '[' + group + ']';
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (lines[i].trimmed() != header)
            continue;
        qsizetype end = i + 1;
        while (end < lines.size() && !isGroupHeader(lines[end]))
            ++end;
        return {i + 1, end};
    }
    return {};
}

QByteArray keyOf(const QByteArray& line)
{
    const qsizetype equals = line.indexOf('=');
    return equals < 0 ? QByteArray() : line.left(equals).trimmed();
}

QList<QByteArray> idsOf(const QByteArray& line)
{
    QList<QByteArray> ids;
    for (const QByteArray& id : line.mid(line.indexOf('=') + 1).split(';')) {
        if (!id.trimmed().isEmpty())
            ids.append(id.trimmed());
    }
    return ids;
}

QByteArray listLine(const QByteArray& key, const QList<QByteArray>& ids)
{
    return key + '=' + QByteArrayList(ids).join(';') + ';';
}

// Adds the group at the end of the file when it is missing; returns its range.
GroupRange ensureGroup(QList<QByteArray>& lines, const QByteArray& group)
{
    const GroupRange found = findGroup(lines, group);
    if (found.begin >= 0)
        return found;
    if (!lines.isEmpty() && !lines.last().trimmed().isEmpty())
        lines.append(QByteArray());
    lines.append('[' + group + ']');
    return {lines.size(), lines.size()};
}

void changeOneType(QList<QByteArray>& lines, const QByteArray& group, const QByteArray& mimeType,
                   const QByteArray& desktopId, ListChange change)
{
    GroupRange range =
        change == ListChange::Remove ? findGroup(lines, group) : ensureGroup(lines, group);
    if (range.begin < 0)
        return;
    qsizetype at = range.begin;
    while (at < range.end && keyOf(lines[at]) != mimeType)
        ++at;
    const bool exists = at < range.end;
    QList<QByteArray> ids = exists ? idsOf(lines[at]) : QList<QByteArray>();
    const QList<QByteArray> before = ids;
    ids.removeAll(desktopId);
    if (change == ListChange::AddFirst)
        ids.prepend(desktopId);
    else if (change == ListChange::AddLast)
        ids.append(desktopId);
    if (ids == before)
        return;
    if (!exists) {
        // after the group's last line that is not blank
        qsizetype insertAt = range.end;
        while (insertAt > range.begin && lines[insertAt - 1].trimmed().isEmpty())
            --insertAt;
        lines.insert(insertAt, listLine(mimeType, ids));
    } else if (ids.isEmpty()) {
        lines.removeAt(at);
    } else {
        lines[at] = listLine(mimeType, ids);
    }
}

} // namespace

QString desktopExecValue(const QString& executable)
{
    QString argument = execArgument(executable);
    argument.replace(u'%', QStringLiteral("%%"));
    return escapedStringValue(argument + QStringLiteral(" %f"));
}

QByteArray desktopEntryText(const QString& executable)
{
    // The installed entry is the template itself; this one names the executable that runs.
    QList<QByteArray> lines =
        resourceBytes(QStringLiteral(":/desktop/quillpad.desktop")).split('\n');
    for (QByteArray& line : lines) {
        if (line.startsWith("Exec="))
            line = "Exec=" + desktopExecValue(executable).toUtf8();
    }
    return lines.join('\n');
}

void keepDesktopEntry(const QString& executable)
{
    const QString dataHome = platform::host().dataHome();
    if (dataHome.isEmpty() || executable.isEmpty())
        return;
    const QByteArray entry = desktopEntryText(executable);
    changeDesktopFile(dataHome + QStringLiteral("/applications/") + QLatin1String(DesktopFileId),
                      [&](const QByteArray& text) -> std::optional<QByteArray> {
                          return text == entry ? std::nullopt : std::optional(entry);
                      });
    copyResourceIfMissing(IconResource, dataHome + UserIconPath);
}

QStringList mimeTypesOfExtensions(const QStringList& extensions)
{
    const QMimeDatabase database;
    QStringList types;
    for (const QString& extension : extensions) {
        const QMimeType type = database.mimeTypeForFile(QStringLiteral("file") + extension,
                                                        QMimeDatabase::MatchExtension);
        if (type.isValid() && !type.isDefault() && !types.contains(type.name()))
            types.append(type.name());
    }
    return types;
}

void setDefaultApplication(const QStringList& mimeTypes, bool on)
{
    changeMimeApps(DefaultApplications, mimeTypes, on ? ListChange::AddFirst : ListChange::Remove);
}

void setOpenWith(const QStringList& mimeTypes, bool on)
{
    changeMimeApps(AddedAssociations, mimeTypes, on ? ListChange::AddLast : ListChange::Remove);
}

QByteArray changedMimeAppsList(const QByteArray& text, const QByteArray& group,
                               const QStringList& mimeTypes, const QByteArray& desktopId,
                               ListChange change)
{
    QList<QByteArray> lines = text.split('\n');
    if (lines.last().isEmpty())
        lines.removeLast(); // the end of the last line
    for (const QString& type : mimeTypes)
        changeOneType(lines, group, type.toUtf8(), desktopId, change);
    return lines.isEmpty() ? QByteArray() : lines.join('\n') + '\n';
}

} // namespace desktop
