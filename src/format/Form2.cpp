#include "format/Form2.h"

#include "desktop/WindowOptions.h"
#include "platform/AnsiCodec.h"
#include "platform/Colors.h"
#include "platform/Conversions.h"
#include "platform/Fonts.h"
#include "platform/Host.h"
#include "platform/TextBox.h"
#include "platform/Toolbar.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>

#include <algorithm>
#include <limits>
#include <stdexcept>

namespace format {

namespace {

constexpr double SmallestSize = 1;
constexpr double LargestSize = 1024;

// The size a text stands for: its leading number, 0 without one. A number too large for a
// double (a long run of digits) is simply too large.
double sizeValue(const QString& text)
{
    try {
        return platform::val(text);
    } catch (const std::overflow_error&) {
        return std::numeric_limits<double>::infinity();
    }
}

QFont dialogFont()
{
    return platform::makeFont(QStringLiteral("宋体"), 9);
}

} // namespace

Form2::Form2(const FontTarget& target)
    : DialogForm(target.owner, QStringLiteral("字休和颜色"), 5175, 3735), m_target(target)
{
    createControls();
    connectEvents();
    load();
}

void Form2::run(const FontTarget& target)
{
    (new Form2(target))->showModal();
}

void Form2::createControls()
{
    using namespace platform;
    Label1 = addLabel(this, QStringLiteral("字体:"), 120, 120, 450, 180, LabelSize::AutoSize);
    List1 = addListBox(this, 120, 360, 2175, 1500, ListOrder::Sorted);
    Label2 = addLabel(this, QStringLiteral("字号:"), 2400, 120, 450, 180, LabelSize::AutoSize);
    Combo1 = addComboBox(this, 2400, 360, 2415, 300);
    // Sizes are typed as digits; an input method would bypass the key filter.
    Combo1->setAttribute(Qt::WA_InputMethodEnabled, false);
    Combo1->lineEdit()->setAttribute(Qt::WA_InputMethodEnabled, false);
    for (int size = 8; size <= 72; ++size)
        Combo1->addItem(QString::number(size));
    Combo1->setCurrentIndex(-1); // adding the list leaves the size text as it was: empty
    createStyleAndColorFrames();
    Command5 = addButton(this, QStringLiteral("默认"), 240, 3360, 1215, 300);
    Command1 = addButton(this, QStringLiteral("确定"), 2520, 3360, 1215, 300);
    Command2 = addButton(this, QStringLiteral("取消"), 3840, 3360, 1215, 300);
    setDefaultButton(Command1);
    setCancelButton(Command2);
}

void Form2::createStyleAndColorFrames()
{
    using namespace platform;
    Frame1 = addFrame(this, QStringLiteral("样式"), 2400, 720, 2655, 1095);
    Check1 = addCheckBox(Frame1, QStringLiteral("粗体"), 240, 240, 735, 255);
    Check2 = addCheckBox(Frame1, QStringLiteral("斜体"), 240, 600, 735, 255);
    // As high as the other boxes: at 180 twips the box's square would be cut off.
    Check3 = addCheckBox(Frame1, QStringLiteral("下划线"), 1440, 240, 975, 255);
    Check4 = addCheckBox(Frame1, QStringLiteral("删除线"), 1440, 600, 975, 255);
    m_styles = {{
        {Check1, &QFont::bold, &QFont::setBold, &TextBox::fontBold, &TextBox::setFontBold, 12},
        {Check2, &QFont::italic, &QFont::setItalic, &TextBox::fontItalic, &TextBox::setFontItalic,
         13},
        {Check3, &QFont::underline, &QFont::setUnderline, &TextBox::fontUnderline,
         &TextBox::setFontUnderline, 14},
        {Check4, &QFont::strikeOut, &QFont::setStrikeOut, &TextBox::fontStrikethru,
         &TextBox::setFontStrikethru, 15},
    }};

    Frame3 = addFrame(this, QStringLiteral("预览"), 120, 1920, 2175, 1335);
    Label6 = addLabel(Frame3, QString(), 120, 240, 1935, 975);
    setSingleBorder(Label6);
    // Created after Label6, so it lies over it; a label draws no background of its own.
    Label5 = addLabel(Frame3, QStringLiteral("ABC"), 840, 600, 495, 180, LabelSize::AutoSize);
    Label5->setAlignment(Qt::AlignCenter);

    Frame2 = addFrame(this, QStringLiteral("颜色"), 2400, 1920, 2655, 1215);
    Label3 = addLabel(Frame2, QStringLiteral("文本:"), 240, 360, 450, 180, LabelSize::AutoSize);
    Picture1 = addPictureBox(Frame2, 720, 360, 615, 255);
    Command3 = addButton(Frame2, QStringLiteral("自定义"), 1440, 360, 855, 255);
    Label4 = addLabel(Frame2, QStringLiteral("背景:"), 240, 720, 450, 180, LabelSize::AutoSize);
    Picture2 = addPictureBox(Frame2, 720, 720, 615, 255);
    Command4 = addButton(Frame2, QStringLiteral("自定义"), 1440, 720, 855, 255);
}

void Form2::connectEvents()
{
    // Each signal fires for the program's changes as for the user's.
    connect(List1, &QListWidget::itemSelectionChanged, this, &Form2::List1_Click);
    connect(Combo1, &QComboBox::editTextChanged, this, &Form2::Combo1_Change);
    Combo1->installEventFilter(this);
    Combo1->lineEdit()->installEventFilter(this);
    for (const Style& style : m_styles)
        connect(style.box, &QCheckBox::toggled, this, [this, &style] { styleClick(style); });
    connect(Command3, &QPushButton::clicked, this, [this] { pickColor(Picture1); });
    connect(Command4, &QPushButton::clicked, this, [this] { pickColor(Picture2); });
    connect(Command5, &QPushButton::clicked, this, &Form2::Command5_Click);
    connect(Command1, &QPushButton::clicked, this, &Form2::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &Form2::unload);
}

void Form2::load()
{
    const platform::TextBox* text = m_target.text;
    if (m_target.owner)
        setWindowIcon(m_target.owner->windowIcon());
    List1->setFont(dialogFont());
    Combo1->setFont(dialogFont());
    desktop::applyDialogTopMost(this, m_target.ownerOnTop);
    List1->addItems(platform::screenFontNames());
    fitFontList();
    // The first exact match, letter case included; without one nothing is selected and the
    // preview keeps the label's own font.
    selectFont(text->fontName());
    Combo1->setEditText(platform::singleText(text->fontSize()));
    platform::setBackColor(Picture1, text->foreColor());
    platform::setBackColor(Picture2, text->backColor());
    for (const Style& style : m_styles)
        style.box->setChecked((text->*style.textIsOn)());
    QFont preview = Label5->font();
    for (const Style& style : m_styles)
        (preview.*style.setOn)(style.box->isChecked());
    setPreviewFont(preview);
    showSwatchColors();
    applyPreviewTextRule(text->fontName());
}

// A font name wider than the list widens it, and the dialog with it, so that every name shows
// whole: the preview below it widens as much, its text staying centred, and the controls to its
// right move over with the dialog's right edge. The list grows to twice its width at most; a
// still longer name scrolls sideways.
void Form2::fitFontList()
{
    const int scrollBar = List1->verticalScrollBar()->sizeHint().width();
    const int needed = List1->sizeHintForColumn(0) + 2 * List1->frameWidth() + scrollBar;
    const int extra = std::clamp(needed - List1->width(), 0, List1->width());
    if (extra == 0)
        return;
    for (QWidget* widened : std::initializer_list<QWidget*>{List1, Frame3, Label6})
        widened->resize(widened->width() + extra, widened->height());
    Label5->move(Label5->x() + extra / 2, Label5->y());
    const std::initializer_list<QWidget*> rightOfList = {Label2, Combo1,   Frame1,
                                                         Frame2, Command1, Command2};
    for (QWidget* control : rightOfList)
        control->move(control->x() + extra, control->y());
    setFixedSize(width() + extra, height());
}

void Form2::selectFont(const QString& name)
{
    const QList<QListWidgetItem*> found =
        List1->findItems(name, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (!found.isEmpty())
        List1->setCurrentItem(found.first());
}

QString Form2::selectedFont() const
{
    const QList<QListWidgetItem*> selected = List1->selectedItems();
    return selected.isEmpty() ? QString() : selected.first()->text();
}

// The font selection step: the preview takes the name, and the style boxes and the size box
// then show what the preview font holds.
void Form2::List1_Click()
{
    const QString name = selectedFont();
    if (name.isNull())
        return; // the list only took the focus
    applyPreviewTextRule(name);
    setPreviewFont(platform::makeStyledFont(name, Label5->font().pointSizeF(), Label5->font()));
    const QFont held = Label5->font();
    for (const Style& style : m_styles)
        style.box->setChecked((held.*style.isOn)());
    Combo1->setEditText(platform::singleText(float(held.pointSizeF())));
}

// The size step. A correction of the text runs this step again, which then finds it in range.
void Form2::Combo1_Change()
{
    if (sizeValue(Combo1->currentText()) > LargestSize)
        Combo1->setEditText(QStringLiteral("1024"));
    if (sizeValue(Combo1->currentText()) < SmallestSize)
        Combo1->setEditText(QStringLiteral("1"));
    QFont preview = Label5->font();
    preview.setPointSizeF(sizeValue(Combo1->currentText()));
    setPreviewFont(preview);
}

bool Form2::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && Combo1_KeyPress(static_cast<QKeyEvent*>(event)))
        return true;
    return DialogForm::eventFilter(watched, event);
}

