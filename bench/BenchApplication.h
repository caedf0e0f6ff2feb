#pragma once

#include "platform/Fonts.h"
#include "platform/QtHost.h"

#include <QApplication>

// The application of a bench that builds the editor's widgets: on the platform QT_QPA_PLATFORM
// names, offscreen by default, with the editor's font substitutions and the real host, given an
// empty command line (no document to open).
class BenchApplication : public QApplication {
public:
    BenchApplication(int& argc, char** argv) : QApplication(offscreenByDefault(argc), argv)
    {
        platform::installFontSubstitutions();
        platform::setHost(&host_);
    }

private:
    // The platform is chosen before QApplication starts one; argc passes through.
    static int& offscreenByDefault(int& argc)
    {
        if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        return argc;
    }

    platform::QtHost host_{{}};
};
