#pragma once

#include "platform/DialogForm.h"
#include "tools/TextTools.h"

#include <cstdint>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace tools {

// The find dialog: searches the main text box downwards or upwards, with or without regard to
// letter case, and selects each match there. It stays open and on top beside the main window.
class Form3 : public platform::DialogForm {
    Q_OBJECT

public:
    // Loads the dialog: the main box's selection becomes the search text.
    explicit Form3(const MainWindow& main);

    // Opens the dialog modeless, or brings the open one to the front.
    static void open(const MainWindow& main);

    // Find next.
    void Command1_Click();

    // 0 when no search has run since the dialog was last activated; otherwise the 1-based
    // position where the next candidate begins (downwards) or ends (upwards).
    std::int32_t searchPos() const { return SearchPos; }

    QLineEdit* Text1;
    QCheckBox* Check1;
    QRadioButton* Option1; // upwards
    QRadioButton* Option2; // downwards
    QPushButton* Command1;
    QPushButton* Command2;

protected:
    bool event(QEvent* event) override;

private:
    void Form_Activate();
    void Text1_Change();
    void moveSearchPos(int offset);
    bool findUpwards(const QString& document, const QString& target);
    bool findDownwards(const QString& document, const QString& target);
    void showSearchedMessage();

    MainWindow m_main;
    std::int32_t SearchPos = 0;
    // Whether the user went to another window of the editor since the dialog was last active
    // (true until its first activation). Only coming back from there runs the activate step:
    // coming back from the dialog's own message box or from another program keeps the search
    // going on from the last match.
    bool m_cameFromAnotherWindow = true;
};

} // namespace tools
