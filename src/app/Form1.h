#pragma once

#include "platform/Form.h"
#include "platform/ImageList.h"

#include <cstdint>
#include <memory>

class QMenu;
class QSessionManager;

namespace platform {
class GlobalHotKey;
class MenuControlArray;
class MenuItem;
class StatusBar;
class TextBox;
class Toolbar;
} // namespace platform

namespace document {
class Recovery;
} // namespace document

namespace settings {
struct MainWindow;
} // namespace settings

namespace app {

// The main window: a menu bar, the toolbar, the status bar and the one text box that holds
// the whole document. It lives for the whole run; closing it ends the program.
class Form1 : public platform::Form {
    Q_OBJECT

public:
    Form1();
    ~Form1() override;

    // The start-up sequence; shows the window.
    void load();
    // Caption, toolbar, status bar, placement record and hot key, completed at start-up.
    void InitForm();

    // Ends the program with nobody there to answer (a signal): a changed document is kept in
    // its recovery file, the settings are written, and the process ends.
    void endWithoutAsking();
    // The desktop session ends (log-out), as closing the window does: the save prompt for a
    // changed document, whose Cancel or failed save cancels the log-out; or, where the session
    // manager lets nobody be asked, the recovery file. Then the settings are written.
    void commitSessionData(QSessionManager& manager);

    // Enables toolbar buttons 5 to 9 from the text, the selection and the clipboard.
    void ToolEdit();

    void mnuToolbar_Click();
    void mnuStatusbar_Click();
    void mnuExit_Click();
    void mnuEdit_Click();
    void mnuRollBack_Click();
    void mnuCut_Click();
    void mnuCopy_Click();
    void mnuPaste_Click();
    void mnuClear_Click();
    void mnuSelectAll_Click();
    void mnuLeft_Click();
    void mnuRight_Click();
    void mnuCenter_Click();
    void mnuFore_Click();
    void mnuWndTran_Click();
    void mnuAssocTxt_Click();
    void mnuAssocMenu_Click();
    void Toolbar1_ButtonClick(int index);
    void Text1_Change();
    void Text1_KeyDown(int keyCode, int shift);

    // The controls.
    platform::TextBox* Text1 = nullptr;
    platform::Toolbar* Toolbar1 = nullptr;
    platform::StatusBar* StatusBar1 = nullptr;
    platform::ImageList ImageList1;

    // The menus and their items.
    QMenu* mnuFile = nullptr;
    platform::MenuItem* mnuNew = nullptr;
    platform::MenuItem* mnuOpen = nullptr;
    platform::MenuItem* mnuSave = nullptr;
    platform::MenuItem* mnuSaveAs = nullptr;
    platform::MenuItem* mnuPrint = nullptr;
    std::unique_ptr<platform::MenuControlArray> mnuRecent;
    QAction* mnuSptRec = nullptr;
    platform::MenuItem* mnuExit = nullptr;
    QMenu* mnuEdit = nullptr;
    platform::MenuItem* mnuFind = nullptr;
    platform::MenuItem* mnuRollBack = nullptr;
    platform::MenuItem* mnuCut = nullptr;
    platform::MenuItem* mnuCopy = nullptr;
    platform::MenuItem* mnuPaste = nullptr;
    platform::MenuItem* mnuClear = nullptr;
    platform::MenuItem* mnuSelectAll = nullptr;
    QMenu* mnuView = nullptr;
    platform::MenuItem* mnuToolbar = nullptr;
    platform::MenuItem* mnuStatusbar = nullptr;
    QMenu* mnuInsert = nullptr;
    platform::MenuItem* mnuDateTime = nullptr;
    platform::MenuItem* mnuNumber = nullptr;
    platform::MenuItem* mnuSymbol = nullptr;
    QMenu* mnuFormat = nullptr;
    platform::MenuItem* mnuFont = nullptr;
    QMenu* mnuAlignment = nullptr;
    platform::MenuItem* mnuLeft = nullptr;
    platform::MenuItem* mnuRight = nullptr;
    platform::MenuItem* mnuCenter = nullptr;
    QMenu* mnuSet = nullptr;
    platform::MenuItem* mnuFore = nullptr;
    platform::MenuItem* mnuWndTran = nullptr;
    platform::MenuItem* mnuAssocTxt = nullptr;
    platform::MenuItem* mnuAssocMenu = nullptr;
    QMenu* mnuTools = nullptr;
    platform::MenuItem* mnuCountWord = nullptr;
    platform::MenuItem* mnuConvert = nullptr;
    QMenu* mnuHelp = nullptr;
    platform::MenuItem* mnuHelpTheme = nullptr;
    platform::MenuItem* mnuAboutNote = nullptr;

    // The window's placement, in twips, as shut-down hands it to the settings file.
    std::int32_t SavedLeft = 0;
    std::int32_t SavedTop = 0;
    std::int32_t SavedWidth = 0;
    std::int32_t SavedHeight = 0;

protected:
    void onResize() override;
    void onUnload(bool& cancel) override;

private:
    void createMenus();
    void createFileMenu();
    void createEditMenu();
    void createViewAndInsertMenus();
    void createFormatMenu();
    void createSettingsToolsAndHelpMenus();
    void createBars();
    settings::MainWindow settingsWindow();
    void connectEvents();
    void connectTextTools();
    void alignText(int alignment);
    void toggleFontStyle(int button);
    void openCommandLineDocument(const QString& path);
    // Offers to save a changed document on closing; true when the window must stay open.
    bool keepOpenForUnsavedChanges();
    // Shut-down after the save prompt: the window's placement, the settings, the end.
    void endProgram();
    void recordPlacement();
    void saveSettings();
    // Start-up's last step: unsaved text that an earlier editor left.
    void recoverUnsavedText();

    std::unique_ptr<platform::GlobalHotKey> m_hotKey;
    std::unique_ptr<document::Recovery> m_recovery;
    // The person answered for the text as it stands at the session's end: the close that ends
    // the session asks nothing more. Any change of the text clears it.
    bool m_answeredForSession = false;
};

} // namespace app
