#include "desktop/DesktopEntries.h"
#include "desktop/RegistryIntegration.h"
#include "document/FileIo.h"
#include "platform/Paths.h"
#include "support/TemporaryFolder.h"
#include "support/TestMain.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QStandardPaths>

#include <memory>
#include <sys/stat.h>
#include <unistd.h>

using namespace desktop;
using testing::scriptedHost;

namespace {

// Paths may hold names that are not UTF-8 (see Paths.h): files are reached by their bytes.
QByteArray readFile(const QString& path)
{
    return document::readWholeFile(path, 1 << 24).bytes;
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QVERIFY(platform::makePrivateFolders(path.left(path.lastIndexOf(u'/'))));
    QCOMPARE(document::writeWholeFile(path, bytes), 0);
}

struct stat statusOf(const QString& path)
{
    struct stat info {};
    ::lstat(platform::pathToBytes(path).constData(), &info);
    return info;
}

ino_t inodeOf(const QString& path)
{
    return statusOf(path).st_ino;
}

QByteArray linkTarget(const QString& path)
{
    char buffer[4096];
    const ssize_t length =
        ::readlink(platform::pathToBytes(path).constData(), buffer, sizeof buffer);
    return length < 0 ? QByteArray() : QByteArray(buffer, length);
}

// The user's own mimeapps.list: other programs' lines in both groups, a comment, a group of
// a desktop's own.
const QByteArray UsersMimeApps = "# chosen by the user\n"
                                 "[Default Applications]\n"
                                 "text/plain=other.desktop;\n"
                                 "image/png=viewer.desktop;\n"
                                 "\n"
                                 "[Added Associations]\n"
                                 "text/html=browser.desktop;third.desktop;\n"
                                 "\n"
                                 "[Removed Associations]\n"
                                 "text/plain=gone.desktop;\n";

} // namespace

class TestDesktopEntries : public QObject {
    Q_OBJECT

    std::unique_ptr<testing::TemporaryFolder> dir;

    QString dataHome() const { return scriptedHost().dataHomePath; }
    QString configHome() const { return scriptedHost().configHomePath; }
    QString entryPath() const
    {
        return dataHome() + QStringLiteral("/applications/quillpad.desktop");
    }
    QString mimeAppsPath() const { return configHome() + QStringLiteral("/mimeapps.list"); }

    // Runs a desktop tool on the test's XDG folders; its standard output.
    QString run(const QString& program, const QStringList& arguments, int* exitCode = nullptr)
    {
        if (QStandardPaths::findExecutable(program).isEmpty())
            return QStringLiteral("(%1 is not installed: scripts/deps.sh installs it)")
                .arg(program);
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_DATA_HOME"), dataHome());
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), configHome());
        environment.insert(QStringLiteral("XDG_CACHE_HOME"),
                           dir->filePath(QStringLiteral("cache")));
        environment.insert(QStringLiteral("XDG_STATE_HOME"),
                           dir->filePath(QStringLiteral("state")));
        environment.remove(QStringLiteral("XDG_CURRENT_DESKTOP"));
        // xdg-open looks for an application only where it thinks there is a display.
        environment.insert(QStringLiteral("DISPLAY"), QStringLiteral(":no-display"));
        environment.remove(QStringLiteral("DESKTOP_SESSION"));
        process.setProcessEnvironment(environment);
        process.start(program, arguments);
        process.waitForFinished(30000);
        if (exitCode)
            *exitCode = process.exitCode();
        return QString::fromUtf8(process.readAllStandardOutput() + process.readAllStandardError());
    }

    // A stand-in for the editor at `folder`/quillpad: a script that writes down how many
    // arguments it had, the real path of the program that ran, and the arguments.
    QString fakeEditor(const QString& folder, const QString& record)
    {
        const QString path = folder + QStringLiteral("/quillpad");
        writeFile(path, "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$(readlink -f \"$0\")\" \"$@\" > '" +
                            record.toUtf8() + "'\n");
        ::chmod(platform::pathToBytes(path).constData(), 0700);
        return path;
    }

    // What the stand-in wrote when it was started with the document.
    static QByteArray startedWith(const QString& editor, const QString& document)
    {
        return "1\n" + platform::pathToBytes(editor) + '\n' + document.toUtf8() + '\n';
    }

    // Starts the document with a desktop tool and waits for the stand-in's record.
    QByteArray recordOfStart(const QString& record, const QString& program,
                             const QStringList& arguments)
    {
        QFile::remove(record);
        int exitCode = -1;
        const QString output = run(program, arguments, &exitCode);
        if (exitCode != 0)
            return output.toUtf8();
        for (int i = 0; i < 100 && readFile(record).isEmpty(); ++i)
            QTest::qWait(100);
        return readFile(record);
    }

