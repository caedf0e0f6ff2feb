#include "desktop/MimeAppsList.h"

#include <QTest>

using namespace desktop;

class TestMimeAppsList : public QObject {
    Q_OBJECT

    static QByteArray changed(const QByteArray& text, ListChange change)
    {
        return changedMimeAppsList(text, "G", {QStringLiteral("t/a")}, "q", change);
    }

private Q_SLOTS:
    void listsChangeOnlyOurOwnEntries_data()
    {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<int>("change");
        QTest::addColumn<QByteArray>("after");
        const int first = int(ListChange::AddFirst);
        const int last = int(ListChange::AddLast);
        const int remove = int(ListChange::Remove);
        QTest::newRow("no file") << QByteArray() << first << QByteArray("[G]\nt/a=q;\n");
        QTest::newRow("group missing")
            << QByteArray("[H]\nx=y\n") << last << QByteArray("[H]\nx=y\n\n[G]\nt/a=q;\n");
        QTest::newRow("first before others")
            << QByteArray("[G]\nt/a=o;p;\n") << first << QByteArray("[G]\nt/a=q;o;p;\n");
        QTest::newRow("moved to the front")
            << QByteArray("[G]\nt/a=o;q;p;\n") << first << QByteArray("[G]\nt/a=q;o;p;\n");
        QTest::newRow("already first")
            << QByteArray("[G]\nt/a = q ;o\n") << first << QByteArray("[G]\nt/a = q ;o\n");
        QTest::newRow("already there")
            << QByteArray("[G]\nt/a=q;o\n") << last << QByteArray("[G]\nt/a=q;o\n");
        QTest::newRow("new line after the group's last")
            << QByteArray("[G]\nx=y;\n\n[H]\n") << last << QByteArray("[G]\nx=y;\nt/a=q;\n\n[H]\n");
        QTest::newRow("removed among others")
            << QByteArray("[G]\nt/a=o;q;p;\n") << remove << QByteArray("[G]\nt/a=o;p;\n");
        QTest::newRow("line of ours alone goes")
            << QByteArray("[G]\nt/a=q;\nx=y\n") << remove << QByteArray("[G]\nx=y\n");
        QTest::newRow("group left empty goes") << QByteArray("[H]\nx=y\n\n[G]\nt/a=q;\n\n[I]\n")
                                               << remove << QByteArray("[H]\nx=y\n\n[I]\n");
        QTest::newRow("another group untouched")
            << QByteArray("[H]\nt/a=q;\n") << remove << QByteArray("[H]\nt/a=q;\n");
        QTest::newRow("a longer name is not ours")
            << QByteArray("[G]\nt/a=xq;q2;\n") << remove << QByteArray("[G]\nt/a=xq;q2;\n");
        QTest::newRow("nothing to remove")
            << QByteArray("[G]\nt/a=o\n\n") << remove << QByteArray("[G]\nt/a=o\n\n");
    }
    void listsChangeOnlyOurOwnEntries()
    {
        QFETCH(QByteArray, before);
        QFETCH(int, change);
        QFETCH(QByteArray, after);
        QCOMPARE(changed(before, ListChange(change)), after);
    }

    // The lists other programs and people write: adding the id changes only the list it goes
    // into, and removing it again gives every byte back.
    void addingAndRemovingGivesTheFileBack_data()
    {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QByteArray>("withFirst");
        QTest::addColumn<QByteArray>("withLast");
        QTest::newRow("no final ';'")
            << QByteArray("[G]\nt/a=gedit.desktop\n") << QByteArray("[G]\nt/a=q;gedit.desktop\n")
            << QByteArray("[G]\nt/a=gedit.desktop;q\n");
        QTest::newRow("blanks around")
            << QByteArray("[G]\nt/a = mousepad.desktop;featherpad.desktop;\n")
            << QByteArray("[G]\nt/a = q;mousepad.desktop;featherpad.desktop;\n")
            << QByteArray("[G]\nt/a = mousepad.desktop;featherpad.desktop;q;\n");
        QTest::newRow("empty item")
            << QByteArray("[G]\nt/a=vim.desktop;;\n") << QByteArray("[G]\nt/a=q;vim.desktop;;\n")
            << QByteArray("[G]\nt/a=vim.desktop;;q;\n");
        QTest::newRow("CR LF") << QByteArray("[G]\r\nt/a=o;\r\nx=y\r\n")
                               << QByteArray("[G]\r\nt/a=q;o;\r\nx=y\r\n")
                               << QByteArray("[G]\r\nt/a=o;q;\r\nx=y\r\n");
        QTest::newRow("CR LF, new group")
            << QByteArray("[H]\r\nx=y\r\n") << QByteArray("[H]\r\nx=y\r\n\r\n[G]\r\nt/a=q;\r\n")
            << QByteArray("[H]\r\nx=y\r\n\r\n[G]\r\nt/a=q;\r\n");
        QTest::newRow("no final line end")
            << QByteArray("[G]\nt/a=o;") << QByteArray("[G]\nt/a=q;o;")
            << QByteArray("[G]\nt/a=o;q;");
        QTest::newRow("no final line end, new line")
            << QByteArray("[G]\nx=y") << QByteArray("[G]\nx=y\nt/a=q;")
            << QByteArray("[G]\nx=y\nt/a=q;");
        QTest::newRow("no final line end, new group")
            << QByteArray("[H]\nx=y") << QByteArray("[H]\nx=y\n\n[G]\nt/a=q;")
            << QByteArray("[H]\nx=y\n\n[G]\nt/a=q;");
        QTest::newRow("empty file")
            << QByteArray() << QByteArray("[G]\nt/a=q;\n") << QByteArray("[G]\nt/a=q;\n");
        QTest::newRow("comments and other groups")
            << QByteArray("# mine\n[Removed Associations]\nt/a=q;\n[G]\n# note\nt/a=o;\n")
            << QByteArray("# mine\n[Removed Associations]\nt/a=q;\n[G]\n# note\nt/a=q;o;\n")
            << QByteArray("# mine\n[Removed Associations]\nt/a=q;\n[G]\n# note\nt/a=o;q;\n");
    }
    void addingAndRemovingGivesTheFileBack()
    {
        QFETCH(QByteArray, before);
        QFETCH(QByteArray, withFirst);
        QFETCH(QByteArray, withLast);
        QCOMPARE(changed(before, ListChange::AddFirst), withFirst);
        QCOMPARE(changed(withFirst, ListChange::Remove), before);
        QCOMPARE(changed(before, ListChange::AddLast), withLast);
        QCOMPARE(changed(withLast, ListChange::Remove), before);
        QCOMPARE(changed(before, ListChange::Remove), before);
    }

    void theIdsOfAList()
    {
        const QByteArray text = "[G]\nt/a= ;o;q\n[H]\nt/b=p\n";
        QCOMPARE(listOf(text, "G", "t/a"), QByteArrayList({"o", "q"}));
        QCOMPARE(listOf(text, "G", "t/b"), QByteArrayList());
        QCOMPARE(listOf(text, "H", "t/b"), QByteArrayList({"p"}));
    }
};

QTEST_APPLESS_MAIN(TestMimeAppsList)

#include "tst_mimeappslist.moc"
