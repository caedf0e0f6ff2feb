#include "app/CommandLine.h"
#include "support/TestMain.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace app;

class TestCommandLine : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void parse_data()
    {
        QTest::addColumn<QString>("commandLine");
        QTest::addColumn<bool>("maximized");
        QTest::addColumn<QString>("path");
        QTest::newRow("nothing") << "" << false << "";
        QTest::newRow("switch alone") << "/K" << true << "";
        QTest::newRow("lower-case switch") << "/k" << true << "";
        QTest::newRow("quoted path then switch")
            << "\"/home/kim/My Files/a b.txt\" /K" << true << "/home/kim/My Files/a b.txt";
        QTest::newRow("switch then quoted path") << "/k \"/tmp/a.txt\"" << true << "/tmp/a.txt";
        QTest::newRow("unquoted path with spaces")
            << "/tmp/my notes.txt" << false << "/tmp/my notes.txt";
        QTest::newRow("spaces kept without switch") << " /tmp/a.txt " << false << " /tmp/a.txt ";
        QTest::newRow("only spaces") << "   " << false << "   ";
        QTest::newRow("slash k inside a path is no switch")
            << "/home/kim/a.txt" << false << "/home/kim/a.txt";
        QTest::newRow("path starting with /k is no switch")
            << "/kits/a.txt" << false << "/kits/a.txt";
        QTest::newRow("path and switch, slash k in path")
            << "/home/kim/a.txt /K" << true << "/home/kim/a.txt";
        QTest::newRow("three switches leave the third") << "/K /K /K" << true << "/K";
        QTest::newRow("three switches with a path") << "/k a.txt /K /K" << true << "a.txt  /K";
        QTest::newRow("only one quote at each end goes") << "\"\"a\"\"" << false << "\"a\"";
        QTest::newRow("quote inside stays") << "a\"b.txt" << false << "a\"b.txt";
        QTest::newRow("lone quote") << "\"" << false << "";
        QTest::newRow("switch glued to quote is no switch")
            << "\"a.txt\"/K" << false << "a.txt\"/K";
    }
    void parse()
    {
        QFETCH(QString, commandLine);
        QFETCH(bool, maximized);
        QFETCH(QString, path);
        QCOMPARE(hasMaximizeSwitch(commandLine), maximized);
        QCOMPARE(ParseCommandLine(commandLine), path);
    }

    void relativePathsBecomeAbsolute_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("expected");
        const QString cwd = QDir::currentPath();
        QTest::newRow("plain name") << "notes.txt" << cwd + "/notes.txt";
        QTest::newRow("dot folder") << "./sub/notes.txt" << cwd + "/sub/notes.txt";
        QTest::newRow("absolute unchanged") << "/srv/Notes.txt"
                                            << "/srv/Notes.txt";
        QTest::newRow("letter case kept") << "notes.TXT" << cwd + "/notes.TXT";
        QTest::newRow("parent kept as written") << "lnk/../x.txt" << cwd + "/lnk/../x.txt";
        QTest::newRow("empty stays empty") << ""
                                           << "";
        QTest::newRow("spaces stay spaces") << "  "
                                            << "  ";
    }
    void relativePathsBecomeAbsolute()
    {
        QFETCH(QString, path);
        QFETCH(QString, expected);
        QCOMPARE(absoluteCommandLinePath(path), expected);
    }

    // lnk points at real/sub: the shell's lnk/../x.txt is real/x.txt, not ./x.txt.
    void parentOfASymbolicLinkIsTheTargetsParent()
    {
        QTemporaryDir root;
        QVERIFY(root.isValid());
        QVERIFY(QDir(root.path()).mkpath("real/sub"));
        QVERIFY(QFile::link("real/sub", root.filePath("lnk")));
        for (const char* name : {"real/x.txt", "x.txt"}) {
            QFile file(root.filePath(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(name);
        }
        const QString previous = QDir::currentPath();
        QVERIFY(QDir::setCurrent(root.path()));
        const QString path = absoluteCommandLinePath("lnk/../x.txt");
        QDir::setCurrent(previous);

        QFile opened(path);
        QVERIFY(opened.open(QIODevice::ReadOnly));
        QCOMPARE(opened.readAll(), QByteArray("real/x.txt"));
    }
};

QUILLPAD_TEST_MAIN(TestCommandLine)
#include "tst_commandline.moc"
