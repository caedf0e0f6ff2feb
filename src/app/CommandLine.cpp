#include "app/CommandLine.h"

#include "document/DocumentState.h"
#include "platform/Paths.h"

#include <QDir>

namespace app {

namespace {

// Where the next "/K" word starts, or -1. A word is bounded by the ends or by spaces.
qsizetype findSwitch(const QString& text)
{
    for (qsizetype at = text.indexOf(u"/k", 0, Qt::CaseInsensitive); at >= 0;
         at = text.indexOf(u"/k", at + 1, Qt::CaseInsensitive)) {
        const bool startsWord = at == 0 || text[at - 1] == u' ';
        const bool endsWord = at + 2 == text.size() || text[at + 2] == u' ';
        if (startsWord && endsWord)
            return at;
    }
    return -1;
}

void removeFirstSwitch(QString& text)
{
    const qsizetype at = findSwitch(text);
    if (at >= 0)
        text.remove(at, 2);
}

QString trimSpaces(const QString& text)
{
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text[first] == u' ')
        ++first;
    while (last > first && text[last - 1] == u' ')
        --last;
    return text.mid(first, last - first);
}

} // namespace

bool hasMaximizeSwitch(const QString& commandLine)
{
    return findSwitch(commandLine) >= 0;
}

QString ParseCommandLine(const QString& commandLine)
{
    QString path = commandLine;
    if (hasMaximizeSwitch(path)) {
        document::TempText = path;
        removeFirstSwitch(document::TempText);
        removeFirstSwitch(document::TempText);
        path = trimSpaces(document::TempText);
    }
    if (path.startsWith(u'"'))
        path.remove(0, 1);
    if (path.endsWith(u'"'))
        path.chop(1);
    return path;
}

// Only "." components go: ".." stays, because after a symbolic link to a folder it names that
// folder's parent, which is what the shell that started us meant, not the link's own folder.
QString absoluteCommandLinePath(const QString& path)
{
    if (trimSpaces(path).isEmpty() || QDir::isAbsolutePath(path))
        return path;
    QStringList parts = path.split(u'/');
    parts.removeIf([](const QString& part) { return part == u"."; });
    QString folder = platform::currentFolder();
    if (!folder.endsWith(u'/'))
        folder += u'/';
    return folder + parts.join(u'/');
}

} // namespace app
