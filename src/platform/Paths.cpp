#include "platform/Paths.h"

#include "platform/AnsiCodec.h"

#include <QUrl>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>

namespace platform {

namespace {

constexpr char16_t Replacement = 0xFFFD;

bool isContinuation(unsigned char byte)
{
    return (byte & 0xC0) == 0x80;
}

// The code point of the valid UTF-8 sequence at bytes[i] and its length; length 0 when the bytes
// there do not start one (a stray continuation byte, an overlong form, a surrogate, beyond
// U+10FFFF, a sequence cut short).
struct Sequence {
    char32_t codePoint = 0;
    qsizetype length = 0;
};

Sequence utf8SequenceAt(QByteArrayView bytes, qsizetype i)
{
    const auto lead = static_cast<unsigned char>(bytes[i]);
    if (lead < 0x80)
        return {lead, 1};
    qsizetype length = 0;
    char32_t codePoint = 0;
    char32_t smallest = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 2, codePoint = lead & 0x1F, smallest = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, codePoint = lead & 0x0F, smallest = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, codePoint = lead & 0x07, smallest = 0x10000;
    } else {
        return {};
    }
    if (i + length > bytes.size())
        return {};
    for (qsizetype k = 1; k < length; ++k) {
        const auto next = static_cast<unsigned char>(bytes[i + k]);
        if (!isContinuation(next))
            return {};
        codePoint = (codePoint << 6) | (next & 0x3F);
    }
    if (codePoint < smallest || codePoint > 0x10FFFF ||
        (codePoint >= 0xD800 && codePoint <= 0xDFFF))
        return {};
    return {codePoint, length};
}

void appendUtf8(QByteArray& out, char32_t codePoint)
{
    if (codePoint < 0x80) {
        out += char(codePoint);
    } else if (codePoint < 0x800) {
        out += char(0xC0 | (codePoint >> 6));
        out += char(0x80 | (codePoint & 0x3F));
    } else if (codePoint < 0x10000) {
        out += char(0xE0 | (codePoint >> 12));
        out += char(0x80 | ((codePoint >> 6) & 0x3F));
        out += char(0x80 | (codePoint & 0x3F));
    } else {
        out += char(0xF0 | (codePoint >> 18));
        out += char(0x80 | ((codePoint >> 12) & 0x3F));
        out += char(0x80 | ((codePoint >> 6) & 0x3F));
        out += char(0x80 | (codePoint & 0x3F));
    }
}

// A placeholder stands for a byte of 0x80 or more: the bytes below are ASCII and always valid.
bool isPathPlaceholder(QStringView path, qsizetype i)
{
    const char16_t unit = path[i].unicode();
    return unit >= 0xDC80 && unit <= 0xDCFF && !(i > 0 && path[i - 1].isHighSurrogate());
}

bool holdsPlaceholder(QStringView path)
{
    for (qsizetype i = 0; i < path.size(); ++i) {
        if (isPathPlaceholder(path, i))
            return true;
    }
    return false;
}

// A file or folder name whose bytes are not UTF-8, read as GBK (a Windows archive's names).
QString readableName(QStringView name)
{
    if (!holdsPlaceholder(name))
        return name.toString();
    QString text = ansiToText(pathToBytes(name));
    // A lone byte that GBK maps to a private-use character (0xFF) reads no better than a
    // placeholder.
    for (QChar& character : text) {
        if (isPlaceholder(character) || character.category() == QChar::Other_PrivateUse)
            character = QChar(Replacement);
    }
    return text;
}

} // namespace

QString pathFromBytes(QByteArrayView bytes)
{
    QString path;
    path.reserve(bytes.size());
    for (qsizetype i = 0; i < bytes.size();) {
        const Sequence sequence = utf8SequenceAt(bytes, i);
        if (sequence.length == 0) {
            path += placeholderFor(static_cast<unsigned char>(bytes[i]));
            ++i;
            continue;
        }
        if (sequence.codePoint < 0x10000) {
            path += QChar(char16_t(sequence.codePoint));
        } else {
            path += QChar(QChar::highSurrogate(sequence.codePoint));
            path += QChar(QChar::lowSurrogate(sequence.codePoint));
        }
        i += sequence.length;
    }
    return path;
}

