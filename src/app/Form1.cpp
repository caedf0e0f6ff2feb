#include "app/Form1.h"

#include "app/ClipboardWatch.h"
#include "app/CommandLine.h"
#include "app/Layout.h"
#include "desktop/Form4.h"
#include "desktop/Help.h"
#include "desktop/RegistryIntegration.h"
#include "desktop/WindowOptions.h"
#include "document/DocumentState.h"
#include "document/DocumentWindow.h"
#include "document/FileIo.h"
#include "document/Files.h"
#include "document/Opening.h"
#include "document/Printing.h"
#include "document/RecentFiles.h"
#include "document/Recovery.h"
#include "document/SavePrompt.h"
#include "document/Saving.h"
#include "format/Form2.h"
#include "platform/Conversions.h"
#include "platform/Fonts.h"
#include "platform/Host.h"
#include "platform/MenuItem.h"
#include "platform/SkipOnError.h"
#include "platform/StatusBar.h"
#include "platform/TextBox.h"
#include "platform/Toolbar.h"
#include "platform/X11.h"
#include "settings/Config.h"
#include "tools/Form3.h"
#include "tools/Form5.h"
#include "tools/Form6.h"
#include "tools/Form7.h"
#include "tools/Form8.h"
#include "tools/Form9.h"

#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QSessionManager>

