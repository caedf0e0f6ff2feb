#pragma once

class QWidget;

// Window options of top-level windows: staying above other windows and being see-through.
namespace desktop {

// Keeps a top-level window above normal windows (_NET_WM_STATE_ABOVE on X11) or lets it go.
// A shown window stays shown: it is neither hidden nor re-created.
void SetTopMost(QWidget* window, bool on);

// Makes a top-level window translucent (opacity 170/255) or opaque again.
void SetTranslucent(QWidget* window, bool on);

// The rule every dialog follows while it loads: when the main window is kept on top (its
// "always on top" menu item is checked), the dialog puts itself on top too, so that it does not
// open behind the main window. Call it from the dialog's load code with the item's checked
// state; nothing happens when mainOnTop is false.
void applyDialogTopMost(QWidget* dialog, bool mainOnTop);

} // namespace desktop
