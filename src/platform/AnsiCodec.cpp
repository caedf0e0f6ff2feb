#include "platform/AnsiCodec.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <array>

namespace platform {

namespace {

constexpr const char* CodePageName = "windows-936";
constexpr QStringConverter::Flags Stateless = QStringConverter::Flag::Stateless;

constexpr char16_t PlaceholderBase = 0xDC00;
// A noncharacter, which no sequence of the code page decodes to: "this sequence is not valid".
constexpr char16_t NoCharacter = 0xFFFF;

constexpr int FirstLead = 0x81;
constexpr int LastLead = 0xFE;
constexpr int FirstTrail = 0x40;
constexpr int LastTrail = 0xFE;

// What every one- and two-byte sequence decodes to, or NoCharacter.
struct DecodeTable {
    std::array<char16_t, 256> single;
    std::array<char16_t, (LastLead - FirstLead + 1) * 256>
        pairs; // at (lead - FirstLead) * 256 + trail

    char16_t pair(unsigned char lead, unsigned char trail) const
    {
        return lead >= FirstLead && lead <= LastLead ? pairs[(lead - FirstLead) * 256 + trail]
                                                     : NoCharacter;
    }
};

// The converter's output for one sequence names a character when it is exactly one character
// other than the replacement character; a refused pair comes out as a replacement character
// followed by the second byte read afresh.
char16_t onlyCharacter(QStringView output)
{
    return output.size() == 1 && output[0] != QChar::ReplacementCharacter ? output[0].unicode()
                                                                          : NoCharacter;
}

// Asks the converter about every sequence once, on the first decode. Asking pair by pair costs
// milliseconds, so all pairs go through in one buffer, each followed by a line feed: a line feed
// is never a trail byte and always decodes to itself, so the output up to each line feed belongs
// to one pair. Bytes outside the trail range never complete a pair in this code page.
DecodeTable buildDecodeTable()
{
    DecodeTable table;
    table.single.fill(NoCharacter);
    table.pairs.fill(NoCharacter);
    QStringDecoder decoder(CodePageName, Stateless);
    for (int byte = 0; byte < 256; ++byte)
        table.single[byte] = onlyCharacter(QString(decoder.decode(QByteArray(1, char(byte)))));

    QByteArray pairs;
    for (int lead = FirstLead; lead <= LastLead; ++lead) {
        for (int trail = FirstTrail; trail <= LastTrail; ++trail)
            pairs.append(char(lead)).append(char(trail)).append('\n');
    }
    const QString output = decoder.decode(pairs);
    qsizetype start = 0;
    for (int lead = FirstLead; lead <= LastLead; ++lead) {
        for (int trail = FirstTrail; trail <= LastTrail; ++trail) {
            const qsizetype end = output.indexOf(u'\n', start);
            if (end < 0)
                return table; // the rest stay undecodable: placeholders, so still lossless
            table.pairs[(lead - FirstLead) * 256 + trail] =
                onlyCharacter(QStringView(output).sliced(start, end - start));
            start = end + 1;
        }
    }
    return table;
}

const DecodeTable& decodeTable()
{
    static const DecodeTable table = buildDecodeTable();
    return table;
}

// A placeholder right after a high surrogate is the second half of a pair, not a placeholder.
bool isPlaceholderAt(QStringView text, qsizetype i)
{
    return isPlaceholder(text[i]) && !(i > 0 && text[i - 1].isHighSurrogate());
}

} // namespace

bool ansiCodecAvailable()
{
    return QStringDecoder(CodePageName).isValid() && QStringEncoder(CodePageName).isValid();
}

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
    const DecodeTable& table = decodeTable();
    const auto* in = reinterpret_cast<const unsigned char*>(bytes.constData());
    const qsizetype size = bytes.size();
    QString text(size, Qt::Uninitialized);
    QChar* out = text.data();
    for (qsizetype i = 0; i < size;) {
        const char16_t pair = i + 1 < size ? table.pair(in[i], in[i + 1]) : NoCharacter;
        if (pair != NoCharacter) {
            *out++ = QChar(pair);
            i += 2;
            continue;
        }
        const char16_t single = table.single[in[i]];
        *out++ = single != NoCharacter ? QChar(single) : placeholderFor(in[i]);
        ++i;
    }
    text.truncate(out - text.constData());
    return text;
}

// The text between placeholders goes through the converter, which turns what the code page lacks
// (a lone surrogate included) into '?'; each placeholder is its byte. The converter keeps a high
// surrogate at the very end back, waiting for its second half, so that one is written here.
QByteArray textToAnsi(QStringView text)
{
    const bool endsInHalfPair = !text.isEmpty() && text.back().isHighSurrogate();
    if (endsInHalfPair)
        text.chop(1);
    QStringEncoder encoder(CodePageName, Stateless);
    QByteArray bytes;
    bytes.reserve(text.size() * 2);
    qsizetype runStart = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!isPlaceholderAt(text, i))
            continue;
        bytes += encoder.encode(text.sliced(runStart, i - runStart));
        bytes += char(text[i].unicode() - PlaceholderBase);
        runStart = i + 1;
    }
    bytes += encoder.encode(text.sliced(runStart));
    if (endsInHalfPair)
        bytes += '?';
    return bytes;
}

qsizetype ansiByteLength(QStringView text)
{
    return textToAnsi(text).size();
}

} // namespace platform
