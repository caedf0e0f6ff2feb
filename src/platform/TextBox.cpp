#include "platform/TextBox.h"

#include "platform/ClipboardMonitor.h"
#include "platform/Colors.h"
#include "platform/Conversions.h"
#include "platform/Fonts.h"
#include "platform/Paths.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QInputMethod>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QScopedValueRollback>
#include <QUrl>

#include <algorithm>
#include <climits>
#include <stdexcept>

namespace platform {

namespace {

const QString CrLf = QStringLiteral("\r\n");

// Pasted text follows the desktop's line ends; the box inserts them as CR LF breaks.
QString withCrLfBreaks(QString text)
{
    text.replace(CrLf, QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    text.replace(QStringLiteral("\n"), CrLf);
    return text;
}

// The desktop's plain-text formats, the ones QMimeData::text() reads: X11 offers UTF8_STRING,
// STRING and TEXT as "text/plain", and some programs offer only "text/plain;charset=utf-8". A list
// of files is no text here, although QMimeData::hasText() counts one.
bool offersText(const QMimeData* data)
{
    return data && (data->hasFormat(QStringLiteral("text/plain")) ||
                    data->hasFormat(QStringLiteral("text/plain;charset=utf-8")));
}

// The text up to its first NUL, where the original desktop's clipboard text ended.
QString upToNul(QString text)
{
    if (const qsizetype nul = text.indexOf(QChar(u'\0')); nul >= 0)
        text.truncate(nul);
    return text;
}

// The text of data that offers text, up to its first NUL.
QString textUpToNul(const QMimeData* data)
{
    return upToNul(data->text());
}

// The text offered, up to its first NUL; empty when none is offered.
QString offeredText(const QMimeData* data)
{
    return offersText(data) ? textUpToNul(data) : QString();
}

// The dropped list's items as local paths; an item that is not a local file is an empty path.
QStringList droppedPaths(const QMimeData* data)
{
    QStringList paths;
    for (const QUrl& url : data->urls())
        paths << localPathOfUrl(url);
    return paths;
}

// A drag of files is taken as a copy, so that the file manager never deletes what it dropped.
// Only the list's first item counts: a list that starts with anything but a local file is no
// drop of a file.
bool acceptFileDrag(QDropEvent* event)
{
    const QStringList paths = droppedPaths(event->mimeData());
    if (paths.isEmpty() || paths.first().isEmpty() ||
        !(event->possibleActions() & Qt::CopyAction)) {
        event->ignore();
        return false;
    }
    event->setDropAction(Qt::CopyAction);
    event->accept();
    return true;
}

bool hasCommandModifier(Qt::KeyboardModifiers modifiers)
{
    return modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
}

bool isNavigationKey(int key)
{
    switch (key) {
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        return true;
    default:
        return false;
    }
}

bool isPrintableText(const QString& text)
{
    return !text.isEmpty() && text.front() >= u' ' && text.front() != u'\x7f';
}

// Keys that type or delete text in place (Shift+Delete is the cut key, not one of them).
bool isTypingKey(const QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Backspace:
    case Qt::Key_Tab:
        return true;
    case Qt::Key_Delete:
        return !(event->modifiers() & Qt::ShiftModifier);
    default:
        return isPrintableText(event->text());
    }
}

// The keys the box keeps from the window's shortcuts: those it needs for typing and moving.
bool boxClaimsKey(const QKeyEvent* event)
{
    if (hasCommandModifier(event->modifiers()))
        return false;
    const int key = event->key();
    return isTypingKey(event) || isNavigationKey(key) || key == Qt::Key_Delete ||
           (key == Qt::Key_Insert && (event->modifiers() & Qt::ShiftModifier));
}

enum class EditKey { None, Cut, Copy, Paste, Undo };

// The keys with which the original edit control cut, copied, pasted and undid by itself. The
// window's accelerators take Ctrl+X, C, V and Z while their menu items are enabled; a disabled
// item's shortcut lets the key through to the box.
EditKey editKey(const QKeyEvent* event)
{
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    const int key = event->key();
    if (modifiers == Qt::ControlModifier) {
        switch (key) {
        case Qt::Key_X:
            return EditKey::Cut;
        case Qt::Key_C:
        case Qt::Key_Insert:
            return EditKey::Copy;
        case Qt::Key_V:
            return EditKey::Paste;
        case Qt::Key_Z:
            return EditKey::Undo;
        default:
            return EditKey::None;
        }
    }
    if (modifiers == Qt::ShiftModifier && key == Qt::Key_Delete)
        return EditKey::Cut;
    if (modifiers == Qt::ShiftModifier && key == Qt::Key_Insert)
        return EditKey::Paste;
    return EditKey::None;
}

// Besides the edit keys, with Ctrl, Alt or the logo key held the box only moves the caret; Qt's
// other bindings (Ctrl+D, Ctrl+K, Ctrl+Y, Ctrl with a keypad digit, ...) would edit.
bool boxIgnoresChord(const QKeyEvent* event)
{
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    if (!hasCommandModifier(modifiers))
        return false;
    if (modifiers & (Qt::AltModifier | Qt::MetaModifier))
        return true;
    return !isNavigationKey(event->key());
}

int mouseButtonCode(Qt::MouseButton button)
{
    switch (button) {
    case Qt::LeftButton:
        return 1;
    case Qt::RightButton:
        return 2;
    case Qt::MiddleButton:
        return 4;
    default:
        return 0;
    }
}

} // namespace

TextBox::TextBox(QWidget* parent)
    : TextArea(parent), m_fontName(QStringLiteral("宋体")), m_foreColor(SystemWindowText),
      m_backColor(SystemWindowBackground)
{
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Lists of files are dropped on the text.
    viewport()->setAcceptDrops(true);
    applyFont(m_fontName, m_fontSize);
    applyColors();
    connect(this, &TextArea::textReplaced, this, &TextBox::onTextReplaced);
}

// ---- Text and positions ----

QString TextBox::text() const
{
    return TextArea::text();
}

void TextBox::setText(const QString& text)
{
    endComposition();
    {
        const QScopedValueRollback quiet(m_quiet, true);
        TextArea::setText(text);
    }
    startAction();
    Q_EMIT change();
}

bool TextBox::isEmpty() const
{
    return TextArea::text().isEmpty();
}

int TextBox::textLength() const
{
    return int(TextArea::text().size());
}

int TextBox::selStart() const
{
    return int(selectionStart());
}

void TextBox::setSelStart(int position)
{
    endComposition();
    setSelection(position, position);
    ensureCaretVisible();
}

int TextBox::selLength() const
{
    return int(selectionEnd() - selectionStart());
}

void TextBox::setSelLength(int length)
{
    const qsizetype start = selectionStart();
    const qsizetype end = length > textLength() - start ? textLength() : start + std::max(length, 0);
    setSelection(start, end);
}

QString TextBox::selText() const
{
    return selectedText();
}

void TextBox::setSelText(const QString& text)
{
    if (text.isEmpty() && !hasSelection())
        return;
    endComposition();
    startAction();
    const QScopedValueRollback knownEdit(m_knownEdit, true);
    insert(text);
}

void TextBox::setSelTextLeavingNoUndo(const QString& text)
{
    setSelText(text);
    startAction();
}

// ---- One-level undo ----

// The current action is the changes made since it began, each with the text it replaced; undo
// takes them back in reverse order, and a second undo makes them again. An edit the box did not
// start itself (a cut, an input method's text, a context menu command) begins an action of its
// own.
void TextBox::onTextReplaced(qsizetype from, const QString& removed, qsizetype added)
{
    if (!m_quiet)
        Q_EMIT change();
    if (m_replaying)
        return;
    if (!m_knownEdit)
        startAction();
    m_action.push_back({from, removed, TextArea::text().mid(from, added)});
}

// The region grows to take in each change, and moves with the changes before it.
void TextBox::ChangedRegion::add(qsizetype at, qsizetype removed, qsizetype added)
{
    const auto moved = [&](qsizetype position) {
        return position >= at + removed ? position + added - removed
                                        : std::min(position, at + added);
    };
    from = from < 0 ? at : std::min(moved(from), at);
    to = to < 0 ? at + added : std::max(moved(to), at + added);
}

void TextBox::startAction()
{
    m_action.clear();
    m_undone = false;
    m_typingEnd = -1;
    m_compositionAction = false;
}

bool TextBox::canUndoLastEdit() const
{
    return !m_action.empty();
}

void TextBox::undoLastEdit()
{
    endComposition();
    if (!canUndoLastEdit())
        return;
    // The caret ends at the end of what the changes reached: where undone typing began, after
    // restored text. The lines are repainted once, where they differ from before.
    const QScopedValueRollback replaying(m_replaying, true);
    ChangedRegion reached;
    const auto apply = [&](qsizetype from, const QString& removed, const QString& inserted) {
        replace(from, removed.size(), inserted);
        reached.add(from, removed.size(), inserted.size());
    };
    beginChanges();
    if (m_undone) {
        for (const Step& step : m_action)
            apply(step.from, step.removed, step.inserted);
    } else {
        for (auto step = m_action.rbegin(); step != m_action.rend(); ++step)
            apply(step->from, step->inserted, step->removed);
    }
    setSelection(reached.to, reached.to);
    endChanges();
    ensureCaretVisible();
    m_undone = !m_undone;
    m_typingEnd = -1;
}

bool TextBox::event(QEvent* event)
{
    if (event->type() == QEvent::ShortcutOverride) {
        event->setAccepted(boxClaimsKey(static_cast<QKeyEvent*>(event)));
        return true;
    }
    return TextArea::event(event);
}

void TextBox::keyPressEvent(QKeyEvent* event)
{
    Q_EMIT keyDown(virtualKeyCode(event), shiftMask(event->modifiers()));
    if (runEditKey(event) || boxIgnoresChord(event)) {
        event->accept();
        return;
    }
    if (isTypingKey(event))
        typeKey(event);
    else
        TextArea::keyPressEvent(event);
}

// Cuts, copies, pastes or undoes for an edit key that reached the box; false for other keys.
bool TextBox::runEditKey(const QKeyEvent* event)
{
    switch (editKey(event)) {
    case EditKey::Cut:
        cut();
        return true;
    case EditKey::Copy:
        copy();
        return true;
    case EditKey::Paste:
        paste();
        return true;
    case EditKey::Undo:
        undoLastEdit();
        return true;
    case EditKey::None:
        break;
    }
    return false;
}

// Keys typed one after another, the caret never moved between them, make one undo action.
void TextBox::typeKey(QKeyEvent* event)
{
    const bool continuesRun = !hasSelection() && caret() == m_typingEnd;
    const bool edits = keyEditsText(event);
    if (edits && !continuesRun)
        startAction();

    const QScopedValueRollback knownEdit(m_knownEdit, true);
    TextArea::keyPressEvent(event);
    if (edits)
        m_typingEnd = caret();
}

bool TextBox::keyEditsText(const QKeyEvent* event) const
{
    if (isReadOnly())
        return false;
    switch (event->key()) {
    case Qt::Key_Backspace:
        return hasSelection() || caret() > 0;
    case Qt::Key_Delete:
        return hasSelection() || caret() < textLength();
    default:
        return true;
    }
}

// ---- Input methods ----

// An input method shows the text being composed (the preedit) at the caret, then commits what the
// user chose. Qt removes the selection as soon as a composition starts: that removal and the
// commit are one undo action, as typing over a selection is, and each raises change(). The
// preedit alone is no change of the content, though Qt reports it as a change of the document.
void TextBox::inputMethodEvent(QInputMethodEvent* event)
{
    const bool commits = !event->commitString().isEmpty() || event->replacementLength() != 0;
    // Qt's own test for an event that takes input (and so removes the selection).
    const bool takesInput = commits || event->preeditString() != preeditText();
    const bool edits = takesInput && (commits || hasSelection());
    if (edits && !m_compositionAction)
        startAction();
    {
        const QScopedValueRollback knownEdit(m_knownEdit, m_knownEdit || edits);
        const QScopedValueRollback quiet(m_quiet, m_quiet || !edits);
        TextArea::inputMethodEvent(event);
    }
    m_compositionAction = (m_compositionAction || edits) && !preeditText().isEmpty();
}

// The program's own edits end a composition first, as a click in the text does: the input method
// commits what it composed, and a preedit it leaves behind is dropped.
void TextBox::endComposition()
{
    if (preeditText().isEmpty())
        return;
    if (hasFocus())
        QGuiApplication::inputMethod()->commit();
    dropComposition();
    m_compositionAction = false;
}

void TextBox::keyReleaseEvent(QKeyEvent* event)
{
    // X11 repeats a held key as release and press pairs; the original saw one release.
    if (!event->isAutoRepeat())
        Q_EMIT keyUp(virtualKeyCode(event), shiftMask(event->modifiers()));
    TextArea::keyReleaseEvent(event);
}

// ---- Mouse, clipboard, drag and drop ----

void TextBox::mouseReleaseEvent(QMouseEvent* event)
{
    TextArea::mouseReleaseEvent(event);
    const int button = mouseButtonCode(event->button());
    if (button == 0)
        return;
    const QPoint point = event->position().toPoint();
    Q_EMIT mouseUp(button, shiftMask(event->modifiers()), pixelsToTwips(point.x()),
                   pixelsToTwips(point.y()));
}

void TextBox::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu* menu = createStandardContextMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // The menu's undo is the box's one level.
    if (auto* undo = menu->findChild<QAction*>(QStringLiteral("edit-undo"))) {
        disconnect(undo, &QAction::triggered, nullptr, nullptr);
        connect(undo, &QAction::triggered, this, &TextBox::undoLastEdit);
        undo->setEnabled(canUndoLastEdit());
    }
    menu->popup(event->globalPos());
}

