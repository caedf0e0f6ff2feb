#include "desktop/RegistryIntegration.h"

#include "desktop/DesktopEntries.h"
#include "desktop/Registry.h"
#include "platform/AnsiCodec.h"
#include "platform/Host.h"
#include "platform/Paths.h"

#include <QStringList>

namespace desktop {

namespace {

const QByteArray AppPathsKey =
    QByteArrayLiteral("SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\QUILLPAD.EXE");
const QByteArray NotepadCommand = QByteArrayLiteral("%SystemRoot%\\system32\\NOTEPAD.EXE %1");
const QString VerbCaption = QStringLiteral("用 QUILLPAD 打开");

struct FileType {
    const char* extension;
    const char* className;
};

// The text types the association takes over.
constexpr FileType TextTypes[] = {{".txt", "txtfile"}, {".ini", "inifile"}, {".inf", "inffile"}};

// The types that get the extra verb, in order; two extensions share htmfile.
constexpr FileType VerbTypes[] = {
    {".txt", "txtfile"}, {".ini", "inifile"}, {".inf", "inffile"}, {".bat", "batfile"},
    {".cmd", "cmdfile"}, {".reg", "regfile"}, {".htm", "htmfile"}, {".html", "htmfile"},
    {".vbs", "VBSFile"}, {".js", "JSFile"},
};

template <std::size_t N> QStringList extensionsOf(const FileType (&types)[N])
{
    QStringList extensions;
    for (const FileType& type : types)
        extensions.append(QLatin1String(type.extension));
    return extensions;
}

// The command the editor writes: its path and " %1", unquoted.
QByteArray openCommand()
{
    return platform::pathToAnsi(ExePath()) + " %1";
}

// A string as a value's data: with its terminating NUL.
QByteArray withNul(const QByteArray& text)
{
    return text + '\0';
}

// The default value of the App Paths key as bytes before their first NUL; empty when missing.
QByteArray registeredAppPath(Registry& registry)
{
    QByteArray buffer(255, '\0');
    std::int32_t size = 255;
    // A path longer than the usual buffer is read whole, so it is not rewritten at every start.
    if (registry.RegQueryValueA(HKEY_LOCAL_MACHINE, AppPathsKey, buffer, size) == ERROR_MORE_DATA) {
        buffer = QByteArray(size, '\0');
        registry.RegQueryValueA(HKEY_LOCAL_MACHINE, AppPathsKey, buffer, size);
    }
    const qsizetype nul = buffer.indexOf('\0');
    return nul < 0 ? buffer : buffer.left(nul);
}

// App Paths names the executable; written only when it names another.
void registerInAppPaths(const QString& path)
{
    Registry registry = userRegistry();
    const RegistryBatch batch(registry);
    // Compared as the bytes stored: a character the code page lacks is stored as '?', and the
    // text read back would never equal the path.
    if (registeredAppPath(registry) == platform::pathToAnsi(path))
        return;
    HKEY key = 0;
    registry.RegCreateKeyA(HKEY_LOCAL_MACHINE, AppPathsKey, key);
    registry.RegSetValueA(key, QByteArray(), REG_SZ, platform::pathToAnsi(path));
    registry.RegCloseKey(key);
}

void writeTextAssociation(bool on)
{
    Registry registry = userRegistry();
    const RegistryBatch batch(registry);
    for (const FileType& type : TextTypes) {
        const QByteArray command = QByteArray(type.className) + "\\shell\\open\\command";
        if (on) {
            registry.RegSetValueA(HKEY_CLASSES_ROOT, type.extension, REG_SZ, type.className);
            registry.RegSetValueA(HKEY_CLASSES_ROOT, command, REG_SZ, openCommand());
            continue;
        }
        HKEY key = 0;
        if (registry.RegOpenKeyA(HKEY_CLASSES_ROOT, command, key) != ERROR_SUCCESS)
            continue; // a missing key is not created
        registry.RegSetValueExA(key, QByteArray(), REG_EXPAND_SZ, withNul(NotepadCommand));
        registry.RegCloseKey(key);
    }
}

void writeExtraVerb(bool on)
{
    Registry registry = userRegistry();
    const RegistryBatch batch(registry);
    for (const FileType& type : VerbTypes) {
        const QByteArray verb = QByteArray(type.className) + "\\shell\\InQuillpadOpen";
        const QByteArray command = verb + "\\command";
        if (!on) {
            // The sub-key first: a key that has sub-keys is not deleted.
            registry.RegDeleteKeyA(HKEY_CLASSES_ROOT, command);
            registry.RegDeleteKeyA(HKEY_CLASSES_ROOT, verb);
            continue;
        }
        registry.RegSetValueA(HKEY_CLASSES_ROOT, type.extension, REG_SZ, type.className);
        HKEY key = 0;
        registry.RegCreateKeyA(HKEY_CLASSES_ROOT, command, key);
        registry.RegCloseKey(key);
        registry.RegSetValueA(HKEY_CLASSES_ROOT, verb, REG_SZ, platform::textToAnsi(VerbCaption));
        if (registry.RegOpenKeyA(HKEY_CLASSES_ROOT, command, key) == ERROR_SUCCESS) {
            registry.RegSetValueExA(key, QByteArray(), REG_EXPAND_SZ, withNul(openCommand()));
            registry.RegCloseKey(key);
        }
    }
}

} // namespace

QString ExePath()
{
    return platform::host().exePath();
}

void RegisterAppPath()
{
    const QString path = ExePath();
    if (path.isEmpty())
        return; // an empty path would overwrite what another copy recorded
    registerInAppPaths(path);
    keepDesktopEntry(path);
}

void AssociateTextFiles(bool on)
{
    if (on && ExePath().isEmpty())
        return; // a command without its program would open nothing
    writeTextAssociation(on);
    setDefaultApplication(mimeTypesOfExtensions(extensionsOf(TextTypes)), on);
}

void ExtendContextMenu(bool on)
{
    if (on && ExePath().isEmpty())
        return;
    writeExtraVerb(on);
    setOpenWith(mimeTypesOfExtensions(extensionsOf(VerbTypes)), on);
}

} // namespace desktop
