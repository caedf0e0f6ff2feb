#include "platform/WrappedLines.h"

#include <QFontMetricsF>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

// Text taken out in one change from which the lines of the paragraphs it touched are kept, and
// the fewest lines a paragraph must have for it: breaking fewer again costs less than a
// millisecond, and anything smaller than a few lines is found again around the edit at once.
constexpr qsizetype KeepLinesFromRemoved = 1024;
constexpr int KeepLinesFromCount = 32;

// The lowest bit set in i: the span of values a Fenwick tree's node i sums.
std::size_t lowestBit(std::size_t i)
{
    return i & (~i + 1);
}

} // namespace

int displayedLineEnd(QStringView paragraph, int start, const LineGeometry& geometry, int guess)
{
    const int remaining = int(paragraph.size()) - start;
    if (remaining <= 0)
        return start;
    // A line's end is certain when the text laid out goes on past it: Qt ends a line by what
    // fits, and a word cut short by the end of the text laid out fits when the whole word would
    // not only if the line then reaches that end.
    for (int length = guess + guess / 4 + 16;; length *= 2) {
        const bool whole = length >= remaining;
        QTextLayout layout(paragraph.mid(start, std::min(length, remaining)).toString(),
                           geometry.font);
        layout.setTextOption(geometry.option);
        layout.beginLayout();
        QTextLine line = layout.createLine();
        line.setLineWidth(geometry.width);
        const bool moreText = layout.createLine().isValid();
        layout.endLayout();
        if (moreText || whole)
            return start + line.textLength();
    }
}

WrappedLines::WrappedLines(const TextBuffer& buffer)
    : m_buffer(buffer), m_paragraphs(std::size_t(buffer.paragraphCount())),
      m_complete(std::size_t(buffer.paragraphCount()))
{
    recountAll();
}

void WrappedLines::setGeometry(const LineGeometry& geometry)
{
    m_geometry = geometry;
    // Before any line is broken, the face's average character says how many a line holds.
    const qreal average = QFontMetricsF(geometry.font).averageCharWidth();
    m_charactersPerLineGuess = std::max(1, int(geometry.width / std::max<qreal>(average, 1)));
    for (Paragraph& lines : m_paragraphs)
        lines.wrapped.reset();
    m_complete.assign(m_complete.size(), false);
    m_kept.clear();
    m_firstIncomplete = 0;
    m_linesWrapped = 0;
    m_charactersWrapped = 0;
    recountAll();
}

void WrappedLines::textReplaced(const TextBuffer::ParagraphChange& change, qsizetype from,
                                qsizetype removed, qsizetype added)
{
    const int offset = int(from) - m_buffer.paragraphStart(change.first);
    guessFromText(change.first, change.added);
    keepLinesOfRemoved(change, from, added);
    editWithin(change.first, offset, int(removed), int(added));
    if (change.removed == 1 && change.added == 1) {
        findKeptLines(change.first, 1);
        recount(change.first);
    } else {
        // The first paragraph keeps its lines before the edit; the others are new.
        Paragraph kept = std::move(m_paragraphs[std::size_t(change.first)]);
        if (kept.wrapped) {
            kept.wrapped->starts.resize(std::size_t(kept.wrapped->exact));
            kept.wrapped->tailComplete = false;
        }
        replaceParagraphs(change.first, change.removed, change.added);
        m_paragraphs[std::size_t(change.first)] = std::move(kept);
        findKeptLines(change.first, change.added);
        m_sums.replace(change.first, change.removed, change.added,
                       [this](int paragraph) { return estimate(paragraph); });
    }
    noteIncomplete(change.first);
}

void WrappedLines::replaceParagraphs(int first, int removed, int added)
{
    // One move of the paragraphs behind, and new ones made in place, not copied from a model.
    const auto oldSize = m_paragraphs.size();
    const auto behind = std::size_t(first + removed);
    if (added > removed) {
        m_paragraphs.resize(oldSize + std::size_t(added - removed));
        std::move_backward(m_paragraphs.begin() + std::ptrdiff_t(behind),
                           m_paragraphs.begin() + std::ptrdiff_t(oldSize), m_paragraphs.end());
    } else {
        std::move(m_paragraphs.begin() + std::ptrdiff_t(behind), m_paragraphs.end(),
                  m_paragraphs.begin() + first + added);
        m_paragraphs.resize(oldSize - std::size_t(removed - added));
    }
    for (int paragraph = first; paragraph < first + added; ++paragraph)
        m_paragraphs[std::size_t(paragraph)] = Paragraph();
    const auto firstComplete = m_complete.begin() + first;
    m_complete.erase(firstComplete, firstComplete + removed);
    m_complete.insert(m_complete.begin() + first, std::size_t(added), false);
}