// Another program's clipboard is asked only as the clipboard monitor asks it, never waiting.
bool TextBox::canInsertFromMimeData(const QMimeData* source) const
{
    return ClipboardMonitor::otherProgramOffersText(source).value_or(offersText(source));
}

// A paste inserts the offered text with CR LF breaks; without text it changes nothing.
void TextBox::insertFromMimeData(const QMimeData* source)
{
    const std::optional<QString> otherProgramText = ClipboardMonitor::otherProgramText(source);
    const QString text = otherProgramText ? upToNul(*otherProgramText) : offeredText(source);
    if (!isReadOnly() && !text.isEmpty())
        setSelText(withCrLfBreaks(text));
}

// Copied text goes out with the desktop's line ends: each break a line feed.
QMimeData* TextBox::createMimeDataFromSelection() const
{
    QString text = selectedText();
    text.replace(CrLf, QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    text.replace(QChar::ParagraphSeparator, u'\n');
    auto* mime = new QMimeData;
    mime->setText(text);
    return mime;
}

// Only file lists are taken: dropped text is not inserted, and a selection dragged inside the box
// finds no target, so it is neither moved nor lost.
void TextBox::dragEnterEvent(QDragEnterEvent* event)
{
    acceptFileDrag(event);
}

void TextBox::dragMoveEvent(QDragMoveEvent* event)
{
    acceptFileDrag(event);
}

void TextBox::dropEvent(QDropEvent* event)
{
    if (acceptFileDrag(event))
        Q_EMIT filesDropped(droppedPaths(event->mimeData()));
}

// ---- Whole-box attributes ----

void TextBox::applyFont(const QString& name, float points)
{
    setFont(makeStyledFont(name, points, font()));
    m_fontName = name;
    m_fontSize = points;
}

void TextBox::setFontStyle(void (QFont::*setter)(bool), bool on)
{
    QFont changed = font();
    (changed.*setter)(on);
    setFont(changed);
}

QString TextBox::fontName() const
{
    return m_fontName;
}

void TextBox::setFontName(const QString& name)
{
    applyFont(name, m_fontSize);
}

float TextBox::fontSize() const
{
    return m_fontSize;
}

void TextBox::setFontSize(float points)
{
    // The largest size a font may have on the original desktop; larger glyphs, or a size that
    // is no number, are refused as an invalid property value.
    constexpr float LargestSize = 2160;
    if (!(points > 0 && points <= LargestSize))
        throw std::out_of_range("font size out of range");
    applyFont(m_fontName, points);
}

bool TextBox::fontBold() const
{
    return font().bold();
}

void TextBox::setFontBold(bool on)
{
    setFontStyle(&QFont::setBold, on);
}

bool TextBox::fontItalic() const
{
    return font().italic();
}

void TextBox::setFontItalic(bool on)
{
    setFontStyle(&QFont::setItalic, on);
}

bool TextBox::fontUnderline() const
{
    return font().underline();
}

void TextBox::setFontUnderline(bool on)
{
    setFontStyle(&QFont::setUnderline, on);
}

bool TextBox::fontStrikethru() const
{
    return font().strikeOut();
}

void TextBox::setFontStrikethru(bool on)
{
    setFontStyle(&QFont::setStrikeOut, on);
}

std::uint32_t TextBox::foreColor() const
{
    return m_foreColor;
}

void TextBox::setForeColor(std::uint32_t color)
{
    m_foreColor = color;
    applyColors();
}

std::uint32_t TextBox::backColor() const
{
    return m_backColor;
}

void TextBox::setBackColor(std::uint32_t color)
{
    m_backColor = color;
    applyColors();
}

void TextBox::applyColors()
{
    const QScopedValueRollback applying(m_applyingColors, true);
    // System colours follow the palette the box inherits, which changes with the desktop's theme.
    const QPalette system =
        parentWidget() ? parentWidget()->palette() : QApplication::palette(this);
    QPalette colors = palette();
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        colors.setColor(group, QPalette::Text, resolveColor(m_foreColor, system));
        colors.setColor(group, QPalette::Base, resolveColor(m_backColor, system));
        // The selection stays visible, as strong as with the focus, while a dialog has it.
        colors.setColor(group, QPalette::Highlight,
                        system.color(QPalette::Active, QPalette::Highlight));
        colors.setColor(group, QPalette::HighlightedText,
                        system.color(QPalette::Active, QPalette::HighlightedText));
    }
    setPalette(colors);
}

