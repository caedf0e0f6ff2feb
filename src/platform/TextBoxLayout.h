#pragma once

#include <QPlainTextDocumentLayout>

#include <functional>
#include <vector>

class QTextLayout;
class QTextLine;

namespace platform {

// Breaks a layout's text (a block's layout holds none of its own: the block's text) into lines of
// the given width with the breaks of its text option's wrap mode, calling place() for each line as
// it is made. Between beginLayout() and endLayout().
//
// For WrapAtWordBoundaryOrAnywhere Qt looks for the end of the word that overflows a line before
// it breaks the line anywhere; in a run of text without a break opportunity that look-ahead reaches
// the end of the run on every line, which makes a long run's layout quadratic. Here a line that
// starts inside such a run, far longer than the lines before it, is filled anywhere, which costs
// only its own length and ends where Qt's rule would end it; every other line is laid out by Qt's
// rule. The breaks are Qt's own; so are the lines' heights, but for a line inside a run that
// mixes faces: Qt gives it the height of the tallest character up to the run's end, this its own.
void breakIntoLines(QTextLayout& layout, const QString& text, qreal width,
                    const std::function<void(QTextLine&)>& place);

// The plain text layout of the text box: QPlainTextDocumentLayout's geometry and behaviour, with
// each paragraph broken into lines by breakIntoLines(), so that a long paragraph without spaces
// costs no more to lay out than any other.
class TextBoxLayout : public QPlainTextDocumentLayout {
    Q_OBJECT

public:
    explicit TextBoxLayout(QTextDocument* document);

    QRectF blockBoundingRect(const QTextBlock& block) const override;

    // How many lines the block has as laid out now, or 0 when it is not laid out (not shown yet,
    // or changed since). Asking creates no layout, where QTextBlock::layout() would.
    static int laidOutLines(const QTextBlock& block);

    // While held, a change drops the layouts of the blocks it touches instead of laying them out
    // again, and the view hears once, when the hold ends, that the document changed: a series of
    // changes made at once lays each block out once at most, when it is next needed.
    void holdLayout(bool hold);

Q_SIGNALS:
    // An edit within the block changed only the lines between top and bottom (in the block's
    // coordinates); the rest of the block looks as it did. Without a receiver the layout asks
    // for the whole block to be repainted instead, as Qt's plain text layout does.
    void linesChanged(const QTextBlock& block, qreal top, qreal bottom);

protected:
    void documentChanged(int from, int charsRemoved, int charsAdded) override;

private:
    // Lays the block out; true when the document's line count changed.
    bool layoutBlock(const QTextBlock& block);
    // Where each line of a layout starts, how long it is, where it stands.
    struct LineSpan;
    static std::vector<LineSpan> lineSpans(const QTextLayout& layout);
    // Asks for the repaint of what an edit of `removed` characters by `added` at `at` (in the
    // block) changed, given where the block's lines stood before it.
    void repaintChangedLines(const QTextBlock& block, const std::vector<LineSpan>& before, int at,
                             int removed, int added);
    // A block laid out while the view measures its blocks changes the document's size; the view
    // hears of it once it has finished, as it would not take the news in the middle.
    void postDocumentSizeChange();

    int m_blockCount = 1;
    bool m_sizeChangePosted = false;
    bool m_held = false;
    bool m_changedWhileHeld = false;
};

} // namespace platform
