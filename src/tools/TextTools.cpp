#include "tools/TextTools.h"

#include "platform/AnsiCodec.h"

namespace tools {

QString upperCaseEach(QStringView text)
{
    QString result(text.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i)
        result[i] = text[i].toUpper();
    return result;
}

QString lowerCaseEach(QStringView text)
{
    QString result(text.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i)
        result[i] = text[i].toLower();
    return result;
}

QString doubleByteCharacter(int code)
{
    const char bytes[] = {char(code >> 8), char(code & 0xFF)};
    return platform::ansiToText(QByteArray(bytes, 2));
}

} // namespace tools
