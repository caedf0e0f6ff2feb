#pragma once

#include <QFont>
#include <QFontMetricsF>
#include <QObject>
#include <QTextOption>
#include <QTimer>

#include <memory>
#include <optional>

class QPlainTextEdit;
class QTextBlock;

namespace platform {

// The number of lines a text box displays, wrapped lines counted separately, kept per block. A
// block the view has laid out gives its own lines; any other is measured at the box's width, font
// and options, and keeps its count until its text or one of those changes. After a change the
// blocks not measured yet are measured in idle time, a few at a time, so that asking for the count
// seldom has to shape any text; once they all are, they are added up, and the total is kept until
// the next change: only stepping through the blocks of 32,767 empty lines costs 0.5 ms.
class DisplayedLines : public QObject {
public:
    explicit DisplayedLines(QPlainTextEdit* box);

    // Lines as displayed; an empty box has one line.
    int count();
    // The blocks holding the document positions from `from` to `to` changed their text.
    void blocksChanged(int from, int to);
    // Something the measure depends on may have changed: blocks are measured again when idle.
    void measureWhenIdle();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // What a block's count depends on besides its text.
    struct Measure {
        qreal lineWidth = 0;
        QFont font;
        QTextOption::WrapMode wrapMode = QTextOption::WrapAtWordBoundaryOrAnywhere;
        QTextOption::Flags flags;
        Qt::Alignment alignment;
        qreal tabStopDistance = 0;
        QList<QTextOption::Tab> tabs;
        int dpi = 0;
        bool operator==(const Measure&) const = default;
    };
    Measure currentMeasure() const;
    // Counts measured under an earlier measure no longer count.
    void checkMeasure();
    int linesOf(QTextBlock block);
    int measureLines(const QTextBlock& block) const;
    void measureSome();

    QPlainTextEdit* m_box;
    Measure m_measure;
    std::optional<QFontMetricsF> m_metrics;
    // Counts carry the generation of the measure they were made under.
    int m_generation = 0;
    // How many blocks carry a count, whatever its generation; counts go with their blocks.
    std::shared_ptr<int> m_counted = std::make_shared<int>(0);
    // The idle measuring goes on from this block number.
    int m_resumeAt = 0;
    // The count last made, or -1 once a change of the text or the measure may have changed it.
    // A block the view lays out later has the lines it was counted with, so that does not.
    int m_total = -1;
    QTimer m_idle;
};

} // namespace platform
