#pragma once

#include "platform/TextBuffer.h"

#include <QDeadlineTimer>
#include <QFont>
#include <QTextOption>

#include <memory>
#include <vector>

namespace platform {

// What decides where a paragraph's displayed lines end: the face, the width the lines may fill
// and the text option (wrap mode, tab stops).
struct LineGeometry {
    QFont font;
    qreal width = 0;
    QTextOption option;
};

// The end of the displayed line that starts at `start` in the paragraph, where Qt's layout of the
// whole paragraph would end it, found by laying out only a little more of the text than the line
// holds: a line costs its own characters, whatever the paragraph's length.
// `guess` is about how many characters the line holds.
int displayedLineEnd(QStringView paragraph, int start, const LineGeometry& geometry, int guess);

// Where the displayed lines of a buffer's paragraphs start, found as they are asked for and kept
// across edits. An edit in a paragraph keeps its lines up to the one before the edited line; the
// lines after are broken again when asked for, and as soon as one ends where a line ended before
// the edit, behind the edited text, the rest are known again. What has not been asked for is
// broken by breakRemaining(), in slices, when the caller has time; until then the line counts are
// estimates.
class WrappedLines {
public:
    explicit WrappedLines(const TextBuffer& buffer);

    // A new face, width or option: every paragraph is broken again when asked for.
    void setGeometry(const LineGeometry& geometry);
    const LineGeometry& geometry() const { return m_geometry; }

    // To be called after each replacement in the buffer, with what it returned: `removed`
    // characters at `from` replaced by `added`.
    void textReplaced(const TextBuffer::ParagraphChange& change, qsizetype from, qsizetype removed,
                      qsizetype added);

    // The displayed line of the paragraph that holds the position (from the paragraph's start);
    // a position where a line is wrapped belongs to the line it starts.
    int lineAt(int paragraph, int offset);
    // Where the line starts in the paragraph; the line must exist (line < lineCount()).
    int lineStart(int paragraph, int line);
    // Where the line ends: the next line's start, or the paragraph's length for its last line.
    int lineEnd(int paragraph, int line);
    // The line, or the paragraph's last when it has fewer; breaks no line after it.
    int lineUpTo(int paragraph, int line);
    // How many lines the paragraph has, at least one. Breaks the whole paragraph if need be.
    int lineCount(int paragraph);
    // The paragraph's line count as far as it is known, estimated for the rest; breaks nothing.
    int estimatedLineCount(int paragraph) const;
    // The estimated counts summed: of the paragraphs before this one, and of all of them.
    int linesBefore(int paragraph) const { return m_sums.before(paragraph); }
    int lineTotal() const { return m_sums.before(int(m_paragraphs.size())); }
    // The paragraph that holds the line with this number among all displayed lines (the last
    // paragraph for a number past the end).
    int paragraphHoldingLine(int number) const;
    // Whether every line of every paragraph is known.
    bool isComplete() const { return m_firstIncomplete >= int(m_paragraphs.size()); }

    // Breaks lines not yet known, a paragraph at a time, until the deadline; whether all are.
    bool breakRemaining(const QDeadlineTimer& deadline);

private:
    // Where a wrapped paragraph's lines after the first start. The first `exact` starts are those
    // of its text now; the ones after them were exact before the latest edits, moved with the
    // text, and stand for estimates until they are confirmed.
    struct Wrapped {
        std::vector<int> starts;
        int exact = 0;
        // Lines broken anew that end where a line ended before (at or after this position, which
        // lies behind every edit since the paragraph was last complete) confirm the rest.
        int trustedFrom = 0;
        // Whether the stale starts reach the paragraph's end, as they came from a complete one.
        bool tailComplete = false;
    };
    // A paragraph's line starts after its first, once it has any. A text may have tens of
    // thousands of paragraphs, most of them of one line, and each is written when a text is
    // loaded: the record is one pointer, whether it is complete a bit beside it, and its count is
    // kept only in the sums.
    struct Paragraph {
        std::unique_ptr<Wrapped> wrapped;

        int exact() const { return wrapped ? wrapped->exact : 0; }
        int startCount() const { return wrapped ? int(wrapped->starts.size()) : 0; }
    };

    // Sums of the paragraphs' estimated counts (a Fenwick tree): the number of a line and the
    // total cost a few steps, whatever the number of paragraphs.
    class Sums {
    public:
        // Sums `count` values, value(i) the i-th.
        void assign(int count, auto&& value);
        // Replaces `removed` values from `first` on with `added` ones, value(i) the new i-th.
        void replace(int first, int removed, int added, auto&& value);
        void add(int index, int delta);
        int valueAt(int index) const { return before(index + 1) - before(index); }
        // The sum over the first `count` paragraphs.
        int before(int count) const;
        // How many paragraphs from the first sum to at most `number`.
        int countWithin(int number) const;

    private:
        // The tree from the values in its place, and back: a pass over it either way.
        void sumUp();
        void takeApart();

        std::vector<int> m_tree; // 1-based: m_tree[i] sums the (i & -i) values ending at i
    };

    // Replaces `removed` paragraphs from `first` on with `added` new ones.
    void replaceParagraphs(int first, int removed, int added);
    // Breaks the next unknown line of the paragraph.
    void breakNextLine(int paragraph);
    void breakWhile(int paragraph, auto&& needed);
    // Keeps the lines of long paragraphs a change is about to take away or rewrite, with their
    // text, and gives them back to the paragraphs that have that text again: a whole text
    // replaced and brought back by undo costs no breaking of its lines.
    void keepLinesOfRemoved(const TextBuffer::ParagraphChange& change, qsizetype from,
                            qsizetype added);
    void findKeptLines(int first, int count);
    // Marks what an edit inside one paragraph may have changed.
    void editWithin(int paragraph, int offset, int removed, int added);
    void noteIncomplete(int paragraph);
    int charactersPerLine() const;
    // The paragraph's count as far as its lines are known, estimated for the rest.
    int estimate(int paragraph) const;
    // Takes the paragraph's count anew into the sums, after its lines changed.
    void recount(int paragraph);
    // Every paragraph's count anew, the characters a line holds guessed again if no line has
    // wrapped yet.
    void recountAll();
    // Before any line is wrapped, guesses the characters a line holds from the text of the first
    // paragraphs of these that have any.
    void guessFromText(int first, int count);

    const TextBuffer& m_buffer;
    LineGeometry m_geometry;
    std::vector<Paragraph> m_paragraphs;
    // Whether every line of the paragraph is known.
    std::vector<bool> m_complete;
    // No paragraph before this one has lines left to break.
    int m_firstIncomplete = 0;
    int m_charactersPerLineGuess = 1;
    // Lines wrapped and the characters they held, for guessing line lengths.
    qint64 m_linesWrapped = 0;
    qint64 m_charactersWrapped = 0;
    Sums m_sums;
    // The lines of the long paragraphs that the latest change to take any out took out.
    struct KeptLines {
        QString text;
        std::vector<int> starts;
    };
    std::vector<KeptLines> m_kept;
};

} // namespace platform
