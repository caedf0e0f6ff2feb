#pragma once

#include "platform/DialogForm.h"
#include "tools/TextTools.h"

#include <cstdint>

class QListWidget;
class QPushButton;

namespace tools {

// The date and time dialog: today's date and the time of day, read once as it loads, in
// thirteen formats; the chosen one is inserted at the main box's caret.
class Form5 : public platform::DialogForm {
    Q_OBJECT

public:
    explicit Form5(const MainWindow& main);

    // Opens the dialog modally.
    static void open(const MainWindow& main);

    // The weekday of the date read as the dialog loaded, in Chinese: 星期日 to 星期六. The
    // clock is read once, so that the date and its weekday always agree.
    QString GetWeekday() const;

    QListWidget* List1;
    QPushButton* Command1; // default format
    QPushButton* Command2; // OK
    QPushButton* Command3; // Cancel

private:
    QStringList formats() const;
    void Command2_Click();

    MainWindow m_main;
    std::int16_t NowYear;
    std::int16_t NowMonth;
    std::int16_t NowDay;
    std::int16_t NowHour;
    std::int16_t NowMinute;
    std::int16_t NowSecond;
};

} // namespace tools
