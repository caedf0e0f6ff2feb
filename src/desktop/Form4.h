#pragma once

#include "platform/DialogForm.h"

class QLabel;
class QPushButton;

namespace desktop {

// The about box: the program's icon, name and version. Only its button and its close box
// close it; Esc does not.
class Form4 : public platform::DialogForm {
    Q_OBJECT

public:
    // `mainOnTop`: whether the main window is kept on top, which the box then follows.
    Form4(QWidget* owner, bool mainOnTop);

    QLabel* Image1 = nullptr;
    QLabel* Label1 = nullptr;
    QPushButton* Command1 = nullptr;

private:
    void load(bool mainOnTop);
};

// Shows the about box over the main window and returns when it has been closed.
void showAbout(QWidget* owner, bool mainOnTop);

} // namespace desktop
