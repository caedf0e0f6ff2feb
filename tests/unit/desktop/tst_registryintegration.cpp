#include "app/Form1.h"
#include "desktop/Registry.h"
#include "desktop/RegistryIntegration.h"
#include "document/DocumentState.h"
#include "platform/AnsiCodec.h"
#include "platform/MenuItem.h"
#include "platform/Paths.h"
#include "support/TestMain.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <memory>
#include <sys/stat.h>

using namespace desktop;
using testing::scriptedHost;

namespace {

const QByteArray AppPaths = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\QUILLPAD.EXE";
const QByteArray Notepad = QByteArray("%SystemRoot%\\system32\\NOTEPAD.EXE %1") + '\0';

QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

ino_t inodeOf(const QString& path)
{
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_ino : 0;
}

// A value of the store as the next editor would find it.
struct Stored {
    bool exists = false;
    std::uint32_t type = 0;
    QByteArray data;
};

} // namespace

class TestRegistryIntegration : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir;

    QString store() const { return dir->filePath(QStringLiteral("data/quillpad/registry.reg")); }

    bool keyExists(const QByteArray& path) const
    {
        return RegistryTree::parse(readFile(store())).find(path) != nullptr;
    }

    Stored stored(const QByteArray& path, const QByteArray& name = {}) const
    {
        const RegistryTree tree = RegistryTree::parse(readFile(store()));
        const RegistryTree::Key* key = tree.find(path);
        if (!key || !key->values.count(name.toLower()))
            return {};
        const RegistryTree::Value& value = key->values.at(name.toLower());
        return {true, value.type, value.data};
    }

    void runFrom(const QString& folder)
    {
        scriptedHost().appFolderPath = folder;
        RegisterAppPath();
    }

    QString exeCommand() const { return scriptedHost().exePath() + QStringLiteral(" %1"); }

