#include "desktop/DesktopEntries.h"

#include "desktop/LockedFile.h"
#include "desktop/MimeAppsList.h"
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

} // namespace desktop
