// Prints the median time of the text tools that walk a whole 65,535-character document: a Find
// next that runs through the document without a match; opening the word count dialog on a
// 65,535-byte document whose lines wrap and on one of 32,767 empty lines, to the dialog drawn,
// built each time and shown again, and the dialog's widgets and its four figures alone; and case conversion of whole documents
// of 65,535 bytes. Offscreen unless QT_QPA_PLATFORM names a platform:
//   QT_QPA_PLATFORM=xcb DISPLAY=:1 texttools

#include "Median.h"
#include "platform/AnsiCodec.h"
#include "platform/Fonts.h"
#include "platform/TextBox.h"
#include "support/ScriptedHost.h"
#include "tools/Form3.h"
#include "tools/Form8.h"
#include "tools/Form9.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

constexpr int Runs = 200;
constexpr int DocumentSize = 65535;

void report(const char* what, double microseconds)
{
    std::printf("%-58s %8.1f us\n", what, microseconds);
}

// Long lines of Chinese and Latin text that the box wraps, with CR LF ends; `size` counts
// characters or, with `inBytes`, bytes in code page 936.
QString document(bool inBytes)
{
    const QString line =
        QStringLiteral("墨舟编辑器 QUILLPAD 一行很长的中文 with Latin words that wrap. ")
            .repeated(8) +
        QStringLiteral("\r\n");
    const auto size = [&](const QString& text) {
        return inBytes ? platform::ansiByteLength(text) : text.size();
    };
    QString text;
    while (size(text + line) <= DocumentSize)
        text += line;
    return text + QString(DocumentSize - size(text), u'x');
}

// The main window as the tools see it.
struct MainWindow {
    QWidget window;
    platform::TextBox* text = new platform::TextBox(&window);
    tools::MainWindow main{&window, text, [] { return false; }};

    MainWindow()
    {
        window.resize(800, 600);
        text->resize(780, 560);
        window.show();
    }
};

void benchFind(MainWindow& main)
{
    // The search text stands only at the very start; from the caret after it, Find next looks
    // at every later position, shows the completion message and goes back to the start.
    main.text->setText(QStringLiteral("needle") + document(false).sliced(6));
    QPointer<tools::Form3> find = new tools::Form3(main.main);
    find->Text1->setText(QStringLiteral("needle"));
    find->showModeless();
    // The user clicks after the match in the main window and comes back to the dialog, which
    // starts the next search from the caret.
    const auto comeBack = [&] {
        main.window.activateWindow();
        main.text->setSelStart(6);
        while (!main.window.isActiveWindow())
            QCoreApplication::processEvents();
        find->activateWindow();
        while (!find->isActiveWindow())
            QCoreApplication::processEvents();
    };
    std::printf("find: %d characters, one match at the start, caret after it\n",
                main.text->textLength());
    for (const bool matchCase : {false, true}) {
        find->Check1->setChecked(matchCase);
        report(matchCase ? "Find next to the end, case matched"
                         : "Find next to the end, case ignored",
               medianMicroseconds(
                   Runs, [&] { find->Command1_Click(); }, comeBack));
    }
    // Every run went through to the end: each showed the completion message.
    std::printf("completion messages: %lld of %d runs\n",
                static_cast<long long>(testing::scriptedHost().messages.size()), 2 * Runs);
    find->unload();
}

// Sees the first paint of each modal dialog and, once that paint and its flush are done, notes
// the time and closes the dialog.
class FirstPaintWatch : public QObject {
public:
    FirstPaintWatch() { qApp->installEventFilter(this); }

    // Microseconds from the call of `open` (which returns when its dialog closes) to its dialog
    // drawn.
    double untilDrawn(const std::function<void()>& open)
    {
        m_timer.start();
        m_waiting = true;
        open();
        return m_drawn;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (m_waiting && event->type() == QEvent::Paint && watched == qApp->activeModalWidget()) {
            m_waiting = false;
            QTimer::singleShot(0, [this] {
                m_drawn = double(m_timer.nsecsElapsed()) / 1000.0;
                qApp->activeModalWidget()->close();
            });
        }
        return false;
    }

private:
    QElapsedTimer m_timer;
    bool m_waiting = false;
    double m_drawn = 0;
};

