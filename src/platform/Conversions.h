#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

// The run time's conversions between text and numbers, and between twips and pixels, and the
// lines of a text.
namespace platform {

// The text's lines: each CR LF, lone LF or lone CR ends one. What follows the last line end is
// the last line, empty when the text ends with a line end.
QStringList splitLines(const QString& text);

// The leading number of a text: blanks are skipped, a full stop is the decimal separator,
// an exponent (E or D) is accepted; a text without a number gives 0, and a number too small for
// a double gives 0. A number too large for a double throws std::overflow_error.
double val(const QString& text);

// Whole numbers from single- or double-precision values, a half going to the even neighbour.
// Values outside the type's range throw std::overflow_error, as the run time raised an error.
std::int16_t toInt16(double value);
std::int32_t toInt32(double value);

// "True" and "False" in any letter case, or a plain decimal number (0 is false). Other text,
// "nan" and "inf" among it, and a number too large for a double have no value.
std::optional<bool> toBool(const QString& text);

// The shortest decimal text that reads back as the same single-precision number: 12, 10.5.
QString singleText(float value);

// Booleans as the settings file writes them.
QString boolText(bool value);

// A date and time in the Simplified Chinese general format, date then time: 2009/5/14 6:08:09.
QString generalDateTimeText(const QDateTime& moment);
// A time of day in the Simplified Chinese long time format: 6:08:09, 23:04:00.
QString longTimeText(const QTime& time);

// 1440 twips make an inch; at 96 logical dots per inch a pixel is 15 twips.
double twipsPerPixel();
double pixelsToTwips(int pixels);
int twipsToPixels(double twips);

} // namespace platform
