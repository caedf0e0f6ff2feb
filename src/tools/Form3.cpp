#include "tools/Form3.h"

#include "desktop/WindowOptions.h"
#include "platform/Host.h"
#include "platform/TextBox.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QWindow>

namespace tools {

namespace {

constexpr int SearchTextLimit = 255;

// The one find dialog while it is open.
QPointer<Form3> openDialog;

} // namespace

Form3::Form3(const MainWindow& main)
    : DialogForm(main.form, QStringLiteral("查找"), 5295, 1515), m_main(main)
{
    using namespace platform;
    addLabel(this, QStringLiteral("查找内容:"), 240, 240, 855, 255);
    Text1 = addTextBox(this, 1080, 240, 3975, 270, SearchTextLimit);
    Check1 = addCheckBox(this, QStringLiteral("区分大小写"), 240, 960, 1215, 255);
    Option1 = addOptionButton(this, QStringLiteral("向上"), 1680, 960, 855, 255);
    Option2 = addOptionButton(this, QStringLiteral("向下"), 2640, 960, 855, 255);
    Command1 = addButton(this, QStringLiteral("查找下一个(&N)"), 3600, 600, 1575, 325);
    Command2 = addButton(this, QStringLiteral("取消(&C)"), 3600, 1050, 1575, 325);
    Option2->setChecked(true);
    setDefaultButton(Command1);
    setCancelButton(Command2);

    connect(Text1, &QLineEdit::textChanged, this, &Form3::Text1_Change);
    connect(Option1, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            moveSearchPos(-2);
    });
    connect(Option2, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            moveSearchPos(2);
    });
    connect(Command1, &QPushButton::clicked, this, &Form3::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &Form3::unload);
    // Another window of the editor took the focus, a message box excepted: no window (focus
    // null) means another program has it. Having no owner, the dialog is not kept above the main
    // window by the window manager: it goes back over it each time the main window comes forward.
    connect(qApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow* focus) {
        if (focus && focus != windowHandle() && !QApplication::activeModalWidget()) {
            m_cameFromAnotherWindow = true;
            raise();
        }
    });

    // Unlike the other dialogs it stays on top whatever the main window does, since it stays
    // open while the user works there.
    desktop::SetTopMost(this, true);
    Text1->setText(main.text->selText().left(SearchTextLimit));
    Text1_Change();
}

void Form3::open(const MainWindow& main)
{
    if (!openDialog) {
        openDialog = new Form3(main);
        // Without an owner, the window manager leaves the dialog on the screen while the main
        // window is minimised.
        openDialog->winId();
        openDialog->windowHandle()->setTransientParent(nullptr);
    }
    openDialog->showModeless();
}

bool Form3::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate && m_cameFromAnotherWindow) {
        m_cameFromAnotherWindow = false;
        Form_Activate();
    }
    return DialogForm::event(event);
}

// Coming back from the main window restarts the search from wherever its caret now is.
void Form3::Form_Activate()
{
    Text1->setFocus();
    Text1->selectAll();
    SearchPos = 0;
}

void Form3::Text1_Change()
{
    Command1->setEnabled(!Text1->text().isEmpty());
}

// Switching direction after a match moves the position to the other side of the match.
void Form3::moveSearchPos(int offset)
{
    if (SearchPos != 0)
        SearchPos += offset;
}

void Form3::Command1_Click()
{
    const bool matchCase = Check1->isChecked();
    const QString document = matchCase ? m_main.text->text() : upperCaseEach(m_main.text->text());
    const QString target = matchCase ? Text1->text() : upperCaseEach(Text1->text());
    if (target.isEmpty() || !document.contains(target)) {
        showSearchedMessage();
        return;
    }
    if (Option1->isChecked() ? findUpwards(document, target) : findDownwards(document, target))
        return;
    showSearchedMessage();
    // Start again from the far end of the text.
    if (Option1->isChecked()) {
        m_main.text->setSelStart(int(document.size()));
        SearchPos = std::int32_t(document.size());
    } else {
        m_main.text->setSelStart(0);
        SearchPos = 1;
    }
}

// Candidates end at SearchPos, then one character earlier each time; one that would run past
// the end of the text cannot match.
bool Form3::findUpwards(const QString& document, const QString& target)
{
    if (SearchPos == 0)
        SearchPos = m_main.text->selStart();
    const qsizetype length = target.size();
    const qsizetype from = std::min<qsizetype>(SearchPos, document.size()) - length;
    const qsizetype start = from < 0 ? -1 : document.lastIndexOf(target, from);
    if (start < 0)
        return false;
    m_main.text->setSelStart(int(start));
    m_main.text->setSelLength(int(length));
    SearchPos = std::int32_t(start + length - 1);
    return true;
}

// Candidates begin at SearchPos, then one character later each time.
bool Form3::findDownwards(const QString& document, const QString& target)
{
    if (SearchPos == 0)
        SearchPos = m_main.text->selStart() + 1;
    const qsizetype start = document.indexOf(target, std::max<qsizetype>(SearchPos - 1, 0));
    if (start < 0)
        return false;
    m_main.text->setSelStart(int(start));
    m_main.text->setSelLength(int(target.size()));
    SearchPos = std::int32_t(start + 2);
    return true;
}

void Form3::showSearchedMessage()
{
    platform::msgBox(QStringLiteral("文档已搜索完毕"), platform::MbIconInformation,
                     QStringLiteral("提示"));
}

} // namespace tools
