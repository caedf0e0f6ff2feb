#include "platform/AnsiCodec.h"
#include "platform/Paths.h"
#include "platform/QtHost.h"
#include "support/TemporaryFolder.h"
#include "support/TestMain.h"

#include <QCoreApplication>
#include <QMimeData>

#include <sys/stat.h>

#include <cstdlib>

using namespace platform;

class TestPaths : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void bytesSurviveTheRoundTrip_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("plain") << QByteArray("/home/kim/a.txt") << u"/home/kim/a.txt"_qs;
        QTest::newRow("UTF-8 Chinese") << QByteArray("/tmp/\xe5\xa2\xa8\xe8\x88\x9f")
                                       << u"/tmp/墨舟"_qs;
        QTest::newRow("outside the BMP") << QByteArray("/\xf0\x9f\x98\x80") << u"/😀"_qs;
        // 中文 in GBK; some GBK pairs happen to be valid UTF-8 (墨 is U+012B), these are not.
        QTest::newRow("GBK folder") << QByteArray("/tmp/\xd6\xd0\xce\xc4/a")
                                    << u"/tmp/\xdcd6\xdcd0\xdcce\xdcc4/a"_qs;
        QTest::newRow("stray continuation") << QByteArray("a\x80") << u"a\xdc80"_qs;
        QTest::newRow("overlong slash") << QByteArray("\xc0\xaf") << u"\xdcc0\xdcaf"_qs;
        QTest::newRow("UTF-8 of a surrogate")
            << QByteArray("\xed\xb2\x80") << u"\xdced\xdcb2\xdc80"_qs;
        QTest::newRow("beyond U+10FFFF") << QByteArray("\xf4\x90\x80\x80")
                                         << u"\xdcf4\xdc90\xdc80\xdc80"_qs;
        QTest::newRow("cut short at the end") << QByteArray("x\xe5\xa2") << u"x\xdce5\xdca2"_qs;
        QTest::newRow("valid after invalid") << QByteArray("\xff\xe5\xa2\xa8")
                                             << u"\xdcff墨"_qs;
    }
    void bytesSurviveTheRoundTrip()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QCOMPARE(pathFromBytes(bytes), text);
        QCOMPARE(pathToBytes(pathFromBytes(bytes)), bytes);
    }

    void everyByteSurvives()
    {
        QByteArray bytes;
        for (int byte = 1; byte < 256; ++byte)
            bytes += char(byte);
        QCOMPARE(pathToBytes(pathFromBytes(bytes)), bytes);
        QCOMPARE(pathToBytes(pathFromBytes(bytes + bytes.sliced(0x80))), bytes + bytes.sliced(0x80));
    }

    void readablePaths_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("readable");
        QTest::newRow("UTF-8 as it is") << QByteArray("/tmp/\xe5\xa2\xa8/a") << u"/tmp/墨/a"_qs;
        QTest::newRow("GBK folder") << QByteArray("/tmp/\xd6\xd0\xce\xc4/\xe5\xa2\xa8.txt")
                                    << u"/tmp/中文/墨.txt"_qs;
        QTest::newRow("GBK file name") << QByteArray("/tmp/\xd6\xdb.txt") << u"/tmp/舟.txt"_qs;
        QTest::newRow("neither") << QByteArray("/tmp/a\x81") << u"/tmp/a\xfffd"_qs;
    }
    void readablePaths()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, readable);
        QCOMPARE(readablePath(pathFromBytes(bytes)), readable);
    }

    // Config.ini holds paths as GBK text: a path that the code page does not carry unchanged (GBK
    // bytes, which read back as Chinese characters of a UTF-8 name, or characters GBK lacks)
    // goes in as a file URL of its bytes.
    void pathsThroughAnsiText_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("asUrl");
        QTest::newRow("plain") << QByteArray("/home/kim/a b.txt") << false;
        QTest::newRow("UTF-8 Chinese") << QByteArray("/tmp/\xe5\xa2\xa8.txt") << false;
        QTest::newRow("GBK folder") << QByteArray("/tmp/\xd6\xd0\xd6\xdb/a.txt") << true;
        QTest::newRow("a byte GBK reads as a private-use character")
            << QByteArray("/tmp/a\xff") << true;
        QTest::newRow("Hangul, which GBK lacks") << QByteArray("/tmp/\xed\x95\x9c.txt") << true;
        QTest::newRow("percent and ampersand in a URL") << QByteArray("/tmp/%41&\xd6\xdb") << true;
    }
    void pathsThroughAnsiText()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, asUrl);
        const QString path = pathFromBytes(bytes);
        const QString text = pathToAnsiText(path);
        QCOMPARE(text.startsWith(u"file:///"), asUrl);
        // As Config.ini stores and reads it: encoded in the code page, decoded again.
        QCOMPARE(pathToBytes(pathFromAnsiText(ansiToText(textToAnsi(text)))), bytes);
    }

    // A file manager's drop lists URLs; their bytes name the file, UTF-8 or not.
    void droppedUrls_data()
    {
        QTest::addColumn<QByteArray>("uriList");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("GBK folder") << QByteArray("file:///tmp/%D6%D0%D6%DB/a.txt\r\n")
                                    << QByteArray("/tmp/\xd6\xd0\xd6\xdb/a.txt");
        QTest::newRow("UTF-8") << QByteArray("file:///tmp/%E5%A2%A8%20x.txt\r\n")
                               << QByteArray("/tmp/\xe5\xa2\xa8 x.txt");
        QTest::newRow("not a local file")
            << QByteArray("http://example.com/a.txt\r\n") << QByteArray();
    }
    void droppedUrls()
    {
        QFETCH(QByteArray, uriList);
        QFETCH(QByteArray, bytes);
        QMimeData data;
        data.setData(QStringLiteral("text/uri-list"), uriList);
        QCOMPARE(data.urls().size(), 1);
        QCOMPARE(pathToBytes(localPathOfUrl(data.urls().first())), bytes);
    }

    void privateFoldersAreCreated()
    {
        const testing::TemporaryFolder dir;
        const QString folder = dir.path() + u"/\xdcd6\xdcd0/b/c"_qs;
        QVERIFY(makePrivateFolders(folder));
        for (const QString& made : {dir.path() + u"/\xdcd6\xdcd0"_qs, folder}) {
            struct stat info {};
            QCOMPARE(::stat(pathToBytes(made).constData(), &info), 0);
            QCOMPARE(info.st_mode & 0777, 0700u);
        }
        QVERIFY(makePrivateFolders(folder)); // already there
        QVERIFY(!makePrivateFolders(u"/proc/no/such"_qs));
    }

    // The desktop's folder rules: a relative variable is invalid and ignored, an unset or
    // relative HOME gives no folder at all.
    void userFolders_data()
    {
        QTest::addColumn<QByteArray>("home");
        QTest::addColumn<QByteArray>("xdg");
        QTest::addColumn<QString>("data");
        QTest::addColumn<QString>("config");
        QTest::addColumn<QString>("state");
        QTest::newRow("absolute variables") << QByteArray("/home/kim") << QByteArray("/x")
                                            << "/x" << "/x" << "/x";
        QTest::newRow("unset variables") << QByteArray("/home/kim") << QByteArray()
                                         << "/home/kim/.local/share" << "/home/kim/.config"
                                         << "/home/kim/.local/state";
        QTest::newRow("relative variables") << QByteArray("/home/kim") << QByteArray("reldata")
                                            << "/home/kim/.local/share" << "/home/kim/.config"
                                            << "/home/kim/.local/state";
        QTest::newRow("tilde is not expanded") << QByteArray("/h") << QByteArray("~/.local/share")
                                               << "/h/.local/share" << "/h/.config"
                                               << "/h/.local/state";
        QTest::newRow("GBK home") << QByteArray("/home/\xd6\xd0") << QByteArray()
                                  << u"/home/\xdcd6\xdcd0/.local/share"_qs
                                  << u"/home/\xdcd6\xdcd0/.config"_qs
                                  << u"/home/\xdcd6\xdcd0/.local/state"_qs;
        QTest::newRow("no home") << QByteArray() << QByteArray() << "" << "" << "";
        QTest::newRow("relative home") << QByteArray("home") << QByteArray("rel") << "" << ""
                                       << "";
    }
    void userFolders()
    {
        QFETCH(QByteArray, home);
        QFETCH(QByteArray, xdg);
        QFETCH(QString, data);
        QFETCH(QString, config);
        QFETCH(QString, state);
        const QByteArray savedHome = qgetenv("HOME");
        const auto set = [](const char* name, const QByteArray& value) {
            if (value.isNull())
                qunsetenv(name);
            else
                qputenv(name, value);
        };
        set("HOME", home);
        for (const char* name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_STATE_HOME"})
            set(name, xdg);
        const QtHost host({});
        QCOMPARE(host.dataHome(), data);
        QCOMPARE(host.configHome(), config);
        QCOMPARE(host.stateHome(), state);
        // Every user folder of the test program goes back into its temporary home.
        for (const char* name : {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_STATE_HOME"})
            qputenv(name, savedHome);
    }

    void executableFromItsBytes()
    {
        const QtHost host({});
        QCOMPARE(host.exePath(), QCoreApplication::applicationFilePath());
        QCOMPARE(host.appFolder(), QCoreApplication::applicationDirPath());
    }
};

QUILLPAD_TEST_MAIN(TestPaths)
#include "tst_paths.moc"
