#include "platform/Conversions.h"

#include <QGuiApplication>
#include <QRegularExpression>
#include <QScreen>

#include <charconv>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <string_view>

namespace platform {

QStringList splitLines(const QString& text)
{
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != u'\r' && text[i] != u'\n')
            continue;
        lines << text.mid(start, i - start);
        if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    lines << text.mid(start);
    return lines;
}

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

// The characters of the leading number of a text in the form from_chars reads: blanks skipped
// anywhere in it, D taken as E, a dangling exponent or sign dropped. Empty when there is none.
std::string leadingNumber(const QString& text)
{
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
    while (!number.empty() &&
           (number.back() == 'e' || number.back() == '+' || number.back() == '-'))
        number.pop_back();
    if (!digits)
        return {};
    if (number.front() == '+')
        number.erase(0, 1);
    return number;
}

// Whether a number that from_chars found out of range is too large (rather than too small):
// its first significant digit stands at or above the units once the exponent is applied.
bool isTooLarge(std::string_view number)
{
    const size_t exponentAt = number.find('e');
    const std::string_view mantissa = number.substr(0, exponentAt);
    const size_t firstSignificant = mantissa.find_first_of("123456789");
    if (firstSignificant == std::string_view::npos)
        return false;
    const auto point = (long long)std::min(mantissa.find('.'), mantissa.size());
    const auto first = (long long)firstSignificant;
    long long order = first < point ? point - first - 1 : point - first;
    if (exponentAt != std::string_view::npos) {
        std::string_view digits = number.substr(exponentAt + 1);
        const bool negative = digits.starts_with('-');
        if (negative || digits.starts_with('+'))
            digits.remove_prefix(1);
        long long exponent = 0;
        for (const char d : digits) // capped: beyond any double's range either way
            exponent = std::min(exponent * 10 + (d - '0'), 1000000000LL);
        order += negative ? -exponent : exponent;
    }
    return order >= 0;
}

} // namespace

double val(const QString& text)
{
    const std::string number = leadingNumber(text);
    if (number.empty())
        return 0.0;
    double result = 0.0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), result);
    Q_UNUSED(end);
    if (error == std::errc::result_out_of_range) {
        // Too small a number is 0; too large a one is an overflow, as in any other conversion.
        if (isTooLarge(number))
            throw std::overflow_error("number too large");
        return 0.0;
    }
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
    // Only a plain decimal number counts: no "nan", "inf" or hexadecimal.
    static const QRegularExpression decimal(
        QStringLiteral("^[+-]?([0-9]+\\.?[0-9]*|\\.[0-9]+)([eEdD][+-]?[0-9]+)?$"));
    if (!decimal.match(word).hasMatch())
        return std::nullopt;
    try {
        return val(word) != 0.0;
    } catch (const std::overflow_error&) {
        return std::nullopt; // too large for a number is an error here too
    }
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
    return moment.date().toString(QStringLiteral("yyyy/M/d ")) + longTimeText(moment.time());
}

QString longTimeText(const QTime& time)
{
    return time.toString(QStringLiteral("H:mm:ss"));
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
