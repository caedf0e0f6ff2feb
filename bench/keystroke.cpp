// Types 1,000 characters into a full 65,535-character document and prints the time per key:
// of the whole keystroke (Qt's editing and layout included), and of this program's own
// handlers alone (the change, key-down and key-up handlers and the command state).

#include "app/Form1.h"
#include "platform/Fonts.h"
#include "platform/QtHost.h"
#include "platform/TextBox.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>

#include <algorithm>
#include <cstdio>

namespace {

constexpr int Keys = 1000;

QString fullDocument()
{
    QString text;
    const QString line = QStringLiteral("墨舟 QUILLPAD 一行文字 with some Latin text too.\r\n");
    while (text.size() + line.size() <= 65535 - Keys)
        text += line;
    return text + QString(65535 - Keys - text.size(), u'x');
}

double microsecondsPerKey(qint64 nanoseconds)
{
    return double(nanoseconds) / Keys / 1000.0;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    platform::installFontSubstitutions();
    platform::QtHost host(QApplication::arguments());
    platform::setHost(&host);
    app::Form1 form;
    form.load();
    form.resize(800, 600);

    form.Text1->setText(fullDocument());
    form.Text1->setSelStart(form.Text1->textLength() / 2);
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < Keys; ++i)
        QTest::keyClick(form.Text1, Qt::Key(Qt::Key_A + i % 26));
    const qint64 whole = timer.nsecsElapsed();

    timer.restart();
    for (int i = 0; i < Keys; ++i) {
        form.Text1_KeyDown(65 + i % 26, 0);
        form.Text1_Change();
        form.ToolEdit(); // key up
    }
    const qint64 handlers = timer.nsecsElapsed();

    std::printf("document:            %d characters\n", form.Text1->textLength());
    std::printf("whole keystroke:     %.1f us per key\n", microsecondsPerKey(whole));
    std::printf("our handlers alone:  %.1f us per key\n", microsecondsPerKey(handlers));
    return 0;
}
