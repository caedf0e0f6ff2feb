#pragma once

#include <QString>

#include <cstdint>

namespace platform {
class Form;
class MenuItem;
class StatusBar;
class TextBox;
class Toolbar;
} // namespace platform

// Config.ini: the main window's placement, the text box's font, colours and alignment, the bars,
// the window options and the recent files, read once at start-up and written once at shut-down.
namespace settings {

// The parts of the main window that the settings file restores and records.
struct MainWindow {
    platform::Form* form;
    platform::TextBox* text;
    platform::Toolbar* toolbar;
    platform::StatusBar* statusBar;
    platform::MenuItem* mnuLeft;
    platform::MenuItem* mnuRight;
    platform::MenuItem* mnuCenter;
    platform::MenuItem* mnuToolbar;
    platform::MenuItem* mnuStatusbar;
    platform::MenuItem* mnuFore;
    platform::MenuItem* mnuWndTran;
    platform::MenuItem* mnuAssocTxt;
    platform::MenuItem* mnuAssocMenu;
};

// The window's normal placement in twips, as shut-down hands it over.
struct Placement {
    std::int32_t left;
    std::int32_t top;
    std::int32_t width;
    std::int32_t height;
};

// Where the file lives: beside the executable when this user may rewrite the file there, or when
// there is none and the folder is writable (a portable copy); otherwise in the user's own
// configuration folder, so that an installation in a system folder keeps each user's settings
// and never shows one user another's (a file another user left beside the program is not read).
// Empty when the host gives no configuration folder: there is then no file to read or write.
QString ConfigPath();

// The value of a line: the text after its first "=", or the whole line without one.
QString GetConfigValue(const QString& configInfo);

// Applies the file line by line. Without a file the window gets its first size and the default
// marks. A line that is missing, does not convert or holds a value a control refuses ends the
// reading quietly: what came before it stays applied.
void ReadConfig(const MainWindow& window);

// Writes the whole file again, replacing the old one only once the new one is complete, so a
// full disk or an interrupted exit keeps the previous settings. Failures are not reported.
void SaveConfig(const MainWindow& window, const Placement& saved);

} // namespace settings
