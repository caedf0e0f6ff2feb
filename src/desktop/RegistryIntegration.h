#pragma once

#include <QString>

// How the editor ties itself into the desktop: its path under App Paths, the open command of
// text files and an extra "open with" verb, in the registry and on the Linux desktop alike.
namespace desktop {

// The full path of the running executable, symbolic links resolved, however long it is.
QString ExePath();

// Records the executable's path under App Paths when it differs from what is recorded there,
// and keeps the desktop entry that names it.
void RegisterAppPath();

// On: the editor opens .txt, .ini and .inf files. Off: the open commands go back to Notepad's,
// and the desktop's defaults go back to what they were without the editor.
void AssociateTextFiles(bool on);

// On: ten file types get the verb "用 QUILLPAD 打开", and the editor is offered under "Open
// With" for them. Off: the verb and the offer go again; the extensions keep their classes.
void ExtendContextMenu(bool on);

} // namespace desktop
