#pragma once

#include "platform/DialogForm.h"
#include "tools/TextTools.h"

class QCheckBox;
class QPushButton;
class QRadioButton;

namespace tools {

// The case conversion dialog: converts the letters of the selection, or of the whole text, to
// upper or lower case, and leaves the selection where it was.
class Form9 : public platform::DialogForm {
    Q_OBJECT

public:
    explicit Form9(const MainWindow& main);

    // Opens the dialog modally.
    static void open(const MainWindow& main);

    // Converts to upper case (`Upp`) or lower case; the whole text when "转换所有" is checked.
    void ConvertLetter(bool Upp);

    QRadioButton* Option2; // lower case
    QRadioButton* Option3; // upper case
    QCheckBox* Check1;     // the whole text
    QPushButton* Command1; // OK
    QPushButton* Command2; // Cancel

private:
    static void replaceLeavingNoUndo(platform::TextBox& box, const QString& replacement);

    MainWindow m_main;
};

} // namespace tools