namespace app {

using platform::MenuItem;

namespace {

// The pictures of the image list, in order.
QStringList imageListPictures()
{
    const char* const names[] = {
        "01-new",         "02-undo",      "03-open",    "04-save",       "05-find",
        "06-cut",         "07-copy",      "08-paste",   "09-clear",      "10-bold",
        "11-italic",      "12-underline", "13-strike",  "14-align-left", "15-align-center",
        "16-align-right", "17-palette",   "18-picture", "19-window",     "20-printer",
        "21-ontop",       "22-help",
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
        {TbrDefault, 1},   {TbrDefault, 3},  {TbrDefault, 4},  {TbrSeparator, 0}, {TbrDefault, 5},
        {TbrDefault, 6},   {TbrDefault, 7},  {TbrDefault, 8},  {TbrDefault, 9},   {TbrDefault, 2},
        {TbrSeparator, 0}, {TbrDefault, 10}, {TbrDefault, 11}, {TbrDefault, 12},  {TbrDefault, 13},
        {TbrSeparator, 0}, {TbrDefault, 14}, {TbrDefault, 15}, {TbrDefault, 16},  {TbrSeparator, 0},
        {TbrDefault, 17},  {TbrDefault, 21}, {TbrDefault, 22},
    };
}

// Tooltips of buttons 1 to 23; separators have none.
const char16_t* const ToolTips[] = {
    u"新建",   u"打开",     u"保存",   u"",     u"查找",       u"剪切",     u"复制",   u"粘贴",
    u"清除",   u"撤消",     u"",       u"粗体", u"斜体",       u"下划线",   u"删除线", u"",
    u"左对齐", u"居中对齐", u"右对齐", u"",     u"字体和颜色", u"前端显示", u"帮助",
};

// Ctrl+Alt+A as a window hot key: the A key's virtual key with Ctrl (2) and Alt (4).
constexpr int ActivationHotKey = 1601;

const QString NewDocumentName = QStringLiteral("新文档");

// Toolbar buttons the command state follows.
enum Button { FindButton = 5, CutButton, CopyButton, PasteButton, ClearButton };

// Virtual keys and the Ctrl and Ctrl+Shift masks of the text box's own keys.
enum Key {
    KeyB = 66,
    KeyD = 68,
    KeyE = 69,
    KeyI = 73,
    KeyL = 76,
    KeyR = 82,
    KeyU = 85,
    KeyNumpad0 = 96,
    KeyNumpad9 = 105,
    KeyF5 = 116,
    KeyComma = 188,
    KeyFullStop = 190,
};
constexpr int CtrlMask = platform::ShiftMaskCtrl;
constexpr int CtrlShiftMask = platform::ShiftMaskCtrl | platform::ShiftMaskShift;

// The colours of Ctrl with a keypad digit, 0x00BBGGRR.
constexpr std::uint32_t KeypadColors[] = {
    0x000000, 0x800000, 0x008000, 0x0000FF, 0x000080,
    0x800080, 0x00FF00, 0xFFFF00, 0x808080, 0xFF0000,
};

// The largest font size the size keys reach, in points.
constexpr float LargestFontSize = 1024;

} // namespace

Form1::Form1() : ImageList1(imageListPictures())
{
    setCaption(QStringLiteral("QUILLPAD"));
    setSize(9090, 6195);
    createMenus();
    createBars();
    Text1 = new platform::TextBox(client());
    Text1->setFontName(QStringLiteral("Fixedsys"));
    Text1->setFontSize(12);
    platform::placeControl(Text1, 0, 360, 4575, 2655);
    document::attachWindow({this, Text1, StatusBar1, mnuRecent.get(), mnuSptRec});
    m_recovery = std::make_unique<document::Recovery>(document::stateFolder());
    document::attachRecovery(m_recovery.get());
    connectEvents();
    connect(qApp, &QGuiApplication::commitDataRequest, this, &Form1::commitSessionData);
}

void Form1::connectEvents()
{
    connect(Text1, &platform::TextBox::change, this, &Form1::Text1_Change);
    connect(Text1, &platform::TextBox::keyDown, this, &Form1::Text1_KeyDown);
    connect(Text1, &platform::TextBox::keyUp, this, &Form1::ToolEdit);
    connect(Text1, &platform::TextBox::mouseUp, this, &Form1::ToolEdit);
    connect(Text1, &platform::TextBox::filesDropped, this, &document::dropFiles);
    connect(Toolbar1, &platform::Toolbar::buttonClick, this, &Form1::Toolbar1_ButtonClick);
    connect(mnuEdit, &QMenu::aboutToShow, this, &Form1::mnuEdit_Click);
    mnuNew->onClick(&document::NewDocument);
    mnuOpen->onClick(&document::openCommand);
    mnuSave->onClick([] { document::SaveDocument(); });
    mnuSaveAs->onClick([] { document::SaveDocumentAs(); });
    mnuPrint->onClick(&document::PrintDocument);
    mnuRecent->onClick(&document::openRecentFile);
    mnuRollBack->onClick([this] { mnuRollBack_Click(); });
    mnuCut->onClick([this] { mnuCut_Click(); });
    mnuCopy->onClick([this] { mnuCopy_Click(); });
    mnuPaste->onClick([this] { mnuPaste_Click(); });
    mnuClear->onClick([this] { mnuClear_Click(); });
    mnuSelectAll->onClick([this] { mnuSelectAll_Click(); });
    mnuLeft->onClick([this] { mnuLeft_Click(); });
    mnuRight->onClick([this] { mnuRight_Click(); });
    mnuCenter->onClick([this] { mnuCenter_Click(); });
    mnuFore->onClick([this] { mnuFore_Click(); });
    mnuWndTran->onClick([this] { mnuWndTran_Click(); });
    mnuAssocTxt->onClick([this] { mnuAssocTxt_Click(); });
    mnuAssocMenu->onClick([this] { mnuAssocMenu_Click(); });
    mnuHelpTheme->onClick(&desktop::openHelpFile);
    mnuAboutNote->onClick([this] { desktop::showAbout(this, mnuFore->checked()); });
    mnuFont->onClick([this] { format::Form2::run({this, Text1, Toolbar1, mnuFore->checked()}); });
    connectTextTools();
}

void Form1::connectTextTools()
{
    const tools::MainWindow main{this, Text1, [this] { return mnuFore->checked(); }};
    mnuFind->onClick([main] { tools::Form3::open(main); });
    mnuDateTime->onClick([main] { tools::Form5::open(main); });
    mnuNumber->onClick([main] { tools::Form6::open(main); });
    mnuSymbol->onClick([main] { tools::Form7::open(main); });
    mnuCountWord->onClick([main] { tools::Form8::open(main); });
    mnuConvert->onClick([main] { tools::Form9::open(main); });
}

Form1::~Form1()
{
    document::attachRecovery(nullptr);
}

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
    mnuNew =
        new MenuItem(mnuFile, QStringLiteral("新建(&N)"), QKeySequence(QStringLiteral("Ctrl+N")));
    mnuOpen = new MenuItem(mnuFile, QStringLiteral("打开(&O)..."),
                           QKeySequence(QStringLiteral("Ctrl+O")));
    mnuSave =
        new MenuItem(mnuFile, QStringLiteral("保存(&S)"), QKeySequence(QStringLiteral("Ctrl+S")));
    mnuSaveAs = new MenuItem(mnuFile, QStringLiteral("另存为(&A)..."));
    platform::addSeparator(mnuFile);
    mnuPrint = new MenuItem(mnuFile, QStringLiteral("打印(&P)..."),
                            QKeySequence(QStringLiteral("Ctrl+P")));
    platform::addSeparator(mnuFile);
    mnuRecent =
        std::make_unique<platform::MenuControlArray>(mnuFile, QStringLiteral("最近的文档(&R)"));
    mnuRecent->item(0)->setVisible(false);
    mnuSptRec = platform::addSeparator(mnuFile);
    mnuSptRec->setVisible(false);
    mnuExit = new MenuItem(mnuFile, QStringLiteral("退出(&E)"));
    mnuExit->onClick([this] { mnuExit_Click(); });
}

