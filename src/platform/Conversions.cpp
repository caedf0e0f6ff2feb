#include "platform/Conversions.h"

#include <QGuiApplication>
#include <QScreen>

#include <charconv>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace platform {

namespace {

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r';
}

template <typename Int> Int roundHalfEven(double value)
{
    if (std::isnan(value))
        throw std::overflow_error("not a number");
    const double rounded = std::nearbyint(value); // the default rounding mode is half to even
    if (rounded < double(std::numeric_limits<Int>::min()) ||
        rounded > double(std::numeric_limits<Int>::max()))
        throw std::overflow_error("overflow");
    return static_cast<Int>(rounded);
}

} // namespace

double val(const QString& text)
{
    // Collect the characters of the leading number, skipping blanks anywhere in it.
    std::string number;
    bool digits = false, point = false, exponent = false;
    for (const QChar c : text) {
        if (isBlank(c))
            continue;
        const char ch = c.toLatin1();
        const bool signAllowed = number.empty() || number.back() == 'e';
        if ((ch == '+' || ch == '-') && signAllowed) {
            number += ch;
        } else if (ch >= '0' && ch <= '9') {
            number += ch;
            digits = true;
        } else if (ch == '.' && !point && !exponent) {
            number += ch;
            point = true;
        } else if ((ch == 'e' || ch == 'E' || ch == 'd' || ch == 'D') && digits && !exponent) {
            number += 'e';
            exponent = true;
        } else {
            break;
        }
    }
    // A dangling exponent or sign adds nothing to the value.
    while (!number.empty() &&
           (number.back() == 'e' || number.back() == '+' || number.back() == '-'))
        number.pop_back();
    if (!digits)
        return 0.0;
    const char* first = number.data();
    if (*first == '+')
        ++first;
    double result = 0.0;
    std::from_chars(first, number.data() + number.size(), result);
    return result;
}

std::int16_t toInt16(double value)
{
    return roundHalfEven<std::int16_t>(value);
}

std::int32_t toInt32(double value)
{
    return roundHalfEven<std::int32_t>(value);
}

std::optional<bool> toBool(const QString& text)
{
    const QString word = text.trimmed();
    if (word.compare(u"True", Qt::CaseInsensitive) == 0)
        return true;
    if (word.compare(u"False", Qt::CaseInsensitive) == 0)
        return false;
    bool isNumber = false;
    const double number = word.toDouble(&isNumber);
    if (!isNumber)
        return std::nullopt;
    return number != 0.0;
}

QString singleText(float value)
{
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    QString text = QString::fromLatin1(buffer, result.ptr - buffer);
    return text.replace(u'e', u'E');
}

QString boolText(bool value)
{
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

QString generalDateTimeText(const QDateTime& moment)
{
    return moment.toString(QStringLiteral("yyyy/M/d H:mm:ss"));
}

double twipsPerPixel()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    const double dpi = screen ? screen->logicalDotsPerInch() : 96.0;
    return 1440.0 / (dpi > 0 ? dpi : 96.0);
}

double pixelsToTwips(int pixels)
{
    return pixels * twipsPerPixel();
}

int twipsToPixels(double twips)
{
    return static_cast<int>(std::lround(twips / twipsPerPixel()));
}

} // namespace platform
