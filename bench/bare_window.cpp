// The yardstick for start-up: a bare Qt window with a menu bar, a toolbar, a text box and a
// status bar, and nothing else; given a file, it shows the file decoded from GBK.
//   bare_window [file]

#include <QApplication>
#include <QFile>
#include <QMainWindow>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QStringDecoder>
#include <QToolBar>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QMainWindow window;
    window.menuBar()->addMenu(QStringLiteral("文件(&F)"))->addAction(QStringLiteral("新建(&N)"));
    window.addToolBar(QStringLiteral("tools"))->addAction(QStringLiteral("新建"));
    auto* text = new QPlainTextEdit;
    window.setCentralWidget(text);
    if (argc > 1) {
        QFile file(QFile::decodeName(argv[1]));
        if (file.open(QIODevice::ReadOnly)) {
            QStringDecoder decoder("windows-936");
            text->setPlainText(decoder(file.readAll()));
        }
    }
    window.statusBar()->showMessage(QStringLiteral("新文档"));
    // The editor's first window without a settings file, 9500 x 7500 twips: the same pixels to
    // paint and to send to the X server.
    window.resize(633, 500);
    window.show();
    return QApplication::exec();
}