void Form1::createEditMenu()
{
    mnuEdit = menuBar()->addMenu(QStringLiteral("编辑(&E)"));
    mnuFind = new MenuItem(mnuEdit, QStringLiteral("查找(&F)..."),
                           QKeySequence(QStringLiteral("Ctrl+F")));
    platform::addSeparator(mnuEdit);
    mnuRollBack =
        new MenuItem(mnuEdit, QStringLiteral("撤消(&Z)"), QKeySequence(QStringLiteral("Ctrl+Z")));
    mnuCut =
        new MenuItem(mnuEdit, QStringLiteral("剪切(&X)"), QKeySequence(QStringLiteral("Ctrl+X")));
    mnuCopy =
        new MenuItem(mnuEdit, QStringLiteral("复制(&C)"), QKeySequence(QStringLiteral("Ctrl+C")));
    mnuPaste =
        new MenuItem(mnuEdit, QStringLiteral("粘贴(&P)"), QKeySequence(QStringLiteral("Ctrl+V")));
    platform::addSeparator(mnuEdit);
    mnuClear =
        new MenuItem(mnuEdit, QStringLiteral("清除(&D)"), QKeySequence(QStringLiteral("Del")));
    mnuSelectAll =
        new MenuItem(mnuEdit, QStringLiteral("全选(&A)"), QKeySequence(QStringLiteral("Ctrl+A")));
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
    mnuCountWord = new MenuItem(mnuTools, QStringLiteral("字数统计(&C)"),
                                QKeySequence(QStringLiteral("Ctrl+T")));
    mnuConvert = new MenuItem(mnuTools, QStringLiteral("大小写转换(&F)"));

    mnuHelp = menuBar()->addMenu(QStringLiteral("帮助(&H)"));
    mnuHelpTheme =
        new MenuItem(mnuHelp, QStringLiteral("使用说明(&E)..."), QKeySequence(Qt::Key_F1));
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
    version.setText(QStringLiteral("墨舟v" QUILLPAD_VERSION));
    platform::StatusPanel& capsLock = StatusBar1->addPanel();
    capsLock.setText(QString());
    capsLock.setWidth(1000);
    capsLock.setStyle(platform::SbrCaps);
    platform::StatusPanel& path = StatusBar1->addPanel();
    path.setText(QString());
    path.setAutoSize(platform::SbrSpring);
    path.setText(NewDocumentName);
    for (int index : {CutButton, CopyButton, ClearButton})
        Toolbar1->button(index).setEnabled(false);
    SavedLeft = platform::toInt32(Left());
    SavedTop = platform::toInt32(Top());
    SavedWidth = platform::toInt32(Width());
    SavedHeight = platform::toInt32(Height());
    ToolEdit();
    document::DocModified = false;
    m_hotKey = std::make_unique<platform::GlobalHotKey>(this, ActivationHotKey);
}

void Form1::load()
{
    using platform::skipOnError;
    QString path;
    skipOnError([&] { desktop::RegisterAppPath(); });
    skipOnError([&] { settings::ReadConfig(settingsWindow()); });
    skipOnError([&] { InitForm(); });
    skipOnError([&] { HookTextBox(*this); });
    skipOnError([&] { UpdatePasteButton(*this); });
    skipOnError([&] {
        if (hasMaximizeSwitch(platform::host().commandLine()))
            setWindowStateValue(platform::VbMaximized);
    });
    skipOnError(
        [&] { path = absoluteCommandLinePath(ParseCommandLine(platform::host().commandLine())); });
    skipOnError([&] { show(); });
    skipOnError([&] { Text1->setFocus(); });
    skipOnError([&] { openCommandLineDocument(path); });
    skipOnError([&] { recoverUnsavedText(); });
}

void Form1::recoverUnsavedText()
{
    const QString handedOver = platform::host().handedOverRecovery();
    if (handedOver.isEmpty())
        m_recovery->offerLeftovers();
    else
        m_recovery->takeOverLeftover(handedOver);
}

