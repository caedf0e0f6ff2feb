#pragma once

#include <QColor>
#include <QPalette>

#include <cstdint>

class QWidget;

// Colours as the run time stores them: 0x00BBGGRR, or 0x800000nn naming a system colour.
namespace platform {

constexpr std::uint32_t SystemColorFlag = 0x80000000u;
constexpr std::uint32_t SystemWindowBackground = SystemColorFlag | 5; // COLOR_WINDOW
constexpr std::uint32_t SystemWindowText = SystemColorFlag | 8;       // COLOR_WINDOWTEXT

bool isSystemColor(std::uint32_t value);

// The colour a value shows as; system colours come from the palette.
QColor resolveColor(std::uint32_t value, const QPalette& palette);

// The value of an RGB colour, 0x00BBGGRR.
std::uint32_t colorValue(const QColor& color);

// The BackColor and ForeColor of a control (a label, a picture box): the value is kept as given,
// a system colour unresolved, and shown through the control's palette.
void setBackColor(QWidget* control, std::uint32_t value);
std::uint32_t backColor(const QWidget* control);
void setForeColor(QWidget* control, std::uint32_t value);
std::uint32_t foreColor(const QWidget* control);

} // namespace platform
