#pragma once

#include <QString>

class QWidget;

namespace platform {

// A modal message box with the run time's style codes and results, with Chinese buttons
// whatever the user's locale.
int showMessageBox(QWidget* parent, const QString& text, int style, const QString& title);

} // namespace platform
