#include "desktop/MimeAppsList.h"

#include <QList>

namespace desktop {

namespace {

// A line without its end, and the end: "\n", "\r\n", or nothing for a last line without one.
struct Line {
    QByteArray text;
    QByteArray end;
};

class Lines {
public:
    explicit Lines(const QByteArray& text)
    {
        qsizetype start = 0;
        while (start < text.size()) {
            qsizetype newline = text.indexOf('\n', start);
            const bool ended = newline >= 0;
            if (!ended)
                newline = text.size();
            Line line{text.mid(start, newline - start), ended ? QByteArray("\n") : QByteArray()};
            if (ended && line.text.endsWith('\r')) {
                line.text.chop(1);
                line.end = QByteArrayLiteral("\r\n");
            }
            m_lines.append(line);
            start = newline + 1;
        }
        // New lines end as the file's lines do.
        m_style = m_lines.isEmpty() || m_lines.first().end.isEmpty() ? QByteArray("\n")
                                                                     : m_lines.first().end;
    }

    QByteArray text() const
    {
        QByteArray out;
        for (const Line& line : m_lines)
            out += line.text + line.end;
        return out;
    }

    qsizetype size() const { return m_lines.size(); }
    const QByteArray& operator[](qsizetype i) const { return m_lines[i].text; }
    void setText(qsizetype i, const QByteArray& text) { m_lines[i].text = text; }

    // Inserts a line before line `at` (at the end when `at` is the size). A last line without
    // an end keeps that style: the new line becomes the one without.
    void insert(qsizetype at, const QByteArray& text)
    {
        Line line{text, m_style};
        if (at == m_lines.size() && at > 0 && m_lines[at - 1].end.isEmpty()) {
            m_lines[at - 1].end = m_style;
            line.end.clear();
        }
        m_lines.insert(at, line);
    }

