#pragma once

namespace app {

class Form1;

// What the layout of the main window depends on, in twips.
struct LayoutInput {
    bool minimized;
    double scaleLeft, scaleTop, scaleWidth, scaleHeight;
    bool toolbarVisible;
    double toolbarHeight;
    bool statusBarVisible;
    double statusBarHeight;
};

// The text box's place, in twips.
struct TextBoxPlace {
    double left, top, width, height;
    bool operator==(const TextBoxPlace&) const = default;
};

// Where the text box goes: between the bars, filling the client area. A window that is
// minimised or whose client area is 1000 twips or less either way keeps the box where it was.
// The height never goes below zero, even when the toolbar is taller than the client area.
TextBoxPlace layoutTextBox(const LayoutInput& window, const TextBoxPlace& current);

// Lays out the main window's text box between its bars.
void LayoutMainWindow(Form1& form);

} // namespace app
