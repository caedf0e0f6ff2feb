#pragma once

#include <cstdint>
#include <optional>

namespace platform {

// Qt's colour dialog, in Chinese with Qt's translation, over the active window. It opens on
// black with sixteen black custom colours each time; the custom colours the user had in other
// Qt programs are put back afterwards. Returns the chosen colour as 0x00BBGGRR.
std::optional<std::uint32_t> runColorDialog();

// Qt's print dialog over the active window, starting from the default printer, one copy, pages
// 1 to 1. True when the user confirms printing; the choices made in it are not kept.
bool runPrintDialog();

} // namespace platform