// The median of `runs` times of `open` to its dialog drawn.
double medianUntilDrawn(int runs, const std::function<void()>& open)
{
    FirstPaintWatch watch;
    std::vector<double> times;
    for (int i = 0; i < runs; ++i)
        times.push_back(watch.untilDrawn(open));
    std::nth_element(times.begin(), times.begin() + runs / 2, times.end());
    return times[std::size_t(runs / 2)];
}

void benchWordCount(MainWindow& main, const char* name, const QString& text)
{
    main.text->setText(text);
    main.text->setSelStart(0);
    std::printf("word count, %s: %lld bytes, %d characters, %d lines as displayed\n", name,
                static_cast<long long>(platform::ansiByteLength(main.text->text())),
                main.text->textLength(), main.text->displayedLineCount());
    report("word count dialog opened to drawn, built each time",
           medianUntilDrawn(Runs, [&] { (new tools::Form8(main.main))->showModal(); }));
    report("word count dialog opened to drawn, shown again",
           medianUntilDrawn(Runs, [&] { tools::Form8::open(main.main); }));
    report("build the word count dialog (widgets and figures)", medianMicroseconds(Runs, [&] {
               auto* form = new tools::Form8(main.main);
               delete form;
           }));
    const QString whole = main.text->text();
    report("  the text", medianMicroseconds(Runs, [&] { (void)main.text->text(); }));
    report("  spaces", medianMicroseconds(Runs, [&] { tools::Form8::CountSpace(whole); }));
    report("  bytes", medianMicroseconds(Runs, [&] { platform::ansiByteLength(whole); }));
    report("  lines as displayed (kept from the last count)",
           medianMicroseconds(Runs, [&] { tools::Form8::TxtLineCnt(*main.text); }));
    report("the four figures alone", medianMicroseconds(Runs, [&] {
               const QString counted = main.text->text();
               const std::int32_t spaces = tools::Form8::CountSpace(counted);
               const qsizetype bytes = platform::ansiByteLength(counted);
               const std::int32_t lines = tools::Form8::TxtLineCnt(*main.text);
               if (spaces < 0 || bytes < 0 || lines < 1)
                   std::abort();
           }));
}

// Case conversion of a whole 65,535-byte document, with 转换所有 and with all of the text
// selected, each run converting the other way from the last so that every run changes every
// letter.
void benchCaseConversion(MainWindow& main, const char* name, const QString& text)
{
    main.text->setText(text);
    std::printf("case conversion, %s: %d characters\n", name, main.text->textLength());
    for (const bool whole : {true, false}) {
        QPointer<tools::Form9> form = new tools::Form9(main.main);
        form->Check1->setChecked(whole);
        bool upper = false;
        report(whole ? "  convert all (转换所有)" : "  convert the whole text selected",
               medianMicroseconds(
                   Runs / 20, [&] { form->ConvertLetter(upper); },
                   [&] {
                       upper = !upper;
                       main.text->setSelStart(0);
                       main.text->setSelLength(whole ? 0 : main.text->textLength());
                   }));
        form->unload();
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    platform::installFontSubstitutions();
    platform::setHost(&testing::scriptedHost());
    MainWindow main;
    benchFind(main);
    benchWordCount(main, "wrapping lines", document(true));
    // Every line a block of its own: what costs per block shows here.
    benchWordCount(main, "32,767 empty lines", QStringLiteral("\r\n").repeated(32767));
    benchCaseConversion(main, "wrapping lines", document(true));
    benchCaseConversion(
        main, "short lines, LF ends",
        QStringLiteral("The quick brown fox jumps over the lazy dog.\n").repeated(1456));
    benchCaseConversion(main, "one line, no spaces", QString(DocumentSize, u'x'));
    benchCaseConversion(main, "empty lines",
                        QStringLiteral("\r\n").repeated(DocumentSize / 2) + u'x');
    benchCaseConversion(main, "empty lines, LF ends", QString(DocumentSize - 1, u'\n') + u'x');
    benchCaseConversion(main, "one line of Chinese", QString(DocumentSize / 2, QChar(0x58A8)));
    return 0;
}
