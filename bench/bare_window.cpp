// The yardstick for start-up time: a bare Qt window with a menu bar, a toolbar, a text box
// and a status bar, and nothing else.

#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QToolBar>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QMainWindow window;
    window.menuBar()->addMenu(QStringLiteral("文件(&F)"))->addAction(QStringLiteral("新建(&N)"));
    window.addToolBar(QStringLiteral("tools"))->addAction(QStringLiteral("新建"));
    window.setCentralWidget(new QPlainTextEdit);
    window.statusBar()->showMessage(QStringLiteral("新文档"));
    window.resize(606, 413);
    window.show();
    return QApplication::exec();
}
