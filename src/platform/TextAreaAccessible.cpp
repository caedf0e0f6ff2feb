#include "platform/TextAreaAccessible.h"

#include "platform/TextArea.h"

namespace platform {

namespace {

QAccessibleInterface* accessibleTextArea(const QString&, QObject* object)
{
    auto* area = qobject_cast<TextArea*>(object);
    return area ? new TextAreaAccessible(area) : nullptr;
}

} // namespace

TextAreaAccessible::TextAreaAccessible(TextArea* area)
    : QAccessibleWidget(area, QAccessible::EditableText)
{
}

void TextAreaAccessible::install()
{
    QAccessible::installFactory(accessibleTextArea);
}

TextArea* TextAreaAccessible::area() const
{
    return static_cast<TextArea*>(widget());
}

QAccessible::State TextAreaAccessible::state() const
{
    QAccessible::State state = QAccessibleWidget::state();
    state.editable = !area()->isReadOnly();
    state.readOnly = area()->isReadOnly();
    state.multiLine = true;
    state.selectableText = true;
    return state;
}

QString TextAreaAccessible::text(QAccessible::Text t) const
{
    if (t == QAccessible::Value)
        return area()->text();
    return QAccessibleWidget::text(t);
}

void* TextAreaAccessible::interface_cast(QAccessible::InterfaceType type)
{
    if (type == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface*>(this);
    if (type == QAccessible::EditableTextInterface)
        return static_cast<QAccessibleEditableTextInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
}

void TextAreaAccessible::selection(int selectionIndex, int* startOffset, int* endOffset) const
{
    const bool selected = selectionIndex == 0 && area()->hasSelection();
    *startOffset = selected ? int(area()->selectionStart()) : 0;
    *endOffset = selected ? int(area()->selectionEnd()) : 0;
}

int TextAreaAccessible::selectionCount() const
{
    return area()->hasSelection() ? 1 : 0;
}

void TextAreaAccessible::addSelection(int startOffset, int endOffset)
{
    setSelection(0, startOffset, endOffset);
}

void TextAreaAccessible::removeSelection(int selectionIndex)
{
    if (selectionIndex == 0)
        area()->setSelection(area()->caret(), area()->caret());
}

void TextAreaAccessible::setSelection(int selectionIndex, int startOffset, int endOffset)
{
    if (selectionIndex == 0)
        area()->setSelection(startOffset, endOffset);
}

int TextAreaAccessible::cursorPosition() const
{
    return int(area()->caret());
}

void TextAreaAccessible::setCursorPosition(int position)
{
    area()->setSelection(position, position);
}

QString TextAreaAccessible::text(int startOffset, int endOffset) const
{
    return area()->text().mid(startOffset, endOffset - startOffset);
}

int TextAreaAccessible::characterCount() const
{
    return int(area()->text().size());
}

QRect TextAreaAccessible::characterRect(int offset) const
{
    const QRect rect = area()->characterRect(offset);
    return QRect(area()->viewport()->mapToGlobal(rect.topLeft()), rect.size());
}

int TextAreaAccessible::offsetAtPoint(const QPoint& point) const
{
    return int(area()->positionAt(area()->viewport()->mapFromGlobal(point)));
}

void TextAreaAccessible::scrollToSubstring(int startIndex, int endIndex)
{
    area()->setSelection(startIndex, endIndex);
    area()->ensureCaretVisible();
}

QString TextAreaAccessible::attributes(int offset, int* startOffset, int* endOffset) const
{
    // One face for all of the text: no run of it differs from the rest.
    *startOffset = offset;
    *endOffset = offset;
    return {};
}

void TextAreaAccessible::deleteText(int startOffset, int endOffset)
{
    replaceText(startOffset, endOffset, QString());
}

void TextAreaAccessible::insertText(int offset, const QString& text)
{
    replaceText(offset, offset, text);
}

void TextAreaAccessible::replaceText(int startOffset, int endOffset, const QString& text)
{
    if (area()->isReadOnly())
        return;
    area()->setSelection(startOffset, endOffset);
    area()->insert(text);
}

} // namespace platform
