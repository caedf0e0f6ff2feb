// Prints what a text box built on platform::TextBuffer and platform::TextView (its lines from
// platform::WrappedLines) would spend on the documents that are slow in a box built on Qt's text
// document: the load with the first screen broken into lines, laid out and drawn; a key at the
// start and at the end of the text, with the screen's lines broken again and the whole screen
// drawn; what is left for idle time after a key at the start; a whole-text replacement and putting
// the text back. The view keeps the layouts of the lines it drew and lays out again only lines
// whose text changed. Medians in microseconds, of the clock and of this thread's processor time.
//   wrapped_lines

#include "BenchApplication.h"
#include "Median.h"
#include "platform/Fonts.h"
#include "platform/TextView.h"

#include <QImage>
#include <QPainter>

#include <cstdio>

namespace {

constexpr int DocumentLength = 65535;
constexpr QSize Window(640, 420);

using platform::TextBuffer;
using platform::TextView;

// A text box reduced to what a key costs: the text, its view, and a screen drawn by the view.
struct Box {
    TextBuffer buffer;
    TextView view{buffer};
    QImage screen{Window, QImage::Format_RGB32};

    Box()
    {
        platform::LineGeometry geometry;
        geometry.font = platform::makeFont(QStringLiteral("宋体"), 10.5);
        geometry.width = Window.width() - 8;
        geometry.option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        view.setGeometry(geometry);
    }

    void replace(qsizetype from, qsizetype length, const QString& with)
    {
        const qsizetype removed = std::min(length, buffer.size() - from);
        view.textReplaced(buffer.replace(from, length, with), from, removed, with.size());
    }

    // Draws the screen from the line that holds the position on; without `draw`, only breaks the
    // screen's lines.
    void drawFrom(qsizetype position, bool draw = true)
    {
        view.setTop(view.lineOf(position));
        if (!draw) {
            view.lineBelow(view.top(), Window.height() / int(view.lineHeight()));
            return;
        }
        screen.fill(Qt::white);
        QPainter painter(&screen);
        view.draw(painter, QRectF(QPointF(0, 0), Window), 0, 0, {Qt::black, Qt::blue, Qt::white});
        view.dropHiddenLayouts();
    }
};

void print(const char* what, Cost figures)
{
    std::printf("  %-44s %9.1f us  (processor %9.1f us)\n", what, figures.clock, figures.processor);
}

void measure(const char* name, const QString& document)
{
    std::printf("%s (%lld characters)\n", name, static_cast<long long>(document.size()));
    Box box;
    print("load, first screen drawn", medianCost(9, [&] {
              box.replace(0, box.buffer.size(), document);
              box.drawFrom(0);
          }));
    print("key at the start, screen drawn", medianCost(51, [&] {
              box.replace(0, 0, QStringLiteral("a"));
              box.drawFrom(0);
          }));
    print("  the same, the screen's lines only broken", medianCost(51, [&] {
              box.replace(0, 0, QStringLiteral("a"));
              box.drawFrom(0, false);
          }));
    print("  then every line broken (idle time)",
          medianCost(
              9, [&] { box.view.lines().breakRemaining(QDeadlineTimer::Forever); },
              [&] { box.replace(0, 0, QStringLiteral("a")); }));
    print("key at the end, screen drawn",
          medianCost(
              51,
              [&] {
                  box.replace(box.buffer.size(), 0, QStringLiteral("a"));
                  box.drawFrom(std::max<qsizetype>(0, box.buffer.size() - 1500));
              },
              [&] { box.view.lines().breakRemaining(QDeadlineTimer::Forever); }));
    print("whole text replaced by a letter, drawn",
          medianCost(
              9,
              [&] {
                  box.replace(0, box.buffer.size(), QStringLiteral("a"));
                  box.drawFrom(0);
              },
              [&] { box.replace(0, box.buffer.size(), document); }));
    print("the text put back (its undo), drawn",
          medianCost(
              9,
              [&] {
                  box.replace(0, box.buffer.size(), document);
                  box.drawFrom(0);
              },
              [&] { box.replace(0, box.buffer.size(), QStringLiteral("a")); }));
}

} // namespace

int main(int argc, char** argv)
{
    BenchApplication app(argc, argv);
    const QString line =
        QStringLiteral("The quick brown fox jumps over the lazy dog, and QUILLPAD keeps it.\r\n");
    measure("ordinary lines",
            line.repeated(DocumentLength / int(line.size()) + 1).left(DocumentLength));
    measure("32,767 empty lines", QStringLiteral("\r\n").repeated(DocumentLength / 2) + u'x');
    measure("one line without spaces", QString(65000, u'x'));
    measure("one line of Chinese", QString(32000, QChar(0x58A8)));
    return 0;
}
