#pragma once

#include "platform/Fonts.h"
#include "support/ScriptedHost.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <ftw.h>

namespace testing {

// Points the user's folders into a temporary folder, so that whatever Qt or the code under test
// keeps there (a file dialog's recent places, say) stays inside the test run.
inline void useTemporaryHome(const QTemporaryDir& home)
{
    for (const char* variable :
         {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"})
        qputenv(variable, QFile::encodeName(home.path()));
}

// Removes the folder and all in it by the bytes of their names: QTemporaryDir leaves names that
// are not UTF-8 behind.
inline void removeTree(const QByteArray& folder)
{
    constexpr int openFolders = 16;
    ::nftw(
        folder.constData(),
        [](const char* name, const struct stat*, int, FTW*) { return std::remove(name); },
        openFolders, FTW_DEPTH | FTW_PHYS);
}

} // namespace testing

// A test program's main(): a real application on the offscreen platform, with the scripted
// host installed and the user's folders made temporary before any test runs.
#define QUILLPAD_TEST_MAIN(TestClass)                                                              \
    int main(int argc, char** argv)                                                                \
    {                                                                                              \
        const QTemporaryDir home;                                                                  \
        testing::useTemporaryHome(home);                                                           \
        QApplication app(argc, argv);                                                              \
        platform::installFontSubstitutions();                                                      \
        platform::setHost(&testing::scriptedHost());                                               \
        TestClass test;                                                                            \
        return QTest::qExec(&test, argc, argv);                                                    \
    }