// The key filter of the size box: true for a key that is discarded. Only digits type; Backspace
// is discarded too, while Delete, which types no character, still deletes.
bool Form2::Combo1_KeyPress(const QKeyEvent* key) const
{
    return key->key() == Qt::Key_Backspace || platform::typesNonDigit(key);
}

void Form2::styleClick(const Style& style)
{
    QFont preview = Label5->font();
    (preview.*style.setOn)(style.box->isChecked());
    setPreviewFont(preview);
}

void Form2::pickColor(QFrame* swatch)
{
    const std::optional<std::uint32_t> chosen = platform::host().colorDialog();
    if (!chosen)
        return;
    platform::setBackColor(swatch, *chosen);
    showSwatchColors();
}

void Form2::Command5_Click()
{
    selectFont(QStringLiteral("Fixedsys"));
    Combo1->setEditText(QStringLiteral("12"));
    for (const Style& style : m_styles)
        style.box->setChecked(false);
    platform::setBackColor(Picture1, platform::SystemWindowText);
    platform::setBackColor(Picture2, platform::SystemWindowBackground);
    const QString name = selectedFont();
    if (!name.isNull())
        setPreviewFont(platform::makeStyledFont(name, 12, QFont()));
    showSwatchColors();
}

void Form2::Command1_Click()
{
    platform::TextBox* text = m_target.text;
    // With no entry selected (the text's font is not listed), the text keeps its font.
    const QString name = selectedFont();
    if (!name.isNull())
        text->setFontName(name);
    if (sizeValue(Combo1->currentText()) > LargestSize)
        Combo1->setEditText(QStringLiteral("1024"));
    text->setFontSize(float(sizeValue(Combo1->currentText())));
    text->setForeColor(platform::backColor(Picture1));
    text->setBackColor(platform::backColor(Picture2));
    for (const Style& style : m_styles) {
        (text->*style.setTextOn)(style.box->isChecked());
        m_target.toolbar->button(style.button).setValue(style.box->isChecked() ? 1 : 0);
    }
    unload();
}

