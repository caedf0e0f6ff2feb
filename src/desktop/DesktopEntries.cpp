#include "desktop/DesktopEntries.h"

#include "desktop/GioDefaults.h"
#include "desktop/LockedFile.h"
#include "desktop/MimeAppsList.h"
#include "document/FileIo.h"
#include "platform/Host.h"
#include "platform/Paths.h"

#include <QCryptographicHash>
#include <QFile>
#include <QList>
#include <QMap>
#include <QMimeDatabase>

#include <algorithm>
#include <cerrno>
#include <sys/stat.h>

namespace desktop {

namespace {

const QByteArray DefaultApplications = QByteArrayLiteral("Default Applications");
const QByteArray AddedAssociations = QByteArrayLiteral("Added Associations");

// The program's icon, written among the user's icons so that the entry's icon name resolves
// also when the editor runs from where it was built.
const QString IconResource = QStringLiteral(":/icons/app@2x.png");
const QString UserIconPath = QStringLiteral("/icons/hicolor/64x64/apps/quillpad.png");

// The last lines of an entry the editor writes: the checksum of the icon it copied, and the
// checksum of all the lines before. An entry whose checksum still holds is the editor's own; one
// the user edited (hidden it, renamed it, changed its command) is theirs.
const QByteArray IconChecksumKey = QByteArrayLiteral("X-Quillpad-Icon-Checksum");
const QByteArray ChecksumKey = QByteArrayLiteral("X-Quillpad-Checksum");

// Characters that desktop entries reserve: an argument holding one is quoted.
const QString ReservedInExec = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");

bool isControl(QChar c)
{
    return c.unicode() < 0x20 || c.unicode() == 0x7F;
}

// Whether every reader of Exec takes the path as it stands for the program: no character that
// needs quoting (xdg-utils take the first blank-separated word as the program), no '%' (GIO
// looks for the program before it turns "%%" back into "%"), no '[' (xdg-utils look the
// program up with an unquoted `which`, which expands it), and all of it UTF-8 (a desktop entry
// is UTF-8 text).
bool isPlainProgram(const QString& path)
{
    return !path.isEmpty() && std::none_of(path.begin(), path.end(), [](QChar c) {
        return ReservedInExec.contains(c) || isControl(c) || c == u'%' || c == u'[' ||
               c.isSurrogate();
    });
}

// Whether GIO, at least, reads the path once quoted: UTF-8, without '%'.
bool isQuotableProgram(const QString& path)
{
    return !path.isEmpty() && std::none_of(path.begin(), path.end(),
                                           [](QChar c) { return c == u'%' || c.isSurrogate(); });
}

// One argument of an Exec key. An argument with a character that desktop entries reserve, or a
// control character, goes inside double quotes, where '"', '`', '$' and '\\' take a backslash;
// any other stays bare.
QString execArgument(const QString& argument)
{
    const bool needsQuotes =
        argument.isEmpty() || std::any_of(argument.begin(), argument.end(), [](QChar c) {
            return ReservedInExec.contains(c) || isControl(c);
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

QByteArray resourceBytes(const QString& name)
{
    QFile file(name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray checksum(const QByteArray& bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
}

// The value of a key of the entry; empty when it has none.
QByteArray entryValue(const QByteArray& entry, const QByteArray& key)
{
    const QByteArray start = '\n' + key + '=';
    const qsizetype at = entry.indexOf(start);
    if (at < 0)
        return {};
    const qsizetype value = at + start.size();
    const qsizetype end = entry.indexOf('\n', value);
    return entry.mid(value, end < 0 ? -1 : end - value);
}

bool isOwnEntry(const QByteArray& entry)
{
    const qsizetype at = entry.lastIndexOf('\n' + ChecksumKey + '=');
    if (at < 0)
        return false;
    const QByteArray lines = entry.left(at + 1);
    return entry.mid(at + 1) == ChecksumKey + '=' + checksum(lines) + '\n';
}

// Whether nothing has the name, not even a link that leads nowhere.
bool isMissing(const QString& path)
{
    struct stat info {};
    return ::lstat(platform::pathToBytes(path).constData(), &info) != 0 && errno == ENOENT;
}

QString folderOf(const QString& path)
{
    return path.left(path.lastIndexOf(u'/'));
}

bool writeInPrivateFolder(const QString& path, const QByteArray& bytes)
{
    return platform::makePrivateFolders(folderOf(path)) &&
           document::writeWholeFile(path, bytes) == 0;
}

// The program the entry starts: the executable's own path where every reader of Exec takes it
// as it stands, else a link with a plain name in the editor's data folder, kept pointing at the
// executable; failing both, the path that GIO at least reads once quoted.
QString entryProgram(const QString& executable, const QString& ownFolder)
{
    if (isPlainProgram(executable))
        return executable;
    const QString link = ownFolder + QStringLiteral("/quillpad");
    const bool linked = platform::keepSymbolicLink(link, executable);
    if (linked && isPlainProgram(link))
        return link;
    if (!isQuotableProgram(executable) && linked && isQuotableProgram(link))
        return link;
    return executable;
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

// --- "Open With" without a new default ------------------------------------------------------
//
// GIO takes the first installed application of an "Open With" line for the default where no
// default is set, so the editor added to such a line could become the default. Where the
// application GIO opened the type with until then is not in the line, it goes in before the
// editor, and a note in the editor's data folder says so, so that taking the editor out again
// takes that id out with it.

// The note: one "type=id" line for each id the editor put before its own.
class KeptDefaults {
public:
    explicit KeptDefaults(const QByteArray& text)
    {
        for (const QByteArray& line : text.split('\n')) {
            const qsizetype equals = line.indexOf('=');
            if (equals > 0)
                m_ids.insert(line.left(equals), line.mid(equals + 1));
        }
    }

    QByteArray text() const
    {
        QByteArray out;
        for (auto kept = m_ids.cbegin(); kept != m_ids.cend(); ++kept)
            out += kept.key() + '=' + kept.value() + '\n';
        return out;
    }

    void keep(const QByteArray& mimeType, const QByteArray& id) { m_ids.insert(mimeType, id); }
    QByteArray take(const QByteArray& mimeType) { return m_ids.take(mimeType); }

private:
    QMap<QByteArray, QByteArray> m_ids;
};

QByteArray withOpenWith(const QByteArray& text, const QByteArray& mimeType, KeptDefaults& kept)
{
    const QByteArray id(DesktopFileId);
    const QStringList types = {QString::fromUtf8(mimeType)};
    const QByteArrayList listed = listOf(text, AddedAssociations, mimeType);
    if (listed.contains(id))
        return text;
    const QByteArray previous = gioDefaultApplication(mimeType, id);
    QByteArray changed = text;
    if (!previous.isEmpty() && !listed.contains(previous)) {
        kept.keep(mimeType, previous);
        changed =
            changedMimeAppsList(text, AddedAssociations, types, previous, ListChange::AddLast);
    }
    return changedMimeAppsList(changed, AddedAssociations, types, id, ListChange::AddLast);
}

QByteArray withoutOpenWith(const QByteArray& text, const QByteArray& mimeType, KeptDefaults& kept)
{
    const QStringList types = {QString::fromUtf8(mimeType)};
    const QByteArray changed = changedMimeAppsList(text, AddedAssociations, types,
                                                   QByteArray(DesktopFileId), ListChange::Remove);
    const QByteArray previous = kept.take(mimeType);
    if (previous.isEmpty())
        return changed;
    return changedMimeAppsList(changed, AddedAssociations, types, previous, ListChange::Remove);
}

} // namespace

QString desktopExecValue(const QString& program)
{
    QString argument = execArgument(program);
    argument.replace(u'%', QStringLiteral("%%"));
    return escapedStringValue(argument + QStringLiteral(" %f"));
}

QByteArray desktopEntryText(const QString& program, const QByteArray& icon)
{
    // The installed entry is the template itself; this one names the program that runs.
    QList<QByteArray> lines =
        resourceBytes(QStringLiteral(":/desktop/quillpad.desktop")).split('\n');
    for (QByteArray& line : lines) {
        if (line.startsWith("Exec="))
            line = "Exec=" + desktopExecValue(program).toUtf8();
    }
    QByteArray entry = lines.join('\n');
    if (!entry.endsWith('\n'))
        entry += '\n';
    entry += IconChecksumKey + '=' + checksum(icon) + '\n';
    return entry + ChecksumKey + '=' + checksum(entry) + '\n';
}

void keepDesktopEntry(const QString& executable)
{
    const QString dataHome = platform::host().dataHome();
    const QString ownFolder = dataHome + QStringLiteral("/quillpad");
    if (dataHome.isEmpty() || executable.isEmpty() || !platform::makePrivateFolders(ownFolder))
        return;
    const FileLock lock(ownFolder + QStringLiteral("/desktop-files.lock"));
    if (!lock.locked())
        return;
    const QString entryPath =
        dataHome + QStringLiteral("/applications/") + QLatin1String(DesktopFileId);
    const std::optional<QByteArray> entry = readSmallFile(entryPath);
    if (!entry || !(isMissing(entryPath) || isOwnEntry(*entry)))
        return; // the user's own entry, and with it the icon
    const QByteArray icon = resourceBytes(IconResource);
    const QString iconPath = dataHome + UserIconPath;
    const std::optional<QByteArray> userIcon = readSmallFile(iconPath);
    const bool ownIcon = userIcon && (isMissing(iconPath) || *userIcon == icon ||
                                      checksum(*userIcon) == entryValue(*entry, IconChecksumKey));
    if (ownIcon && *userIcon != icon)
        writeInPrivateFolder(iconPath, icon);
    const QByteArray wanted = desktopEntryText(entryProgram(executable, ownFolder), icon);
    if (*entry != wanted)
        writeInPrivateFolder(entryPath, wanted);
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
    const QString configHome = platform::host().configHome();
    const QString dataHome = platform::host().dataHome();
    const QString ownFolder = dataHome + QStringLiteral("/quillpad");
    if (configHome.isEmpty() || dataHome.isEmpty() || !platform::makePrivateFolders(ownFolder))
        return;
    const FileLock lock(ownFolder + QStringLiteral("/desktop-files.lock"));
    if (!lock.locked())
        return;
    const QString listPath = configHome + QStringLiteral("/mimeapps.list");
    const QString notePath = ownFolder + QStringLiteral("/open-with-defaults");
    const std::optional<QByteArray> list = readSmallFile(listPath);
    const std::optional<QByteArray> note = readSmallFile(notePath);
    if (!list || !note)
        return;
    QByteArray text = *list;
    KeptDefaults kept(*note);
    for (const QString& type : mimeTypes) {
        text = on ? withOpenWith(text, type.toUtf8(), kept)
                  : withoutOpenWith(text, type.toUtf8(), kept);
    }
    if (text != *list)
        writeInPrivateFolder(listPath, text);
    if (kept.text() != *note)
        writeInPrivateFolder(notePath, kept.text());
}

} // namespace desktop
