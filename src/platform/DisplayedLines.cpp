#include "platform/DisplayedLines.h"

#include "platform/TextBoxLayout.h"

#include <QElapsedTimer>
#include <QEvent>
#include <QFontMetricsF>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <climits>

namespace platform {

namespace {

// A block's count, kept with the block: Qt deletes it with the block, and a block Qt makes anew
// (splitting a line, undoing) has none.
class CountedLines : public QTextBlockUserData {
public:
    CountedLines(int count, int measureGeneration, std::shared_ptr<int> counted)
        : lines(count), generation(measureGeneration), m_counted(std::move(counted))
    {
        ++*m_counted;
    }
    ~CountedLines() override { --*m_counted; }
    CountedLines(const CountedLines&) = delete;
    CountedLines& operator=(const CountedLines&) = delete;

    const int lines;
    const int generation;

private:
    std::shared_ptr<int> m_counted;
};

// After a change, measuring waits until typing pauses; then it takes slices short enough not to
// delay a key.
constexpr int IdleDelayMs = 300;
constexpr qint64 SliceNs = 2'000'000;

} // namespace

DisplayedLines::DisplayedLines(QPlainTextEdit* box) : QObject(box), m_box(box)
{
    m_idle.setSingleShot(true);
    connect(&m_idle, &QTimer::timeout, this, &DisplayedLines::measureSome);
    box->installEventFilter(this);
    box->viewport()->installEventFilter(this);
    m_measure = currentMeasure();
    m_metrics.emplace(m_measure.font, box->viewport());
}

// The box lays a block out at the viewport's width less the document margins, with the
// document's font and options.
DisplayedLines::Measure DisplayedLines::currentMeasure() const
{
    const QTextDocument* document = m_box->document();
    const QWidget* viewport = m_box->viewport();
    const qreal viewportWidth = viewport->width() > 0 ? viewport->width() : INT_MAX;
    const QTextOption option = document->defaultTextOption();
    return {viewportWidth - 2 * document->documentMargin(),
            document->defaultFont(),
            option.wrapMode(),
            option.flags(),
            option.alignment(),
            option.tabStopDistance(),
            option.tabs(),
            viewport->logicalDpiX()};
}

void DisplayedLines::checkMeasure()
{
    Measure measure = currentMeasure();
    if (measure == m_measure)
        return;
    m_measure = std::move(measure);
    m_metrics.emplace(m_measure.font, m_box->viewport());
    ++m_generation;
    m_resumeAt = 0;
    m_total = -1;
}

int DisplayedLines::count()
{
    checkMeasure();
    if (m_total >= 0)
        return m_total;
    int lines = 0;
    for (QTextBlock block = m_box->document()->begin(); block.isValid(); block = block.next())
        lines += linesOf(block);
    m_total = lines;
    return lines;
}

// An empty line is one line; looking at the block's length spares building its text. A block laid
// out for the view has its lines; any other has its count, or is measured now.
int DisplayedLines::linesOf(QTextBlock block)
{
    if (block.length() == 1)
        return 1;
    if (const int laidOut = TextBoxLayout::laidOutLines(block); laidOut > 0)
        return laidOut;
    const auto* counted = dynamic_cast<const CountedLines*>(block.userData());
    if (counted && counted->generation == m_generation)
        return counted->lines;
    const int lines = measureLines(block);
    block.setUserData(new CountedLines(lines, m_generation, m_counted));
    return lines;
}

// A line that fits whole is one line, and measuring it is cheaper than breaking it into lines.
// Tabs depend on their place in the layout and a line separator breaks the line wherever it
// stands: lines holding either are laid out, as the box lays them out.
int DisplayedLines::measureLines(const QTextBlock& block) const
{
    const QTextOption option = m_box->document()->defaultTextOption();
    const QString text = block.text();
    if (!text.contains(u'\t') && !text.contains(QChar::LineSeparator) &&
        m_metrics->horizontalAdvance(text, option) <= m_measure.lineWidth)
        return 1;
    QTextLayout layout(text, m_measure.font, m_box->viewport());
    layout.setTextOption(option);
    layout.beginLayout();
    int lines = 0;
    breakIntoLines(layout, text, m_measure.lineWidth, [&lines](QTextLine&) { ++lines; });
    layout.endLayout();
    return std::max(lines, 1);
}

void DisplayedLines::blocksChanged(int from, int to)
{
    m_total = -1;
    if (*m_counted > 0) {
        const QTextDocument* document = m_box->document();
        const QTextBlock last = document->findBlock(to);
        for (QTextBlock block = document->findBlock(from); block.isValid(); block = block.next()) {
            block.setUserData(nullptr);
            if (block == last)
                break;
        }
    }
    const int changed = m_box->document()->findBlock(from).blockNumber();
    m_resumeAt = std::min(m_resumeAt, std::max(changed, 0));
    measureWhenIdle();
}

void DisplayedLines::measureWhenIdle()
{
    m_idle.start(IdleDelayMs);
}

// One slice of the idle measuring: blocks from where the last slice stopped, until the slice's
// time is up; the next slice follows as soon as the event loop is idle again.
void DisplayedLines::measureSome()
{
    checkMeasure();
    QElapsedTimer slice;
    slice.start();
    for (QTextBlock block = m_box->document()->findBlockByNumber(m_resumeAt); block.isValid();
         block = block.next()) {
        linesOf(block);
        if (slice.nsecsElapsed() > SliceNs) {
            m_resumeAt = block.blockNumber() + 1;
            m_idle.start(0);
            return;
        }
    }
    m_resumeAt = m_box->document()->blockCount();
    // Every block has its count now, so adding them up shapes nothing: the total is ready before
    // it is asked for.
    count();
}

bool DisplayedLines::eventFilter(QObject* watched, QEvent* event)
{
    const bool resized = event->type() == QEvent::Resize && watched == m_box->viewport();
    const bool restyled = event->type() == QEvent::FontChange && watched == m_box;
    if (resized || restyled)
        measureWhenIdle();
    return false;
}

} // namespace platform