// "你好" when the name's first character (a leading "@" dropped) is a double-byte character of
// the code page, whose code has its top bit set; "ABC" otherwise.
void Form2::applyPreviewTextRule(const QString& fontName)
{
    PreviewFontName = fontName.startsWith(u'@') ? fontName.mid(1) : fontName;
    const QByteArray code =
        PreviewFontName.isEmpty() ? QByteArray() : platform::textToAnsi(PreviewFontName.left(1));
    const bool topBitSet = code.size() == 2 && static_cast<unsigned char>(code[0]) >= 0x80;
    Label5->setText(topBitSet ? QStringLiteral("你好") : QStringLiteral("ABC"));
    fitPreview();
}

void Form2::setPreviewFont(const QFont& font)
{
    Label5->setFont(font);
    fitPreview();
}

// The preview label takes the size of its text and stays centred vertically on Label6; it
// grows to the right from where it stands.
void Form2::fitPreview()
{
    Label5->resize(Label5->sizeHint());
    Label5->move(Label5->x(), Label6->y() + (Label6->height() - Label5->height()) / 2);
}

void Form2::showSwatchColors()
{
    platform::setForeColor(Label5, platform::backColor(Picture1));
    platform::setBackColor(Label6, platform::backColor(Picture2));
}

} // namespace format
