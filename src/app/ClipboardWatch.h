#pragma once

namespace app {

class Form1;

// The paste button follows the system clipboard: every change of its content, by this
// program or by another, enables the button exactly when the clipboard holds non-empty text.
//
// The command state answers from what the clipboard monitor last learnt, refreshed by each
// change and when the program is activated: asking the clipboard is a question to the program
// that owns it, which may answer late or never, and the command state asks on every key.

// Starts watching the clipboard for the main window.
void HookTextBox(Form1& form);
// Enables the paste button exactly when the clipboard's text is not empty.
void UpdatePasteButton(Form1& form);
// Stops watching.
void UnhookTextBox();

// The toolbar's and the Edit menu's test: whether the clipboard offers text at all, empty text
// included, as the text box reads it.
bool clipboardOffersText();

} // namespace app
