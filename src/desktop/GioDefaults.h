#pragma once

#include <QByteArray>

// What a GIO desktop (GNOME, Xfce, most file managers, `gio open`) takes for the default
// application of a MIME type, asked of GIO itself: its rules (explicit defaults, then "Open With"
// additions, then each folder's applications) are its own, and xdg-utils read the same files
// by other rules. GIO is loaded only when asked, so the editor starts without it.
namespace desktop {

// The desktop file id GIO opens files of the type with, passing over `ignoredId`: when that is
// GIO's default, the first other application GIO recommends for the type. Empty where GIO has
// none or is not installed.
QByteArray gioDefaultApplication(const QByteArray& mimeType, const QByteArray& ignoredId);

} // namespace desktop
