#include "app/Form1.h"
#include "desktop/Form4.h"
#include "document/DocumentState.h"
#include "document/FileIo.h"
#include "platform/Conversions.h"
#include "platform/Fonts.h"
#include "platform/MenuItem.h"
#include "platform/Paths.h"
#include "platform/TextBox.h"
#include "platform/Toolbar.h"
#include "support/TemporaryFolder.h"
#include "support/TestMain.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include <memory>

using testing::scriptedHost;

class TestHelpAndAbout : public QObject {
    Q_OBJECT

    std::unique_ptr<testing::TemporaryFolder> dir;
    std::unique_ptr<app::Form1> form;

    QString helpPath() const { return dir->filePath(QStringLiteral("Help.chm")); }

    // The about box as the Help menu opens it, handed to `check` while it is shown.
    void withAboutBox(const std::function<void(desktop::Form4&)>& check)
    {
        bool checked = false;
        QTimer::singleShot(0, this, [&] {
            QPointer<desktop::Form4> box =
                qobject_cast<desktop::Form4*>(QApplication::activeModalWidget());
            QVERIFY(box);
            check(*box);
            checked = true;
            if (box)
                box->close();
        });
        form->mnuAboutNote->click();
        QVERIFY(checked);
    }

private Q_SLOTS:
    void init()
    {
        scriptedHost().reset();
        document::resetDocumentState();
        dir = std::make_unique<testing::TemporaryFolder>();
        scriptedHost().appFolderPath = dir->path();
        form = std::make_unique<app::Form1>();
        form->load();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    }
    void cleanup() { form.reset(); }

    void helpOpensTheFileOrSaysItIsMissing_data()
    {
        QTest::addColumn<QString>("trigger");
        QTest::addColumn<QString>("helpFile"); // "file", "folder" or "none"
        for (const char* trigger : {"F1", "menu", "button 23"}) {
            for (const char* helpFile : {"file", "folder", "none"}) {
                QTest::addRow("%s, %s", trigger, helpFile)
                    << QString::fromLatin1(trigger) << QString::fromLatin1(helpFile);
            }
        }
    }
    void helpOpensTheFileOrSaysItIsMissing()
    {
        QFETCH(QString, trigger);
        QFETCH(QString, helpFile);
        if (helpFile == QStringLiteral("file")) {
            QFile file(helpPath());
            QVERIFY(file.open(QIODevice::WriteOnly));
        } else if (helpFile == QStringLiteral("folder")) {
            QVERIFY(QDir().mkdir(helpPath()));
        }
        if (trigger == QStringLiteral("F1"))
            QTest::keyClick(form->Text1, Qt::Key_F1);
        else if (trigger == QStringLiteral("menu"))
            form->mnuHelpTheme->click();
        else
            form->Toolbar1_ButtonClick(23);

        if (helpFile == QStringLiteral("file")) {
            QCOMPARE(scriptedHost().openedWithDesktop, QStringList{helpPath()});
            QVERIFY(scriptedHost().messages.isEmpty());
        } else {
            QVERIFY(scriptedHost().openedWithDesktop.isEmpty());
            QCOMPARE(scriptedHost().messages.size(), 1);
            QCOMPARE(scriptedHost().messages[0].text, QStringLiteral("找不到帮助文件 Help.chm "));
            QCOMPARE(scriptedHost().messages[0].style, 48);
            QCOMPARE(scriptedHost().messages[0].title, QStringLiteral("QUILLPAD"));
        }
    }

    // A program folder unpacked from a Windows archive keeps its GBK name, which a viewer
    // cannot take, nor a name with "$" in it: the help is found there, and handed to the
    // viewer through a plain-named link.
    void helpInAFolderViewersCannotName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("throughLink");
        QTest::newRow("GBK name") << platform::pathFromBytes("\xc4\xab\xd6\xdb") << true;
        QTest::newRow("dollar") << QStringLiteral("cost $HOME") << true;
        QTest::newRow("chinese and blanks") << QStringLiteral("我的 程序") << false;
    }
    void helpInAFolderViewersCannotName()
    {
        QFETCH(QString, name);
        QFETCH(bool, throughLink);
        const QString folder = dir->path() + u'/' + name;
        QVERIFY(platform::makePrivateFolders(folder));
        QCOMPARE(document::writeWholeFile(folder + QStringLiteral("/Help.chm"), "help"), 0);
        scriptedHost().appFolderPath = folder;
        scriptedHost().dataHomePath = dir->filePath(QStringLiteral("data"));
        QTest::keyClick(form->Text1, Qt::Key_F1);
        QVERIFY(scriptedHost().messages.isEmpty());
        const QString link = dir->filePath(QStringLiteral("data/quillpad/Help.chm"));
        QCOMPARE(scriptedHost().openedWithDesktop,
                 QStringList{throughLink ? link : folder + QStringLiteral("/Help.chm")});
        QCOMPARE(document::readWholeFile(scriptedHost().openedWithDesktop.value(0), 100).bytes,
                 QByteArray("help"));
    }

    void theAboutBoxShowsTheProgram()
    {
        withAboutBox([this](desktop::Form4& box) {
            QCOMPARE(box.windowTitle(), QStringLiteral("关于"));
            QCOMPARE(box.size(),
                     QSize(platform::twipsToPixels(4200), platform::twipsToPixels(1545)));
            QCOMPARE(box.parentWidget(), static_cast<QWidget*>(form.get()));
            const int icon = platform::twipsToPixels(465);
            QCOMPARE(box.Image1->size(), QSize(icon, icon));
            QVERIFY(box.Image1->hasScaledContents());
            QVERIFY(!box.Image1->pixmap().isNull());
            const QStringList lines = box.Label1->text().split(u'\n');
            QCOMPARE(lines.size(), 4);
            QCOMPARE(lines[0], QStringLiteral("QUILLPAD 2.1"));
            QCOMPARE(box.Label1->font().pointSizeF(), 8.0);
            QCOMPARE(box.Label1->font().family(),
                     platform::makeFont(QStringLiteral("MS Sans Serif"), 8).family());
            // The text fits between the icon and the button, and inside the box.
            const QRect label = box.Label1->geometry();
            QVERIFY(box.rect().contains(label));
            QVERIFY(!label.intersects(box.Command1->geometry()));
            QVERIFY(!label.intersects(box.Image1->geometry()));
            QCOMPARE(box.Command1->text(), QStringLiteral("关闭"));
        });
    }

    void escDoesNotCloseTheAboutBox()
    {
        withAboutBox([](desktop::Form4& box) {
            QTest::keyClick(&box, Qt::Key_Escape);
            QTest::keyClick(box.Command1, Qt::Key_Escape);
            QVERIFY(box.isVisible());
            box.Command1->click();
            QVERIFY(!box.isVisible());
        });
    }

    void theAboutBoxFollowsAlwaysOnTop_data()
    {
        QTest::addColumn<bool>("onTop");
        QTest::newRow("on top") << true;
        QTest::newRow("normal") << false;
    }
    void theAboutBoxFollowsAlwaysOnTop()
    {
        QFETCH(bool, onTop);
        form->mnuFore->setCheckedMark(onTop);
        withAboutBox([&](desktop::Form4& box) {
            QCOMPARE(box.windowFlags().testFlag(Qt::WindowStaysOnTopHint), onTop);
        });
    }
};

QUILLPAD_TEST_MAIN(TestHelpAndAbout)

#include "tst_helpandabout.moc"
