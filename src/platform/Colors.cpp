#include "platform/Colors.h"

namespace platform {

bool isSystemColor(std::uint32_t value)
{
    return (value & 0xFF000000u) == SystemColorFlag;
}

QColor resolveColor(std::uint32_t value, const QPalette& palette)
{
    if (!isSystemColor(value))
        return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));

    // The system colour indices of the original desktop, mapped to the nearest palette role.
    switch (value & 0xFF) {
    case 1:  // desktop
    case 2:  // active caption
    case 13: // highlight
        return palette.color(QPalette::Highlight);
    case 14: // highlighted text
        return palette.color(QPalette::HighlightedText);
    case 4:  // menu
    case 15: // button face
        return palette.color(QPalette::Button);
    case 5: // window
        return palette.color(QPalette::Base);
    case 7: // menu text
    case 8: // window text
        return palette.color(QPalette::Text);
    case 16: // button shadow
        return palette.color(QPalette::Dark);
    case 17: // grey text
        return palette.color(QPalette::Disabled, QPalette::Text);
    case 18: // button text
        return palette.color(QPalette::ButtonText);
    case 20: // button highlight
        return palette.color(QPalette::Light);
    case 23: // tooltip text
        return palette.color(QPalette::ToolTipText);
    case 24: // tooltip background
        return palette.color(QPalette::ToolTipBase);
    default:
        return palette.color(QPalette::Window);
    }
}

} // namespace platform
