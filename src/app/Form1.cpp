#include "app/Form1.h"

#include "app/CommandLine.h"
#include "app/Layout.h"
#include "document/DocumentState.h"
#include "document/Files.h"
#include "platform/Conversions.h"
#include "platform/Fonts.h"
#include "platform/Host.h"
#include "platform/MenuItem.h"
#include "platform/SkipOnError.h"
#include "platform/StatusBar.h"
#include "platform/TextBox.h"
#include "platform/Toolbar.h"
#include "platform/X11.h"

#include <QMenu>
#include <QMenuBar>

namespace app {

using platform::MenuItem;

namespace {

// The pictures of the image list, in order.
QStringList imageListPictures()
{
    const char* const names[] = {
        "01-new",        "02-undo",         "03-open",        "04-save",   "05-find",
        "06-cut",        "07-copy",         "08-paste",       "09-clear",  "10-bold",
        "11-italic",     "12-underline",    "13-strike",      "14-align-left",
        "15-align-center", "16-align-right", "17-palette",    "18-picture", "19-window",
        "20-printer",    "21-ontop",        "22-help",
    };
    QStringList paths;
    for (const char* name : names)
        paths << QStringLiteral(":/icons/%1.png").arg(QLatin1String(name));
    return paths;
}

// The toolbar as designed: buttons 12 to 15 and 22 become check buttons in InitForm.
QList<platform::ButtonDesign> toolbarDesign()
{
    using platform::TbrDefault;
    using platform::TbrSeparator;
    return {
        {TbrDefault, 1},  {TbrDefault, 3},  {TbrDefault, 4},  {TbrSeparator, 0}, {TbrDefault, 5},
        {TbrDefault, 6},  {TbrDefault, 7},  {TbrDefault, 8},  {TbrDefault, 9},   {TbrDefault, 2},
        {TbrSeparator, 0}, {TbrDefault, 10}, {TbrDefault, 11}, {TbrDefault, 12}, {TbrDefault, 13},
        {TbrSeparator, 0}, {TbrDefault, 14}, {TbrDefault, 15}, {TbrDefault, 16}, {TbrSeparator, 0},
        {TbrDefault, 17}, {TbrDefault, 21}, {TbrDefault, 22},
    };
}

// Tooltips of buttons 1 to 23; separators have none.
const char16_t* const ToolTips[] = {
    u"新建", u"打开", u"保存",   u"",       u"查找",   u"剪切",     u"复制",     u"粘贴",
    u"清除", u"撤消", u"",       u"粗体",   u"斜体",   u"下划线",   u"删除线",   u"",
    u"左对齐", u"居中对齐", u"右对齐", u"", u"字体和颜色", u"前端显示", u"帮助",
};

// Ctrl+Alt+A as a window hot key: the A key's virtual key with Ctrl (2) and Alt (4).
constexpr int ActivationHotKey = 1601;

const QString NewDocumentName = QStringLiteral("新文档");

} // namespace

Form1::Form1()
    : ImageList1(imageListPictures())
{
    setCaption(QStringLiteral("QUILLPAD"));
    setWindowIcon(QIcon(QStringLiteral(":/icons/app.png")));
    setSize(9090, 6195);
    createMenus();
    createBars();
    Text1 = new platform::TextBox(client());
    Text1->setFont(platform::makeFont(QStringLiteral("Fixedsys"), 12));
    platform::placeControl(Text1, 0, 360, 4575, 2655);
}

Form1::~Form1() = default;

void Form1::createMenus()
{
    createFileMenu();
    createEditMenu();
    createViewAndInsertMenus();
    createFormatMenu();
    createSettingsToolsAndHelpMenus();
}

void Form1::createFileMenu()
{
    mnuFile = menuBar()->addMenu(QStringLiteral("文件(&F)"));
    mnuNew = new MenuItem(mnuFile, QStringLiteral("新建(&N)"), QKeySequence(QStringLiteral("Ctrl+N")));
    mnuOpen = new MenuItem(mnuFile, QStringLiteral("打开(&O)..."), QKeySequence(QStringLiteral("Ctrl+O")));
    mnuSave = new MenuItem(mnuFile, QStringLiteral("保存(&S)"), QKeySequence(QStringLiteral("Ctrl+S")));
    mnuSaveAs = new MenuItem(mnuFile, QStringLiteral("另存为(&A)..."));
    platform::addSeparator(mnuFile);
    mnuPrint = new MenuItem(mnuFile, QStringLiteral("打印(&P)..."), QKeySequence(QStringLiteral("Ctrl+P")));
    platform::addSeparator(mnuFile);
    mnuRecent = std::make_unique<platform::MenuControlArray>(mnuFile, QStringLiteral("最近的文档(&R)"));
    mnuRecent->item(0)->setVisible(false);
    mnuSptRec = platform::addSeparator(mnuFile);
    mnuSptRec->setVisible(false);
    mnuExit = new MenuItem(mnuFile, QStringLiteral("退出(&E)"));
    mnuExit->onClick([this] { mnuExit_Click(); });
}

void Form1::createEditMenu()
{
    mnuEdit = menuBar()->addMenu(QStringLiteral("编辑(&E)"));
    mnuFind = new MenuItem(mnuEdit, QStringLiteral("查找(&F)..."), QKeySequence(QStringLiteral("Ctrl+F")));
    platform::addSeparator(mnuEdit);
    mnuRollBack = new MenuItem(mnuEdit, QStringLiteral("撤消(&Z)"), QKeySequence(QStringLiteral("Ctrl+Z")));
    mnuCut = new MenuItem(mnuEdit, QStringLiteral("剪切(&X)"), QKeySequence(QStringLiteral("Ctrl+X")));
    mnuCopy = new MenuItem(mnuEdit, QStringLiteral("复制(&C)"), QKeySequence(QStringLiteral("Ctrl+C")));
    mnuPaste = new MenuItem(mnuEdit, QStringLiteral("粘贴(&P)"), QKeySequence(QStringLiteral("Ctrl+V")));
    platform::addSeparator(mnuEdit);
    mnuClear = new MenuItem(mnuEdit, QStringLiteral("清除(&D)"), QKeySequence(QStringLiteral("Del")));
    mnuSelectAll = new MenuItem(mnuEdit, QStringLiteral("全选(&A)"), QKeySequence(QStringLiteral("Ctrl+A")));
}

void Form1::createViewAndInsertMenus()
{
    mnuView = menuBar()->addMenu(QStringLiteral("查看(&V)"));
    mnuToolbar = new MenuItem(mnuView, QStringLiteral("工具栏(&T)"));
    mnuToolbar->setCheckedMark(false);
    mnuToolbar->onClick([this] { mnuToolbar_Click(); });
    mnuStatusbar = new MenuItem(mnuView, QStringLiteral("状态栏(&S)"));
    mnuStatusbar->setCheckedMark(false);
    mnuStatusbar->onClick([this] { mnuStatusbar_Click(); });

    mnuInsert = menuBar()->addMenu(QStringLiteral("插入(&I)"));
    // F5 is only text of the caption: the text box handles the key itself.
    mnuDateTime = new MenuItem(mnuInsert, QStringLiteral("日期和时间(&D)...   F5"));
    mnuNumber = new MenuItem(mnuInsert, QStringLiteral("数字(&N)..."));
    mnuSymbol = new MenuItem(mnuInsert, QStringLiteral("符号(&S)..."));
}

void Form1::createFormatMenu()
{
    mnuFormat = menuBar()->addMenu(QStringLiteral("格式(&M)"));
    mnuFont = new MenuItem(mnuFormat, QStringLiteral("字体和颜色(&F)..."));
    mnuAlignment = mnuFormat->addMenu(QStringLiteral("对齐方式(&A)"));
    mnuLeft = new MenuItem(mnuAlignment, QStringLiteral("左对齐(&L)"));
    mnuRight = new MenuItem(mnuAlignment, QStringLiteral("右对齐(&R)"));
    mnuCenter = new MenuItem(mnuAlignment, QStringLiteral("居中对齐(&E)"));
    for (MenuItem* item : {mnuLeft, mnuRight, mnuCenter})
        item->setCheckedMark(false);
}

void Form1::createSettingsToolsAndHelpMenus()
{
    mnuSet = menuBar()->addMenu(QStringLiteral("设置(&S)"));
    mnuFore = new MenuItem(mnuSet, QStringLiteral("前端显示(&F)"), QKeySequence(Qt::Key_F11));
    mnuWndTran = new MenuItem(mnuSet, QStringLiteral("窗口半透明(&W)"), QKeySequence(Qt::Key_F12));
    platform::addSeparator(mnuSet);
    mnuAssocTxt = new MenuItem(mnuSet, QStringLiteral("关联文本文件(&T)"));
    mnuAssocMenu = new MenuItem(mnuSet, QStringLiteral("扩展右键菜单(&M)"));
    for (MenuItem* item : {mnuFore, mnuWndTran, mnuAssocTxt, mnuAssocMenu})
        item->setCheckedMark(false);

    mnuTools = menuBar()->addMenu(QStringLiteral("工具(&T)"));
    mnuCountWord = new MenuItem(mnuTools, QStringLiteral("字数统计(&C)"), QKeySequence(QStringLiteral("Ctrl+T")));
    mnuConvert = new MenuItem(mnuTools, QStringLiteral("大小写转换(&F)"));

    mnuHelp = menuBar()->addMenu(QStringLiteral("帮助(&H)"));
    mnuHelpTheme = new MenuItem(mnuHelp, QStringLiteral("使用说明(&E)..."), QKeySequence(Qt::Key_F1));
    mnuAboutNote = new MenuItem(mnuHelp, QStringLiteral("关于(&A)"));
}

void Form1::createBars()
{
    Toolbar1 = new platform::Toolbar(ImageList1, toolbarDesign());
    dockTop(Toolbar1);
    StatusBar1 = new platform::StatusBar;
    dockBottom(StatusBar1);
}

void Form1::InitForm()
{
    setCaption(QStringLiteral("QUILLPAD - ") + NewDocumentName);
    for (int index : {12, 13, 14, 15, 22})
        Toolbar1->button(index).setStyle(platform::TbrCheck);
    for (int index = 1; index <= Toolbar1->buttonCount(); ++index)
        Toolbar1->button(index).setToolTipText(QString::fromUtf16(ToolTips[index - 1]));
    StatusBar1->setBarFont(platform::makeFont(QStringLiteral("宋体"), 9));
    platform::StatusPanel& version = StatusBar1->panel(1);
    version.setWidth(2000);
    version.setText(QStringLiteral("墨舟v1.0"));
    platform::StatusPanel& capsLock = StatusBar1->addPanel();
    capsLock.setText(QString());
    capsLock.setWidth(1000);
    capsLock.setStyle(platform::SbrCaps);
    platform::StatusPanel& path = StatusBar1->addPanel();
    path.setText(QString());
    path.setAutoSize(platform::SbrSpring);
    path.setText(NewDocumentName);
    for (int index : {6, 7, 9})
        Toolbar1->button(index).setEnabled(false);
    SavedLeft = platform::toInt32(Left());
    SavedTop = platform::toInt32(Top());
    SavedWidth = platform::toInt32(Width());
    SavedHeight = platform::toInt32(Height());
    document::DocModified = false;
    m_hotKey = std::make_unique<platform::GlobalHotKey>(this, ActivationHotKey);
}

void Form1::load()
{
    using platform::skipOnError;
    QString path;
    skipOnError([&] { InitForm(); });
    skipOnError([&] {
        if (platform::testSkippingErrors([&] { return hasMaximizeSwitch(platform::host().commandLine()); }))
            setWindowStateValue(platform::VbMaximized);
    });
    skipOnError([&] { path = absoluteCommandLinePath(ParseCommandLine(platform::host().commandLine())); });
    skipOnError([&] { show(); });
    skipOnError([&] { Text1->setFocus(); });
    skipOnError([&] { openCommandLineDocument(path); });
}

void Form1::openCommandLineDocument(const QString& path)
{
    if (path.trimmed().isEmpty())
        return;
    if (platform::testSkippingErrors([&] { return document::FileExists(path); }))
        return; // the document opens here once loading documents is in place
    platform::msgBox(QStringLiteral("找不到文件 ") + path, platform::MbIconExclamation);
}

void Form1::onResize()
{
    if (!Text1)
        return; // still being built
    LayoutMainWindow(*this);
    if (windowStateValue() != platform::VbMinimized) {
        SavedWidth = platform::toInt32(Width());
        SavedHeight = platform::toInt32(Height());
    }
}

void Form1::onUnload(bool& cancel)
{
    Q_UNUSED(cancel);
    using platform::skipOnError;
    skipOnError([&] {
        if (windowStateValue() != platform::VbMinimized) {
            SavedLeft = platform::toInt32(Left());
            SavedTop = platform::toInt32(Top());
        } else {
            const QSizeF screen = platform::host().screenSize();
            SavedLeft = platform::toInt32((screen.width() - SavedWidth) / 2);
            SavedTop = platform::toInt32((screen.height() - SavedHeight) / 2);
        }
    });
    skipOnError([&] { platform::host().endProcess(); });
}

void Form1::mnuToolbar_Click()
{
    mnuToolbar->setCheckedMark(!mnuToolbar->checked());
    if (mnuToolbar->checked()) {
        Toolbar1->show();
        platform::placeControl(Text1, 0, Toolbar1->heightTwips(), platform::controlWidth(Text1),
                               platform::controlHeight(Text1));
    } else {
        Toolbar1->hide();
        platform::placeControl(Text1, 0, 0, platform::controlWidth(Text1), platform::controlHeight(Text1));
    }
    LayoutMainWindow(*this);
}

void Form1::mnuStatusbar_Click()
{
    mnuStatusbar->setCheckedMark(!mnuStatusbar->checked());
    StatusBar1->setVisible(mnuStatusbar->checked());
    LayoutMainWindow(*this);
}

void Form1::mnuExit_Click()
{
    unload();
}

} // namespace app
