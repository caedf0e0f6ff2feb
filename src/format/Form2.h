#pragma once

#include "platform/DialogForm.h"

#include <QString>

#include <array>
#include <cstdint>

class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;

namespace platform {
class TextBox;
class Toolbar;
} // namespace platform

namespace format {

// What the font and colour dialog reads when it loads and writes on OK: the main window's
// text box and the toolbar with its four style buttons; whether the main window is on top.
struct FontTarget {
    QWidget* owner = nullptr;
    platform::TextBox* text = nullptr;
    platform::Toolbar* toolbar = nullptr;
    bool ownerOnTop = false;
};

// The font and colour dialog: font name, size, styles, text and background colour of the whole
// text box, with a preview. Nothing reaches the text box before OK.
class Form2 : public platform::DialogForm {
    Q_OBJECT

public:
    // The form loaded and ready to show; it unloads itself on OK, Cancel and the close box.
    explicit Form2(const FontTarget& target);

    // The font and colour command: loads the dialog and returns once it has been unloaded.
    static void run(const FontTarget& target);

    QLabel* Label1 = nullptr;
    QListWidget* List1 = nullptr;
    QLabel* Label2 = nullptr;
    QComboBox* Combo1 = nullptr;
    QGroupBox* Frame1 = nullptr;
    QCheckBox* Check1 = nullptr;
    QCheckBox* Check2 = nullptr;
    QCheckBox* Check3 = nullptr;
    QCheckBox* Check4 = nullptr;
    QGroupBox* Frame3 = nullptr;
    QLabel* Label6 = nullptr;
    QLabel* Label5 = nullptr;
    QGroupBox* Frame2 = nullptr;
    QLabel* Label3 = nullptr;
    QFrame* Picture1 = nullptr;
    QPushButton* Command3 = nullptr;
    QLabel* Label4 = nullptr;
    QFrame* Picture2 = nullptr;
    QPushButton* Command4 = nullptr;
    QPushButton* Command5 = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;

    // The font name whose first character chose the preview text, without a leading "@".
    QString PreviewFontName;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // A style: its check box, how the preview font and the text box hold it, its toolbar button.
    struct Style {
        QCheckBox* box;
        bool (QFont::*isOn)() const;
        void (QFont::*setOn)(bool);
        bool (platform::TextBox::*textIsOn)() const;
        void (platform::TextBox::*setTextOn)(bool);
        int button;
    };

    void createControls();
    void createStyleAndColorFrames();
    void connectEvents();
    void load();

    void List1_Click();
    void Combo1_Change();
    bool Combo1_KeyPress(const QKeyEvent* key) const;
    void styleClick(const Style& style);
    void pickColor(QFrame* swatch);
    void Command5_Click();
    void Command1_Click();

    void applyPreviewTextRule(const QString& fontName);
    void fitFontList();
    void selectFont(const QString& name);
    QString selectedFont() const;
    void setPreviewFont(const QFont& font);
    void fitPreview();
    void showSwatchColors();

    FontTarget m_target;
    std::array<Style, 4> m_styles{};
};

} // namespace format
