#include "desktop/Registry.h"
#include "platform/AnsiCodec.h"
#include "platform/QtHost.h"
#include "support/ScriptedHost.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

using namespace desktop;

namespace {

QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// The default value of a key as stored: its type and bytes.
std::optional<RegistryTree::Value> storedDefault(const QString& store, const QByteArray& path)
{
    const RegistryTree tree = RegistryTree::parse(readFile(store));
    const RegistryTree::Key* key = tree.find(path);
    if (!key || !key->values.count(QByteArray()))
        return std::nullopt;
    return key->values.at(QByteArray());
}

QByteArray queryDefault(Registry& registry, HKEY hive, const QByteArray& subKey,
                        long* status = nullptr)
{
    QByteArray buffer(255, '\0');
    std::int32_t size = 255;
    const long result = registry.RegQueryValueA(hive, subKey, buffer, size);
    if (status)
        *status = result;
    return buffer.left(size);
}

// Run as a child: writes `count` keys named after `prefix` into the store, one call each, and
// in batches of ten calls when `batched`.
int writeKeys(const QString& store, const QString& prefix, int count, bool batched)
{
    Registry registry(store);
    for (int i = 0; i < count; ++i) {
        if (batched && i % 10 == 0) {
            registry.endBatch();
            registry.beginBatch();
        }
        const QByteArray name = (prefix + QString::number(i)).toLatin1();
        // On a busy machine the other writer can hold the lock longer than a call waits for it;
        // that call then changes nothing and fails, and is asked again. What must never happen
        // is a change reported done that the other writer's change then loses.
        for (int attempt = 1;
             registry.RegSetValueA(HKEY_CLASSES_ROOT, "shared\\" + name, REG_SZ, name) !=
             ERROR_SUCCESS;
             ++attempt) {
            if (attempt == 100)
                return 1;
            if (batched) {
                registry.endBatch();
                registry.beginBatch();
            }
        }
    }
    registry.endBatch();
    return 0;
}

} // namespace

class TestRegistry : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    QString store;

