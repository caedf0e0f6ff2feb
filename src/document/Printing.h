#pragma once

namespace document {

// The print command: the print dialog, then the whole text on the default printer, whatever was
// chosen in the dialog. Cancelling prints nothing and says nothing; a print that fails is
// reported, and so is a spooler that does not answer. The text, the document state and the
// settings stay as they were.
void PrintDocument();

} // namespace document
