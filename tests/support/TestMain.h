#pragma once

#include "platform/Fonts.h"
#include "support/ScriptedHost.h"

#include <QApplication>
#include <QTest>

// A test program's main(): a real application on the offscreen platform, with the scripted
// host installed before any test runs.
#define QUILLPAD_TEST_MAIN(TestClass)                                                              \
    int main(int argc, char** argv)                                                                \
    {                                                                                              \
        QApplication app(argc, argv);                                                              \
        platform::installFontSubstitutions();                                                      \
        platform::setHost(&testing::scriptedHost());                                               \
        TestClass test;                                                                            \
        return QTest::qExec(&test, argc, argv);                                                    \
    }
