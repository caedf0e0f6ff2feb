#pragma once

// The Help menu's commands.
namespace desktop {

// Opens Help.chm from the program's folder with the desktop's viewer for it, or says that it
// is missing.
void openHelpFile();

} // namespace desktop
