#include "tools/Form9.h"

#include "desktop/WindowOptions.h"
#include "platform/TextBox.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>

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

namespace {

// The part of a text that a conversion must replace, as offsets into it: from the first character
// that changes to the end, or with `toLastChange` to just after the last one that changes. Where
// nothing changes it is the last character (a CR LF break or a pair of surrogates whole), so that
// the text is still replaced, as the conversion always replaces it.
struct Span {
    qsizetype from;
    qsizetype to;
};

Span changedSpan(QStringView source, QStringView converted, bool toLastChange)
{
    const auto first = std::mismatch(source.begin(), source.end(), converted.begin()).first;
    if (first == source.end()) {
        const bool pair =
            source.endsWith(u"\r\n") || (source.size() >= 2 && source.back().isLowSurrogate() &&
                                         source[source.size() - 2].isHighSurrogate());
        return {std::max<qsizetype>(0, source.size() - (pair ? 2 : 1)), source.size()};
    }
    const auto last = std::mismatch(source.rbegin(), source.rend(), converted.rbegin()).first;
    return {first - source.begin(), toLastChange ? source.rend() - last : source.size()};
}

} // namespace

// Only the changed part of the text goes back into the box: a case maps each character to one,
// so the rest is the same, and each line replaced costs the box a block of its document (32,767
// empty lines with a letter at the end took 40 ms a conversion, with LF ends 110 ms). A converted
// selection is still replaced up to its end, so that undo leaves the caret where it left it
// after the whole selection.
void Form9::ConvertLetter(bool Upp)
{
    platform::TextBox& box = *m_main.text;
    const int start = box.selStart();
    const int length = box.selLength();
    const bool whole = Check1->isChecked();
    const QString source = whole ? box.text() : box.selText();
    const QString converted = Upp ? upperCaseEach(source) : lowerCaseEach(source);
    if (source.isEmpty()) {
        if (whole)
            box.setText(converted);
        else
            box.setSelText(converted);
    } else {
        const Span span = changedSpan(source, converted, whole);
        box.setSelStart((whole ? 0 : start) + int(span.from));
        box.setSelLength(int(span.to - span.from));
        const QString replacement = converted.sliced(span.from, span.to - span.from);
        if (whole)
            replaceLeavingNoUndo(box, replacement);
        else
            box.setSelText(replacement);
    }
    box.setSelStart(start);
    box.setSelLength(length);
}

// Setting the whole text leaves nothing to undo and shows the text from its start before the
// caret is put back; the replacement of the changed part does the same.
void Form9::replaceLeavingNoUndo(platform::TextBox& box, const QString& replacement)
{
    box.setSelTextLeavingNoUndo(replacement);
    box.setSelStart(0);
}

} // namespace tools
