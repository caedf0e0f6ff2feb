#include "platform/AnsiCodec.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace platform {

namespace {

constexpr const char* CodePageName = "windows-936";

bool isLeadByte(unsigned char byte)
{
    return byte >= 0x81 && byte <= 0xFE;
}

// The converter drops a lead byte that ends the input; find out whether the input ends so.
bool endsWithLoneLeadByte(const QByteArray& bytes)
{
    qsizetype i = 0;
    const qsizetype size = bytes.size();
    while (i < size) {
        if (isLeadByte(static_cast<unsigned char>(bytes[i]))) {
            if (i + 1 == size)
                return true;
            i += 2;
        } else {
            ++i;
        }
    }
    return false;
}

} // namespace

bool ansiCodecAvailable()
{
    return QStringDecoder(CodePageName).isValid() && QStringEncoder(CodePageName).isValid();
}

QString ansiToText(const QByteArray& bytes)
{
    QStringDecoder decoder(CodePageName);
    QString text = decoder.decode(bytes);
    if (endsWithLoneLeadByte(bytes))
        text += QChar::ReplacementCharacter;
    return text;
}

QByteArray textToAnsi(const QString& text)
{
    QStringEncoder encoder(CodePageName);
    return encoder.encode(text);
}

qsizetype ansiByteLength(const QString& text)
{
    return textToAnsi(text).size();
}

} // namespace platform
