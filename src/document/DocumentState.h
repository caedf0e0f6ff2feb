#pragma once

#include <QString>

// The one open document: whether it changed, which file it belongs to, and the flags through
// which a save started from the save prompt reports back.
namespace document {

inline bool DocModified = false;
inline QString CurrentFile;
inline QString CurrentTitle;
inline QString LastDialogFile;
inline bool SaveAborted = false;
inline bool PromptSaveOk = false;
inline QString SaveAsPath;
inline QString TempText;

// Back to the state of a program that has just started.
void resetDocumentState();

} // namespace document
