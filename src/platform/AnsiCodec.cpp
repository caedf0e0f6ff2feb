#include "platform/AnsiCodec.h"

#include "platform/CodePage936.h"

#include <algorithm>

namespace platform {

namespace {

using namespace cp936;

constexpr char16_t PlaceholderBase = 0xDC00;

char16_t pairCharacter(unsigned char lead, unsigned char trail)
{
    if (lead < FirstLead || lead > LastLead || trail < FirstTrail || trail > LastTrail)
        return NoCharacter;
    return Pairs[(lead - FirstLead) * TrailCount + (trail - FirstTrail)];
}

// What a character outside the Basic Multilingual Plane encodes to: nothing or Missing.
std::uint16_t encodeAbovePlane0(char32_t codePoint)
{
    const auto* const end = IgnoredAbovePlane0 + IgnoredAbovePlane0Count;
    const auto* const range = std::upper_bound(
        IgnoredAbovePlane0, end, codePoint,
        [](char32_t value, const char32_t(&candidate)[2]) { return value < candidate[0]; });
    const bool ignored = range != IgnoredAbovePlane0 && codePoint <= (range - 1)[0][1];
    return ignored ? Nothing : Missing;
}

// A placeholder right after a high surrogate is the second half of a pair, not a placeholder.
bool isPlaceholderAt(QStringView text, qsizetype i)
{
    return isPlaceholder(text[i]) && !(i > 0 && text[i - 1].isHighSurrogate());
}

} // namespace

QChar placeholderFor(unsigned char byte)
{
    return QChar(char16_t(PlaceholderBase + byte));
}

bool isPlaceholder(QChar character)
{
    return (character.unicode() & 0xFF00) == PlaceholderBase;
}

// A sequence is a valid pair, else a valid single byte, else its first byte is undecodable and
// decoding goes on with the next byte, which may start a valid sequence of its own.
QString ansiToText(const QByteArray& bytes)
{
    const auto* in = reinterpret_cast<const unsigned char*>(bytes.constData());
    const qsizetype size = bytes.size();
    QString text(size, Qt::Uninitialized);
    QChar* out = text.data();
    for (qsizetype i = 0; i < size;) {
        const char16_t pair = i + 1 < size ? pairCharacter(in[i], in[i + 1]) : NoCharacter;
        if (pair != NoCharacter) {
            *out++ = QChar(pair);
            i += 2;
            continue;
        }
        const char16_t single = SingleBytes[in[i]];
        *out++ = single != NoCharacter ? QChar(single) : placeholderFor(in[i]);
        ++i;
    }
    text.truncate(out - text.constData());
    return text;
}

// Each placeholder is its byte; each other character is what the code page writes for it, a lone
// surrogate Missing, and a surrogate pair what its character outside the Basic Multilingual Plane
// encodes to. Calls write(entry) with each entry of the Units table's form, in order.
template <typename Write> void encodeEach(QStringView text, Write write)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar character = text[i];
        if (isPlaceholderAt(text, i)) {
            write(std::uint16_t(character.unicode() - PlaceholderBase));
        } else if (character.isHighSurrogate() && i + 1 < text.size() &&
                   text[i + 1].isLowSurrogate()) {
            write(encodeAbovePlane0(QChar::surrogateToUcs4(character, text[i + 1])));
            ++i;
        } else if (character.isSurrogate()) {
            write(Missing);
        } else {
            write(Units[character.unicode()]);
        }
    }
}

QByteArray textToAnsi(QStringView text)
{
    QByteArray bytes;
    bytes.reserve(text.size() * 2);
    encodeEach(text, [&bytes](std::uint16_t encoded) {
        if (encoded == Nothing)
            return;
        if (encoded > 0xFF)
            bytes += char(encoded >> 8);
        bytes += char(encoded & 0xFF);
    });
    return bytes;
}

qsizetype ansiByteLength(QStringView text)
{
    qsizetype length = 0;
    encodeEach(text, [&length](std::uint16_t encoded) {
        length += encoded == Nothing ? 0 : encoded > 0xFF ? 2 : 1;
    });
    return length;
}

} // namespace platform
