#pragma once

#include "platform/DialogForm.h"
#include "tools/TextTools.h"

#include <cstdint>

class QLineEdit;
class QPushButton;

namespace tools {

// The word count dialog: characters and bytes of the selection, or of the whole text when
// nothing is selected, and the lines of the main box as displayed. The figures are those of the
// moment it opened.
class Form8 : public platform::DialogForm {
    Q_OBJECT

public:
    explicit Form8(const MainWindow& main);

    // Opens the dialog modally with the figures of this moment. The dialog of a main window is
    // built once and hidden when closed, so that opening it again costs only the figures.
    static void open(const MainWindow& main);

    // How many characters of the text are the space U+0020.
    static std::int32_t CountSpace(QStringView sText);
    // The lines of a text box as it displays them, wrapped lines counted separately.
    static std::int32_t TxtLineCnt(const platform::TextBox& txtHandle);

    QLineEdit* Text1; // characters without spaces
    QLineEdit* Text2; // bytes without spaces
    QLineEdit* Text3; // bytes with spaces
    QLineEdit* Text4; // lines
    QPushButton* Command1;

private:
    // Takes the figures of the main box and the main window's "always on top" as they are now.
    void refresh();

    MainWindow m_main;
};

} // namespace tools