QByteArray pathToBytes(QStringView path)
{
    QByteArray bytes;
    bytes.reserve(path.size());
    for (qsizetype i = 0; i < path.size(); ++i) {
        const QChar character = path[i];
        if (isPathPlaceholder(path, i)) {
            bytes += char(character.unicode() & 0xFF);
        } else if (character.isHighSurrogate() && i + 1 < path.size() &&
                   path[i + 1].isLowSurrogate()) {
            appendUtf8(bytes, QChar::surrogateToUcs4(character, path[i + 1]));
            ++i;
        } else {
            // A lone surrogate no byte sequence decodes to cannot be written as UTF-8.
            appendUtf8(bytes, character.isSurrogate() ? Replacement : character.unicode());
        }
    }
    return bytes;
}

QString readablePath(QStringView path)
{
    if (!holdsPlaceholder(path))
        return path.toString();
    QString readable;
    readable.reserve(path.size());
    qsizetype start = 0;
    while (start <= path.size()) {
        qsizetype end = path.indexOf(u'/', start);
        if (end < 0)
            end = path.size();
        readable += readableName(path.sliced(start, end - start));
        if (end < path.size())
            readable += u'/';
        start = end + 1;
    }
    return readable;
}

QString environmentPath(const char* name)
{
    const char* value = std::getenv(name);
    return value ? pathFromBytes(QByteArrayView(value)) : QString();
}

bool makePrivateFolders(QStringView path)
{
    const QByteArray bytes = pathToBytes(path);
    for (qsizetype slash = bytes.indexOf('/', 1); slash >= 0; slash = bytes.indexOf('/', slash + 1))
        ::mkdir(bytes.left(slash).constData(), 0700);
    if (::mkdir(bytes.constData(), 0700) != 0 && errno != EEXIST)
        return false;
    struct stat info {};
    return ::stat(bytes.constData(), &info) == 0 && S_ISDIR(info.st_mode);
}

QByteArray pathToAnsi(QStringView path)
{
    QByteArray ansi;
    qsizetype start = 0;
    while (start <= path.size()) {
        qsizetype end = path.indexOf(u'/', start);
        if (end < 0)
            end = path.size();
        const QStringView name = path.sliced(start, end - start);
        ansi += holdsPlaceholder(name) ? pathToBytes(name) : textToAnsi(name);
        if (end < path.size())
            ansi += '/';
        start = end + 1;
    }
    return ansi;
}

bool keepSymbolicLink(QStringView link, QStringView target)
{
    const QByteArray linkName = pathToBytes(link);
    const QByteArray targetName = pathToBytes(target);
    struct stat info {};
    if (::lstat(linkName.constData(), &info) == 0) {
        if (!S_ISLNK(info.st_mode))
            return false;
        char buffer[PATH_MAX];
        const ssize_t length = ::readlink(linkName.constData(), buffer, sizeof buffer);
        if (length >= 0 && QByteArrayView(buffer, length) == targetName)
            return true;
    } else if (errno != ENOENT) {
        return false;
    }
    const QByteArray temporary = linkName + ".new";
    ::unlink(temporary.constData());
    return ::symlink(targetName.constData(), temporary.constData()) == 0 &&
           ::rename(temporary.constData(), linkName.constData()) == 0;
}

namespace {
constexpr QLatin1StringView FileUrlScheme("file://");
} // namespace

QString fileUrlOf(QStringView path)
{
    return FileUrlScheme + QString::fromLatin1(pathToBytes(path).toPercentEncoding("/"));
}

QString pathToAnsiText(QStringView path)
{
    return ansiToText(textToAnsi(path)) == path ? path.toString() : fileUrlOf(path);
}

QString pathFromAnsiText(QStringView text)
{
    if (!text.startsWith(FileUrlScheme))
        return text.toString();
    return pathFromBytes(
        QByteArray::fromPercentEncoding(text.sliced(FileUrlScheme.size()).toLatin1()));
}

QString localPathOfUrl(const QUrl& url)
{
    if (!url.isLocalFile())
        return {};
    return pathFromBytes(QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1()));
}

QString currentFolder()
{
    char buffer[PATH_MAX];
    return ::getcwd(buffer, sizeof buffer) ? pathFromBytes(QByteArrayView(buffer)) : QString();
}

} // namespace platform
