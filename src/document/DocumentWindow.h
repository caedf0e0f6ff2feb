#pragma once

#include <QString>

class QAction;

namespace platform {
class Form;
class MenuControlArray;
class StatusBar;
class TextBox;
} // namespace platform

namespace document {

// The parts of the main window that show the document: the caption and busy pointer of the
// form, the text box, the path in status-bar panel 3, and the recent-file menu items.
struct DocumentWindow {
    platform::Form* form = nullptr;
    platform::TextBox* text = nullptr;
    platform::StatusBar* statusBar = nullptr;
    platform::MenuControlArray* recentMenu = nullptr;
    QAction* recentSeparator = nullptr;
};

// Shows which document is open: the caption "QUILLPAD - " + title, and status-bar panel 3.
void showDocumentName(const QString& title, const QString& panelText);
// Status-bar panel 3 alone.
void showPathPanel(const QString& text);

// The main window attaches itself when it is built.
void attachWindow(const DocumentWindow& window);
const DocumentWindow& window();

} // namespace document
