#include "platform/TextBoxLayout.h"

#include <QMetaMethod>
#include <QTextBlock>
#include <QTextBoundaryFinder>
#include <QTextDocument>
#include <QTextLayout>
#include <QtMath>

#include <climits>
#include <optional>

namespace platform {

namespace {

// The text the layout breaks into lines: its text with an input method's composition in place.
QString laidOutText(const QTextLayout& layout, QString text)
{
    const QString preedit = layout.preeditAreaText();
    if (!preedit.isEmpty())
        text.insert(std::min<qsizetype>(layout.preeditAreaPosition(), text.size()), preedit);
    return text;
}

// Where the word that starts a line could end, as Qt's word rule sees it: the first position
// after the line's start that is a break opportunity, touches a white space, or is the end of the
// text. No word ends earlier: where this is not certain, it says a word may end.
class WordEnds {
public:
    explicit WordEnds(const QString& text) : m_text(text) {}

    // Lines start further on each time: the last answer stands for every start before it.
    int after(int start)
    {
        if (start < m_from || start >= m_next) {
            m_from = start;
            m_next = start + 1;
            while (!mayEndWord(m_next))
                ++m_next;
        }
        return m_next;
    }

private:
    static bool isAsciiLetterOrDigit(QChar character)
    {
        return character.unicode() < 0x80 && character.isLetterOrNumber();
    }

    // Letters and digits stay together in Unicode's line breaking; next to Chinese and other
    // wide scripts a break may well come. Only the rest asks the line breaker, built when first
    // needed: it reads the whole text.
    bool mayEndWord(int position)
    {
        if (position >= m_text.size())
            return true;
        const QChar before = m_text.at(position - 1);
        const QChar after = m_text.at(position);
        if (isAsciiLetterOrDigit(before) && isAsciiLetterOrDigit(after))
            return false;
        if (before.isSpace() || after.isSpace() || before.unicode() >= FirstWideCharacter ||
            after.unicode() >= FirstWideCharacter)
            return true;
        if (!m_breaks)
            m_breaks.emplace(QTextBoundaryFinder::Line, m_text);
        m_breaks->setPosition(position);
        return m_breaks->isAtBoundary();
    }

    // The first of the CJK radicals. From here on (Chinese, Japanese, Korean, Yi, private use,
    // surrogates) break opportunities between characters are common: a word may end.
    static constexpr char16_t FirstWideCharacter = 0x2E80;

    const QString& m_text;
    std::optional<QTextBoundaryFinder> m_breaks;
    int m_from = -1;
    int m_next = -1;
};

// The user state of a block this layout has laid out. A block keeps its layout object for good
// once it has one; the layout loses its lines when the block changes or the width does.
constexpr int LaidOut = 1;

// Paragraphs longer than this keep their shaped text between layouts: shaping one costs more
// than a few lines' worth of memory.
constexpr int LongParagraph = 1000;

// Characters either side of an edit whose glyphs may change with it: a face may shape a
// character by its neighbours (joining, ligatures, kerning).
constexpr int ShapingContext = 2;

} // namespace

void breakIntoLines(QTextLayout& layout, const QString& text, qreal width,
                    const std::function<void(QTextLine&)>& place)
{
    const QTextOption words = layout.textOption();
    if (words.wrapMode() != QTextOption::WrapAtWordBoundaryOrAnywhere) {
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width);
            place(line);
        }
        return;
    }
    QTextOption anywhere = words;
    anywhere.setWrapMode(QTextOption::WrapAnywhere);
    const QString laidOut = laidOutText(layout, text);
    WordEnds wordEnds(laidOut);
    int longestLine = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // Inside a run without a break opportunity far longer than any line so far, the line
        // is filled anywhere; should it reach the run's end after all, Qt's rule decides. A line
        // is laid out once wherever it can be: a second pass keeps the first one's height.
        const int start = line.textStart();
        const int wordEnd = wordEnds.after(start);
        bool byWords = longestLine == 0 || wordEnd - start <= 4 * longestLine + 16;
        if (!byWords) {
            layout.setTextOption(anywhere);
            line.setLineWidth(width);
            byWords = start + line.textLength() >= wordEnd;
        }
        if (byWords) {
            layout.setTextOption(words);
            line.setLineWidth(width);
        }
        longestLine = std::max(longestLine, line.textLength());
        place(line);
    }
    layout.setTextOption(words);
}

