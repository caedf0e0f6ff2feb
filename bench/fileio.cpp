// Prints the median time to load (read and decode) and to save (encode and write) a 65,535-byte
// GBK document, next to a bare write with no fsync for scale. The files go in a temporary folder
// under the folder given as the first argument (the current folder by default), since the figures
// depend on the file system.
#include "document/FileIo.h"
#include "Median.h"
#include "platform/AnsiCodec.h"
#include "platform/QtHost.h"

#include <QTemporaryDir>

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr int runs = 200;
constexpr qsizetype documentSize = 65535;

void bareWrite(const QByteArray& path, const QByteArray& bytes)
{
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0 || ::write(fd, bytes.constData(), size_t(bytes.size())) != bytes.size())
        std::perror("write");
    ::close(fd);
}

// A document of Chinese and Latin text with CR LF line ends, exactly documentSize bytes.
QByteArray gbkDocument()
{
    const QByteArray line =
        platform::textToAnsi(QStringLiteral("墨舟编辑器 QUILLPAD 一行中文和 Latin text.\r\n"));
    QByteArray bytes;
    while (bytes.size() + line.size() <= documentSize)
        bytes += line;
    return bytes + QByteArray(documentSize - bytes.size(), 'x');
}

void report(const char* what, double microseconds)
{
    std::printf("%-44s %10.1f us\n", what, microseconds);
}

} // namespace

int main(int argc, char** argv)
{
    // A save asks the host for the user's state folder.
    platform::QtHost host({});
    platform::setHost(&host);
    const QString base = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    QTemporaryDir folder(base + "/fileio-bench-XXXXXX");
    if (!folder.isValid()) {
        std::fprintf(stderr, "cannot make a folder under %s\n", qPrintable(base));
        return 1;
    }
    const QString file = folder.filePath("document.txt");
    const QString linked = folder.filePath("linked.txt");
    const QByteArray bytes = gbkDocument();
    const QString text = platform::ansiToText(bytes);
    if (document::writeWholeFile(file, bytes) != 0 ||
        document::writeWholeFile(linked, bytes) != 0 ||
        ::link(QFile::encodeName(linked).constData(),
               QFile::encodeName(folder.filePath("second-name.txt")).constData()) != 0) {
        std::perror("setting up");
        return 1;
    }

    std::printf("%d runs of %lld bytes in %s\n", runs, static_cast<long long>(documentSize),
                qPrintable(folder.path()));
    report("read", medianMicroseconds(runs, [&] { document::readWholeFile(file, documentSize); }));
    report("load: read and decode GBK", medianMicroseconds(runs, [&] {
               platform::ansiToText(document::readWholeFile(file, documentSize).bytes);
           }));
    report("save: encode GBK, temporary, fsync, rename", medianMicroseconds(runs, [&] {
               document::writeWholeFile(file, platform::textToAnsi(text));
           }));
    report("bare write, no fsync",
           medianMicroseconds(runs, [&] { bareWrite(QFile::encodeName(file), bytes); }));
    report("save: temporary, fsync, rename",
           medianMicroseconds(runs, [&] { document::writeWholeFile(file, bytes); }));
    report("save in place (hard-linked), fsync",
           medianMicroseconds(runs, [&] { document::writeWholeFile(linked, bytes); }));
    return 0;
}
