// Prints the median time of the registry work: RegisterAppPath at a start where nothing has
// changed (every start but the first) and where the path is new, and one click of each
// registry menu command; then RegisterAppPath with a new path over stores as large as the
// editor reads, of many short keys and of keys as deep and as long-named as they may be. The store
// and the desktop files go in a temporary folder under the folder given as the first argument (the
// current folder by default), since the figures depend on the file system.
#include "desktop/RegistryIntegration.h"
#include "Median.h"
#include "support/ScriptedHost.h"

#include "document/FileIo.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>
#include <utility>

namespace {

constexpr int runs = 50;
constexpr qsizetype largestStore = 4 * 1024 * 1024; // as large as the editor reads

// A store of one key line after another until it is as large as a store may be.
QByteArray storeOf(const std::function<QByteArray(int)>& keyLine)
{
    QByteArray store = "REGEDIT4\r\n";
    for (int i = 0;; ++i) {
        const QByteArray line = keyLine(i);
        if (store.size() + line.size() > largestStore)
            return store;
        store += line;
    }
}

void report(const char* what, double microseconds)
{
    std::printf("%-44s %10.1f us\n", what, microseconds);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QString base = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    QTemporaryDir folder(base + "/registry-bench-XXXXXX");
    if (!folder.isValid()) {
        std::fprintf(stderr, "cannot make a folder under %s\n", qPrintable(base));
        return 1;
    }
    testing::ScriptedHost& host = testing::scriptedHost();
    platform::setHost(&host);
    host.dataHomePath = folder.filePath("data");
    host.configHomePath = folder.filePath("config");
    host.appFolderPath = folder.filePath("bin");
    desktop::RegisterAppPath();

    report("RegisterAppPath, path unchanged",
           medianMicroseconds(runs, [] { desktop::RegisterAppPath(); }));
    int move = 0;
    report("RegisterAppPath, path new", medianMicroseconds(runs, [&] {
               host.appFolderPath = folder.filePath("bin") + QString::number(++move);
               desktop::RegisterAppPath();
           }));
    bool on = false;
    report("AssociateTextFiles, on or off", medianMicroseconds(runs, [&] {
               on = !on;
               desktop::AssociateTextFiles(on);
           }));
    report("ExtendContextMenu, on or off", medianMicroseconds(runs, [&] {
               on = !on;
               desktop::ExtendContextMenu(on);
           }));
    const QString store = folder.filePath("data/quillpad/registry.reg");
    const QByteArray shortKeys = storeOf([](int i) {
        return "\r\n[HKEY_CLASSES_ROOT\\key" + QByteArray::number(i) +
               "\\shell\\open\\command]\r\n@=\"/usr/bin/editor %1\"\r\n";
    });
    QByteArrayList names(511, QByteArray(255, 'n'));
    const QByteArray deepPath = names.join('\\');
    const QByteArray deepKeys = storeOf([&](int i) {
        return "\r\n[HKEY_CLASSES_ROOT\\" + deepPath + "\\" + QByteArray::number(i) +
               "]\r\n@=\"v\"\r\n";
    });
    for (const auto& [what, text] :
         {std::pair{"RegisterAppPath, 4 MiB of short keys", &shortKeys},
          std::pair{"RegisterAppPath, 4 MiB of deepest keys", &deepKeys}}) {
        report(what, medianMicroseconds(5, [&] {
                   document::writeWholeFile(store, *text);
                   host.appFolderPath = folder.filePath("bin") + QString::number(++move);
                   desktop::RegisterAppPath();
               }));
    }
    return 0;
}
