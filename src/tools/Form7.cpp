#include "tools/Form7.h"

#include "desktop/WindowOptions.h"
#include "platform/Fonts.h"
#include "platform/TextBox.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>

namespace tools {

namespace {

// Runs of consecutive double-byte codes: numbered and circled digits from ⒈ to ⑧, then row 1 of
// GB 2312 without the ideographic space and its last cell.
struct CodeRun {
    int first;
    int last;
};
constexpr CodeRun SymbolRuns[] = {{0xA2B1, 0xA2E0}, {0xA1A2, 0xA1FD}};

constexpr int ListColumns = 10;

} // namespace

Form7::Form7(const MainWindow& main)
    : DialogForm(main.form, QStringLiteral("插入符号"), 5190, 3795), m_main(main)
{
    using namespace platform;
    addLabel(this, QStringLiteral("选择符号:"), 120, 120, 810, 180, LabelSize::AutoSize);
    List1 = addListBox(this, 120, 360, 4935, 2940);
    Command1 = addButton(this, QStringLiteral("确定"), 2520, 3360, 1095, 325);
    Command2 = addButton(this, QStringLiteral("取消"), 3720, 3360, 1095, 325);
    setDefaultButton(Command1);
    setCancelButton(Command2);
    connect(Command1, &QPushButton::clicked, this, &Form7::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &Form7::unload);

    desktop::applyDialogTopMost(this, main.keptOnTop());
    List1->setFont(makeFont(QStringLiteral("宋体"), 13));
    setListColumns(List1, ListColumns);
    List1->addItems(symbols());
    List1->setCurrentRow(0);
}

void Form7::open(const MainWindow& main)
{
    (new Form7(main))->showModal();
}

QStringList Form7::symbols()
{
    QStringList result;
    for (const CodeRun& run : SymbolRuns) {
        for (int code = run.first; code <= run.last; ++code)
            result << doubleByteCharacter(code);
    }
    return result;
}

void Form7::Command1_Click()
{
    if (const QListWidgetItem* item = List1->currentItem())
        m_main.text->setSelText(item->text());
    unload();
}

} // namespace tools
