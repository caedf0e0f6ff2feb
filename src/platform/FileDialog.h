#pragma once

#include "platform/Host.h"

namespace platform {

// Qt's own open or save dialog, in Chinese with Qt's translation, the same on every desktop. A
// save dialog wants an existing folder, and asks before replacing the file that will really be
// written, the filter's added extension included.
FileDialogAnswer runFileDialog(const FileDialogRequest& request);

} // namespace platform
