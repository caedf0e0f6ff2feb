// Prints the median time of the registry work: RegisterAppPath at a start where nothing has
// changed (every start but the first) and where the path is new, and one click of each
// registry menu command. The store and the desktop files go in a temporary folder under the
// folder given as the first argument (the current folder by default), since the figures depend
// on the file system.
#include "desktop/RegistryIntegration.h"
#include "Median.h"
#include "support/ScriptedHost.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <cstdio>

namespace {

constexpr int runs = 50;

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
    return 0;
}
