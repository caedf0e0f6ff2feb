#include "document/DocumentState.h"

namespace document {

void resetDocumentState()
{
    DocModified = false;
    CurrentFile.clear();
    CurrentTitle.clear();
    LastDialogFile.clear();
    SaveAborted = false;
    PromptSaveOk = false;
    SaveAsPath.clear();
    TempText.clear();
}

} // namespace document
