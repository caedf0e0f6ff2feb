#include "desktop/DesktopEntries.h"
#include "desktop/RegistryIntegration.h"
#include "support/TestMain.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <memory>
#include <sys/stat.h>

using namespace desktop;
using testing::scriptedHost;

namespace {

QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

ino_t inodeOf(const QString& path)
{
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_ino : 0;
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

    std::unique_ptr<QTemporaryDir> dir;

    QString dataHome() const { return dir->filePath(QStringLiteral("data")); }
    QString configHome() const { return dir->filePath(QStringLiteral("config")); }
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
        environment.remove(QStringLiteral("DESKTOP_SESSION"));
        process.setProcessEnvironment(environment);
        process.start(program, arguments);
        process.waitForFinished(30000);
        if (exitCode)
            *exitCode = process.exitCode();
        return QString::fromUtf8(process.readAllStandardOutput() + process.readAllStandardError());
    }

    // A stand-in for the editor at `folder`/quillpad: a script that writes down how it was
    // started.
    QString fakeEditor(const QString& folder, const QString& record)
    {
        const QString path = folder + QStringLiteral("/quillpad");
        writeFile(path,
                  "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$0\" \"$@\" > '" + record.toUtf8() + "'\n");
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return path;
    }

private Q_SLOTS:
    void init()
    {
        scriptedHost().reset();
        dir = std::make_unique<QTemporaryDir>();
        scriptedHost().dataHomePath = dataHome();
        scriptedHost().configHomePath = configHome();
        scriptedHost().appFolderPath = dir->filePath(QStringLiteral("bin"));
    }

    void aFolderNameAddsNoArgumentAndNoLine_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::newRow("plain") << QStringLiteral("plain");
        QTest::newRow("blanks") << QStringLiteral("my programs");
        QTest::newRow("quotes") << QStringLiteral("say \"hi\" it's");
        QTest::newRow("percent") << QStringLiteral("100% %f %u");
        QTest::newRow("backslashes") << QStringLiteral("back\\slash\\\\ \\\"");
        QTest::newRow("line break") << QStringLiteral("one\ntwo\rthree");
        QTest::newRow("shell") << QStringLiteral("$HOME `id` ;|&<>*?#()~");
        QTest::newRow("chinese and tab") << QStringLiteral("墨舟\t程序");
    }
    void aFolderNameAddsNoArgumentAndNoLine()
    {
        QFETCH(QString, folder);
        const QString record = dir->filePath(QStringLiteral("record"));
        const QString editor = fakeEditor(dir->filePath(folder), record);
        scriptedHost().appFolderPath = dir->filePath(folder);
        RegisterAppPath();

        const QByteArray entry = readFile(entryPath());
        QCOMPARE(entry.count('\n'),
                 readFile(QStringLiteral(":/desktop/quillpad.desktop")).count('\n'));
        int exitCode = -1;
        const QString validation =
            run(QStringLiteral("desktop-file-validate"), {entryPath()}, &exitCode);
        QVERIFY2(exitCode == 0 && validation.trimmed().isEmpty(), qPrintable(validation));

        // GIO starts applications as file managers do: one argument, the document.
        const QString document = dir->filePath(QStringLiteral("a document.txt"));
        writeFile(document, "text");
        const QString launch = run(QStringLiteral("gio"),
                                   {QStringLiteral("launch"), entryPath(), document}, &exitCode);
        if (folder.contains(u'%')) {
            // GIO looks for the program before it turns "%%" back into "%", finds none and
            // starts nothing, which is safe: no other program and no field code run.
            QVERIFY(exitCode != 0);
            QTest::qWait(200);
            QVERIFY(!QFile::exists(record));
            return;
        }
        QVERIFY2(exitCode == 0, qPrintable(launch));
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(record), 10000);
        QTRY_COMPARE(QString::fromUtf8(readFile(record)),
                     QStringLiteral("1\n") + editor + u'\n' + document + u'\n');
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
        // Added after the other programs' entries, whose order stays.
        QVERIFY(readFile(mimeAppsPath())
                    .contains("\ntext/html=browser.desktop;third.desktop;quillpad.desktop;\n"));
        ExtendContextMenu(false);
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
