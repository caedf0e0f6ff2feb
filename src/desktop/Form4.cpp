#include "desktop/Form4.h"

#include "desktop/WindowOptions.h"
#include "platform/Fonts.h"
#include "platform/SkipOnError.h"

#include <QLabel>
#include <QPixmap>
#include <QPushButton>

namespace desktop {

namespace {

const QString AboutText = QStringLiteral("QUILLPAD 2.1\r\n"
                                         "墨舟纯文本编辑器\r\n"
                                         "作者：QUILLPAD 开发组\r\n"
                                         "quillpad@example.org");

// The label draws each CR LF as one line break.
QString shownText(const QString& text)
{
    return QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

} // namespace

Form4::Form4(QWidget* owner, bool mainOnTop) : DialogForm(owner, QStringLiteral("关于"), 4200, 1545)
{
    Image1 = platform::addLabel(this, QString(), 240, 120, 465, 465);
    Image1->setPixmap(QPixmap(QStringLiteral(":/icons/app@2x.png")));
    Image1->setScaledContents(true); // stretched to the control
    Label1 = platform::addLabel(this, QString(), 840, 240, 1920, 900);
    Command1 = platform::addButton(this, QStringLiteral("关闭"), 3120, 240, 975, 300);
    connect(Command1, &QPushButton::clicked, this, &Form4::unload);
    load(mainOnTop);
}

void Form4::load(bool mainOnTop)
{
    using platform::skipOnError;
    skipOnError([&] { applyDialogTopMost(this, mainOnTop); });
    skipOnError([&] { Label1->setFont(platform::makeFont(QStringLiteral("MS Sans Serif"), 8)); });
    skipOnError([&] {
        Label1->setText(shownText(AboutText));
        Label1->resize(Label1->sizeHint()); // the label sizes itself to its text
    });
    skipOnError([&] { update(); });
}

void showAbout(QWidget* owner, bool mainOnTop)
{
    (new Form4(owner, mainOnTop))->showModal();
}

} // namespace desktop