void TextBox::changeEvent(QEvent* event)
{
    TextArea::changeEvent(event);
    const bool paletteChanged =
        event->type() == QEvent::PaletteChange || event->type() == QEvent::ApplicationPaletteChange;
    if (paletteChanged && !m_applyingColors)
        applyColors();
}

int TextBox::alignment() const
{
    return m_alignment;
}

void TextBox::setAlignment(int alignment)
{
    if (alignment < 0 || alignment > 2)
        throw std::out_of_range("alignment out of range");
    m_alignment = alignment;
    setTextAlignment(alignment == 1   ? Qt::AlignRight
                     : alignment == 2 ? Qt::AlignHCenter
                                      : Qt::AlignLeft);
}

int TextBox::displayedLineCount() const
{
    return const_cast<TextBox*>(this)->TextArea::displayedLineCount();
}

// ---- Clipboard text ----

bool clipboardOffersText()
{
    return offersText(QGuiApplication::clipboard()->mimeData());
}

ClipboardTextOffer clipboardTextOffer()
{
    // One look: on X11 each question to the clipboard is a round trip to the server.
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (!offersText(data))
        return {};
    return {true, textUpToNul(data)};
}

// ---- Key codes ----

int shiftMask(Qt::KeyboardModifiers modifiers)
{
    int mask = 0;
    if (modifiers & Qt::ShiftModifier)
        mask |= ShiftMaskShift;
    if (modifiers & Qt::ControlModifier)
        mask |= ShiftMaskCtrl;
    if (modifiers & Qt::AltModifier)
        mask |= ShiftMaskAlt;
    return mask;
}

