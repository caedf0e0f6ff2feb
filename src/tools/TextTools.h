#pragma once

#include <QString>

#include <functional>

namespace platform {
class TextBox;
} // namespace platform

class QWidget;

// The text tools: find, date and time, numbers, symbols, word count and case conversion, each a
// dialog over the main window that reads and writes its text box.
namespace tools {

// What the tools see of the main window.
struct MainWindow {
    QWidget* form = nullptr;
    platform::TextBox* text = nullptr;
    // Whether the user keeps the main window above other windows.
    std::function<bool()> keptOnTop;
};

// Letter case of every character on its own, each mapped to exactly one character, so that
// positions in the result are positions in the original.
QString upperCaseEach(QStringView text);
QString lowerCaseEach(QStringView text);

// The character of a double-byte code of code page 936 (0xA2B1 gives ⒈).
QString doubleByteCharacter(int code);

} // namespace tools
