#include "app/Form1.h"
#include "app/Layout.h"
#include "document/DocumentState.h"
#include "document/RecentFiles.h"
#include "platform/AnsiCodec.h"
#include "platform/Host.h"
#include "platform/MenuItem.h"
#include "platform/StatusBar.h"
#include "platform/TextBox.h"
#include "platform/Toolbar.h"
#include "settings/Config.h"
#include "support/FailingStorage.h"
#include "support/TestMain.h"

#include <QFile>
#include <QMap>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <memory>

#include <sys/stat.h>
#include <unistd.h>

using testing::scriptedHost;

namespace {

using Lines = QMap<int, QString>; // line number -> replacement text

// A complete file as the editor writes it, with some lines replaced (an empty map keeps them)
// and the given recent section after line 23.
QByteArray configFile(const Lines& changed = {},
                      const QString& recent = "/home/kim/a.txt\r\n/home/kim/b.txt\r\n")
{
    QStringList lines{
        "[QUILLPAD CONFIG]",  "ismax=False",
        "width=7500",         "height=6000",
        "left=1500",          "top=900",
        "font=宋体",          "fontsize=10.5",
        "fontcolor=255",      "backcolor=-2147483643",
        "fontbold=True",      "fontitalic=False",
        "fontunderline=True", "fontstrikethru=False",
        "alignment=2",        "toolbar=False",
        "statusbar=True",     "ontop=True",
        "wndtran=True",       "assoctxt=True",
        "assocmenu=False",    "",
        "[Recent TextFile]",
    };
    for (auto it = changed.begin(); it != changed.end(); ++it)
        lines[it.key() - 1] = it.value();
    return platform::textToAnsi(lines.join("\r\n") + "\r\n" + recent);
}

// What a user can see of the settings, one entry per setting.
QMap<QString, QString> observe(app::Form1& f)
{
    QStringList marks;
    const std::pair<const char*, platform::MenuItem*> items[] = {
        {"left", f.mnuLeft},       {"right", f.mnuRight},         {"center", f.mnuCenter},
        {"toolbar", f.mnuToolbar}, {"statusbar", f.mnuStatusbar}, {"fore", f.mnuFore},
        {"wndtran", f.mnuWndTran}, {"assoctxt", f.mnuAssocTxt},   {"assocmenu", f.mnuAssocMenu},
    };
    for (const auto& [name, item] : items) {
        if (item->checked())
            marks << name;
    }
    QString styles;
    for (int button = 12; button <= 15; ++button)
        styles += QString::number(f.Toolbar1->button(button).value());
    QStringList recent;
    for (int slot = 1; slot <= document::RecentCount; ++slot)
        recent << document::RecentFiles[slot];
    const QRect frame = f.frameGeometry();
    return {
        {"marks", marks.join(' ')},
        {"maximised", f.windowStateValue() == platform::VbMaximized ? "yes" : "no"},
        {"size", QStringLiteral("%1x%2").arg(frame.width()).arg(frame.height())},
        {"position", QStringLiteral("%1,%2").arg(frame.x()).arg(frame.y())},
        {"font", f.Text1->fontName()},
        {"fontsize", QString::number(f.Text1->fontSize())},
        {"colors",
         QStringLiteral("%1 %2").arg(f.Text1->foreColor(), 0, 16).arg(f.Text1->backColor(), 0, 16)},
        {"styles", QStringLiteral("%1%2%3%4 %5")
                       .arg(int(f.Text1->fontBold()))
                       .arg(int(f.Text1->fontItalic()))
                       .arg(int(f.Text1->fontUnderline()))
                       .arg(int(f.Text1->fontStrikethru()))
                       .arg(styles)},
        {"alignment", QString::number(f.Text1->alignment())},
        {"bars", QStringLiteral("%1 %2").arg(f.Toolbar1->isHidden() ? "hidden" : "shown",
                                             f.StatusBar1->isHidden() ? "hidden" : "shown")},
        {"ontop", QStringLiteral("%1 %2")
                      .arg(f.testAttribute(Qt::WA_WState_Created) &&
                                   f.windowFlags().testFlag(Qt::WindowStaysOnTopHint)
                               ? "above"
                               : "normal")
                      .arg(f.Toolbar1->button(22).value())},
        {"opacity", QString::number(f.windowOpacity(), 'f', 3)},
        {"recent", recent.join('|')},
    };
}

// The design state of a window that no settings file has touched.
const QMap<QString, QString> Untouched{
    {"marks", ""},           {"maximised", "no"},  {"size", "606x413"},
    {"font", "Fixedsys"},    {"fontsize", "12"},   {"colors", "80000008 80000005"},
    {"styles", "0000 0000"}, {"alignment", "0"},   {"bars", "shown shown"},
    {"ontop", "normal 0"},   {"opacity", "1.000"}, {"recent", ""},
};

// Untouched, with the given entries changed.
QMap<QString, QString> untouchedBut(const QMap<QString, QString>& changes)
{
    QMap<QString, QString> expected = Untouched;
    expected.insert(changes);
    return expected;
}

// What configFile() restores when read whole.
const QMap<QString, QString> FullFile{
    {"marks", "center statusbar fore wndtran assoctxt"},
    {"maximised", "no"},
    {"size", "500x400"},
    {"position", "100,60"},
    {"font", "宋体"},
    {"fontsize", "10.5"},
    {"colors", "ff 80000005"},
    {"styles", "1010 1010"},
    {"alignment", "2"},
    {"bars", "hidden shown"},
    {"ontop", "above 1"},
    {"opacity", "0.667"},
    {"recent", "/home/kim/a.txt|/home/kim/b.txt"},
};

QMap<QString, QString> fullFileBut(const QMap<QString, QString>& changes)
{
    QMap<QString, QString> expected = FullFile;
    expected.insert(changes);
    return expected;
}

} // namespace