namespace {

// X11 and Wayland report XKB key codes (the evdev code plus 8): the digit row is 10-19, the
// comma key 59 and the full-stop key 60. With Shift or Ctrl+Shift Qt names these keys by their
// shifted symbol (Key_Less, Key_Exclam, ...), but the virtual key is the physical key's.
int virtualKeyFromScanCode(quint32 scanCode)
{
    if (scanCode >= 10 && scanCode <= 18)
        return int('1' + (scanCode - 10));
    switch (scanCode) {
    case 19:
        return '0';
    case 59:
        return 188;
    case 60:
        return 190;
    default:
        return 0;
    }
}

struct KeyCode {
    int qtKey;
    int virtualKey;
};

constexpr KeyCode KeyCodes[] = {
    {Qt::Key_Backspace, 8},      {Qt::Key_Tab, 9},          {Qt::Key_Backtab, 9},
    {Qt::Key_Return, 13},        {Qt::Key_Enter, 13},       {Qt::Key_Shift, 16},
    {Qt::Key_Control, 17},       {Qt::Key_Alt, 18},         {Qt::Key_Pause, 19},
    {Qt::Key_CapsLock, 20},      {Qt::Key_Escape, 27},      {Qt::Key_Space, 32},
    {Qt::Key_PageUp, 33},        {Qt::Key_PageDown, 34},    {Qt::Key_End, 35},
    {Qt::Key_Home, 36},          {Qt::Key_Left, 37},        {Qt::Key_Up, 38},
    {Qt::Key_Right, 39},         {Qt::Key_Down, 40},        {Qt::Key_Print, 44},
    {Qt::Key_Insert, 45},        {Qt::Key_Delete, 46},      {Qt::Key_Meta, 91},
    {Qt::Key_Menu, 93},          {Qt::Key_NumLock, 144},    {Qt::Key_ScrollLock, 145},
    {Qt::Key_Semicolon, 186},    {Qt::Key_Colon, 186},      {Qt::Key_Equal, 187},
    {Qt::Key_Plus, 187},         {Qt::Key_Comma, 188},      {Qt::Key_Less, 188},
    {Qt::Key_Minus, 189},        {Qt::Key_Underscore, 189}, {Qt::Key_Period, 190},
    {Qt::Key_Greater, 190},      {Qt::Key_Slash, 191},      {Qt::Key_Question, 191},
    {Qt::Key_QuoteLeft, 192},    {Qt::Key_AsciiTilde, 192}, {Qt::Key_BracketLeft, 219},
    {Qt::Key_BraceLeft, 219},    {Qt::Key_Backslash, 220},  {Qt::Key_Bar, 220},
    {Qt::Key_BracketRight, 221}, {Qt::Key_BraceRight, 221}, {Qt::Key_Apostrophe, 222},
    {Qt::Key_QuoteDbl, 222},
};

// The keypad's operators have codes of their own.
int keypadOperatorCode(int key)
{
    switch (key) {
    case Qt::Key_Asterisk:
        return 106;
    case Qt::Key_Plus:
        return 107;
    case Qt::Key_Minus:
        return 109;
    case Qt::Key_Period:
        return 110;
    case Qt::Key_Slash:
        return 111;
    default:
        return 0;
    }
}

} // namespace

int virtualKeyCode(const QKeyEvent* event)
{
    const bool keypad = event->modifiers() & Qt::KeypadModifier;
    const int key = event->key();
    if (!keypad) {
        if (const int code = virtualKeyFromScanCode(event->nativeScanCode()))
            return code;
    }
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return key; // the codes of the capital letters
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return (keypad ? 96 : 48) + (key - Qt::Key_0);
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        return 112 + (key - Qt::Key_F1);
    if (keypad) {
        if (const int code = keypadOperatorCode(key))
            return code;
    }
    const auto* found = std::find_if(std::begin(KeyCodes), std::end(KeyCodes),
                                     [key](const KeyCode& entry) { return entry.qtKey == key; });
    return found == std::end(KeyCodes) ? 0 : found->virtualKey;
}

} // namespace platform
