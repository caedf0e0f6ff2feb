// Prints what the text box costs on 65,535-character documents: loading with the paint that
// follows, a keystroke (Qt's work and ours), Enter, the calls that walk the lines (positions,
// text(), the displayed line count) and undo, of a small edit and of a whole-text replacement.
// Four documents: ordinary lines; the worst case for the walks, nothing but CR LF breaks
// (32,767 empty lines); one line with no break opportunity; one line of Chinese characters.

#include "BenchApplication.h"
#include "Median.h"
#include "platform/TextBox.h"

#include <QPaintEvent>
#include <QTest>

#include <cstdio>

namespace {

constexpr int DocumentLength = 65535;

QString ordinaryDocument()
{
    const QString line =
        QStringLiteral("墨舟记事：今天把文本框的撤销做完了，明天写测试。 plain ASCII too\r\n");
    return line.repeated(DocumentLength / int(line.size()) + 1).left(DocumentLength);
}

QString emptyLines()
{
    return QStringLiteral("\r\n").repeated(DocumentLength / 2) + QStringLiteral("x");
}

QString unbrokenLine()
{
    return QString(DocumentLength, u'x');
}

QString chineseLine()
{
    return QString(DocumentLength / 2, QChar(0x58A8)); // 墨, 64 KB in GBK
}

// The share of a widget's area its paint events covered, over all of them since the last ask.
class PaintedArea : public QObject {
public:
    explicit PaintedArea(QWidget* widget) : m_widget(widget) { widget->installEventFilter(this); }

    double share()
    {
        const double whole = double(m_widget->width()) * m_widget->height();
        const double result = m_paints == 0 ? 0 : 100.0 * m_area / whole / m_paints;
        m_area = 0;
        m_paints = 0;
        return result;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_widget && event->type() == QEvent::Paint) {
            for (const QRect& rect : static_cast<QPaintEvent*>(event)->region())
                m_area += double(rect.width()) * rect.height();
            ++m_paints;
        }
        return false;
    }

private:
    QWidget* m_widget;
    double m_area = 0;
    int m_paints = 0;
};

// An undo, and the paint it causes once the box is back in the event loop.
void undoAndPaint(platform::TextBox& box)
{
    box.undoLastEdit();
    QCoreApplication::processEvents();
}

void measure(const char* name, const QString& document)
{
    platform::TextBox box;
    box.resize(800, 600);
    box.show();
    QObject::connect(&box, &platform::TextBox::change, [] {});
    std::printf("%s (%lld characters)\n", name, static_cast<long long>(document.size()));

    std::printf("  setText and paint  %9.1f us\n", medianMicroseconds(5, [&] {
                    box.setText(document);
                    box.viewport()->repaint();
                }));
    std::printf("  text()             %9.1f us\n",
                medianMicroseconds(9, [&] { (void)box.text(); }));
    std::printf("  textLength()       %9.1f us\n",
                medianMicroseconds(9, [&] { (void)box.textLength(); }));
    std::printf("  setSelStart(end)   %9.1f us\n",
                medianMicroseconds(9, [&] { box.setSelStart(DocumentLength); }));
    std::printf("  selStart+selLength %9.1f us\n", medianMicroseconds(9, [&] {
                    (void)box.selStart();
                    (void)box.selLength();
                }));
    std::printf("  a typed letter     %9.1f us\n",
                medianMicroseconds(51, [&] { QTest::keyClick(&box, Qt::Key_A); }));
    std::printf("  Enter              %9.1f us\n",
                medianMicroseconds(21, [&] { QTest::keyClick(&box, Qt::Key_Return); }));
    std::printf("  Backspace          %9.1f us\n",
                medianMicroseconds(21, [&] { QTest::keyClick(&box, Qt::Key_Backspace); }));
    std::printf("  undoLastEdit       %9.1f us\n",
                medianMicroseconds(5, [&] { box.undoLastEdit(); }));
    QCoreApplication::processEvents();
    PaintedArea painted(box.viewport());
    const double undoTime = medianMicroseconds(5, [&] { undoAndPaint(box); });
    std::printf("  undo and its paint %9.1f us, %.0f %% of the view painted\n", undoTime,
                painted.share());
    box.selectAll();
    box.setSelText(QStringLiteral("x"));
    std::printf("  undo, whole text  %9.1f us\n",
                medianMicroseconds(5, [&] { box.undoLastEdit(); })); // undo, redo, undo, ...
    QCoreApplication::processEvents();
    std::printf("  the same, painted  %9.1f us\n",
                medianMicroseconds(5, [&] { undoAndPaint(box); }));
    box.undoLastEdit(); // the whole text again
    // The first ask right after the undo measures every block not shown; the box measures them
    // itself once it has been idle a while.
    std::printf("  displayedLineCount %9.1f us at once after the undo\n",
                medianMicroseconds(1, [&] { (void)box.displayedLineCount(); }));
    box.resize(790, 600);
    QTest::qWait(1000);
    std::printf("  displayedLineCount %9.1f us after a resize and a second idle\n",
                medianMicroseconds(3, [&] { (void)box.displayedLineCount(); }));
}

} // namespace

int main(int argc, char** argv)
{
    const BenchApplication application(argc, argv);
    // A word on the command line measures only the documents whose name holds it (for a
    // profiler).
    const QString only = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    const std::pair<const char*, QString> documents[] = {
        {"ordinary lines", ordinaryDocument()},
        {"empty lines", emptyLines()},
        {"one line, no spaces", unbrokenLine()},
        {"one line of Chinese", chineseLine()},
    };
    for (const auto& [name, text] : documents) {
        if (QString::fromLatin1(name).contains(only))
            measure(name, text);
    }
    return 0;
}