class TestConfig : public QObject {
    Q_OBJECT

    std::unique_ptr<app::Form1> form;

    QString configPath() const { return scriptedHost().appFolderPath + "/Config.ini"; }

    void writeConfig(const QByteArray& bytes) const
    {
        QFile file(configPath());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    QByteArray configBytes() const
    {
        QFile file(configPath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Starts the editor as main() does.
    app::Form1& start()
    {
        form = std::make_unique<app::Form1>();
        form->load();
        app::LayoutMainWindow(*form);
        QCoreApplication::processEvents();
        return *form;
    }

    // Closes it as the user does: shut-down writes the settings file.
    void close()
    {
        form->mnuExit_Click();
        QCOMPARE(scriptedHost().endProcessCalls, 1);
        form.reset();
        scriptedHost().endProcessCalls = 0;
    }

private Q_SLOTS:
    void init()
    {
        scriptedHost().reset();
        document::resetDocumentState();
        document::resetRecentFiles();
    }
    void cleanup() { form.reset(); }

    void getConfigValue_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("value");
        QTest::newRow("key and value") << "width=9500"
                                       << "9500";
        QTest::newRow("after the first equals sign") << "font=a=b"
                                                     << "a=b";
        QTest::newRow("no equals sign: the whole line") << "/home/kim/a.txt"
                                                        << "/home/kim/a.txt";
        QTest::newRow("ending in equals") << "font="
                                          << "";
        QTest::newRow("empty") << ""
                               << "";
    }
    void getConfigValue()
    {
        QFETCH(QString, line);
        QFETCH(QString, value);
        QCOMPARE(settings::GetConfigValue(line), value);
    }

    void readConfig_data()
    {
        QTest::addColumn<QByteArray>("file"); // null: no file at all
        QTest::addColumn<QVariantMap>("expected");
        const auto row = [](const char* name, const QByteArray& file,
                            const QMap<QString, QString>& expected) {
            QVariantMap map;
            for (auto it = expected.begin(); it != expected.end(); ++it)
                map.insert(it.key(), it.value());
            QTest::newRow(name) << file << map;
        };
        // 9500 x 7500 twips; the window manager places it.
        row("no file: first size, default marks", QByteArray(),
            untouchedBut({{"marks", "left toolbar statusbar"}, {"size", "633x500"}}));
        row("a complete file", configFile(), FullFile);
        row("only the header: nothing applied, no marks", "[QUILLPAD CONFIG]\r\n", Untouched);
        row("an empty file", "", Untouched);
        row("ismax=yes stops the reading", configFile({{2, "ismax=yes"}}), Untouched);
        row("ismax=True ignores width, height, left and top",
            configFile({{2, "ismax=True"}, {3, "width=-1"}}),
            fullFileBut({{"maximised", "yes"}, {"size", "800x800"}, {"position", "0,0"}}));
        row("lines in another order: positions count, not keys",
            configFile(
                {{3, "height=6000"}, {4, "width=7500"}, {7, "fontsize=20"}, {8, "font=Courier"}}),
            untouchedBut({{"size", "400x500"}, {"position", "100,60"}, {"font", "20"}}));
        row("a font name after the first equals sign only", configFile({{7, "font=a=b"}}),
            fullFileBut({{"font", "a=b"}}));
        row("a font size the text box refuses stops there", configFile({{8, "fontsize=1e30"}}),
            untouchedBut({{"size", "500x400"}, {"position", "100,60"}, {"font", "宋体"}}));
        row("a number too large for a double stops there", configFile({{10, "backcolor=1e999"}}),
            untouchedBut({{"size", "500x400"},
                          {"position", "100,60"},
                          {"font", "宋体"},
                          {"fontsize", "10.5"},
                          {"colors", "ff 80000005"}}));
        row("a colour outside 32 bits stops there", configFile({{9, "fontcolor=4294967296"}}),
            untouchedBut({{"size", "500x400"},
                          {"position", "100,60"},
                          {"font", "宋体"},
                          {"fontsize", "10.5"}}));
        row("an alignment the text box refuses stops before any mark",
            configFile({{15, "alignment=5"}}),
            untouchedBut({{"size", "500x400"},
                          {"position", "100,60"},
                          {"font", "宋体"},
                          {"fontsize", "10.5"},
                          {"colors", "ff 80000005"},
                          {"styles", "1010 1010"}}));
        row("a width beyond what a window may have stops there", configFile({{3, "width=1e7"}}),
            Untouched);
        row("a width larger than the screen is reduced to it", configFile({{3, "width=30000"}}),
            fullFileBut({{"size", "800x400"}}));
        // The window still shows, with a client area of a pixel each way below its 17-pixel menu
        // bar, inside the offscreen frame of 2 pixels a side.
        row("a width of nothing", configFile({{3, "width=0"}}), fullFileBut({{"size", "5x400"}}));
        row("a width of minus nothing", configFile({{3, "width=-0"}}),
            fullFileBut({{"size", "5x400"}}));
        row("a width of a pixel", configFile({{3, "width=15"}}), fullFileBut({{"size", "5x400"}}));
        row("a height of nothing", configFile({{4, "height=0"}}),
            fullFileBut({{"size", "500x22"}}));
        row("booleans as numbers and in any case",
            configFile({{16, "toolbar=-1"},
                        {17, "statusbar=0"},
                        {18, "ontop=FALSE"},
                        {19, "wndtran=false"},
                        {11, "fontbold=0"}}),
            fullFileBut({{"marks", "center toolbar assoctxt"},
                         {"styles", "0010 0010"},
                         {"bars", "shown hidden"},
                         {"ontop", "normal 0"},
                         {"opacity", "1.000"}}));
        row("the recent header in any letter case", configFile({{23, "[RECENT textfile]"}}),
            FullFile);
        row("another recent header: no recent files", configFile({{23, "[Recent Files]"}}),
            fullFileBut({{"recent", ""}}));
        row("blank recent lines skipped, a sixth path not read, no line end at the end",
            configFile({}, "\r\n/1\r\n\r\n/2 with space \r\n/3=x\r\n/4\r\n/5\r\n/6"),
            fullFileBut({{"recent", "/1|/2 with space |/3=x|/4|/5"}}));
        row("the last path without a line end", configFile({}, "/1\r\n/2"),
            fullFileBut({{"recent", "/1|/2"}}));
        row("lines ended by LF alone", configFile().replace("\r\n", "\n"), FullFile);
        row("a file cut after line 16 keeps what came before",
            configFile().left(configFile().indexOf("statusbar=")),
            fullFileBut({{"marks", "center"},
                         {"ontop", "normal 0"},
                         {"opacity", "1.000"},
                         {"recent", ""}}));
    }
    void readConfig()
    {
        QFETCH(QByteArray, file);
        QFETCH(QVariantMap, expected);
        if (!file.isNull())
            writeConfig(file);
        app::Form1& f = start();
        const QMap<QString, QString> seen = observe(f);
        for (auto it = expected.begin(); it != expected.end(); ++it)
            QCOMPARE(it.key() + ": " + seen.value(it.key()),
                     it.key() + ": " + it.value().toString());
    }

    // However large the file, its lines are read, and only they: what follows is never read.
    void aLargeFileIsReadAsFarAsItsLines_data()
    {
        QTest::addColumn<QByteArray>("head");
        QTest::addColumn<char>("fill");   // the byte that follows the head, or 0 for holes
        QTest::addColumn<qint64>("size"); // of the whole file
        QTest::addColumn<QString>("recent");
        constexpr qint64 MiB = 1024 * 1024;
        const QByteArray five = configFile({}, "/1\r\n/2\r\n/3\r\n/4\r\n/5\r\n");
        QTest::newRow("65 MiB after the five paths") << five << 'x' << 65 * MiB << "/1|/2|/3|/4|/5";
        QTest::newRow("64 GiB of holes after the five paths")
            << five << '\0' << 64 * 1024 * MiB << "/1|/2|/3|/4|/5";
        // A line of 65 MiB is more than any path: the list ends before it.
        QTest::newRow("a path of 65 MiB") << configFile({}, "/1\r\n") << 'y' << 65 * MiB << "/1";
    }
    void aLargeFileIsReadAsFarAsItsLines()
    {
        QFETCH(QByteArray, head);
        QFETCH(char, fill);
        QFETCH(qint64, size);
        QFETCH(QString, recent);
        writeConfig(head);
        QFile file(configPath());
        QVERIFY(file.open(QIODevice::Append));
        if (fill == 0) {
            if (!file.resize(size))
                QSKIP("the file system holds no file this large");
        } else {
            QVERIFY(file.write(QByteArray(size - head.size(), fill)) == size - head.size());
        }
        file.close();
        const QMap<QString, QString> seen = observe(start());
        QCOMPARE(seen.value("font"), QStringLiteral("宋体"));
        QCOMPARE(seen.value("recent"), recent);
    }

    void theFirstFileOnAFixedState()
    {
        start();
        close();
        QCOMPARE(configBytes(), QByteArray("[QUILLPAD CONFIG]\r\n"
                                          "ismax=False\r\n"
                                          "width=9495\r\n"
                                          "height=7500\r\n"
                                          "left=0\r\n"
                                          "top=0\r\n"
                                          "font=Fixedsys\r\n"
                                          "fontsize=12\r\n"
                                          "fontcolor=-2147483640\r\n"
                                          "backcolor=-2147483643\r\n"
                                          "fontbold=False\r\n"
                                          "fontitalic=False\r\n"
                                          "fontunderline=False\r\n"
                                          "fontstrikethru=False\r\n"
                                          "alignment=0\r\n"
                                          "toolbar=True\r\n"
                                          "statusbar=True\r\n"
                                          "ontop=False\r\n"
                                          "wndtran=False\r\n"
                                          "assoctxt=False\r\n"
                                          "assocmenu=False\r\n"
                                          "\r\n"
                                          "[Recent TextFile]\r\n"));
    }

    void aWrittenFileReadsBackToTheSameBytes_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::newRow("options on, recent files") << configFile();
        QTest::newRow("GBK font name and path, five recent files")
            << configFile({{7, "font=楷体"}, {8, "fontsize=7.25"}, {15, "alignment=1"}},
                          "/1\r\n/文档/2.txt\r\n/3\r\n/4\r\n/5\r\n");
    }
    void aWrittenFileReadsBackToTheSameBytes()
    {
        QFETCH(QByteArray, file);
        writeConfig(file);
        start();
        close();
        QCOMPARE(configBytes(), file);
    }

    // A maximised window is written maximised, with the size it had while maximised (the
    // resize records it), and starts maximised again.
    void aMaximisedWindowStaysMaximised()
    {
        writeConfig(configFile({{2, "ismax=True"}}));
        app::Form1& f = start();
        QCOMPARE(f.windowStateValue(), int(platform::VbMaximized));
        const QRect frame = f.frameGeometry();
        close();
        const QList<QByteArray> lines = configBytes().split('\n');
        QCOMPARE(lines.mid(1, 3), (QList<QByteArray>{
                                      "ismax=True\r",
                                      "width=" + QByteArray::number(frame.width() * 15) + '\r',
                                      "height=" + QByteArray::number(frame.height() * 15) + '\r',
                                  }));
        QCOMPARE(start().windowStateValue(), int(platform::VbMaximized));
    }

    void aReadOnlyFileIsReadRewrittenAndStaysReadOnly()
    {
        writeConfig(configFile());
        QVERIFY(QFile::setPermissions(configPath(), QFile::ReadOwner | QFile::ReadGroup));
        app::Form1& f = start();
        QVERIFY(f.mnuFore->checked());
        f.mnuFore_Click();
        close();
        QCOMPARE(configBytes(), configFile({{18, "ontop=False"}}));
        struct stat info {};
        QCOMPARE(stat(QFile::encodeName(configPath()).constData(), &info), 0);
        QCOMPARE(info.st_mode & 07777, mode_t(0440));
    }

    void aFullDiskKeepsTheOldFile()
    {
        testing::SmallFileSystem disk(scriptedHost().appFolderPath);
        if (!disk.mounted())
            QSKIP(testing::SmallFileSystem::SkipReason);
        const QByteArray old = configFile({}, QString(30000, u'x') + "\r\n");
        writeConfig(old);
        disk.fill();
        app::Form1& f = start();
        f.mnuWndTran_Click();
        close();
        QCOMPARE(configBytes(), old);
        QCOMPARE(QDir(scriptedHost().appFolderPath)
                     .entryList(QDir::Files | QDir::Hidden)
                     .filter("Config")
                     .size(),
                 1);
    }

    void aReadOnlyProgramFolderKeepsTheFileInTheUsersFolder()
    {
        QTemporaryDir configHome;
        scriptedHost().configHomePath = configHome.path();
        testing::SmallFileSystem folder(scriptedHost().appFolderPath);
        if (!folder.mounted() || !folder.remountReadOnly())
            QSKIP(testing::SmallFileSystem::SkipReason);
        const QString userFile = configHome.path() + "/quillpad/Config.ini";
        QCOMPARE(settings::ConfigPath(), userFile);
        start();
        form->mnuFore_Click();
        close();
        QFile written(userFile);
        QVERIFY(written.open(QIODevice::ReadOnly));
        QVERIFY(written.readAll().contains("ontop=True\r\n"));
        app::Form1& f = start();
        QVERIFY(f.mnuFore->checked());
    }

    // A file beside the program that this user cannot rewrite is not read: the user's own file
    // serves for reading and writing.
    void aFileThisUserCannotRewriteIsNotRead()
    {
        QTemporaryDir configHome;
        scriptedHost().configHomePath = configHome.path();
        const QString userFile = configHome.path() + "/quillpad/Config.ini";
        QVERIFY(QDir().mkpath(configHome.path() + "/quillpad"));
        QFile own(userFile);
        QVERIFY(own.open(QIODevice::WriteOnly));
        own.write(configFile({{7, "font=楷体"}}, "/home/me/mine.txt\r\n"));
        own.close();
        testing::SmallFileSystem folder(scriptedHost().appFolderPath);
        if (!folder.mounted())
            QSKIP(testing::SmallFileSystem::SkipReason);
        const QByteArray theirs = configFile({}, "/root/theirs.txt\r\n");
        writeConfig(theirs);
        QVERIFY(folder.remountReadOnly());
        QCOMPARE(settings::ConfigPath(), userFile);
        const QMap<QString, QString> seen = observe(start());
        QCOMPARE(seen.value("font"), QStringLiteral("楷体"));
        QCOMPARE(seen.value("recent"), QStringLiteral("/home/me/mine.txt"));
        close();
        QVERIFY(own.open(QIODevice::ReadOnly));
        QCOMPARE(own.readAll(), configFile({{7, "font=楷体"}}, "/home/me/mine.txt\r\n"));
        QCOMPARE(configBytes(), theirs);
    }

    // Whose file is used, for a user who is not root: the file beside the program when this user
    // may rewrite it (their own, even read-only, or one open to everybody), or when there is none
    // and they may write the folder; otherwise their own.
    void whoseFileIsUsed_data()
    {
        QTest::addColumn<int>("fileMode");   // 0: no file beside the program
        QTest::addColumn<int>("folderMode"); // the program folder's
        QTest::addColumn<bool>("ownedByUser");
        QTest::addColumn<bool>("besideProgram");
        QTest::newRow("another user's file") << 0644 << 0755 << false << false;
        QTest::newRow("another user's file in an open folder") << 0644 << 0777 << false << false;
        QTest::newRow("a file everybody may write") << 0666 << 0755 << false << true;
        QTest::newRow("the user's own file") << 0644 << 0755 << true << true;
        QTest::newRow("the user's own read-only file") << 0444 << 0755 << true << true;
        QTest::newRow("no file, another user's folder") << 0 << 0755 << false << false;
        QTest::newRow("no file, a folder the user may write") << 0 << 0777 << false << true;
    }
    void whoseFileIsUsed()
    {
        QFETCH(int, fileMode);
        QFETCH(int, folderMode);
        QFETCH(bool, ownedByUser);
        QFETCH(bool, besideProgram);
        if (::geteuid() != 0)
            QSKIP("needs root, to act as another user");
        constexpr uid_t user = 65534; // nobody
        scriptedHost().configHomePath = "/home/user/.config";
        if (fileMode != 0) {
            writeConfig(configFile());
            QVERIFY(::chmod(QFile::encodeName(configPath()).constData(), mode_t(fileMode)) == 0);
            if (ownedByUser)
                QVERIFY(::chown(QFile::encodeName(configPath()).constData(), user, -1) == 0);
        }
        const QByteArray folder = QFile::encodeName(scriptedHost().appFolderPath);
        QVERIFY(::chmod(folder.constData(), mode_t(folderMode)) == 0);
        QVERIFY(::seteuid(user) == 0);
        const QString path = settings::ConfigPath();
        QVERIFY(::seteuid(0) == 0);
        QCOMPARE(path, besideProgram ? configPath() : "/home/user/.config/quillpad/Config.ini");
    }

    // Random and extreme files: start-up always ends with a usable window.
    void anyFileStillStartsAUsableWindow()
    {
        const QStringList extremes{
            "",
            "0",
            "-1",
            "1e30",
            "-1e30",
            "1e999",
            "-1e999",
            "nan",
            "inf",
            "2147483648",
            "-2147483649",
            "99999999999999999999",
            "1e-320",
            "0.001",
            "32767",
            "-32768",
            "65536",
            "2160",
            "2160.5",
            "True",
            "yes",
            "&H80000000",
            "  12  ",
            QString(100000, u'9'),
            QString(100000, u'a'),
        };
        QRandomGenerator random(20261213);
        for (int round = 0; round < 150; ++round) {
            QByteArray file;
            switch (round % 3) {
            case 0: { // a complete file with random values
                Lines lines;
                for (int line = 2; line <= 21; ++line) {
                    if (random.bounded(3) == 0)
                        lines[line] = "x=" + extremes[random.bounded(extremes.size())];
                }
                file = configFile(lines, QString(random.bounded(200), u'/') + "\r\n");
                break;
            }
            case 1: // random bytes
                file.resize(random.bounded(4000));
                for (char& byte : file)
                    byte = char(random.bounded(256));
                break;
            default: // a complete file cut anywhere, without its last line end
                file = configFile();
                file.truncate(random.bounded(file.size()));
                break;
            }
            writeConfig(file);
            document::resetRecentFiles();
            app::Form1& f = start();
            const QString round_ = QStringLiteral("round %1").arg(round);
            QVERIFY2(f.isVisible(), qPrintable(round_));
            // The offscreen screen is 800 x 800 pixels.
            QVERIFY2(f.width() <= 800 && f.height() <= 800, qPrintable(round_));
            QVERIFY2(f.Text1->fontSize() > 0 && f.Text1->fontSize() <= 2160, qPrintable(round_));
            QTest::keyClicks(f.Text1, "ok");
            QVERIFY2(f.Text1->text().endsWith("ok"), qPrintable(round_));
            scriptedHost().messageAnswers.enqueue(platform::IdNo); // do not save the typing
            close();
        }
    }
};

QUILLPAD_TEST_MAIN(TestConfig)
#include "tst_config.moc"