private Q_SLOTS:
    void init()
    {
        store = dir.filePath(QStringLiteral("registry-%1.reg").arg(QTest::currentTestFunction()) +
                             QString::fromLatin1(QTest::currentDataTag()));
        QFile::remove(store);
    }

    void aStringIsReadBackByteForByte_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("ascii") << QStringLiteral("/usr/lib/quillpad/quillpad");
        QTest::newRow("chinese") << QStringLiteral("用 QUILLPAD 打开");
        QTest::newRow("quotes and backslashes") << QStringLiteral("a\\\"b\\\\\"c\\");
        // 0x81 0x5C: a GBK character whose second byte is a backslash
        QTest::newRow("trail byte backslash") << platform::ansiToText("\x81\x5C\x81\x22x");
        QTest::newRow("line break") << QStringLiteral("one\r\ntwo\nthree");
        QTest::newRow("empty") << QString();
    }
    void aStringIsReadBackByteForByte()
    {
        QFETCH(QString, text);
        const QByteArray bytes = platform::textToAnsi(text);
        {
            Registry registry(store);
            QCOMPARE(registry.RegSetValueA(HKEY_CLASSES_ROOT, "a\\b", REG_SZ, bytes),
                     ERROR_SUCCESS);
            HKEY key = 0;
            QCOMPARE(registry.RegCreateKeyA(HKEY_LOCAL_MACHINE, "x", key), ERROR_SUCCESS);
            QCOMPARE(registry.RegSetValueExA(key, "named", REG_EXPAND_SZ, bytes + '\0'),
                     ERROR_SUCCESS);
            registry.RegCloseKey(key);
        }
        // A new registry reads the file afresh, as the next editor would.
        Registry registry(store);
        QCOMPARE(queryDefault(registry, HKEY_CLASSES_ROOT, "a\\b"), bytes + '\0');
        const RegistryTree tree = RegistryTree::parse(readFile(store));
        const RegistryTree::Value named = tree.find("HKEY_LOCAL_MACHINE\\x")->values.at("named");
        QCOMPARE(named.type, REG_EXPAND_SZ);
        QCOMPARE(named.data, bytes + '\0');
        QCOMPARE(storedDefault(store, "HKEY_CLASSES_ROOT\\a\\b")->type, REG_SZ);
    }

    void theStoreIsARegedit4File()
    {
        Registry registry(store);
        registry.RegSetValueA(HKEY_CLASSES_ROOT, ".txt", REG_SZ, "txtfile");
        HKEY key = 0;
        registry.RegCreateKeyA(HKEY_CLASSES_ROOT, "txtfile\\shell\\open\\command", key);
        registry.RegSetValueExA(key, QByteArray(), REG_EXPAND_SZ, QByteArray("%1", 3));
        registry.RegCloseKey(key);
        // The parents of a key without values come with it when the file is read.
        QCOMPARE(readFile(store),
                 QByteArray("REGEDIT4\r\n"
                            "\r\n[HKEY_CLASSES_ROOT\\.txt]\r\n@=\"txtfile\"\r\n"
                            "\r\n[HKEY_CLASSES_ROOT\\txtfile\\shell\\open\\command]\r\n"
                            "@=hex(2):25,31,00\r\n"));
        QCOMPARE(Registry(store).RegOpenKeyA(HKEY_CLASSES_ROOT, "txtfile\\shell", key),
                 ERROR_SUCCESS);
    }

    void setValueCreatesTheKeyAndItsParents()
    {
        Registry registry(store);
        QCOMPARE(registry.RegSetValueA(HKEY_CLASSES_ROOT, "c\\shell\\v", REG_SZ, "x"),
                 ERROR_SUCCESS);
        HKEY key = 0;
        QCOMPARE(registry.RegOpenKeyA(HKEY_CLASSES_ROOT, "c\\shell", key), ERROR_SUCCESS);
        // Only strings go through RegSetValueA.
        QCOMPARE(registry.RegSetValueA(HKEY_CLASSES_ROOT, "d", REG_EXPAND_SZ, "x"),
                 ERROR_INVALID_PARAMETER);
        QCOMPARE(registry.RegOpenKeyA(HKEY_CLASSES_ROOT, "d", key), ERROR_FILE_NOT_FOUND);
    }

    void openCreatesNothing()
    {
        Registry registry(store);
        HKEY key = 0;
        QCOMPARE(registry.RegOpenKeyA(HKEY_CLASSES_ROOT, "missing\\key", key),
                 ERROR_FILE_NOT_FOUND);
        QVERIFY(!QFileInfo::exists(store));
        QCOMPARE(registry.RegOpenKeyA(HKEY_LOCAL_MACHINE, QByteArray(), key), ERROR_SUCCESS);
        QCOMPARE(registry.RegOpenKeyA(0x80000003, QByteArray(), key), ERROR_INVALID_PARAMETER);
        registry.RegSetValueA(HKEY_CLASSES_ROOT, "other", REG_SZ, "x");
        const QByteArray before = readFile(store);
        QCOMPARE(registry.RegOpenKeyA(HKEY_CLASSES_ROOT, "missing", key), ERROR_FILE_NOT_FOUND);
        QCOMPARE(readFile(store), before);
    }

    void keyNamesIgnoreLetterCase()
    {
        Registry registry(store);
        registry.RegSetValueA(HKEY_CLASSES_ROOT, "VBSFile\\Shell", REG_SZ, "one");
        registry.RegSetValueA(HKEY_CLASSES_ROOT, "vbsfile\\shell", REG_SZ, "two");
        QCOMPARE(queryDefault(registry, HKEY_CLASSES_ROOT, "VBSFILE\\SHELL"), QByteArray("two", 4));
        QVERIFY(readFile(store).contains("[HKEY_CLASSES_ROOT\\VBSFile\\Shell]"));
    }

    void deleteTakesOnlyAnExistingLeaf()
    {
        Registry registry(store);
        registry.RegSetValueA(HKEY_CLASSES_ROOT, "c\\shell\\verb\\command", REG_SZ, "x");
        QCOMPARE(registry.RegDeleteKeyA(HKEY_CLASSES_ROOT, "c\\shell\\verb"), ERROR_ACCESS_DENIED);
        QCOMPARE(registry.RegDeleteKeyA(HKEY_CLASSES_ROOT, "c\\shell\\nothing"),
                 ERROR_FILE_NOT_FOUND);
        QCOMPARE(registry.RegDeleteKeyA(HKEY_CLASSES_ROOT, "c\\shell\\verb\\command"),
                 ERROR_SUCCESS);
        QCOMPARE(registry.RegDeleteKeyA(HKEY_CLASSES_ROOT, "c\\shell\\verb"), ERROR_SUCCESS);
        HKEY key = 0;
        QCOMPARE(registry.RegOpenKeyA(HKEY_CLASSES_ROOT, "c\\shell\\verb", key),
                 ERROR_FILE_NOT_FOUND);
        QCOMPARE(registry.RegOpenKeyA(HKEY_CLASSES_ROOT, "c\\shell", key), ERROR_SUCCESS);
        // A key whose name only starts like the deleted one's is no sub-key of it.
        registry.RegSetValueA(HKEY_CLASSES_ROOT, "c\\s", REG_SZ, "x");
        registry.RegSetValueA(HKEY_CLASSES_ROOT, "c\\s!", REG_SZ, "x");
        registry.RegSetValueA(HKEY_CLASSES_ROOT, "c\\s\\t", REG_SZ, "x");
        QCOMPARE(registry.RegDeleteKeyA(HKEY_CLASSES_ROOT, "c\\s"), ERROR_ACCESS_DENIED);
    }

    void aValueLongerThanTheBufferIsNotCut()
    {
        Registry registry(store);
        const QByteArray path(300, 'p');
        registry.RegSetValueA(HKEY_LOCAL_MACHINE, "k", REG_SZ, path);
        QByteArray buffer(255, '\0');
        std::int32_t size = 255;
        QCOMPARE(registry.RegQueryValueA(HKEY_LOCAL_MACHINE, "k", buffer, size), ERROR_MORE_DATA);
        QCOMPARE(size, 301);
        QCOMPARE(buffer, QByteArray(255, '\0'));
    }

    void aKeyDeletedByAnotherEditorTakesNoValue()
    {
        Registry mine(store);
        Registry other(store);
        HKEY key = 0;
        mine.RegCreateKeyA(HKEY_CLASSES_ROOT, "k", key);
        other.RegDeleteKeyA(HKEY_CLASSES_ROOT, "k");
        QCOMPARE(mine.RegSetValueExA(key, QByteArray(), REG_SZ, "x"), ERROR_KEY_DELETED);
        QCOMPARE(readFile(store), QByteArray("REGEDIT4\r\n"));
    }

    void aDamagedStoreIsReadAsFarAsItParses_data()
    {
        QTest::addColumn<QByteArray>("damage");
        QTest::newRow("garbage line") << QByteArray("this is not a registry line\n");
        QTest::newRow("unclosed section") << QByteArray("[HKEY_CLASSES_ROOT\\broken\n@=\"x\"\n");
        QTest::newRow("unknown hive") << QByteArray("[HKEY_USERS\\x]\n@=\"x\"\n");
        QTest::newRow("unclosed string") << QByteArray("[HKEY_CLASSES_ROOT\\k]\n@=\"abc\n");
        QTest::newRow("bad hex") << QByteArray("[HKEY_CLASSES_ROOT\\k]\n@=hex(2):zz,4\n");
        QTest::newRow("hex too wide") << QByteArray("[HKEY_CLASSES_ROOT\\k]\n@=hex:123\n");
        QTest::newRow("continuation at end") << QByteArray("[HKEY_CLASSES_ROOT\\k]\n@=hex:41,\\");
        QTest::newRow("empty name in path") << QByteArray("[HKEY_CLASSES_ROOT\\a\\\\b]\n");
        static const char nuls[] = "[HKEY_CLASSES_ROOT\\k\0]\n@=\"\0\0\"\n\0\0";
        QTest::newRow("nul bytes") << QByteArray(nuls, sizeof nuls - 1);
        QByteArray noise;
        for (int i = 0; i < 4096; ++i)
            noise += char((i * 7919 + 13) % 256);
        QTest::newRow("random bytes") << noise;
    }
    void aDamagedStoreIsReadAsFarAsItParses()
    {
        QFETCH(QByteArray, damage);
        writeFile(store, "REGEDIT4\r\n\r\n[HKEY_CLASSES_ROOT\\before]\r\n@=\"1\"\r\n" + damage +
                             "\r\n[HKEY_CLASSES_ROOT\\after]\r\n@=hex(2):32,\\\r\n  00\r\n");
        Registry registry(store);
        QCOMPARE(queryDefault(registry, HKEY_CLASSES_ROOT, "before"), QByteArray("1", 2));
        QCOMPARE(queryDefault(registry, HKEY_CLASSES_ROOT, "after"), QByteArray("2", 2));
        // A change keeps what could be read.
        QCOMPARE(registry.RegSetValueA(HKEY_CLASSES_ROOT, "new", REG_SZ, "3"), ERROR_SUCCESS);
        QCOMPARE(queryDefault(registry, HKEY_CLASSES_ROOT, "before"), QByteArray("1", 2));
        QCOMPARE(queryDefault(registry, HKEY_CLASSES_ROOT, "after"), QByteArray("2", 2));
        QCOMPARE(queryDefault(registry, HKEY_CLASSES_ROOT, "new"), QByteArray("3", 2));
    }

    // A store is empty or a REGEDIT4 file; any other file at its place, or behind a link at its
    // place, is someone else's: it reads as no store, and no call changes a byte of it.
    void aFileThatIsNotAStoreIsNeverWritten_data()
    {
        QTest::addColumn<QByteArray>("contents");
        QTest::addColumn<bool>("throughLink");
        QByteArray noise;
        for (int i = 0; i < 100 * 1024; ++i)
            noise += char((i * 7919 + 13) % 251);
        QTest::newRow("random bytes") << noise << false;
        QTest::newRow("notes behind a link") << QByteArray("my notes\n") << true;
        QTest::newRow("another registry format")
            << QByteArray("Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CLASSES_ROOT\\k]\r\n")
            << false;
        QTest::newRow("header later in the file") << QByteArray("\nREGEDIT4\r\n") << false;
    }
    void aFileThatIsNotAStoreIsNeverWritten()
    {
        QFETCH(QByteArray, contents);
        QFETCH(bool, throughLink);
        const QString target = throughLink ? dir.filePath(QStringLiteral("notes.txt")) : store;
        writeFile(target, contents);
        if (throughLink)
            QVERIFY(QFile::link(target, store));
        Registry registry(store);
        HKEY key = 0;
        QVERIFY(registry.RegSetValueA(HKEY_CLASSES_ROOT, "k", REG_SZ, "x") != ERROR_SUCCESS);
        QVERIFY(registry.RegCreateKeyA(HKEY_LOCAL_MACHINE, "k", key) != ERROR_SUCCESS);
        {
            const RegistryBatch batch(registry);
            QVERIFY(registry.RegSetValueA(HKEY_CLASSES_ROOT, "k", REG_SZ, "x") != ERROR_SUCCESS);
            long status = ERROR_SUCCESS;
            queryDefault(registry, HKEY_CLASSES_ROOT, "k", &status);
            QCOMPARE(status, ERROR_FILE_NOT_FOUND);
        }
        QCOMPARE(readFile(target), contents);
        QCOMPARE(QFileInfo(store).isSymLink(), throughLink);
    }

    void aLinkToAStoreIsFollowed()
    {
        const QString real = dir.filePath(QStringLiteral("elsewhere.reg"));
        writeFile(real, "REGEDIT4\r\n");
        QVERIFY(QFile::link(real, store));
        Registry registry(store);
        QCOMPARE(registry.RegSetValueA(HKEY_CLASSES_ROOT, "k", REG_SZ, "x"), ERROR_SUCCESS);
        QVERIFY(QFileInfo(store).isSymLink());
        QVERIFY(readFile(real).contains("[HKEY_CLASSES_ROOT\\k]\r\n@=\"x\""));
    }

    // Key names hold at most 255 characters and keys lie at most 512 levels deep; a key line
    // beyond either is passed over like any line that does not parse, and no call makes one.
    void keyNamesAndDepthHaveLimits_data()
    {
        QTest::addColumn<QByteArray>("subKey");
        QTest::addColumn<bool>("allowed");
        const auto nested = [](int depth, const QByteArray& name) {
            QByteArrayList names;
            for (int i = 0; i < depth; ++i)
                names.append(name);
            return names.join('\\');
        };
        QTest::newRow("512 levels") << nested(512, "k") << true;
        QTest::newRow("513 levels") << nested(513, "k") << false;
        QTest::newRow("30000 levels") << nested(30000, "k") << false;
        QTest::newRow("255 characters") << QByteArray(255, 'n') << true;
        QTest::newRow("256 characters") << QByteArray(256, 'n') << false;
        QTest::newRow("255 chinese characters")
            << platform::textToAnsi(QString(255, u'墨')) << true;
        QTest::newRow("256 chinese characters")
            << platform::textToAnsi(QString(256, u'墨')) << false;
        QTest::newRow("deepest and longest") << nested(512, QByteArray(255, 'n')) << true;
    }
    void keyNamesAndDepthHaveLimits()
    {
        QFETCH(QByteArray, subKey);
        QFETCH(bool, allowed);
        writeFile(store, "REGEDIT4\r\n\r\n[HKEY_CLASSES_ROOT\\" + subKey +
                             "]\r\n@=\"deep\"\r\n\r\n[HKEY_CLASSES_ROOT\\after]\r\n@=\"1\"\r\n");
        const qsizetype written = readFile(store).size();
        Registry registry(store);
        long status = ERROR_SUCCESS;
        const QByteArray deep = queryDefault(registry, HKEY_CLASSES_ROOT, subKey, &status);
        QCOMPARE(status == ERROR_SUCCESS, allowed);
        if (allowed)
            QCOMPARE(deep, QByteArray("deep", 5));
        QCOMPARE(queryDefault(registry, HKEY_CLASSES_ROOT, "after"), QByteArray("1", 2));
        // Written back, the store keeps its size: each key under its full path only where it
        // must be, not once for each of its parents.
        QCOMPARE(registry.RegSetValueA(HKEY_CLASSES_ROOT, "new", REG_SZ, "2"), ERROR_SUCCESS);
        QVERIFY2(readFile(store).size() < written + 100,
                 qPrintable(QString::number(readFile(store).size())));
        HKEY key = 0;
        QCOMPARE(registry.RegCreateKeyA(HKEY_LOCAL_MACHINE, subKey, key) == ERROR_SUCCESS, allowed);
        QCOMPARE(registry.RegSetValueA(HKEY_LOCAL_MACHINE, subKey, REG_SZ, "x") == ERROR_SUCCESS,
                 allowed);
    }

    // Another process that keeps the lock (stopped, in a debugger) delays a call by a bounded
    // time only; the call then has no effect.
    void aLockHeldElsewhereIsWaitedForOnlyBriefly()
    {
        writeFile(store, "REGEDIT4\r\n");
        // flock locks belong to open files: one opened here stands for another process's.
        const int holder = ::open(QFile::encodeName(store + QStringLiteral(".lock")).constData(),
                                  O_RDWR | O_CREAT, 0600);
        QVERIFY(holder >= 0 && ::flock(holder, LOCK_EX) == 0);
        Registry registry(store);
        QElapsedTimer timer;
        timer.start();
        QVERIFY(registry.RegSetValueA(HKEY_CLASSES_ROOT, "k", REG_SZ, "x") != ERROR_SUCCESS);
        {
            const RegistryBatch batch(registry);
            QVERIFY(registry.RegSetValueA(HKEY_CLASSES_ROOT, "k", REG_SZ, "x") != ERROR_SUCCESS);
        }
        QVERIFY2(timer.elapsed() < 5000, qPrintable(QString::number(timer.elapsed())));
        QCOMPARE(readFile(store), QByteArray("REGEDIT4\r\n"));
        ::close(holder);
        QCOMPARE(registry.RegSetValueA(HKEY_CLASSES_ROOT, "k", REG_SZ, "x"), ERROR_SUCCESS);
    }

    void withoutAStoreEveryCallFails()
    {
        Registry registry{QString()};
        HKEY key = 0;
        QVERIFY(registry.RegSetValueA(HKEY_CLASSES_ROOT, "k", REG_SZ, "x") != ERROR_SUCCESS);
        QVERIFY(registry.RegCreateKeyA(HKEY_CLASSES_ROOT, "k", key) != ERROR_SUCCESS);
        // A store in a folder that cannot be made: a file stands where the folder would be.
        writeFile(dir.filePath(QStringLiteral("file")), "x");
        Registry blocked(dir.filePath(QStringLiteral("file/registry.reg")));
        QVERIFY(blocked.RegSetValueA(HKEY_CLASSES_ROOT, "k", REG_SZ, "x") != ERROR_SUCCESS);
    }

    void aBatchWritesTheStoreOnceAtItsEnd()
    {
        Registry registry(store);
        registry.RegSetValueA(HKEY_CLASSES_ROOT, "before", REG_SZ, "1");
        const QByteArray before = readFile(store);
        {
            const RegistryBatch batch(registry);
            registry.RegSetValueA(HKEY_CLASSES_ROOT, "a\\b", REG_SZ, "2");
            HKEY key = 0;
            QCOMPARE(registry.RegOpenKeyA(HKEY_CLASSES_ROOT, "a\\b", key), ERROR_SUCCESS);
            QCOMPARE(registry.RegDeleteKeyA(HKEY_CLASSES_ROOT, "a"), ERROR_ACCESS_DENIED);
            QCOMPARE(queryDefault(registry, HKEY_CLASSES_ROOT, "a\\b"), QByteArray("2", 2));
            QCOMPARE(readFile(store), before);
        }
        Registry next(store);
        QCOMPARE(queryDefault(next, HKEY_CLASSES_ROOT, "a\\b"), QByteArray("2", 2));
        QCOMPARE(queryDefault(next, HKEY_CLASSES_ROOT, "before"), QByteArray("1", 2));
    }

    void twoEditorsWritingAtOnceLoseNothing_data()
    {
        QTest::addColumn<bool>("batched");
        QTest::newRow("one call at a time") << false;
        QTest::newRow("in batches") << true;
    }
    void twoEditorsWritingAtOnceLoseNothing()
    {
        QFETCH(bool, batched);
        const QString program = QCoreApplication::applicationFilePath();
        constexpr int Count = 150;
        const QString mode =
            batched ? QStringLiteral("--write-keys-batched") : QStringLiteral("--write-keys");
        QProcess first;
        QProcess second;
        first.start(program, {mode, store, QStringLiteral("a"), QString::number(Count)});
        second.start(program, {mode, store, QStringLiteral("b"), QString::number(Count)});
        QVERIFY(first.waitForFinished(60000) && second.waitForFinished(60000));
        QCOMPARE(first.exitCode(), 0);
        QCOMPARE(second.exitCode(), 0);
        Registry registry(store);
        for (const char* prefix : {"a", "b"}) {
            for (int i = 0; i < Count; ++i) {
                const QByteArray name = prefix + QByteArray::number(i);
                QCOMPARE(queryDefault(registry, HKEY_CLASSES_ROOT, "shared\\" + name), name + '\0');
            }
        }
    }

    void theExecutablePathIsTheRealFileHoweverLong()
    {
        // A copy of this program in a folder whose path is far longer than 255 bytes, started
        // through a symbolic link.
        QString folder = dir.filePath(QStringLiteral("long"));
        while (folder.size() < 400)
            folder += QStringLiteral("/") + QString(60, u'd') + QStringLiteral(" 目录");
        QVERIFY(QDir().mkpath(folder));
        const QString copy = folder + QStringLiteral("/quillpad");
        QVERIFY(QFile::copy(QCoreApplication::applicationFilePath(), copy));
        const QString link = dir.filePath(QStringLiteral("link"));
        QVERIFY(QFile::link(copy, link));
        QProcess process;
        process.start(link, {QStringLiteral("--print-exe-path")});
        QVERIFY(process.waitForFinished(60000));
        QCOMPARE(QString::fromUtf8(process.readAllStandardOutput()),
                 QFileInfo(copy).canonicalFilePath());
    }
};

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // The store's saves ask the host for the user's state folder: none here.
    platform::setHost(&testing::scriptedHost());
    const QStringList arguments = app.arguments();
    if (arguments.size() == 5 && arguments[1].startsWith(QStringLiteral("--write-keys")))
        return writeKeys(arguments[2], arguments[3], arguments[4].toInt(),
                         arguments[1].endsWith(QStringLiteral("batched")));
    if (arguments.size() == 2 && arguments[1] == QStringLiteral("--print-exe-path")) {
        platform::QtHost host({});
        std::fputs(host.exePath().toUtf8().constData(), stdout);
        return 0;
    }
    TestRegistry test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_registry.moc"
