#pragma once

#include <functional>

namespace document {

// Offers to save the changed document: 6 when the user chose Yes and a save was attempted
// (PromptSaveOk then tells whether it succeeded), 7 for No, 2 for Cancel or a failed box.
int TipSave();

// The New command: offers to save a changed document, then empties it.
void NewDocument();

// How the commands that load another file into the editor treat a changed document: they
// offer to save it first, and load only after No or a successful save.
void replaceDocument(const std::function<void()>& load);

} // namespace document
