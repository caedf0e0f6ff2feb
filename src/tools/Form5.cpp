#include "tools/Form5.h"

#include "desktop/WindowOptions.h"
#include "platform/Conversions.h"
#include "platform/Fonts.h"
#include "platform/Host.h"
#include "platform/TextBox.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>

using namespace Qt::Literals::StringLiterals;

namespace tools {

Form5::Form5(const MainWindow& main)
    : DialogForm(main.form, QStringLiteral("日期和时间"), 3960, 3645), m_main(main)
{
    using namespace platform;
    addLabel(this, QStringLiteral("选择格式:"), 120, 120, 810, 180, LabelSize::AutoSize);
    List1 = addListBox(this, 120, 360, 2535, 3120);
    Command1 = addButton(this, QStringLiteral("默认"), 2760, 360, 1095, 325);
    Command2 = addButton(this, QStringLiteral("确定"), 2760, 2760, 1095, 325);
    Command3 = addButton(this, QStringLiteral("取消"), 2760, 3120, 1095, 325);
    setDefaultButton(Command2);
    setCancelButton(Command3);
    connect(Command1, &QPushButton::clicked, this, [this] { List1->setCurrentRow(0); });
    connect(Command2, &QPushButton::clicked, this, &Form5::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &Form5::unload);

    desktop::applyDialogTopMost(this, main.keptOnTop());
    const QDateTime now = host().now();
    NowYear = std::int16_t(now.date().year());
    NowMonth = std::int16_t(now.date().month());
    NowDay = std::int16_t(now.date().day());
    NowHour = std::int16_t(now.time().hour());
    NowMinute = std::int16_t(now.time().minute());
    NowSecond = std::int16_t(now.time().second());
    List1->setFont(makeFont(QStringLiteral("宋体"), 9));
    List1->addItems(formats());
    List1->setCurrentRow(0);
}

void Form5::open(const MainWindow& main)
{
    (new Form5(main))->showModal();
}

QString Form5::GetWeekday() const
{
    static const char16_t* const names[] = {u"星期日", u"星期一", u"星期二", u"星期三",
                                            u"星期四", u"星期五", u"星期六"};
    // Qt numbers Monday 1 to Sunday 7.
    return QString::fromUtf16(names[QDate(NowYear, NowMonth, NowDay).dayOfWeek() % 7]);
}

QStringList Form5::formats() const
{
    const QString year = QString::number(NowYear);
    const QString month = QString::number(NowMonth);
    const QString day = QString::number(NowDay);
    const QString hour = QString::number(NowHour);
    const QString minute = QString::number(NowMinute);
    const QString second = QString::number(NowSecond);
    const QString chineseDate = year + u"年"_s + month + u"月"_s + day + u"日"_s;
    const QString chineseTime = hour + u"时"_s + minute + u"分"_s;
    const QString systemTime = platform::longTimeText(QTime(NowHour, NowMinute, NowSecond));
    return {
        year + u'-' + month + u'-' + day,
        year + u'/' + month + u'/' + day,
        year + u'.' + month + u'.' + day,
        chineseDate,
        chineseDate + GetWeekday(),
        year.right(2) + u'.' + month + u'.' + day,
        year + u"年"_s + month + u"月"_s,
        systemTime,
        chineseTime + second + u"秒"_s,
        chineseTime,
        year + u'-' + month + u'-' + day + u' ' + systemTime,
        chineseDate + chineseTime + second + u"秒"_s,
        year + u"年"_s + month + u"月"_s + chineseTime,
    };
}

void Form5::Command2_Click()
{
    if (const QListWidgetItem* item = List1->currentItem())
        m_main.text->setSelText(item->text());
    unload();
}

} // namespace tools
