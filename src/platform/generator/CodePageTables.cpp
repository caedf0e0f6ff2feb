// Writes the tables of code page 936 that the editor's converter reads (see
// platform/CodePage936.h), as C++ source, from the code page converter of the Qt the editor is
// built with. The editor then converts with table look-ups and never opens that converter: no
// converter data to load at start-up, and the same mapping, sequence for sequence and character
// for character.
//
// Usage: CodePageTables OUTPUT.cpp

#include "platform/CodePage936.h"

#include <QFile>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTextStream>

#include <cstdio>
#include <optional>
#include <vector>

using namespace platform::cp936;

namespace {

constexpr const char* CodePageName = "windows-936";
constexpr QStringConverter::Flags Stateless = QStringConverter::Flag::Stateless;

// The converter's output for one sequence names a character when it is exactly one character
// other than the replacement character; a refused pair comes out as a replacement character
// followed by the second byte read afresh.
char16_t onlyCharacter(QStringView output)
{
    return output.size() == 1 && output[0] != QChar::ReplacementCharacter ? output[0].unicode()
                                                                          : NoCharacter;
}

std::vector<char16_t> singleBytes(QStringDecoder& decoder)
{
    std::vector<char16_t> table;
    for (int byte = 0; byte < 256; ++byte)
        table.push_back(onlyCharacter(QString(decoder.decode(QByteArray(1, char(byte))))));
    return table;
}

// Every pair goes through in one buffer, each followed by a line feed: a line feed is never a
// trail byte and always decodes to itself, so the output up to each line feed belongs to one pair.
std::vector<char16_t> pairs(QStringDecoder& decoder)
{
    QByteArray input;
    for (int lead = FirstLead; lead <= LastLead; ++lead) {
        for (int trail = FirstTrail; trail <= LastTrail; ++trail)
            input.append(char(lead)).append(char(trail)).append('\n');
    }
    const QString output = decoder.decode(input);
    std::vector<char16_t> table;
    for (qsizetype start = 0; start < output.size();) {
        const qsizetype end = output.indexOf(u'\n', start);
        table.push_back(onlyCharacter(QStringView(output).sliced(start, end - start)));
        start = end + 1;
    }
    return table;
}

// The bytes the converter writes for text, as a table entry: a byte, a lead byte times 256 plus a
// trail byte, or Nothing; no entry when it writes anything else.
std::optional<std::uint16_t> encoded(QStringEncoder& encoder, QStringView text)
{
    const QByteArray bytes = encoder.encode(text);
    if (bytes.isEmpty())
        return Nothing;
    if (bytes.size() == 1)
        return uchar(bytes[0]);
    if (bytes.size() == 2)
        return std::uint16_t(uchar(bytes[0]) * 256 + uchar(bytes[1]));
    return std::nullopt;
}

// What each code unit encodes to; surrogates, which are not characters alone, get `missing`.
std::optional<std::vector<std::uint16_t>> units(QStringEncoder& encoder, std::uint16_t missing)
{
    std::vector<std::uint16_t> table;
    for (int unit = 0; unit < 0x10000; ++unit) {
        const QChar character{char16_t(unit)};
        const std::optional<std::uint16_t> bytes =
            character.isSurrogate() ? missing : encoded(encoder, QStringView(&character, 1));
        if (!bytes)
            return std::nullopt;
        table.push_back(*bytes);
    }
    return table;
}

// The characters above the Basic Multilingual Plane of which the converter writes nothing, as
// ranges; of every other one it writes `missing`.
std::optional<std::vector<char32_t>> ignoredAbovePlane0(QStringEncoder& encoder,
                                                        std::uint16_t missing)
{
    std::vector<char32_t> ranges;
    for (char32_t codePoint = 0x10000; codePoint <= 0x10FFFF; ++codePoint) {
        const char16_t pair[] = {QChar::highSurrogate(codePoint), QChar::lowSurrogate(codePoint)};
        const std::optional<std::uint16_t> bytes = encoded(encoder, QStringView(pair, 2));
        if (bytes == missing)
            continue;
        if (bytes != Nothing)
            return std::nullopt;
        if (!ranges.empty() && ranges.back() == codePoint - 1)
            ranges.back() = codePoint;
        else
            ranges.insert(ranges.end(), {codePoint, codePoint});
    }
    return ranges;
}

// The converter writes one byte for what the code page lacks, whether a character, a lone
// surrogate or a pair of them; the tables rely on it.
std::optional<std::uint16_t> missingByte(QStringEncoder& encoder)
{
    const std::optional<std::uint16_t> missing = encoded(encoder, u"\uFFFF");
    if (!missing || *missing > 0xFF)
        return std::nullopt;
    const QByteArray one(1, char(*missing));
    const bool consistent = encoder.encode(u"\U0001F600") == one &&
                            encoder.encode(u"\xDE00") == one &&
                            encoder.encode(u"\xD800z") == one + 'z';
    return consistent ? missing : std::nullopt;
}

template <typename Number>
void writeArray(QTextStream& out, const char* declaration, const std::vector<Number>& values)
{
    out << declaration << " = {";
    for (std::size_t i = 0; i < values.size(); ++i)
        out << (i % 12 == 0 ? "\n   " : "") << " 0x" << Qt::hex << unsigned(values[i]) << ',';
    out << Qt::dec << "\n};\n\n";
}

int fail(const char* program, const char* message)
{
    std::fprintf(stderr, "%s: %s\n", program, message);
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
        return fail(argv[0], "usage: CodePageTables OUTPUT.cpp");
    QStringDecoder decoder(CodePageName, Stateless);
    QStringEncoder encoder(CodePageName, Stateless);
    if (!decoder.isValid() || !encoder.isValid())
        return fail(argv[0], "Qt has no converter for code page 936");
    const std::optional<std::uint16_t> missing = missingByte(encoder);
    const std::vector<char16_t> pairTable = pairs(decoder);
    const std::optional<std::vector<std::uint16_t>> unitTable =
        missing ? units(encoder, *missing) : std::nullopt;
    const std::optional<std::vector<char32_t>> ignored =
        missing ? ignoredAbovePlane0(encoder, *missing) : std::nullopt;
    if (!unitTable || !ignored || pairTable.size() != std::size_t(PairCount))
        return fail(argv[0], "the converter does not write what the tables can hold");

    QFile file(QString::fromLocal8Bit(argv[1]));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return fail(argv[0], "cannot write the output file");
    QTextStream out(&file);
    out << "// Written at build time by CodePageTables from Qt's " << CodePageName
        << " converter.\n#include \"platform/CodePage936.h\"\n\nnamespace platform::cp936 {\n\n";
    writeArray(out, "const char16_t SingleBytes[256]", singleBytes(decoder));
    writeArray(out, "const char16_t Pairs[PairCount]", pairTable);
    writeArray(out, "const std::uint16_t Units[0x10000]", *unitTable);
    out << "const std::uint16_t Missing = 0x" << Qt::hex << *missing << Qt::dec << ";\n\n";
    writeArray(out, "const char32_t IgnoredAbovePlane0[][2]", *ignored);
    out << "const int IgnoredAbovePlane0Count = " << ignored->size() / 2 << ";\n\n"
        << "} // namespace platform::cp936\n";
    out.flush();
    return out.status() == QTextStream::Ok && file.flush() ? 0 : 1;
}