void WrappedLines::keepLinesOfRemoved(const TextBuffer::ParagraphChange& change, qsizetype from,
                                      qsizetype added)
{
    const auto worthKeeping = [&](int paragraph) {
        return m_complete[std::size_t(paragraph)] &&
               m_paragraphs[std::size_t(paragraph)].startCount() + 1 >= KeepLinesFromCount;
    };
    const int removedEnd = change.first + change.removed;
    if (change.removedText.size() < KeepLinesFromRemoved)
        return;
    int firstWorth = change.first;
    while (firstWorth < removedEnd && !worthKeeping(firstWorth))
        ++firstWorth;
    if (firstWorth == removedEnd)
        return;
    // The text of the replaced paragraphs as it was: the new ones with the change taken back.
    const QStringView text = m_buffer.text();
    const qsizetype start = m_buffer.paragraphStart(change.first);
    const qsizetype end = m_buffer.paragraphEnd(change.first + change.added - 1);
    QString before = text.mid(start, from - start).toString();
    before.append(change.removedText).append(text.mid(from + added, end - from - added));
    m_kept.clear();
    qsizetype paragraphStart = 0;
    for (int paragraph = change.first; paragraph < removedEnd; ++paragraph) {
        qsizetype paragraphEnd = paragraphStart;
        while (paragraphEnd < before.size() && lineBreakLength(before, paragraphEnd) == 0)
            ++paragraphEnd;
        if (worthKeeping(paragraph))
            m_kept.push_back({before.mid(paragraphStart, paragraphEnd - paragraphStart),
                              m_paragraphs[std::size_t(paragraph)].wrapped->starts});
        if (paragraphEnd < before.size())
            paragraphStart = paragraphEnd + lineBreakLength(before, paragraphEnd);
    }
}

void WrappedLines::findKeptLines(int first, int count)
{
    if (m_kept.empty())
        return;
    for (int paragraph = first; paragraph < first + count; ++paragraph) {
        const QStringView text = m_buffer.paragraphText(paragraph);
        const auto same = std::find_if(m_kept.begin(), m_kept.end(),
                                       [&](const KeptLines& kept) { return kept.text == text; });
        if (same == m_kept.end())
            continue;
        Paragraph& lines = m_paragraphs[std::size_t(paragraph)];
        lines.wrapped = std::make_unique<Wrapped>(
            Wrapped{.starts = same->starts, .exact = int(same->starts.size())});
        m_complete[std::size_t(paragraph)] = true;
    }
}

void WrappedLines::editWithin(int paragraph, int offset, int removed, int added)
{
    const bool wasComplete = m_complete[std::size_t(paragraph)];
    m_complete[std::size_t(paragraph)] = false;
    Paragraph& edited = m_paragraphs[std::size_t(paragraph)];
    if (!edited.wrapped)
        return; // no line ended before the paragraph's end: none to keep
    // The line before the one holding the edit may take a word of it: lines up to the one before
    // that stay. The rest move with the text behind the edit, or go with the text edited: a line
    // that started where the edit is starts other text now.
    Wrapped& lines = *edited.wrapped;
    std::vector<int>& starts = lines.starts;
    const auto exactEnd = starts.begin() + lines.exact;
    const int editedLine = int(std::upper_bound(starts.begin(), exactEnd, offset) - starts.begin());
    const int kept = std::max(0, std::min(lines.exact, editedLine - 2));
    const int shift = added - removed;
    const int oldestStale =
        lines.exact < int(starts.size()) ? starts[std::size_t(lines.exact)] : -1;
    const auto staleFrom = starts.begin() + kept;
    const auto removedFrom = std::lower_bound(staleFrom, starts.end(), offset);
    const auto removedTo = std::upper_bound(removedFrom, starts.end(), offset + removed);
    for (auto start = removedTo; start != starts.end(); ++start)
        *start += shift;
    starts.erase(removedFrom, removedTo);

    const auto moved = [&](int position) {
        return position > offset + removed ? position + shift : std::max(position, offset + added);
    };
    if (wasComplete) {
        lines.trustedFrom = offset + added;
        lines.tailComplete = true;
    } else {
        // Stale starts left by an earlier edit follow the ones broken since: the two agree only
        // behind the older ones' first start.
        const int olderFrom = oldestStale < 0 ? 0 : moved(oldestStale);
        lines.trustedFrom = std::max(moved(lines.trustedFrom), olderFrom);
    }
    lines.exact = kept;
}