void Form1::openCommandLineDocument(const QString& path)
{
    if (QString(path).remove(u' ').isEmpty())
        return;
    if (document::FileExists(path)) {
        document::LoadDocument(path);
        return;
    }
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

bool Form1::keepOpenForUnsavedChanges()
{
    if (!document::DocModified)
        return false;
    if (windowStateValue() == platform::VbMinimized)
        restoreWindow();
    // A prompt that fails to run counts as Cancel: the window stays open.
    int answer = platform::IdCancel;
    platform::skipOnError([&] { answer = document::TipSave(); });
    const bool keep =
        (answer == platform::IdCancel || document::SaveAborted) && answer != platform::IdNo;
    if (keep)
        document::SaveAborted = false;
    return keep;
}

void Form1::onUnload(bool& cancel)
{
    if (!m_answeredForSession) {
        if (keepOpenForUnsavedChanges()) {
            cancel = true;
            return;
        }
        // Saved, unchanged, or No: nothing is left to recover.
        platform::skipOnError([&] { document::forgetUnsavedText(); });
    }
    endProgram();
}

void Form1::commitSessionData(QSessionManager& manager)
{
    using platform::skipOnError;
    if (document::DocModified) {
        if (manager.allowsInteraction()) {
            // Qt tells the session manager Cancel when the interaction ends.
            if (keepOpenForUnsavedChanges()) {
                manager.cancel();
                return;
            }
            skipOnError([&] { document::forgetUnsavedText(); });
        } else {
            skipOnError([&] { m_recovery->keepNow(); });
        }
    }
    m_answeredForSession = true;
    recordPlacement();
    saveSettings();
}

void Form1::endWithoutAsking()
{
    platform::skipOnError([&] { m_recovery->keepNow(); });
    endProgram();
}

void Form1::endProgram()
{
    recordPlacement();
    platform::skipOnError([&] { UnhookTextBox(); });
    saveSettings();
    platform::skipOnError([&] { platform::host().endProcess(); });
}

void Form1::recordPlacement()
{
    platform::skipOnError([&] {
        if (windowStateValue() != platform::VbMinimized) {
            SavedLeft = platform::toInt32(Left());
            SavedTop = platform::toInt32(Top());
        } else {
            const QSizeF screen = platform::host().screenSize();
            SavedLeft = platform::toInt32((screen.width() - SavedWidth) / 2);
            SavedTop = platform::toInt32((screen.height() - SavedHeight) / 2);
        }
    });
}

void Form1::saveSettings()
{
    platform::skipOnError([&] {
        settings::SaveConfig(settingsWindow(), {SavedLeft, SavedTop, SavedWidth, SavedHeight});
    });
}

settings::MainWindow Form1::settingsWindow()
{
    return {this,       Text1,        Toolbar1, StatusBar1, mnuLeft,     mnuRight,    mnuCenter,
            mnuToolbar, mnuStatusbar, mnuFore,  mnuWndTran, mnuAssocTxt, mnuAssocMenu};
}

void Form1::mnuFore_Click()
{
    mnuFore->setCheckedMark(!mnuFore->checked());
    desktop::SetTopMost(this, mnuFore->checked());
    Toolbar1->button(22).setValue(mnuFore->checked() ? 1 : 0);
}

void Form1::mnuWndTran_Click()
{
    mnuWndTran->setCheckedMark(!mnuWndTran->checked());
    desktop::SetTranslucent(this, mnuWndTran->checked());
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
        platform::placeControl(Text1, 0, 0, platform::controlWidth(Text1),
                               platform::controlHeight(Text1));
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

void Form1::mnuAssocTxt_Click()
{
    mnuAssocTxt->setCheckedMark(!mnuAssocTxt->checked());
    desktop::AssociateTextFiles(mnuAssocTxt->checked());
}

void Form1::mnuAssocMenu_Click()
{
    mnuAssocMenu->setCheckedMark(!mnuAssocMenu->checked());
    desktop::ExtendContextMenu(mnuAssocMenu->checked());
}

void Form1::ToolEdit()
{
    const bool hasSelection = Text1->hasSelection();
    Toolbar1->button(FindButton).setEnabled(!Text1->isEmpty());
    Toolbar1->button(CutButton).setEnabled(hasSelection);
    Toolbar1->button(CopyButton).setEnabled(hasSelection);
    Toolbar1->button(PasteButton).setEnabled(clipboardOffersText());
    Toolbar1->button(ClearButton).setEnabled(hasSelection);
}

void Form1::Text1_Change()
{
    document::DocModified = true;
    m_answeredForSession = false;
    document::noteUnsavedChange();
    ToolEdit();
}

void Form1::mnuEdit_Click()
{
    // Text1 is the only control of the window that takes the focus.
    const bool hasSelection = Text1->hasSelection();
    mnuCut->setEnabled(hasSelection);
    mnuCopy->setEnabled(hasSelection);
    mnuClear->setEnabled(hasSelection);
    mnuPaste->setEnabled(clipboardOffersText());
    mnuFind->setEnabled(!Text1->isEmpty());
}

void Form1::mnuRollBack_Click()
{
    Text1->undoLastEdit();
}

void Form1::mnuCut_Click()
{
    Text1->cut();
}

void Form1::mnuCopy_Click()
{
    Text1->copy();
}

void Form1::mnuPaste_Click()
{
    Text1->paste();
}

void Form1::mnuClear_Click()
{
    Text1->setSelText(QString());
}

void Form1::mnuSelectAll_Click()
{
    Text1->selectAll(); // the caret ends at the end, and the view follows it there
    Text1->ensureCaretVisible();
    ToolEdit();
}

void Form1::alignText(int alignment)
{
    Text1->setAlignment(alignment);
    mnuLeft->setCheckedMark(alignment == 0);
    mnuRight->setCheckedMark(alignment == 1);
    mnuCenter->setCheckedMark(alignment == 2);
}

void Form1::mnuLeft_Click()
{
    alignText(0);
}

void Form1::mnuRight_Click()
{
    alignText(1);
}

void Form1::mnuCenter_Click()
{
    alignText(2);
}

void Form1::toggleFontStyle(int button)
{
    switch (button) {
    case 12:
        Text1->setFontBold(!Text1->fontBold());
        break;
    case 13:
        Text1->setFontItalic(!Text1->fontItalic());
        break;
    case 14:
        Text1->setFontUnderline(!Text1->fontUnderline());
        break;
    case 15:
        Text1->setFontStrikethru(!Text1->fontStrikethru());
        break;
    default:
        break;
    }
}

void Form1::Toolbar1_ButtonClick(int index)
{
    switch (index) {
    case 1:
        mnuNew->click();
        break;
    case 2:
        mnuOpen->click();
        break;
    case 3:
        mnuSave->click();
        break;
    case FindButton:
        mnuFind->click();
        break;
    case CutButton:
        mnuCut_Click();
        break;
    case CopyButton:
        mnuCopy_Click();
        break;
    case PasteButton:
        mnuPaste_Click();
        break;
    case ClearButton:
        mnuClear_Click();
        break;
    case 10:
        mnuRollBack_Click();
        break;
    case 12:
    case 13:
    case 14:
    case 15:
        // The check button has flipped itself already; the style follows it.
        toggleFontStyle(index);
        break;
    case 17:
        mnuLeft_Click();
        break;
    case 18:
        mnuCenter_Click();
        break;
    case 19:
        mnuRight_Click();
        break;
    case 21:
        mnuFont->click();
        break;
    case 22:
        mnuFore->click();
        break;
    case 23:
        mnuHelpTheme->click();
        break;
    default:
        break; // separators
    }
}

void Form1::Text1_KeyDown(int keyCode, int shift)
{
    if (keyCode == KeyF5) {
        Text1->setSelText(platform::generalDateTimeText(platform::host().now()));
        return;
    }
    if (shift == CtrlMask) {
        // The style keys keep their toolbar buttons in step with the font.
        const auto styleButton = [this](int button, bool (platform::TextBox::*isOn)() const) {
            toggleFontStyle(button);
            Toolbar1->button(button).setValue((Text1->*isOn)() ? 1 : 0);
        };
        const float size = Text1->fontSize();
        switch (keyCode) {
        case KeyB:
            return styleButton(12, &platform::TextBox::fontBold);
        case KeyI:
            return styleButton(13, &platform::TextBox::fontItalic);
        case KeyU:
            return styleButton(14, &platform::TextBox::fontUnderline);
        case KeyD:
            return styleButton(15, &platform::TextBox::fontStrikethru);
        case KeyL:
            return mnuLeft_Click();
        case KeyE:
            return mnuCenter_Click();
        case KeyR:
            return mnuRight_Click();
        case KeyComma:
            if (size > 3)
                Text1->setFontSize(size - 3);
            return;
        case KeyFullStop:
            if (size <= LargestFontSize - 3)
                Text1->setFontSize(size + 3);
            return;
        default:
            if (keyCode >= KeyNumpad0 && keyCode <= KeyNumpad9)
                Text1->setForeColor(KeypadColors[keyCode - KeyNumpad0]);
            return;
        }
    }
    if (shift == CtrlShiftMask) {
        const float size = Text1->fontSize();
        if (keyCode == KeyFullStop && size <= LargestFontSize - 1)
            Text1->setFontSize(size + 1);
        else if (keyCode == KeyComma && size > 1)
            Text1->setFontSize(size - 1);
    }
}

} // namespace app