// Where a line of a block stands: its text and its place in the block.
struct TextBoxLayout::LineSpan {
    int start;
    int length;
    qreal top;
    qreal bottom;

    // The same text, moved by `shift` characters, drawn in the same place.
    bool matches(const LineSpan& before, int shift) const
    {
        return start == before.start + shift && length == before.length && top == before.top &&
               bottom == before.bottom;
    }
};

std::vector<TextBoxLayout::LineSpan> TextBoxLayout::lineSpans(const QTextLayout& layout)
{
    std::vector<LineSpan> spans;
    spans.reserve(std::size_t(layout.lineCount()));
    for (int i = 0; i < layout.lineCount(); ++i) {
        const QTextLine line = layout.lineAt(i);
        spans.push_back({line.textStart(), line.textLength(), line.y(), line.y() + line.height()});
    }
    return spans;
}

TextBoxLayout::TextBoxLayout(QTextDocument* document) : QPlainTextDocumentLayout(document)
{
    m_blockCount = document->blockCount();
}

QRectF TextBoxLayout::blockBoundingRect(const QTextBlock& block) const
{
    if (block.isValid() && block.layout()->lineCount() == 0) {
        auto* self = const_cast<TextBoxLayout*>(this);
        if (self->layoutBlock(block))
            self->postDocumentSizeChange();
    }
    return QPlainTextDocumentLayout::blockBoundingRect(block);
}

// As QPlainTextDocumentLayout lays a block out: at the text width less the document's margins,
// each line's leading included, the lines one under the other.
bool TextBoxLayout::layoutBlock(const QTextBlock& block)
{
    QTextDocument* doc = document();
    const qreal margin = doc->documentMargin();
    QTextLayout* layout = block.layout();
    layout->setTextOption(doc->defaultTextOption());
    // QTextLayout drops a paragraph's shaped text once it is broken into lines, and shapes it
    // whole again for the caret's place and for the paint; a long paragraph keeps it.
    layout->setCacheEnabled(block.length() > LongParagraph);
    // The width the view set; the frame is as wide as that, as no line is laid out wider.
    const qreal width = frameBoundingRect(nullptr).width();
    const qreal available = (width > 0 ? width : qreal(INT_MAX)) - 2 * margin;
    qreal height = 0;
    layout->beginLayout();
    breakIntoLines(*layout, block.text(), available, [&](QTextLine& line) {
        line.setLeadingIncluded(true);
        line.setPosition(QPointF(margin, height));
        height += line.height();
        if (line.leading() < 0)
            height += qCeil(line.leading());
    });
    layout->endLayout();

    const int linesBefore = doc->lineCount();
    auto& laidOut = const_cast<QTextBlock&>(block);
    laidOut.setLineCount(block.isVisible() ? layout->lineCount() : 0);
    laidOut.setUserState(LaidOut);
    return doc->lineCount() != linesBefore;
}