void WrappedLines::noteIncomplete(int paragraph)
{
    m_firstIncomplete = std::min(m_firstIncomplete, paragraph);
}

int WrappedLines::charactersPerLine() const
{
    if (m_linesWrapped > 0)
        return int(std::max<qint64>(1, m_charactersWrapped / m_linesWrapped));
    return m_charactersPerLineGuess;
}

void WrappedLines::breakNextLine(int paragraph)
{
    Paragraph& entry = m_paragraphs[std::size_t(paragraph)];
    const QStringView text = m_buffer.paragraphText(paragraph);
    const int exact = entry.exact();
    const int start = exact == 0 ? 0 : entry.wrapped->starts[std::size_t(exact - 1)];
    const int end = displayedLineEnd(text, start, m_geometry, charactersPerLine());
    if (end >= text.size()) {
        // The paragraph's last line, which holds what is left: it says nothing of line lengths.
        if (exact == 0) {
            entry.wrapped.reset();
        } else {
            Wrapped& lines = *entry.wrapped;
            lines.starts.resize(std::size_t(exact));
            lines.trustedFrom = 0;
            lines.tailComplete = false;
        }
        m_complete[std::size_t(paragraph)] = true;
        recount(paragraph);
        return;
    }
    ++m_linesWrapped;
    m_charactersWrapped += end - start;

    if (!entry.wrapped)
        entry.wrapped = std::make_unique<Wrapped>();
    Wrapped& lines = *entry.wrapped;
    std::vector<int>& starts = lines.starts;
    const auto staleFrom = starts.begin() + lines.exact;
    const auto atOrAfter = std::lower_bound(staleFrom, starts.end(), end);
    if (end >= lines.trustedFrom && atOrAfter != starts.end() && *atOrAfter == end) {
        // From here on the text is what it was when the stale lines were broken.
        starts.erase(staleFrom, atOrAfter);
        lines.exact = int(starts.size());
        m_complete[std::size_t(paragraph)] = lines.tailComplete;
        if (lines.tailComplete) {
            lines.trustedFrom = 0;
            lines.tailComplete = false;
        }
    } else {
        const auto after = std::upper_bound(atOrAfter, starts.end(), end);
        starts.insert(starts.erase(staleFrom, after), end);
        ++lines.exact;
    }
    recount(paragraph);
}

void WrappedLines::breakWhile(int paragraph, auto&& needed)
{
    const Paragraph& lines = m_paragraphs[std::size_t(paragraph)];
    while (!m_complete[std::size_t(paragraph)] && needed(lines))
        breakNextLine(paragraph);
}

int WrappedLines::lineAt(int paragraph, int offset)
{
    // Known once a line starts after the position, or the paragraph is complete.
    breakWhile(paragraph, [&](const Paragraph& lines) {
        return lines.exact() == 0 ||
               lines.wrapped->starts[std::size_t(lines.exact() - 1)] <= offset;
    });
    const Paragraph& lines = m_paragraphs[std::size_t(paragraph)];
    if (!lines.wrapped)
        return 0;
    const std::vector<int>& starts = lines.wrapped->starts;
    return int(std::upper_bound(starts.begin(), starts.begin() + lines.exact(), offset) -
               starts.begin());
}

int WrappedLines::lineStart(int paragraph, int line)
{
    if (line == 0)
        return 0;
    breakWhile(paragraph, [&](const Paragraph& lines) { return lines.exact() < line; });
    return m_paragraphs[std::size_t(paragraph)].wrapped->starts[std::size_t(line - 1)];
}

int WrappedLines::lineEnd(int paragraph, int line)
{
    breakWhile(paragraph, [&](const Paragraph& lines) { return lines.exact() <= line; });
    const Paragraph& lines = m_paragraphs[std::size_t(paragraph)];
    return line < lines.exact() ? lines.wrapped->starts[std::size_t(line)]
                                : int(m_buffer.paragraphText(paragraph).size());
}

int WrappedLines::lineUpTo(int paragraph, int line)
{
    breakWhile(paragraph, [&](const Paragraph& lines) { return lines.exact() < line; });
    return std::min(line, m_paragraphs[std::size_t(paragraph)].exact());
}

int WrappedLines::lineCount(int paragraph)
{
    breakWhile(paragraph, [](const Paragraph&) { return true; });
    return m_paragraphs[std::size_t(paragraph)].startCount() + 1;
}

int WrappedLines::estimatedLineCount(int paragraph) const
{
    return m_sums.valueAt(paragraph);
}

int WrappedLines::paragraphHoldingLine(int number) const
{
    return std::min(m_sums.countWithin(number), int(m_paragraphs.size()) - 1);
}

