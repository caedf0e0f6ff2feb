// Prints what keeping unsaved text costs: on the main thread, the snapshot that the editor takes
// a second after a change (a copy of the text box's text); on the worker thread, its encoding and
// the write of the recovery file (write, fsync, rename, folder fsync) in a temporary folder under
// the folder given as the first argument (the current folder by default). Medians of many runs,
// for three full documents.
#include "BenchApplication.h"
#include "document/RecoveryFile.h"
#include "Median.h"
#include "platform/AnsiCodec.h"
#include "platform/TextBox.h"

#include <QTemporaryDir>

#include <cstdio>

namespace {

constexpr int runs = 300;
constexpr qsizetype documentSize = 65535;

// Chinese and Latin text in CR LF lines, exactly documentSize bytes in the code page.
QString ordinaryDocument()
{
    const QByteArray line =
        platform::textToAnsi(QStringLiteral("墨舟编辑器 QUILLPAD 一行中文和 Latin text.\r\n"));
    QByteArray bytes;
    while (bytes.size() + line.size() <= documentSize)
        bytes += line;
    return platform::ansiToText(bytes + QByteArray(documentSize - bytes.size(), 'x'));
}

QByteArray content(const QString& text)
{
    return document::encodeRecoveryFile(
        {QStringLiteral("/home/user/notes.txt"), platform::textToAnsi(text)});
}

void measure(platform::TextBox& box, const char* name, const QString& text, const QString& folder)
{
    box.setText(text);
    const double mainThread = medianMicroseconds(runs, [&] { (void)box.text(); });
    const QString stored = box.text();
    const double encoding = medianMicroseconds(runs, [&] { (void)content(stored); });
    document::RecoveryFile file(folder);
    const QByteArray bytes = content(stored);
    const double write = medianMicroseconds(runs / 10, [&] { file.write(bytes); });
    file.removeAll();
    std::printf("%-36s main thread %6.1f us; worker: encoding %6.1f us, write %8.1f us\n", name,
                mainThread, encoding, write);
}

} // namespace

int main(int argc, char** argv)
{
    const BenchApplication application(argc, argv);
    const QString base = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    QTemporaryDir folder(base + "/recovery-bench-XXXXXX");
    if (!folder.isValid()) {
        std::fprintf(stderr, "cannot make a folder under %s\n", qPrintable(base));
        return 1;
    }
    platform::TextBox box;
    measure(box, "ordinary lines, 65,535 bytes", ordinaryDocument(), folder.path());
    measure(box, "one 65,535-character line", QString(documentSize, u'x'), folder.path());
    measure(box, "32,767 Chinese characters, one line", QString(32767, QChar(0x58A8)),
            folder.path());
    return 0;
}
