#include "tools/Form8.h"

#include "desktop/WindowOptions.h"
#include "platform/AnsiCodec.h"
#include "platform/TextBox.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>

namespace tools {

Form8::Form8(const MainWindow& main)
    : DialogForm(main.form, QStringLiteral("字数统计"), 3900, 2145), m_main(main)
{
    using namespace platform;
    QGroupBox* frame = addFrame(this, QStringLiteral("统计信息"), 120, 120, 2535, 1815);
    addLabel(frame, QStringLiteral("字数:"), 120, 360, 450, 180);
    Text1 = addReadOnlyBox(frame, 1560, 360, 855, 270);
    addLabel(frame, QStringLiteral("字符数:"), 120, 720, 630, 180);
    Text2 = addReadOnlyBox(frame, 1560, 720, 855, 270);
    addLabel(frame, QStringLiteral("字符数(含空格):"), 120, 1080, 1350, 180);
    Text3 = addReadOnlyBox(frame, 1560, 1080, 855, 270);
    addLabel(frame, QStringLiteral("行数:"), 120, 1440, 450, 180);
    Text4 = addReadOnlyBox(frame, 1560, 1440, 855, 270);
    Command1 = addButton(this, QStringLiteral("关闭"), 2760, 240, 975, 325);
    // Enter closes; there is no cancel button, so Esc does nothing.
    setDefaultButton(Command1);
    connect(Command1, &QPushButton::clicked, this, &Form8::unload);

    refresh();
}

void Form8::refresh()
{
    // A dialog shown again must not keep the stays-on-top of an earlier opening.
    if (windowFlags().testFlag(Qt::WindowStaysOnTopHint) != m_main.keptOnTop())
        desktop::SetTopMost(this, m_main.keptOnTop());
    const platform::TextBox& box = *m_main.text;
    const QString counted = box.selLength() != 0 ? box.selText() : box.text();
    const std::int32_t spaces = CountSpace(counted);
    const auto bytes = std::int32_t(platform::ansiByteLength(counted));
    Text1->setText(QString::number(counted.size() - spaces));
    Text2->setText(QString::number(bytes - spaces));
    Text3->setText(QString::number(bytes));
    Text4->setText(QString::number(TxtLineCnt(box)));
}

void Form8::open(const MainWindow& main)
{
    // The dialog is a child of the main window, hidden between openings, and goes with it.
    auto* form = main.form->window()->findChild<Form8*>(QString(), Qt::FindDirectChildrenOnly);
    if (form) {
        form->m_main = main;
        form->refresh();
    } else {
        form = new Form8(main);
        form->setAttribute(Qt::WA_DeleteOnClose, false);
    }
    // Shown again, the dialog gives the focus where a new one does, not where it was left.
    if (QWidget* focused = form->focusWidget())
        focused->clearFocus();
    form->showModal();
}

std::int32_t Form8::CountSpace(QStringView sText)
{
    return std::int32_t(std::count(sText.begin(), sText.end(), u' '));
}

std::int32_t Form8::TxtLineCnt(const platform::TextBox& txtHandle)
{
    return txtHandle.displayedLineCount();
}

} // namespace tools
