#include "app/Form1.h"
#include "app/Layout.h"
#include "document/Recovery.h"
#include "platform/Fonts.h"
#include "platform/Paths.h"
#include "platform/QtHost.h"
#include "platform/TerminationSignals.h"
#include "platform/X11.h"

#include <QApplication>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QThread>
#include <QTranslator>

#include <csignal>
#include <cstdio>
#include <cstdlib>

namespace {

// Qt's messages while the application starts, held back until it is known whether a window
// can be opened at all.
QStringList startMessages;

// The hot key, always-on-top and translucency need X11; under Wayland the editor runs
// through XWayland.
void chooseX11()
{
    const char* platformName = std::getenv("QT_QPA_PLATFORM");
    if (!platformName || !*platformName)
        qputenv("QT_QPA_PLATFORM", "xcb");
}

// Qt ends the program with a fatal message, and a core dump, when it cannot open the display.
// While the application starts, that becomes one plain line and an ordinary failure; Qt's other
// messages of that time are held back and shown once the start has gone through. Asking the
// display beforehand would cost a second X connection on every start.
void failPlainlyWithoutDisplay(QtMsgType type, const QMessageLogContext& context,
                               const QString& message)
{
    if (type != QtFatalMsg) {
        startMessages << qFormatLogMessage(type, context, message);
        return;
    }
    const char* display = std::getenv("DISPLAY");
    std::fprintf(stderr, "quillpad: cannot open a window: %s\n",
                 display && *display ? "the X display named by DISPLAY does not answer"
                                     : "no X display (DISPLAY is not set)");
    std::_Exit(EXIT_FAILURE);
}

QtMessageHandler qtMessageHandler = nullptr;

// When the X server goes away, Qt's X11 platform says so in a warning and then ends the process
// with exit(), which runs no event handler and destroys Qt's fonts before any exit hook of ours
// could read the text. The warning comes while everything still works: the unsaved text goes to
// disk first.
void keepTextWhenTheDisplayIsLost(QtMsgType type, const QMessageLogContext& context,
                                  const QString& message)
{
    if (type == QtWarningMsg && QThread::currentThread() == qApp->thread() &&
        platform::x11ConnectionBroken())
        document::keepUnsavedTextNow();
    qtMessageHandler(type, context, message);
}

void showStartMessages()
{
    for (const QString& message : std::as_const(startMessages))
        std::fprintf(stderr, "%s\n", qPrintable(message));
    startMessages.clear();
}

// Qt's own dialogs and buttons speak Chinese whatever the user's locale.
void installChineseTranslations(QTranslator& translator)
{
    if (translator.load(QStringLiteral("qtbase_zh_CN"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&translator);
}

// The arguments after the program's name, as paths from their bytes: a path that is not UTF-8
// still names its file.
QStringList commandLineArguments(int argc, char** argv)
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << platform::pathFromBytes(argv[i]);
    return arguments;
}

} // namespace

int main(int argc, char** argv)
{
    // A write beyond the file size limit (ulimit -f) then fails with EFBIG like any failed
    // write, instead of the signal's default action ending the editor with the user's text.
    std::signal(SIGXFSZ, SIG_IGN);
    chooseX11();
    // The command line is the document's path and the /K switch, nothing else: Qt sees only the
    // program's name, so that "-platform", "-display" or "-style" never act as its own options.
    const QStringList arguments = commandLineArguments(argc, argv);
    int qtArgc = 1;
    qtMessageHandler = qInstallMessageHandler(failPlainlyWithoutDisplay);
    QApplication application(qtArgc, argv);
    qInstallMessageHandler(keepTextWhenTheDisplayIsLost);
    showStartMessages();
    QApplication::setApplicationName(QStringLiteral("QUILLPAD"));
    QApplication::setQuitOnLastWindowClosed(false); // the main window's Unload ends the program
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/app.png")));
    QTranslator translator;
    installChineseTranslations(translator);
    platform::installFontSubstitutions();

    platform::QtHost host(arguments);
    platform::setHost(&host);

    app::Form1 form;
    // Taken before the start-up sequence, which may wait on a question.
    platform::TerminationSignals endSignals;
    QObject::connect(&endSignals, &platform::TerminationSignals::received, &form,
                     &app::Form1::endWithoutAsking);
    form.load();
    if (host.endRequested())
        return 0;
    app::LayoutMainWindow(form);
    return QApplication::exec();
}
