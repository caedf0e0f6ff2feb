#pragma once

#include <QFont>
#include <QString>
#include <QStringList>

// The fonts of the original desktop do not exist here; these helpers stand the nearest
// installed faces in for them and make every CJK character use Simplified Chinese glyphs.
namespace platform {

// Registers the stand-ins (Fixedsys, 宋体/SimSun, MS Sans Serif) with Qt's font matching and
// sets the application's dialog font. Call once after the application object exists.
void installFontSubstitutions();

// A font of the named face and size in points. The Simplified Chinese faces follow the named
// face, so CJK characters never fall back to Japanese or Traditional glyph shapes.
QFont makeFont(const QString& name, double points);

// A font as makeFont() gives it, with the bold, italic, underline and strikethrough of `styles`.
QFont makeStyledFont(const QString& name, double points, const QFont& styles);

// The screen's font names: every installed family by its family name, and the names of the
// stand-ins, each once. A family that several foundries make is listed once, without them.
QStringList screenFontNames();

// The face a name stands for on this system ("Fixedsys" gives a CJK face whose Latin
// characters are all one width and half the CJK width).
QString substituteFamily(const QString& name);

} // namespace platform