private Q_SLOTS:
    void init()
    {
        scriptedHost().reset();
        dir = std::make_unique<testing::TemporaryFolder>();
        scriptedHost().dataHomePath = dir->filePath(QStringLiteral("data"));
        scriptedHost().configHomePath = dir->filePath(QStringLiteral("config"));
        scriptedHost().appFolderPath = dir->filePath(QStringLiteral("bin"));
    }

    // Whatever the program folder is called, the entry is valid, and GIO and xdg-utils alike
    // start the editor itself with the document as its one argument: directly where the path
    // can stand in Exec as it is, else through the plain-named link.
    void everyReaderStartsTheEditorFromAnyFolder_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<bool>("throughLink");
        QTest::newRow("plain") << QStringLiteral("plain") << false;
        QTest::newRow("chinese") << QStringLiteral("墨舟程序") << false;
        QTest::newRow("blanks") << QStringLiteral("my programs") << true;
        QTest::newRow("quotes") << QStringLiteral("say \"hi\" it's") << true;
        QTest::newRow("percent") << QStringLiteral("100%") << true;
        QTest::newRow("field codes") << QStringLiteral("100% %f %u") << true;
        QTest::newRow("backslashes") << QStringLiteral("back\\slash\\\\ \\\"") << true;
        QTest::newRow("line break") << QStringLiteral("one\ntwo\rthree") << true;
        QTest::newRow("shell") << QStringLiteral("$HOME `id` ;|&<>*?#()~") << true;
        QTest::newRow("bracket") << QStringLiteral("v[1]") << true;
        QTest::newRow("chinese and tab") << QStringLiteral("墨舟\t程序") << true;
        // A Windows archive's folder name in GBK: 墨舟
        QTest::newRow("not UTF-8") << platform::pathFromBytes("\xc4\xab\xd6\xdb") << true;
    }
    void everyReaderStartsTheEditorFromAnyFolder()
    {
        QFETCH(QString, folder);
        QFETCH(bool, throughLink);
        const QString record = dir->filePath(QStringLiteral("record"));
        const QString editor = fakeEditor(dir->path() + u'/' + folder, record);
        scriptedHost().appFolderPath = dir->path() + u'/' + folder;
        RegisterAppPath();
        AssociateTextFiles(true);

        const QByteArray entry = readFile(entryPath());
        QFile installed(QStringLiteral(":/desktop/quillpad.desktop"));
        QVERIFY(installed.open(QIODevice::ReadOnly));
        QCOMPARE(entry.count('\n'), installed.readAll().count('\n') + 2);
        int exitCode = -1;
        const QString validation =
            run(QStringLiteral("desktop-file-validate"), {entryPath()}, &exitCode);
        QVERIFY2(exitCode == 0 && validation.trimmed().isEmpty(), qPrintable(validation));
        const QString link = dataHome() + QStringLiteral("/quillpad/quillpad");
        const QString program = throughLink ? link : editor;
        QVERIFY(entry.contains("\nExec=" + program.toUtf8() + " %f\n"));
        if (throughLink)
            QCOMPARE(linkTarget(link), platform::pathToBytes(editor));

        const QString document = dir->filePath(QStringLiteral("a document.txt"));
        writeFile(document, "text");
        const QByteArray expected = startedWith(editor, document);
        QCOMPARE(recordOfStart(record, QStringLiteral("gio"),
                               {QStringLiteral("launch"), entryPath(), document}),
                 expected);
        // The text association: both kinds of reader agree that the editor opens text files
        // (xdg-open asks xdg-mime for the default).
        QCOMPARE(recordOfStart(record, QStringLiteral("gio"), {QStringLiteral("open"), document}),
                 expected);
        QCOMPARE(recordOfStart(record, QStringLiteral("xdg-open"), {document}), expected);
    }

    void theEntryIsRewrittenOnlyWhenThePathDiffers()
    {
        RegisterAppPath();
        const ino_t first = inodeOf(entryPath());
        QVERIFY(first != 0);
        RegisterAppPath();
        QCOMPARE(inodeOf(entryPath()), first);
        scriptedHost().appFolderPath = dir->filePath(QStringLiteral("moved"));
        RegisterAppPath();
        QVERIFY(inodeOf(entryPath()) != first);
        QVERIFY(readFile(entryPath())
                    .contains("\nExec=" + dir->filePath(QStringLiteral("moved")).toUtf8() +
                              "/quillpad %f\n"));
        QVERIFY(readFile(entryPath()).contains("\nName[zh_CN]=墨舟\n"));
        QVERIFY(
            QFile::exists(dataHome() + QStringLiteral("/icons/hicolor/64x64/apps/quillpad.png")));
    }

    // An entry the user changed (how a user takes an application off the menu, renames it or
    // starts it scaled), or another file behind a link, stays byte for byte, and so does the
    // icon beside it; the editor's own entry from another folder is brought up to date.
    void onlyTheEditorsOwnEntryIsRewritten_data()
    {
        QTest::addColumn<QByteArray>("from");
        QTest::addColumn<QByteArray>("to");
        QTest::addColumn<bool>("throughLink");
        QTest::addColumn<bool>("rewritten");
        QTest::newRow("hidden") << QByteArray("[Desktop Entry]\n")
                                << QByteArray("[Desktop Entry]\nHidden=true\n") << false << false;
        QTest::newRow("renamed") << QByteArray("Name=QUILLPAD") << QByteArray("Name=My pad")
                                 << false << false;
        QTest::newRow("scaled") << QByteArray("Exec=") << QByteArray("Exec=env QT_SCALE_FACTOR=2 ")
                                << false << false;
        QTest::newRow("checksum line taken out")
            << QByteArray("\nX-Quillpad-Checksum=") << QByteArray("\n#X-Quillpad-Checksum=")
            << false << false;
        QTest::newRow("a link to the user's notes")
            << QByteArray() << QByteArray() << true << false;
        QTest::newRow("the editor's own, another folder")
            << QByteArray() << QByteArray() << false << true;
        QTest::newRow("the editor's own behind a link")
            << QByteArray() << QByteArray() << true << true;
    }
    void onlyTheEditorsOwnEntryIsRewritten()
    {
        QFETCH(QByteArray, from);
        QFETCH(QByteArray, to);
        QFETCH(bool, throughLink);
        QFETCH(bool, rewritten);
        const QString notes = dir->filePath(QStringLiteral("notes"));
        QByteArray before = desktopEntryText(QStringLiteral("/old/quillpad"), "icon");
        if (throughLink && !rewritten)
            before = "my notes\n";
        before.replace(from, to);
        writeFile(throughLink ? notes : entryPath(), before);
        if (throughLink) {
            QVERIFY(platform::makePrivateFolders(dataHome() + QStringLiteral("/applications")));
            QVERIFY(QFile::link(notes, entryPath()));
        }
        const QString icon = dataHome() + QStringLiteral("/icons/hicolor/64x64/apps/quillpad.png");
        writeFile(icon, "icon");

        RegisterAppPath();
        QCOMPARE(readFile(entryPath()) != before, rewritten);
        QCOMPARE(S_ISLNK(statusOf(entryPath()).st_mode), throughLink);
        // The icon named in the editor's own entry is the editor's and follows its icon.
        QCOMPARE(readFile(icon) != "icon", rewritten);
        if (rewritten) {
            QVERIFY(readFile(entryPath())
                        .contains("\nExec=" + scriptedHost().exePath().toUtf8() + " %f\n"));
        }
    }

    // The icon copy: made where missing, left where the user put their own.
    void theUsersOwnIconStays_data()
    {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<bool>("replaced");
        QTest::newRow("missing") << QByteArray() << true;
        QTest::newRow("the user's") << QByteArray("my own icon") << false;
    }
    void theUsersOwnIconStays()
    {
        QFETCH(QByteArray, before);
        QFETCH(bool, replaced);
        const QString icon = dataHome() + QStringLiteral("/icons/hicolor/64x64/apps/quillpad.png");
        if (!before.isEmpty())
            writeFile(icon, before);
        RegisterAppPath();
        QFile resource(QStringLiteral(":/icons/app@2x.png"));
        QVERIFY(resource.open(QIODevice::ReadOnly));
        QCOMPARE(readFile(icon), replaced ? resource.readAll() : before);
    }

    // Folders the editor makes for the desktop's files are private to the user.
    void theFoldersItMakesArePrivate()
    {
        RegisterAppPath();
        AssociateTextFiles(true);
        for (const QString& folder :
             {dataHome(), dataHome() + QStringLiteral("/quillpad"),
              dataHome() + QStringLiteral("/applications"),
              dataHome() + QStringLiteral("/icons/hicolor/64x64/apps"), configHome()})
            QCOMPARE(statusOf(folder).st_mode & 0777, 0700u);
    }

    void extensionsGetTheirTypesFromTheMimeDatabase()
    {
        QCOMPARE(mimeTypesOfExtensions({QStringLiteral(".txt"), QStringLiteral(".htm"),
                                        QStringLiteral(".html"), QStringLiteral(".reg"),
                                        QStringLiteral(".no-such-extension")}),
                 QStringList({QStringLiteral("text/plain"), QStringLiteral("text/html"),
                              QStringLiteral("text/x-ms-regedit")}));
    }

    void theTextAssociationSetsAndTakesBackTheDefault()
    {
        const QString record = dir->filePath(QStringLiteral("record"));
        fakeEditor(scriptedHost().appFolderPath, record);
        writeFile(mimeAppsPath(), UsersMimeApps);
        RegisterAppPath();
        AssociateTextFiles(true);
        QCOMPARE(
            run(QStringLiteral("xdg-mime"),
                {QStringLiteral("query"), QStringLiteral("default"), QStringLiteral("text/plain")})
                .trimmed(),
            QStringLiteral("quillpad.desktop"));
        QVERIFY(
            readFile(mimeAppsPath()).contains("\ntext/plain=quillpad.desktop;other.desktop;\n"));
        AssociateTextFiles(true); // twice on lists the editor once
        QVERIFY(
            readFile(mimeAppsPath()).contains("\ntext/plain=quillpad.desktop;other.desktop;\n"));
        AssociateTextFiles(false);
        QCOMPARE(readFile(mimeAppsPath()), UsersMimeApps);
    }

    void theVerbOffersTheEditorUnderOpenWith()
    {
        fakeEditor(scriptedHost().appFolderPath, dir->filePath(QStringLiteral("record")));
        writeFile(mimeAppsPath(), UsersMimeApps);
        RegisterAppPath();
        ExtendContextMenu(true);
        const QStringList types = mimeTypesOfExtensions(
            {QStringLiteral(".txt"), QStringLiteral(".ini"), QStringLiteral(".inf"),
             QStringLiteral(".bat"), QStringLiteral(".cmd"), QStringLiteral(".reg"),
             QStringLiteral(".htm"), QStringLiteral(".html"), QStringLiteral(".vbs"),
             QStringLiteral(".js")});
        QVERIFY(types.contains(QStringLiteral("text/html")));
        for (const QString& type : types) {
            const QString offered = run(QStringLiteral("gio"), {QStringLiteral("mime"), type});
            const QString recommended =
                offered.section(QStringLiteral("Recommended applications:"), 1);
            QVERIFY2(recommended.contains(QStringLiteral("quillpad.desktop")),
                     qPrintable(type + u'\n' + offered));
        }
        // Added after the other programs' entries, whose order stays (and after GIO's default,
        // when that is not among them).
        const QByteArray list = readFile(mimeAppsPath());
        const qsizetype line = list.indexOf("\ntext/html=browser.desktop;third.desktop;");
        QVERIFY(line >= 0);
        QVERIFY(list.mid(line + 1, list.indexOf('\n', line + 1) - line)
                    .endsWith(";quillpad.desktop;\n"));
        ExtendContextMenu(false);
        QCOMPARE(readFile(mimeAppsPath()), UsersMimeApps);
    }

    // The verb only offers the editor: GIO desktops and xdg-utils name the same default for
    // every type before, during and after it, and so does switching the text association on
    // and off while it is on.
    void theVerbNeverChangesADefault_data()
    {
        QTest::addColumn<bool>("otherEditors");
        QTest::newRow("no other editors") << false;
        QTest::newRow("other editors installed") << true;
    }
    void theVerbNeverChangesADefault()
    {
        QFETCH(bool, otherEditors);
        // The editor asks GIO in its own process, which reads the process's own desktop
        // folders: the test's home (see TestMain.h), emptied again at the end.
        scriptedHost().dataHomePath = platform::environmentPath("XDG_DATA_HOME");
        scriptedHost().configHomePath = platform::environmentPath("XDG_CONFIG_HOME");
        const auto emptyHome = qScopeGuard([&] {
            for (const QString& made :
                 {QStringLiteral("/applications"), QStringLiteral("/quillpad"),
                  QStringLiteral("/icons"), QStringLiteral("/mimeapps.list")}) {
                QDir(dataHome() + made).removeRecursively();
                QFile::remove(configHome() + made);
            }
        });
        if (otherEditors) {
            for (const char* name : {"mousepad", "featherpad"}) {
                writeFile(dataHome() +
                              QStringLiteral("/applications/%1.desktop").arg(QLatin1String(name)),
                          QByteArray("[Desktop Entry]\nType=Application\nName=") + name +
                              "\nExec=true %f\nMimeType=text/plain;text/html;application/"
                              "x-shellscript;application/javascript;\n");
            }
            run(QStringLiteral("update-desktop-database"),
                {dataHome() + QStringLiteral("/applications")});
        }
        fakeEditor(scriptedHost().appFolderPath, dir->filePath(QStringLiteral("record")));
        writeFile(mimeAppsPath(), UsersMimeApps);
        RegisterAppPath();
        const QStringList types = mimeTypesOfExtensions(
            {QStringLiteral(".txt"), QStringLiteral(".ini"), QStringLiteral(".inf"),
             QStringLiteral(".bat"), QStringLiteral(".cmd"), QStringLiteral(".reg"),
             QStringLiteral(".htm"), QStringLiteral(".html"), QStringLiteral(".vbs"),
             QStringLiteral(".js")});
        // xdg-utils read no "Open With" lines; two types show that they still agree.
        const QStringList slowTypes = {QStringLiteral("text/plain"), QStringLiteral("text/html")};
        const auto defaults = [&] {
            QStringList found;
            for (const QString& type : types)
                found.append(run(QStringLiteral("gio"), {QStringLiteral("mime"), type})
                                 .section(u'\n', 0, 0));
            for (const QString& type : slowTypes)
                found.append(run(QStringLiteral("xdg-mime"),
                                 {QStringLiteral("query"), QStringLiteral("default"), type})
                                 .trimmed());
            return found;
        };
        const QStringList before = defaults();
        QVERIFY(!before.join(u'\n').contains(QStringLiteral("quillpad")));

        ExtendContextMenu(true);
        QCOMPARE(defaults(), before);
        for (const QString& type : types) {
            const QString offered = run(QStringLiteral("gio"), {QStringLiteral("mime"), type});
            QVERIFY2(offered.section(QStringLiteral("Recommended applications:"), 1)
                         .contains(QStringLiteral("quillpad.desktop")),
                     qPrintable(offered));
        }
        AssociateTextFiles(true);
        QVERIFY(run(QStringLiteral("gio"), {QStringLiteral("mime"), QStringLiteral("text/plain")})
                    .section(u'\n', 0, 0)
                    .contains(QStringLiteral("quillpad.desktop")));
        AssociateTextFiles(false);
        QCOMPARE(defaults(), before);
        ExtendContextMenu(false);
        QCOMPARE(defaults(), before);
        QCOMPARE(readFile(mimeAppsPath()), UsersMimeApps);
    }

    void withoutDesktopFoldersNothingIsWritten()
    {
        scriptedHost().dataHomePath.clear();
        scriptedHost().configHomePath.clear();
        RegisterAppPath();
        AssociateTextFiles(true);
        ExtendContextMenu(true);
        QCOMPARE(QDir(dir->path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
                 QStringList());
    }
};

QUILLPAD_TEST_MAIN(TestDesktopEntries)

#include "tst_desktopentries.moc"
