// The yardstick for start-up: a bare Qt window with a menu bar, a toolbar, a text box and a
// status bar, and nothing else; given a file, it shows the file decoded from GBK. Ctrl+T opens a
// modal dialog of four labelled fields and a default button, built once, as the word count does.
//   bare_window [file]

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QFormLayout>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QStringDecoder>
#include <QToolBar>

namespace {

QDialog* fieldsDialog(QWidget* parent)
{
    auto* dialog = new QDialog(parent);
    auto* layout = new QFormLayout(dialog);
    for (const char* label : {"字符数(不计空格)", "字节数(不计空格)", "字节数(计空格)", "行数"})
        layout->addRow(QString::fromUtf8(label), new QLineEdit(QStringLiteral("0")));
    auto* button = new QPushButton(QStringLiteral("确定"));
    button->setDefault(true);
    QObject::connect(button, &QPushButton::clicked, dialog, &QDialog::accept);
    layout->addRow(button);
    dialog->setWindowModality(Qt::ApplicationModal);
    return dialog;
}

} // namespace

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
    QDialog* dialog = fieldsDialog(&window);
    window.menuBar()
        ->addMenu(QStringLiteral("工具(&T)"))
        ->addAction(QStringLiteral("字数统计(&W)"), QKeySequence(QStringLiteral("Ctrl+T")), dialog,
                    &QDialog::exec);
    window.statusBar()->showMessage(QStringLiteral("新文档"));
    // The editor's first window without a settings file, 9500 x 7500 twips: the same pixels to
    // paint and to send to the X server.
    window.resize(633, 500);
    window.show();
    return QApplication::exec();
}
