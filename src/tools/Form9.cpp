#include "tools/Form9.h"

#include "desktop/WindowOptions.h"
#include "platform/TextBox.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>

namespace tools {

Form9::Form9(const MainWindow& main)
    : DialogForm(main.form, QStringLiteral("大小写转换"), 3615, 1710), m_main(main)
{
    using namespace platform;
    QGroupBox* frame = addFrame(this, QStringLiteral("转换类型"), 120, 120, 2055, 1455);
    Option2 = addOptionButton(frame, QStringLiteral("转换为小写(&L)"), 240, 360, 1575, 255);
    Option3 = addOptionButton(frame, QStringLiteral("转换为大写(&U)"), 240, 960, 1575, 255);
    Check1 = addCheckBox(this, QStringLiteral("转换所有"), 2280, 240, 1095, 255);
    Command1 = addButton(this, QStringLiteral("确定"), 2640, 840, 855, 325);
    Command2 = addButton(this, QStringLiteral("取消"), 2640, 1200, 855, 325);
    setDefaultButton(Command1);
    setCancelButton(Command2);
    connect(Command1, &QPushButton::clicked, this, [this] {
        ConvertLetter(!Option2->isChecked());
        unload();
    });
    connect(Command2, &QPushButton::clicked, this, &Form9::unload);

    desktop::applyDialogTopMost(this, main.keptOnTop());
    Option2->setChecked(true);
}

void Form9::open(const MainWindow& main)
{
    (new Form9(main))->showModal();
}

void Form9::ConvertLetter(bool Upp)
{
    platform::TextBox& box = *m_main.text;
    const int start = box.selStart();
    const int length = box.selLength();
    const bool whole = Check1->isChecked();
    const QString source = whole ? box.text() : box.selText();
    const QString converted = Upp ? upperCaseEach(source) : lowerCaseEach(source);
    if (whole)
        box.setText(converted);
    else
        box.setSelText(converted);
    box.setSelStart(start);
    box.setSelLength(length);
}

} // namespace tools
