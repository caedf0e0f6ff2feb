#include "platform/MessageBox.h"

#include "platform/Host.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace platform {

namespace {

QMessageBox::Icon iconOf(int style)
{
    switch (style & 0x70) {
    case MbIconCritical:
        return QMessageBox::Critical;
    case MbIconQuestion:
        return QMessageBox::Question;
    case MbIconExclamation:
        return QMessageBox::Warning;
    case MbIconInformation:
        return QMessageBox::Information;
    default:
        return QMessageBox::NoIcon;
    }
}

struct ButtonSpec {
    const char16_t* caption;
    QMessageBox::ButtonRole role;
    int result;
};

} // namespace

int showMessageBox(QWidget* parent, const QString& text, int style, const QString& title)
{
    static constexpr ButtonSpec ok{u"确定", QMessageBox::AcceptRole, IdOk};
    static constexpr ButtonSpec cancel{u"取消", QMessageBox::RejectRole, IdCancel};
    static constexpr ButtonSpec yes{u"是(&Y)", QMessageBox::YesRole, IdYes};
    static constexpr ButtonSpec no{u"否(&N)", QMessageBox::NoRole, IdNo};

    QList<ButtonSpec> specs;
    switch (style & 0x0F) {
    case MbOkCancel:
        specs = {ok, cancel};
        break;
    case MbYesNoCancel:
        specs = {yes, no, cancel};
        break;
    case MbYesNo:
        specs = {yes, no};
        break;
    default:
        specs = {ok};
        break;
    }

    QMessageBox box(iconOf(style), title, text, QMessageBox::NoButton,
                    parent ? parent : QApplication::activeWindow());
    QList<QPushButton*> buttons;
    for (const ButtonSpec& spec : specs)
        buttons << box.addButton(QString::fromUtf16(spec.caption), spec.role);
    box.setDefaultButton(buttons.first());
    // Esc and the close box answer Cancel where there is one, OK on a box with only OK; a
    // Yes/No box cannot be dismissed without an answer.
    const bool hasCancel = (style & 0x0F) == MbYesNoCancel || (style & 0x0F) == MbOkCancel;
    if (hasCancel)
        box.setEscapeButton(buttons.last());
    else if (specs.size() == 1)
        box.setEscapeButton(buttons.first());
    box.exec();

    const auto clicked = box.clickedButton();
    for (qsizetype i = 0; i < buttons.size(); ++i) {
        if (buttons[i] == clicked)
            return specs[i].result;
    }
    return hasCancel ? IdCancel : specs.first().result;
}

} // namespace platform
