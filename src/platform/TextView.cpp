#include "platform/TextView.h"

#include <QFontMetrics>
#include <QPainter>

#include <cmath>

namespace platform {

TextView::TextView(const TextBuffer& buffer) : m_buffer(buffer), m_lines(buffer) {}

void TextView::setGeometry(const LineGeometry& geometry)
{
    const qsizetype topPosition = lineStart(m_top);
    m_lines.setGeometry(geometry);
    m_layouts.clear();
    // Whole pixels, as a line's height would be drawn anyway: every line stands on its own row.
    m_lineHeight = std::max(1, QFontMetrics(geometry.font).lineSpacing());
    m_top = lineOf(topPosition);
}

void TextView::textReplaced(const TextBuffer::ParagraphChange& change, qsizetype from,
                            qsizetype removed, qsizetype added)
{
    m_lines.textReplaced(change, from, removed, added);
    const int shift = change.added - change.removed;
    const int firstAfter = change.first + change.removed;
    // Lines of the paragraphs behind the change moved with them; a layout of an edited line is
    // found out of date by its text.
    std::map<std::pair<int, int>, LaidOutLine> kept;
    for (auto& [key, laidOut] : m_layouts) {
        if (key.first <= change.first)
            kept.emplace(key, std::move(laidOut));
        else if (key.first >= firstAfter)
            kept.emplace(std::pair(key.first + shift, key.second), std::move(laidOut));
    }
    m_layouts = std::move(kept);

    if (m_top.paragraph >= firstAfter)
        m_top.paragraph += shift;
    else if (m_top.paragraph > change.first)
        m_top = {change.first, 0};
    m_top = lineBelow(m_top, 0);
}

void TextView::setTop(Line top)
{
    m_top = lineBelow(top, 0);
}

TextView::Line TextView::lineBelow(Line from, int count)
{
    Line line{std::clamp(from.paragraph, 0, m_buffer.paragraphCount() - 1), 0};
    line.line = m_lines.lineUpTo(line.paragraph, std::max(0, from.line));
    for (; count > 0; --count) {
        if (m_lines.lineUpTo(line.paragraph, line.line + 1) > line.line)
            ++line.line;
        else if (line.paragraph + 1 < m_buffer.paragraphCount())
            line = {line.paragraph + 1, 0};
        else
            break;
    }
    for (; count < 0; ++count) {
        if (line.line > 0)
            --line.line;
        else if (line.paragraph > 0)
            line = {line.paragraph - 1, m_lines.lineCount(line.paragraph - 1) - 1};
        else
            break;
    }
    return line;
}

TextView::Line TextView::lineOf(qsizetype position)
{
    const int paragraph = m_buffer.paragraphAt(std::clamp<qsizetype>(position, 0, m_buffer.size()));
    const int offset = int(position) - m_buffer.paragraphStart(paragraph);
    const int length = int(m_buffer.paragraphText(paragraph).size());
    return {paragraph, m_lines.lineAt(paragraph, std::min(offset, length))};
}

qsizetype TextView::lineStart(Line line)
{
    return m_buffer.paragraphStart(line.paragraph) + m_lines.lineStart(line.paragraph, line.line);
}

qsizetype TextView::lineEnd(Line line)
{
    return m_buffer.paragraphStart(line.paragraph) + m_lines.lineEnd(line.paragraph, line.line);
}

int TextView::lineNumber(Line line) const
{
    return m_lines.linesBefore(line.paragraph) + line.line;
}

int TextView::lineTotal() const
{
    return m_lines.lineTotal();
}

TextView::Line TextView::lineNumbered(int number)
{
    const int paragraph = m_lines.paragraphHoldingLine(number);
    return lineBelow({paragraph, 0}, number - m_lines.linesBefore(paragraph));
}

int TextView::rowOf(Line line, int limit)
{
    // Counted line by line from the first line shown: meant for lines on or near the screen.
    const bool below = line.paragraph > m_top.paragraph ||
                       (line.paragraph == m_top.paragraph && line.line >= m_top.line);
    const int step = below ? 1 : -1;
    int row = 0;
    for (Line at = m_top; !(at == line) && row != step * limit; row += step) {
        const Line next = lineBelow(at, step);
        if (next == at)
            break;
        at = next;
    }
    return row;
}

QRectF TextView::caretRect(qsizetype position, qreal width, int intoPreedit, int rowLimit)
{
    const Line line = lineOf(position);
    const QTextLine laidOut = layoutOf(line).lineAt(0);
    int offset = int(position - lineStart(line));
    if (m_preeditPosition >= 0 && position >= m_preeditPosition &&
        lineOf(m_preeditPosition) == line)
        offset += position == m_preeditPosition ? intoPreedit : int(m_preedit.size());
    const qreal x = laidOut.cursorToX(offset);
    return {x, rowOf(line, rowLimit) * m_lineHeight, width, m_lineHeight};
}

qsizetype TextView::positionAt(QPointF point)
{
    const int row = int(std::floor(point.y() / m_lineHeight));
    return positionIn(lineBelow(m_top, row), point.x());
}

qsizetype TextView::positionIn(Line line, qreal x)
{
    const qsizetype start = lineStart(line);
    const qsizetype end = lineEnd(line);
    int offset = layoutOf(line).lineAt(0).xToCursor(x);
    if (m_preeditPosition >= start && m_preeditPosition <= end) {
        // Inside the composition is at its start; behind it, where the text goes on.
        const int preeditOffset = int(m_preeditPosition - start);
        offset = offset <= preeditOffset ? offset
                                         : std::max(preeditOffset, offset - int(m_preedit.size()));
    }
    // A line separator ends its line, and the position after it starts the next.
    if (start + offset == end && end > start && m_buffer.text()[end - 1] == QChar::LineSeparator)
        --offset;
    return start + offset;
}

void TextView::setPreedit(qsizetype position, const QString& text)
{
    for (const qsizetype at : {m_preeditPosition, position}) {
        if (at >= 0) {
            const Line line = lineOf(at);
            m_layouts.erase({line.paragraph, m_lines.lineStart(line.paragraph, line.line)});
        }
    }
    m_preeditPosition = text.isEmpty() ? -1 : position;
    m_preedit = text;
}

void TextView::draw(QPainter& painter, const QRectF& exposed, qsizetype selectionStart,
                    qsizetype selectionEnd, const Colors& colors)
{
    // A face standing in for characters the box's face lacks may draw above or below its row:
    // the rows next to the rectangle are drawn too, for what they put into it.
    const int firstRow = std::max(0, int(std::floor(exposed.top() / m_lineHeight)) - 1);
    const int lastRow = int(std::ceil(exposed.bottom() / m_lineHeight)) + 1;
    Line line = lineBelow(m_top, firstRow);
    if (rowOf(line) != firstRow)
        return; // the text ends above the rectangle
    painter.setPen(colors.text);
    QTextLayout::FormatRange selected;
    selected.format.setBackground(colors.highlight);
    selected.format.setForeground(colors.highlightedText);
    for (int row = firstRow; row <= lastRow; ++row) {
        QTextLayout& layout = layoutOf(line);
        const qsizetype start = lineStart(line);
        const qsizetype end = lineEnd(line);
        const qreal y = row * m_lineHeight;
        QList<QTextLayout::FormatRange> selections;
        selected.start = int(std::max(selectionStart, start) - start);
        selected.length = int(std::min(selectionEnd, end) - start) - selected.start;
        if (selected.length > 0)
            selections.append(selected);
        layout.draw(&painter, QPointF(0, y), selections);
        // A selected line break shows as a space's width after its line.
        const bool lastOfParagraph = end == m_buffer.paragraphStart(line.paragraph) +
                                                m_buffer.paragraphText(line.paragraph).size();
        if (lastOfParagraph && line.paragraph + 1 < m_buffer.paragraphCount() &&
            selectionStart <= end && selectionEnd > end) {
            const qreal x = layout.lineAt(0).cursorToX(int(end - start));
            const qreal space = QFontMetricsF(geometry().font).horizontalAdvance(u' ');
            painter.fillRect(QRectF(x, y, space, m_lineHeight), colors.highlight);
        }
        const Line next = lineBelow(line, 1);
        if (next == line)
            break;
        line = next;
    }
}

void TextView::dropHiddenLayouts()
{
    std::erase_if(m_layouts, [](const auto& entry) { return !entry.second.drawn; });
    for (auto& entry : m_layouts)
        entry.second.drawn = false;
}

QTextLayout& TextView::layoutOf(Line line)
{
    const QStringView paragraph = m_buffer.paragraphText(line.paragraph);
    const int start = m_lines.lineStart(line.paragraph, line.line);
    const QStringView text =
        paragraph.mid(start, m_lines.lineEnd(line.paragraph, line.line) - start);
    LaidOutLine& laidOut = m_layouts[{line.paragraph, start}];
    laidOut.drawn = true;
    if (laidOut.layout && laidOut.text == text)
        return *laidOut.layout;
    laidOut.text = text.toString();
    laidOut.layout = std::make_unique<QTextLayout>(laidOut.text, geometry().font);
    QTextLayout& layout = *laidOut.layout;
    layout.setTextOption(geometry().option);
    const qsizetype lineStartPosition = m_buffer.paragraphStart(line.paragraph) + start;
    if (m_preeditPosition >= lineStartPosition &&
        m_preeditPosition <= lineStartPosition + text.size() && lineOf(m_preeditPosition) == line) {
        layout.setPreeditArea(int(m_preeditPosition - lineStartPosition), m_preedit);
        QTextLayout::FormatRange underline;
        underline.start = int(m_preeditPosition - lineStartPosition);
        underline.length = int(m_preedit.size());
        underline.format.setFontUnderline(true);
        layout.setFormats({underline});
    }
    layout.beginLayout();
    QTextLine textLine = layout.createLine();
    textLine.setLineWidth(geometry().width);
    // Every line's baseline stands where the face puts it in its row, whatever faces stood in
    // for characters it lacks.
    textLine.setPosition(QPointF(0, QFontMetricsF(geometry().font).ascent() - textLine.ascent()));
    layout.endLayout();
    return layout;
}

} // namespace platform
