#include "platform/TextBuffer.h"

#include <algorithm>

namespace platform {

qsizetype lineBreakLength(QStringView text, qsizetype i)
{
    switch (text[i].unicode()) {
    case u'\r':
        return i + 1 < text.size() && text[i + 1] == u'\n' ? 2 : 1;
    case u'\n':
    case QChar::ParagraphSeparator:
        return 1;
    default:
        return 0;
    }
}

TextBuffer::TextBuffer() : m_starts{0} {}

int TextBuffer::paragraphEnd(int paragraph) const
{
    const std::size_t next = std::size_t(paragraph) + 1;
    if (next == m_starts.size())
        return int(m_text.size());
    const int nextStart = m_starts[next];
    const bool crLf =
        nextStart >= 2 && m_text[nextStart - 1] == u'\n' && m_text[nextStart - 2] == u'\r';
    return nextStart - (crLf ? 2 : 1);
}

QStringView TextBuffer::paragraphText(int paragraph) const
{
    const int start = paragraphStart(paragraph);
    return QStringView(m_text).mid(start, paragraphEnd(paragraph) - start);
}

int TextBuffer::paragraphAt(qsizetype position) const
{
    const auto after = std::upper_bound(m_starts.begin(), m_starts.end(), position);
    return int(after - m_starts.begin()) - 1;
}

TextBuffer::ParagraphChange TextBuffer::replace(qsizetype from, qsizetype length,
                                                const QString& with)
{
    from = std::clamp<qsizetype>(from, 0, m_text.size());
    length = std::clamp<qsizetype>(length, 0, m_text.size() - from);
    // The paragraphs replaced run from the one before the edit's position (a CR just before it
    // may now pair with an LF) to the first start more than one character after the replaced
    // text (a CR LF there may have lost its CR); beyond that, no break can change. Within them
    // the breaks are looked for only from the character before the edit to the one after the new
    // text: the rest of those paragraphs held no break but the one that ends them, so a long
    // paragraph costs nothing to scan.
    ParagraphChange change;
    change.first = paragraphAt(std::max<qsizetype>(from - 1, 0));
    const auto firstKept = std::upper_bound(m_starts.begin(), m_starts.end(), from + length + 1);
    change.removed = int(firstKept - m_starts.begin()) - change.first;
    const qsizetype firstStart = m_starts[std::size_t(change.first)];

    change.removedText = m_text.mid(from, length);
    if (length == m_text.size())
        m_text = with;
    else
        m_text.replace(from, length, with);
    const qsizetype shift = with.size() - length;
    for (auto start = firstKept; start != m_starts.end(); ++start)
        *start = int(*start + shift);
    const qsizetype scanFrom = std::max(firstStart, from - 1);
    const qsizetype scanTo =
        std::min(firstKept == m_starts.end() ? m_text.size() : *firstKept, from + with.size() + 1);

    // Counted before they are kept: a text of many short paragraphs would grow the list many
    // times over.
    const auto scan = [&](auto&& foundAt) {
        for (qsizetype i = scanFrom; i < scanTo; ++i) {
            if (const qsizetype breakLength = lineBreakLength(m_text, i)) {
                i += breakLength - 1;
                foundAt(int(i + 1));
            }
        }
    };
    std::size_t count = 1;
    scan([&](int) { ++count; });
    std::vector<int> found;
    found.reserve(count);
    found.push_back(int(firstStart));
    scan([&](int start) { found.push_back(start); });
    // A break that ends just before the first kept start is that start's own.
    if (firstKept != m_starts.end() && found.back() == *firstKept)
        found.pop_back();
    change.added = int(found.size());
    if (change.removed == int(m_starts.size())) {
        m_starts.swap(found); // a new text: no copy of its starts
        return change;
    }
    const auto firstReplaced = m_starts.begin() + change.first;
    m_starts.erase(firstReplaced, m_starts.begin() + (change.first + change.removed));
    m_starts.insert(m_starts.begin() + change.first, found.begin(), found.end());
    return change;
}

} // namespace platform