    // Removes a line; the reverse of insert.
    void remove(qsizetype at)
    {
        if (at == m_lines.size() - 1 && at > 0 && m_lines[at].end.isEmpty())
            m_lines[at - 1].end.clear();
        m_lines.removeAt(at);
    }

private:
    QList<Line> m_lines;
    QByteArray m_style;
};

bool isBlank(const QByteArray& text)
{
    return text.trimmed().isEmpty();
}

bool isGroupHeader(const QByteArray& text)
{
    return text.trimmed().startsWith('[');
}

// The lines of one group: its header, and the lines after it up to the next header.
struct GroupRange {
    qsizetype header = -1;
    qsizetype end = -1;
};

GroupRange findGroup(const Lines& lines, const QByteArray& group)
{
    const QByteArray header = '[' + group + ']';
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (lines[i].trimmed() != header)
            continue;
        qsizetype end = i + 1;
        while (end < lines.size() && !isGroupHeader(lines[end]))
            ++end;
        return {i, end};
    }
    return {};
}

// Adds the group at the end of the file, after a blank line.
GroupRange addGroup(Lines& lines, const QByteArray& group)
{
    if (lines.size() > 0 && !isBlank(lines[lines.size() - 1]))
        lines.insert(lines.size(), QByteArray());
    lines.insert(lines.size(), '[' + group + ']');
    return {lines.size() - 1, lines.size()};
}

// Removes a group that holds nothing but blank lines, with the blank line before its header,
// which addGroup put there.
void removeGroupIfEmpty(Lines& lines, const GroupRange& range)
{
    for (qsizetype i = range.header + 1; i < range.end; ++i) {
        if (!isBlank(lines[i]))
            return;
    }
    lines.remove(range.header);
    if (range.header > 0 && isBlank(lines[range.header - 1]))
        lines.remove(range.header - 1);
}

QByteArray keyOf(const QByteArray& line)
{
    const qsizetype equals = line.indexOf('=');
    return equals < 0 ? QByteArray() : line.left(equals).trimmed();
}

// --- The list of one line: the bytes after '=', items separated by ';' -----------------------

struct Item {
    qsizetype begin;
    qsizetype end; // the item's own bytes, without the ';' after it
};

QList<Item> itemsOf(const QByteArray& list)
{
    QList<Item> items;
    qsizetype begin = 0;
    for (;;) {
        const qsizetype semicolon = list.indexOf(';', begin);
        items.append({begin, semicolon < 0 ? list.size() : semicolon});
        if (semicolon < 0)
            return items;
        begin = semicolon + 1;
    }
}

QByteArray itemText(const QByteArray& list, const Item& item)
{
    return list.mid(item.begin, item.end - item.begin).trimmed();
}

bool holdsNoId(const QByteArray& list)
{
    for (const Item& item : itemsOf(list)) {
        if (!itemText(list, item).isEmpty())
            return false;
    }
    return true;
}

qsizetype firstNonBlank(const QByteArray& list, qsizetype from = 0)
{
    qsizetype at = from;
    while (at < list.size() && (list[at] == ' ' || list[at] == '\t'))
        ++at;
    return at;
}

// The list without the id: the id goes with the ';' after it, or, as the last item without
// one, with the ';' before it, which is what adding it put there. Blanks around it stay.
QByteArray withoutId(QByteArray list, const QByteArray& id)
{
    const QList<Item> items = itemsOf(list);
    for (qsizetype i = items.size() - 1; i >= 0; --i) {
        const Item& item = items[i];
        if (itemText(list, item) != id)
            continue;
        const qsizetype idBegin = firstNonBlank(list, item.begin);
        const qsizetype idEnd = idBegin + id.size();
        if (item.end < list.size())
            list.remove(idBegin, item.end + 1 - idBegin);
        else if (item.begin > 0)
            list.remove(item.begin - 1, idEnd - item.begin + 1);
        else
            list.remove(idBegin, id.size());
    }
    return list;
}

QByteArray withIdFirst(const QByteArray& list, const QByteArray& id)
{
    const QList<Item> items = itemsOf(list);
    if (itemText(list, items.first()) == id)
        return list;
    QByteArray out = withoutId(list, id);
    return out.insert(firstNonBlank(out), id + ';');
}

QByteArray withIdLast(const QByteArray& list, const QByteArray& id)
{
    for (const Item& item : itemsOf(list)) {
        if (itemText(list, item) == id)
            return list;
    }
    qsizetype end = list.size();
    while (end > 0 && (list[end - 1] == ' ' || list[end - 1] == '\t'))
        --end;
    QByteArray out = list;
    // A list that does not end in ';' gets one before the id, so that removing it gives the
    // list back as it was.
    if (isBlank(list.left(end)) || list[end - 1] == ';')
        return out.insert(end, id + ';');
    return out.insert(end, ';' + id);
}

QByteArray changedList(const QByteArray& list, const QByteArray& id, ListChange change)
{
    switch (change) {
    case ListChange::AddFirst:
        return withIdFirst(list, id);
    case ListChange::AddLast:
        return withIdLast(list, id);
    case ListChange::Remove:
        return withoutId(list, id);
    }
    return list;
}

// --- One MIME type ------------------------------------------------------------------------

qsizetype findType(const Lines& lines, const GroupRange& range, const QByteArray& mimeType)
{
    for (qsizetype i = range.header + 1; i < range.end; ++i) {
        if (keyOf(lines[i]) == mimeType)
            return i;
    }
    return -1;
}

void changeOneType(Lines& lines, const QByteArray& group, const QByteArray& mimeType,
                   const QByteArray& desktopId, ListChange change)
{
    GroupRange range = findGroup(lines, group);
    if (range.header < 0 && change == ListChange::Remove)
        return;
    if (range.header < 0)
        range = addGroup(lines, group);
    const qsizetype at = findType(lines, range, mimeType);
    if (at < 0) {
        if (change == ListChange::Remove)
            return;
        // after the group's last line that is not blank
        qsizetype insertAt = range.end;
        while (insertAt > range.header + 1 && isBlank(lines[insertAt - 1]))
            --insertAt;
        lines.insert(insertAt, mimeType + '=' + desktopId + ';');
        return;
    }
    const QByteArray& line = lines[at];
    const qsizetype equals = line.indexOf('=');
    const QByteArray list = line.mid(equals + 1);
    const QByteArray changed = changedList(list, desktopId, change);
    if (changed == list)
        return;
    if (!holdsNoId(changed)) {
        lines.setText(at, line.left(equals + 1) + changed);
        return;
    }
    lines.remove(at);
    removeGroupIfEmpty(lines, {range.header, range.end - 1});
}

} // namespace

QByteArray changedMimeAppsList(const QByteArray& text, const QByteArray& group,
                               const QStringList& mimeTypes, const QByteArray& desktopId,
                               ListChange change)
{
    Lines lines(text);
    for (const QString& type : mimeTypes)
        changeOneType(lines, group, type.toUtf8(), desktopId, change);
    return lines.text();
}

QByteArrayList listOf(const QByteArray& text, const QByteArray& group, const QByteArray& mimeType)
{
    const Lines lines(text);
    const GroupRange range = findGroup(lines, group);
    const qsizetype at = range.header < 0 ? -1 : findType(lines, range, mimeType);
    if (at < 0)
        return {};
    const QByteArray list = lines[at].mid(lines[at].indexOf('=') + 1);
    QByteArrayList ids;
    for (const Item& item : itemsOf(list)) {
        if (!itemText(list, item).isEmpty())
            ids.append(itemText(list, item));
    }
    return ids;
}

} // namespace desktop
