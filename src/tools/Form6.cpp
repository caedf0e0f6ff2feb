#include "tools/Form6.h"

#include "desktop/WindowOptions.h"
#include "platform/Conversions.h"
#include "platform/Fonts.h"
#include "platform/Host.h"
#include "platform/TextBox.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include <stdexcept>

namespace tools {

namespace {

struct NumberStyle {
    const char16_t* caption;
    int largest; // the valid numbers run from 1 to this
};

constexpr NumberStyle NumberStyles[] = {
    {u"1,2,3,…", 9},  {u"a,b,c,…", 26}, {u"A,B,C,…", 26},    {u"一,二,三,…", 10},
    {u"⑴,⑵,⑶,…", 10}, {u"①,②,③,…", 10}, {u"㈠,㈡,㈢,…", 10},
};

// Digits and Backspace are the only characters the number box takes from the keyboard;
// Ctrl+Backspace, which types a character of its own, does not delete a word.
bool isDiscardedKey(const QKeyEvent* event)
{
    if (event->key() == Qt::Key_Backspace)
        return event->modifiers() & Qt::ControlModifier;
    return platform::typesNonDigit(event);
}

} // namespace

Form6::Form6(const MainWindow& main)
    : DialogForm(main.form, QStringLiteral("数字"), 4095, 2430), m_main(main)
{
    using namespace platform;
    addLabel(this, QStringLiteral("序号:"), 120, 120, 450, 180, LabelSize::AutoSize);
    Text1 = addTextBox(this, 120, 360, 2655, 270);
    addLabel(this, QStringLiteral("数字类型:"), 120, 720, 810, 180, LabelSize::AutoSize);
    List1 = addListBox(this, 120, 960, 2655, 1320);
    Command1 = addButton(this, QStringLiteral("确定"), 2880, 360, 1095, 325);
    Command2 = addButton(this, QStringLiteral("取消"), 2880, 800, 1095, 325);
    setDefaultButton(Command1);
    setCancelButton(Command2);
    Text1->installEventFilter(this);
    connect(Command1, &QPushButton::clicked, this, &Form6::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &Form6::unload);
    InitForm();
    Text1->setFocus();
}

void Form6::open(const MainWindow& main)
{
    (new Form6(main))->showModal();
}

void Form6::InitForm()
{
    desktop::applyDialogTopMost(this, m_main.keptOnTop());
    const QFont font = platform::makeFont(QStringLiteral("宋体"), 9);
    Text1->setFont(font);
    List1->setFont(font);
    for (const NumberStyle& style : NumberStyles)
        List1->addItem(QString::fromUtf16(style.caption));
    List1->setCurrentRow(0);
    for (int n = 1; n <= Numbers; ++n) {
        NumberMarks[0][n - 1] = QString::number(n);
        NumberMarks[1][n - 1] = QChar(0x60 + n);
        NumberMarks[2][n - 1] = QChar(0x40 + n);
        NumberMarks[3][n - 1] = GetObjstr(std::int16_t(n));
        NumberMarks[4][n - 1] = doubleByteCharacter(0xA2C4 + n);
        NumberMarks[5][n - 1] = doubleByteCharacter(0xA2D8 + n);
        NumberMarks[6][n - 1] = doubleByteCharacter(0xA2E4 + n);
    }
}

QString Form6::GetObjstr(std::int16_t sourceStr)
{
    static const char16_t numerals[] = u"一二三四五六七八九十";
    const int index = sourceStr >= 1 && sourceStr <= 10 ? sourceStr - 1 : 0;
    return QString(QChar(numerals[index]));
}

bool Form6::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Text1) {
        if (event->type() == QEvent::FocusIn)
            Text1->selectAll();
        if (event->type() == QEvent::KeyPress && isDiscardedKey(static_cast<QKeyEvent*>(event)))
            return true;
    }
    return DialogForm::eventFilter(watched, event);
}

void Form6::Command1_Click()
{
    const int style = List1->currentRow();
    if (style < 0)
        return;
    double value = 0;
    try {
        value = platform::val(Text1->text());
    } catch (const std::overflow_error&) {
        value = -1; // too large for any style
    }
    if (value < 1 || value > NumberStyles[style].largest) {
        platform::msgBox(QStringLiteral("输入值无效"), platform::MbIconExclamation);
        return;
    }
    m_main.text->setSelText(NumberMarks[style][platform::toInt16(value) - 1]);
    unload();
}

} // namespace tools
