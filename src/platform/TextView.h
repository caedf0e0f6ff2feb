#pragma once

#include "platform/TextBuffer.h"
#include "platform/WrappedLines.h"

#include <QColor>
#include <QRectF>
#include <QTextLayout>

#include <map>
#include <memory>

class QPainter;

namespace platform {

// How a text box shows a buffer: its paragraphs broken into displayed lines of one height, from
// a first line on. The lines on screen keep their layouts between paints; every other line costs
// nothing until it is shown. Coordinates are the view's: x from the left of the text, y from the
// top of the first line shown.
class TextView {
public:
    explicit TextView(const TextBuffer& buffer);

    // A new face, width or option (alignment, tab stops, wrap mode); the first line shown stays
    // the one that holds the character it started with.
    void setGeometry(const LineGeometry& geometry);
    const LineGeometry& geometry() const { return m_lines.geometry(); }
    qreal lineHeight() const { return m_lineHeight; }
    WrappedLines& lines() { return m_lines; }

    // To be called after each replacement in the buffer, with what it returned.
    void textReplaced(const TextBuffer::ParagraphChange& change, qsizetype from, qsizetype removed,
                      qsizetype added);

    // A displayed line: the paragraph's line number `line`.
    struct Line {
        int paragraph = 0;
        int line = 0;
        bool operator==(const Line&) const = default;
    };
    Line top() const { return m_top; }
    void setTop(Line top);
    // The line `count` lines below a line (above when negative), kept within the text.
    Line lineBelow(Line from, int count);
    // The displayed line that holds a position (a position where a line wraps starts the next).
    Line lineOf(qsizetype position);
    // Where a line starts and ends in the text.
    qsizetype lineStart(Line line);
    qsizetype lineEnd(Line line);
    // The line's number among all displayed lines, and the number of all: exact for the lines
    // broken so far, estimated for the rest.
    int lineNumber(Line line) const;
    int lineTotal() const;
    Line lineNumbered(int number);

    // How many rows below the first line shown the line is (negative above it), counted up to
    // `limit` rows either way: a line farther away is said to be `limit` rows away.
    int rowOf(Line line, int limit = 1 << 20);

    // The caret's place at the position: the left of its rectangle, the top of its line; at the
    // composition's position, `intoPreedit` characters into it. Its row is counted up to
    // `rowLimit` (see rowOf): a caret far off screen costs no line between it and the screen.
    QRectF caretRect(qsizetype position, qreal width, int intoPreedit = 0, int rowLimit = 1 << 20);
    // The position nearest to a point; points above the first line or below the last one count
    // as on it.
    qsizetype positionAt(QPointF point);
    // The position on the line nearest to x.
    qsizetype positionIn(Line line, qreal x);

    // Text an input method is composing, shown at the position (empty: none).
    void setPreedit(qsizetype position, const QString& text);

    struct Colors {
        QColor text;
        QColor highlight;
        QColor highlightedText;
    };
    // Draws the lines that cross the rectangle, the characters from `selectionStart` to
    // `selectionEnd` highlighted (a selected line break as a space's width after its line).
    void draw(QPainter& painter, const QRectF& exposed, qsizetype selectionStart,
              qsizetype selectionEnd, const Colors& colors);
    // Forgets the layouts of lines that were not drawn by the last call of draw().
    void dropHiddenLayouts();

private:
    struct LaidOutLine {
        QString text;
        std::unique_ptr<QTextLayout> layout;
        bool drawn = false;
    };
    // The layout of the line, made anew when its text changed.
    QTextLayout& layoutOf(Line line);

    const TextBuffer& m_buffer;
    WrappedLines m_lines;
    qreal m_lineHeight = 1;
    Line m_top;
    qsizetype m_preeditPosition = -1;
    QString m_preedit;
    // Layouts by paragraph and the line's start in it.
    std::map<std::pair<int, int>, LaidOutLine> m_layouts;
};

} // namespace platform
