// Types keys into the editor's main window holding a full document and prints the time per
// key, from the key press to the end of the paint it causes (QTest's key events and Qt's
// editing, layout and painting included), median and interquartile range; then the time of this
// program's own handlers alone. Three documents: ordinary lines, one 65,000-character line with
// no break opportunity, and one line of 32,000 Chinese characters (64 KB in GBK). Last, keys
// typed at a typist's pace for a few seconds, so that the snapshots of the unsaved text (one a
// second, into a temporary state folder) fall among them; with the argument "no-recovery" the
// editor keeps no unsaved text, for comparison.
// It runs on the platform QT_QPA_PLATFORM names, offscreen by default; on X:
//   QT_QPA_PLATFORM=xcb DISPLAY=:1 keystroke [no-recovery]

#include "app/Form1.h"
#include "BenchApplication.h"
#include "Median.h"
#include "platform/TextBox.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int DocumentLength = 65535;

QString ordinaryDocument(int room)
{
    QString text;
    const QString line = QStringLiteral("墨舟 QUILLPAD 一行文字 with some Latin text too.\r\n");
    while (text.size() + line.size() <= DocumentLength - room)
        text += line;
    return text + QString(DocumentLength - room - text.size(), u'x');
}

struct Spread {
    double median, lower, upper;
};

Spread spreadOf(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const auto at = [&](double q) { return values[std::size_t(q * double(values.size() - 1))]; };
    return {at(0.5), at(0.25), at(0.75)};
}

// Microseconds of each typed key, press to the end of its paint; `pauseMs` untimed between keys.
std::vector<double> typeKeys(app::Form1& form, int keys, int pauseMs = 0)
{
    std::vector<double> times;
    for (int i = 0; i < keys; ++i) {
        if (pauseMs > 0)
            QThread::msleep(pauseMs);
        QElapsedTimer timer;
        timer.start();
        QTest::keyClick(form.Text1, Qt::Key(Qt::Key_A + i % 26));
        QCoreApplication::processEvents(); // the paint the key asked for
        times.push_back(double(timer.nsecsElapsed()) / 1000.0);
    }
    return times;
}

void measure(app::Form1& form, const char* name, const QString& text, int caret, int keys)
{
    form.Text1->setText(text);
    form.Text1->setSelStart(caret);
    QCoreApplication::processEvents();
    const Spread spread = spreadOf(typeKeys(form, keys));
    std::printf("%-36s %9.1f us per key (interquartile %.1f to %.1f; %d keys)\n", name,
                spread.median, spread.lower, spread.upper, keys);
}

// 100 keys a second for four seconds; the slowest key shows what a snapshot adds.
void measurePaced(app::Form1& form, const QString& text)
{
    form.Text1->setText(text);
    form.Text1->setSelStart(32000);
    QCoreApplication::processEvents();
    std::vector<double> times = typeKeys(form, 400, 10);
    const double slowest = *std::max_element(times.begin(), times.end());
    const Spread spread = spreadOf(std::move(times));
    std::printf("%-36s %9.1f us per key (interquartile %.1f to %.1f; slowest %.1f; 400 keys)\n",
                "ordinary lines, 100 keys a second", spread.median, spread.lower, spread.upper,
                slowest);
}

} // namespace

int main(int argc, char** argv)
{
    const BenchApplication application(argc, argv);
    // The unsaved text goes to a folder of the bench's own; without a state folder (no HOME, no
    // XDG_STATE_HOME while the window is built) the editor keeps none.
    const bool recovery = !(argc > 1 && qstrcmp(argv[1], "no-recovery") == 0);
    const QTemporaryDir state;
    const QByteArray home = qgetenv("HOME");
    if (recovery) {
        qputenv("XDG_STATE_HOME", QFile::encodeName(state.path()));
    } else {
        qunsetenv("XDG_STATE_HOME");
        qunsetenv("HOME");
    }
    app::Form1 form;
    qputenv("HOME", home);
    std::printf("unsaved text kept: %s\n", recovery ? "yes" : "no");
    form.load();
    form.resize(800, 600);
    form.activateWindow();
    QCoreApplication::processEvents();
    std::printf("platform: %s\n", qPrintable(QGuiApplication::platformName()));

    const int keys = 300;
    measure(form, "ordinary lines, 65,535 characters", ordinaryDocument(keys), 32000, keys);
    measure(form, "one 65,000-character line, no spaces", QString(65000, u'x'), 65000, 30);
    measure(form, "one line of 32,000 Chinese characters", QString(32000, QChar(0x58A8)), 32000,
            30);

    form.Text1->setText(ordinaryDocument(keys));
    const double handlers = medianMicroseconds(keys, [&] {
        form.Text1_KeyDown(65, 0);
        form.Text1_Change();
        form.ToolEdit(); // key up
    });
    std::printf("%-36s %9.1f us per key\n", "our handlers alone", handlers);
    measurePaced(form, ordinaryDocument(400));
    return 0;
}
