#pragma once

#include "platform/DialogForm.h"
#include "tools/TextTools.h"

class QListWidget;
class QPushButton;

namespace tools {

// The symbol dialog: 140 symbols of code page 936 in a ten-column list; the chosen one is
// inserted at the main box's caret.
class Form7 : public platform::DialogForm {
    Q_OBJECT

public:
    explicit Form7(const MainWindow& main);

    // Opens the dialog modally.
    static void open(const MainWindow& main);

    // The symbols in list order.
    static QStringList symbols();

    QListWidget* List1;
    QPushButton* Command1; // OK
    QPushButton* Command2; // Cancel

private:
    void Command1_Click();

    MainWindow m_main;
};

} // namespace tools
