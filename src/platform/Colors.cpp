#include "platform/Colors.h"

#include <QApplication>
#include <QVariant>
#include <QWidget>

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

std::uint32_t colorValue(const QColor& color)
{
    const QColor rgb = color.toRgb();
    return std::uint32_t(rgb.red()) | std::uint32_t(rgb.green()) << 8 |
           std::uint32_t(rgb.blue()) << 16;
}

namespace {

// The values as given live in a property of the control, the colours it shows in its palette.
void setControlColor(QWidget* control, const char* property, QPalette::ColorRole role,
                     std::uint32_t value)
{
    control->setProperty(property, QVariant::fromValue(value));
    QPalette palette = control->palette();
    palette.setColor(role, resolveColor(value, QApplication::palette(control)));
    control->setPalette(palette);
}

std::uint32_t controlColor(const QWidget* control, const char* property, QPalette::ColorRole role)
{
    const QVariant value = control->property(property);
    return value.isValid() ? value.value<std::uint32_t>()
                           : colorValue(control->palette().color(role));
}

} // namespace

void setBackColor(QWidget* control, std::uint32_t value)
{
    control->setAutoFillBackground(true);
    setControlColor(control, "BackColor", QPalette::Window, value);
}

std::uint32_t backColor(const QWidget* control)
{
    return controlColor(control, "BackColor", QPalette::Window);
}

void setForeColor(QWidget* control, std::uint32_t value)
{
    setControlColor(control, "ForeColor", QPalette::WindowText, value);
}

std::uint32_t foreColor(const QWidget* control)
{
    return controlColor(control, "ForeColor", QPalette::WindowText);
}

} // namespace platform