// The lines before the edit that end before it, and those that start after it, are the same
// text as before; where they also stand where they stood, they are drawn as they were. The rest,
// with a line either side for glyphs that reach beyond their line, is repainted. A long paragraph
// wrapped at words usually finds its old breaks again a line or two after the edit; one broken
// anywhere or between Chinese characters moves every line after it.
void TextBoxLayout::repaintChangedLines(const QTextBlock& block,
                                        const std::vector<LineSpan>& before, int at, int removed,
                                        int added)
{
    static const QMetaMethod signal = QMetaMethod::fromSignal(&TextBoxLayout::linesChanged);
    if (before.empty() || !isSignalConnected(signal)) {
        Q_EMIT updateBlock(block);
        return;
    }
    const std::vector<LineSpan> after = lineSpans(*block.layout());
    std::size_t front = 0;
    while (front < before.size() && front < after.size() &&
           before[front].start + before[front].length + ShapingContext <= at &&
           after[front].matches(before[front], 0))
        ++front;
    std::size_t back = 0;
    while (front + back < before.size() && front + back < after.size()) {
        const LineSpan& was = before[before.size() - 1 - back];
        if (was.start < at + removed + ShapingContext ||
            !after[after.size() - 1 - back].matches(was, added - removed))
            break;
        ++back;
    }
    if (front + back == before.size() && front + back == after.size())
        return; // nothing drawn differs
    // The band holds the changed lines of both layouts, and a line more either side.
    const std::size_t first = front > 0 ? front - 1 : 0;
    const std::size_t keptAtEnd = back > 0 ? back - 1 : 0;
    const qreal top = std::min(before[first].top, after[first].top);
    const qreal bottom = std::max(before[before.size() - 1 - keptAtEnd].bottom,
                                  after[after.size() - 1 - keptAtEnd].bottom);
    Q_EMIT linesChanged(block, top, bottom);
}

int TextBoxLayout::laidOutLines(const QTextBlock& block)
{
    return block.userState() == LaidOut ? block.layout()->lineCount() : 0;
}

void TextBoxLayout::postDocumentSizeChange()
{
    if (m_sizeChangePosted)
        return;
    m_sizeChangePosted = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_sizeChangePosted = false;
            Q_EMIT documentSizeChanged(documentSize());
        },
        Qt::QueuedConnection);
}

// The view that held the layout knows which of its lines the changes reached, and repaints those.
void TextBoxLayout::holdLayout(bool hold)
{
    m_held = hold;
    if (hold || !m_changedWhileHeld)
        return;
    m_changedWhileHeld = false;
    Q_EMIT documentSizeChanged(documentSize());
}

// QPlainTextDocumentLayout's reaction to a change, with the layout of this class: a change within
// one block lays that block out again at once and repaints it alone while its height stays; any
// other change drops the layouts of the blocks it touched, to be laid out when they are shown.
void TextBoxLayout::documentChanged(int from, int charsRemoved, int charsAdded)
{
    QTextDocument* doc = document();
    const int blockCount = doc->blockCount();
    const QTextBlock first = doc->findBlock(from);
    const QTextBlock last = doc->findBlock(std::max(0, from + charsRemoved + charsAdded - 1));
    bool sizeChanged = false;

    if (m_held) {
        for (QTextBlock block = first; block.isValid(); block = block.next()) {
            block.clearLayout();
            if (block == last)
                break;
        }
        m_blockCount = blockCount;
        m_changedWhileHeld = true;
        return;
    }
    if (first == last && blockCount == m_blockCount) {
        if (first.isValid() && first.length()) {
            // The lines of the text before the edit: a block keeps them until it is laid out
            // again.
            const std::vector<LineSpan> linesBefore = lineSpans(*first.layout());
            const QRectF before = blockBoundingRect(first);
            sizeChanged = layoutBlock(first);
            if (!sizeChanged && blockBoundingRect(first).height() == before.height()) {
                repaintChangedLines(first, linesBefore, from - first.position(), charsRemoved,
                                    charsAdded);
                return;
            }
        }
    } else {
        for (QTextBlock block = first; block.isValid(); block = block.next()) {
            block.clearLayout();
            if (block.isVisible() ? block.lineCount() == 0 : block.lineCount() > 0) {
                sizeChanged = true;
                block.setLineCount(block.isVisible() ? 1 : 0);
            }
            if (block == last)
                break;
        }
    }

    const int blocksAdded = blockCount - m_blockCount;
    if (blocksAdded != 0 || sizeChanged) {
        m_blockCount = blockCount;
        Q_EMIT documentSizeChanged(documentSize());
        // A line added at the end repaints only what changed.
        if (blocksAdded == 1 && last.blockNumber() == blockCount - 1) {
            for (QTextBlock block = first; block.isValid(); block = block.next()) {
                Q_EMIT updateBlock(block);
                if (block == last)
                    break;
            }
            return;
        }
    }
    requestUpdate();
}

} // namespace platform
