#pragma once

#include "platform/TextBox.h"

namespace app {

class Form1;

// The paste button follows the system clipboard: every change of its content, by this
// program or by another, enables the button exactly when the clipboard holds non-empty text.

// Starts watching the clipboard for the main window.
void HookTextBox(Form1& form);
// Enables the paste button exactly when the clipboard's text is not empty.
void UpdatePasteButton(Form1& form);
// Stops watching.
void UnhookTextBox();

// The toolbar and the Edit menu take the text box's own test of the clipboard: whether it offers
// text at all, empty text included.
using platform::clipboardOffersText;

} // namespace app
