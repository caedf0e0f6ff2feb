#include "app/Form1.h"
#include "app/Layout.h"
#include "platform/AnsiCodec.h"
#include "platform/Fonts.h"
#include "platform/QtHost.h"

#include <QApplication>
#include <QFile>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <xcb/xcb.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>

namespace {

// The hot key, always-on-top and translucency need X11; under Wayland the editor runs
// through XWayland. Without any display, say so plainly instead of letting Qt abort.
bool prepareDisplay()
{
    const char* platformName = std::getenv("QT_QPA_PLATFORM");
    if (platformName && *platformName && std::string_view(platformName) != "xcb")
        return true;
    qputenv("QT_QPA_PLATFORM", "xcb");
    int screen = 0;
    xcb_connection_t* connection = xcb_connect(nullptr, &screen);
    const bool reachable = xcb_connection_has_error(connection) == 0;
    xcb_disconnect(connection);
    if (!reachable) {
        const char* display = std::getenv("DISPLAY");
        std::fprintf(stderr, "quillpad: cannot open a window: %s\n",
                     display && *display ? "the X display named by DISPLAY does not answer"
                                         : "no X display (DISPLAY is not set)");
    }
    return reachable;
}

// Qt's own dialogs and buttons speak Chinese whatever the user's locale.
void installChineseTranslations(QTranslator& translator)
{
    if (translator.load(QStringLiteral("qtbase_zh_CN"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&translator);
}

// The arguments after the program's name, decoded as the system encodes file names.
QStringList commandLineArguments(int argc, char** argv)
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QFile::decodeName(argv[i]);
    return arguments;
}

} // namespace

int main(int argc, char** argv)
{
    // A write beyond the file size limit (ulimit -f) then fails with EFBIG like any failed
    // write, instead of the signal's default action ending the editor with the user's text.
    std::signal(SIGXFSZ, SIG_IGN);
    if (!prepareDisplay())
        return EXIT_FAILURE;
    // The command line is the document's path and the /K switch, nothing else: Qt sees only the
    // program's name, so that "-platform", "-display" or "-style" never act as its own options.
    const QStringList arguments = commandLineArguments(argc, argv);
    int qtArgc = 1;
    QApplication application(qtArgc, argv);
    QApplication::setApplicationName(QStringLiteral("QUILLPAD"));
    QApplication::setQuitOnLastWindowClosed(false); // the main window's Unload ends the program
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/app.png")));
    if (!platform::ansiCodecAvailable()) {
        std::fprintf(stderr, "quillpad: the GBK (code page 936) converter is missing from Qt\n");
        return EXIT_FAILURE;
    }
    QTranslator translator;
    installChineseTranslations(translator);
    platform::installFontSubstitutions();

    platform::QtHost host(arguments);
    platform::setHost(&host);

    app::Form1 form;
    form.load();
    app::LayoutMainWindow(form);
    return QApplication::exec();
}
