#pragma once

#include "platform/DialogForm.h"
#include "tools/TextTools.h"

#include <array>
#include <cstdint>

class QLineEdit;
class QListWidget;
class QPushButton;

namespace tools {

// The number dialog: inserts one numbering mark (3, c, C, 三, ⑶, ③, ㈢) at the main box's caret,
// after checking the number against the chosen style's range.
class Form6 : public platform::DialogForm {
    Q_OBJECT

public:
    explicit Form6(const MainWindow& main);

    // Opens the dialog modally.
    static void open(const MainWindow& main);

    // The Chinese numerals 一 to 十 for 1 to 10; any other number gives 一.
    static QString GetObjstr(std::int16_t sourceStr);

    QLineEdit* Text1;
    QListWidget* List1;
    QPushButton* Command1; // OK
    QPushButton* Command2; // Cancel

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void InitForm();
    void Command1_Click();

    static constexpr int Styles = 7;
    static constexpr int Numbers = 26;
    MainWindow m_main;
    // The mark of each style (row) and number 1 to 26 (column).
    std::array<std::array<QString, Numbers>, Styles> NumberMarks;
};

} // namespace tools
