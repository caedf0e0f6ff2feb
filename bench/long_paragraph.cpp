// Prints what a key costs in the text box holding one long paragraph: a 65,535-character line
// without a break opportunity, the same length of spaced words, and a line of 32,767 Chinese
// characters; the caret at the paragraph's start, middle and end. Each figure is the median of
// the keys typed there, in microseconds of the clock and of this thread's processor time (which
// waiting for a busy machine's processors does not inflate): the key alone (the change, the layout
// and the caret), and the key with the paint it causes. It runs on the platform QT_QPA_PLATFORM
// names, offscreen by default; on X:
//   QT_QPA_PLATFORM=xcb DISPLAY=:1 long_paragraph

#include "BenchApplication.h"
#include "Median.h"
#include "platform/TextBox.h"

#include <QTest>

#include <cstdio>

namespace {

constexpr int DocumentLength = 65535;
constexpr int Keys = 21;

QString spacedWords()
{
    return QStringLiteral("quill pad ").repeated(DocumentLength / 10 + 1).left(DocumentLength);
}

void measure(platform::TextBox& box, const char* name, const QString& paragraph)
{
    std::printf("%s (%lld characters)\n", name, static_cast<long long>(paragraph.size()));
    const struct {
        const char* name;
        int position;
    } places[] = {
        {"start", 0}, {"middle", int(paragraph.size() / 2)}, {"end", int(paragraph.size())}};
    for (const auto& place : places) {
        box.setText(paragraph);
        box.setSelStart(place.position);
        QCoreApplication::processEvents();
        const auto paint = [] { QCoreApplication::processEvents(); };
        const Cost key = medianCost(
            Keys, [&] { QTest::keyClick(&box, Qt::Key_A); }, paint);
        const Cost keyAndPaint = medianCost(Keys, [&] {
            QTest::keyClick(&box, Qt::Key_A);
            paint(); // the paint the key asked for
        });
        const Cost backspace = medianCost(Keys, [&] {
            QTest::keyClick(&box, Qt::Key_Backspace);
            paint();
        });
        std::printf("  caret at the %-6s  key %6.0f (%6.0f), key and paint %6.0f (%6.0f), "
                    "backspace and paint %6.0f (%6.0f)\n",
                    place.name, key.clock, key.processor, keyAndPaint.clock, keyAndPaint.processor,
                    backspace.clock, backspace.processor);
    }
}

} // namespace

int main(int argc, char** argv)
{
    const BenchApplication application(argc, argv);
    platform::TextBox box;
    box.resize(800, 600);
    box.show();
    QObject::connect(&box, &platform::TextBox::change, [] {});
    std::printf("platform: %s; microseconds of the clock (of the processor)\n",
                qPrintable(QGuiApplication::platformName()));
    measure(box, "one line, no spaces", QString(DocumentLength, u'x'));
    measure(box, "one line of spaced words", spacedWords());
    measure(box, "one line of Chinese", QString(DocumentLength / 2, QChar(0x58A8)));
    return 0;
}