int WrappedLines::estimate(int paragraph) const
{
    const Paragraph& lines = m_paragraphs[std::size_t(paragraph)];
    if (m_complete[std::size_t(paragraph)] || (lines.wrapped && lines.wrapped->tailComplete))
        return lines.startCount() + 1;
    const int exact = lines.exact();
    const int known = exact == 0 ? 0 : lines.wrapped->starts[std::size_t(exact - 1)];
    const int rest = int(m_buffer.paragraphText(paragraph).size()) - known;
    const int perLine = charactersPerLine();
    return exact + std::max(1, (rest + perLine - 1) / perLine);
}

void WrappedLines::recount(int paragraph)
{
    m_sums.add(paragraph, estimate(paragraph) - m_sums.valueAt(paragraph));
}

void WrappedLines::recountAll()
{
    guessFromText(0, int(m_paragraphs.size()));
    m_sums.assign(int(m_paragraphs.size()), [this](int paragraph) { return estimate(paragraph); });
}

void WrappedLines::guessFromText(int first, int count)
{
    // A face's average character can be a Chinese cell, twice a Latin letter: the text's own
    // characters make the scroll bar's first counts those that breaking the lines then finds.
    // Once a line has been wrapped, the lines wrapped tell.
    if (m_linesWrapped > 0)
        return;
    for (int paragraph = first; paragraph < first + std::min(count, 64); ++paragraph) {
        const QStringView sample = m_buffer.paragraphText(paragraph).left(256);
        if (sample.isEmpty())
            continue;
        const qreal advance = QFontMetricsF(m_geometry.font).horizontalAdvance(sample.toString()) /
                              qreal(sample.size());
        m_charactersPerLineGuess = std::max(1, int(m_geometry.width / std::max<qreal>(advance, 1)));
        return;
    }
}

bool WrappedLines::breakRemaining(const QDeadlineTimer& deadline)
{
    const int count = int(m_paragraphs.size());
    while (m_firstIncomplete < count) {
        if (m_complete[std::size_t(m_firstIncomplete)]) {
            ++m_firstIncomplete;
            continue;
        }
        if (deadline.hasExpired())
            return false;
        breakNextLine(m_firstIncomplete);
    }
    return true;
}

void WrappedLines::Sums::assign(int count, auto&& value)
{
    m_tree.resize(std::size_t(count) + 1);
    for (int i = 0; i < count; ++i)
        m_tree[std::size_t(i) + 1] = value(i);
    sumUp();
}

void WrappedLines::Sums::replace(int first, int removed, int added, auto&& value)
{
    takeApart();
    const auto firstReplaced = m_tree.begin() + first + 1;
    m_tree.erase(firstReplaced, firstReplaced + removed);
    m_tree.insert(m_tree.begin() + first + 1, std::size_t(added), 0);
    for (int i = first; i < first + added; ++i)
        m_tree[std::size_t(i) + 1] = value(i);
    sumUp();
}

void WrappedLines::Sums::sumUp()
{
    // Each node, complete once the nodes below it are, adds itself into its parent.
    for (std::size_t i = 1; i < m_tree.size(); ++i) {
        const std::size_t parent = i + lowestBit(i);
        if (parent < m_tree.size())
            m_tree[parent] += m_tree[i];
    }
}

void WrappedLines::Sums::takeApart()
{
    // From the top down, each node takes itself out of its parent while it still holds its sum.
    for (std::size_t i = m_tree.size() - 1; i > 0; --i) {
        const std::size_t parent = i + lowestBit(i);
        if (parent < m_tree.size())
            m_tree[parent] -= m_tree[i];
    }
}

void WrappedLines::Sums::add(int index, int delta)
{
    if (delta == 0)
        return;
    for (std::size_t i = std::size_t(index) + 1; i < m_tree.size(); i += lowestBit(i))
        m_tree[i] += delta;
}

int WrappedLines::Sums::before(int count) const
{
    int sum = 0;
    for (std::size_t i = std::size_t(count); i > 0; i -= lowestBit(i))
        sum += m_tree[i];
    return sum;
}

int WrappedLines::Sums::countWithin(int number) const
{
    // Every count is at least one, so the sums rise with each paragraph: descend the tree
    // taking every span that still fits.
    std::size_t count = 0;
    std::size_t span = 1;
    while (span * 2 < m_tree.size())
        span *= 2;
    for (; span > 0; span /= 2) {
        if (count + span < m_tree.size() && m_tree[count + span] <= number) {
            count += span;
            number -= m_tree[count];
        }
    }
    return int(count);
}

} // namespace platform