private Q_SLOTS:
    void init()
    {
        scriptedHost().reset();
        document::resetDocumentState();
        dir = std::make_unique<QTemporaryDir>();
        scriptedHost().appFolderPath = dir->filePath(QStringLiteral("bin"));
        scriptedHost().dataHomePath = dir->filePath(QStringLiteral("data"));
        scriptedHost().configHomePath = dir->filePath(QStringLiteral("config"));
    }

    void theAppPathIsWrittenOnlyWhenItDiffers_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<bool>("rewritten");
        QTest::newRow("same place") << "/opt/quillpad"
                                    << "/opt/quillpad" << false;
        QTest::newRow("other folder") << "/opt/quillpad"
                                      << "/usr/lib/quillpad" << true;
        QTest::newRow("other letter case") << "/opt/quillpad"
                                           << "/opt/QuillPad" << true;
        const QString longFolder = QStringLiteral("/home/user/") + QString(300, u'长');
        QTest::newRow("longer than 255 bytes") << longFolder << longFolder << false;
        QTest::newRow("a character GBK lacks") << "/opt/😀"
                                               << "/opt/😀" << false;
    }
    void theAppPathIsWrittenOnlyWhenItDiffers()
    {
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(bool, rewritten);
        runFrom(first);
        const ino_t before = inodeOf(store());
        QVERIFY(before != 0);
        runFrom(second);
        // The store is replaced as a whole by every write, so a new inode means a write.
        QCOMPARE(inodeOf(store()) != before, rewritten);
        const Stored value = stored("HKEY_LOCAL_MACHINE\\" + AppPaths);
        QCOMPARE(value.type, REG_SZ);
        QCOMPARE(value.data, platform::textToAnsi(second + QStringLiteral("/quillpad")) + '\0');
    }

    void associationOnThenOffLeavesTheClassesAndNotepad()
    {
        Registry registry(store());
        registry.RegSetValueA(HKEY_CLASSES_ROOT, ".txt", REG_SZ, "OtherEditor.txt");
        registry.RegSetValueA(HKEY_CLASSES_ROOT, "txtfile\\shell\\open\\command", REG_SZ,
                              "other %1");
        AssociateTextFiles(true);
        for (const char* type : {"txt", "ini", "inf"}) {
            const QByteArray className = QByteArray(type) + "file";
            QCOMPARE(stored("HKEY_CLASSES_ROOT\\." + QByteArray(type)).data, className + '\0');
            const Stored command =
                stored("HKEY_CLASSES_ROOT\\" + className + "\\shell\\open\\command");
            QCOMPARE(command.type, REG_SZ);
            QCOMPARE(command.data, platform::textToAnsi(exeCommand()) + '\0');
        }
        AssociateTextFiles(false);
        for (const char* type : {"txt", "ini", "inf"}) {
            const QByteArray className = QByteArray(type) + "file";
            QCOMPARE(stored("HKEY_CLASSES_ROOT\\." + QByteArray(type)).data, className + '\0');
            const Stored command =
                stored("HKEY_CLASSES_ROOT\\" + className + "\\shell\\open\\command");
            QCOMPARE(command.type, REG_EXPAND_SZ);
            QCOMPARE(command.data, Notepad);
        }
    }

    void offCreatesNoMissingCommand()
    {
        Registry registry(store());
        registry.RegSetValueA(HKEY_CLASSES_ROOT, "txtfile\\shell\\open\\command", REG_SZ, "x");
        registry.RegSetValueA(HKEY_CLASSES_ROOT, "inffile\\shell", REG_SZ, "y");
        AssociateTextFiles(false);
        QCOMPARE(stored("HKEY_CLASSES_ROOT\\txtfile\\shell\\open\\command").data, Notepad);
        QVERIFY(!keyExists("HKEY_CLASSES_ROOT\\inifile"));
        QVERIFY(!keyExists("HKEY_CLASSES_ROOT\\inffile\\shell\\open"));
        QVERIFY(!keyExists("HKEY_CLASSES_ROOT\\.inf"));
    }

    void theVerbComesAndGoes()
    {
        Registry registry(store());
        registry.RegSetValueA(HKEY_CLASSES_ROOT, ".js", REG_SZ, "OtherScript");
        registry.RegSetValueA(HKEY_CLASSES_ROOT, "htmfile\\shell\\open\\command", REG_SZ,
                              "browser %1");
        ExtendContextMenu(true);
        const QList<QPair<QByteArray, QByteArray>> pairs = {
            {".txt", "txtfile"}, {".ini", "inifile"}, {".inf", "inffile"}, {".bat", "batfile"},
            {".cmd", "cmdfile"}, {".reg", "regfile"}, {".htm", "htmfile"}, {".html", "htmfile"},
            {".vbs", "VBSFile"}, {".js", "JSFile"}};
        for (const auto& [extension, className] : pairs) {
            QCOMPARE(stored("HKEY_CLASSES_ROOT\\" + extension).data, className + '\0');
            const QByteArray verb = "HKEY_CLASSES_ROOT\\" + className + "\\shell\\InQuillpadOpen";
            const Stored caption = stored(verb);
            QCOMPARE(caption.type, REG_SZ);
            QCOMPARE(caption.data, platform::textToAnsi(QStringLiteral("用 QUILLPAD 打开")) + '\0');
            const Stored command = stored(verb + "\\command");
            QCOMPARE(command.type, REG_EXPAND_SZ);
            QCOMPARE(command.data, platform::textToAnsi(exeCommand()) + '\0');
        }
        ExtendContextMenu(false);
        for (const auto& [extension, className] : pairs) {
            QCOMPARE(stored("HKEY_CLASSES_ROOT\\" + extension).data, className + '\0');
            QVERIFY(!keyExists("HKEY_CLASSES_ROOT\\" + className + "\\shell\\InQuillpadOpen"));
            QVERIFY(keyExists("HKEY_CLASSES_ROOT\\" + className + "\\shell"));
        }
        QCOMPARE(stored("HKEY_CLASSES_ROOT\\htmfile\\shell\\open\\command").data,
                 QByteArray("browser %1", 11));
    }

    void aPathWithBlanksIsWrittenUnquoted()
    {
        scriptedHost().appFolderPath = QStringLiteral("/home/user/my programs/墨舟");
        AssociateTextFiles(true);
        ExtendContextMenu(true);
        const QByteArray expected =
            platform::textToAnsi(QStringLiteral("/home/user/my programs/墨舟/quillpad %1")) + '\0';
        QCOMPARE(stored("HKEY_CLASSES_ROOT\\txtfile\\shell\\open\\command").data, expected);
        QCOMPARE(stored("HKEY_CLASSES_ROOT\\JSFile\\shell\\InQuillpadOpen\\command").data,
                 expected);
    }

    // Where the executable's path cannot be known, nothing names it: what another copy
    // recorded stays, and no command without its program is written.
    void anUnknownExecutableWritesNothing()
    {
        runFrom(QStringLiteral("/opt/other copy"));
        const QByteArray before = readFile(store());
        scriptedHost().executableKnown = false;
        RegisterAppPath();
        AssociateTextFiles(true);
        ExtendContextMenu(true);
        QCOMPARE(readFile(store()), before);
        QVERIFY(!QFileInfo::exists(dir->filePath(QStringLiteral("config/mimeapps.list"))));
    }

    // A program folder unpacked from a Windows archive keeps its GBK name: the registry holds
    // its bytes as they are, which are that name in the ANSI code page.
    void aFolderNameThatIsNotUtf8IsRecordedAsItsBytes()
    {
        const QString folder = platform::pathFromBytes("/opt/\xc4\xab\xd6\xdb");
        runFrom(folder);
        AssociateTextFiles(true);
        QCOMPARE(stored("HKEY_LOCAL_MACHINE\\" + AppPaths).data,
                 QByteArray("/opt/\xc4\xab\xd6\xdb/quillpad") + '\0');
        QCOMPARE(stored("HKEY_CLASSES_ROOT\\txtfile\\shell\\open\\command").data,
                 QByteArray("/opt/\xc4\xab\xd6\xdb/quillpad %1") + '\0');
        QCOMPARE(platform::ansiToText(stored("HKEY_LOCAL_MACHINE\\" + AppPaths).data.chopped(1)),
                 QStringLiteral("/opt/墨舟/quillpad"));
    }

    void theMenuCommandsFlipTheirMarksWhateverHappens_data()
    {
        QTest::addColumn<bool>("storeUsable");
        QTest::newRow("store") << true;
        QTest::newRow("no store") << false;
    }
    void theMenuCommandsFlipTheirMarksWhateverHappens()
    {
        QFETCH(bool, storeUsable);
        if (!storeUsable) {
            // A file where the store's folder should be: no registry call can succeed.
            QFile blocker(dir->filePath(QStringLiteral("data")));
            QVERIFY(blocker.open(QIODevice::WriteOnly));
        }
        app::Form1 form;
        form.load();
        form.mnuAssocTxt->click();
        form.mnuAssocMenu->click();
        QVERIFY(form.mnuAssocTxt->checked());
        QVERIFY(form.mnuAssocMenu->checked());
        QCOMPARE(keyExists("HKEY_CLASSES_ROOT\\txtfile\\shell\\open\\command"), storeUsable);
        QCOMPARE(keyExists("HKEY_CLASSES_ROOT\\JSFile\\shell\\InQuillpadOpen"), storeUsable);
        form.mnuAssocTxt->click();
        form.mnuAssocMenu->click();
        QVERIFY(!form.mnuAssocTxt->checked());
        QVERIFY(!form.mnuAssocMenu->checked());
        QVERIFY(!keyExists("HKEY_CLASSES_ROOT\\JSFile\\shell\\InQuillpadOpen"));
        if (storeUsable)
            QCOMPARE(stored("HKEY_CLASSES_ROOT\\txtfile\\shell\\open\\command").data, Notepad);
        // Start-up recorded where the editor lives.
        QCOMPARE(keyExists("HKEY_LOCAL_MACHINE\\" + AppPaths), storeUsable);
    }
};

QUILLPAD_TEST_MAIN(TestRegistryIntegration)

#include "tst_registryintegration.moc"
