#include "platform/TextBox.h"

#include "platform/ClipboardMonitor.h"
#include "platform/Colors.h"
#include "platform/Conversions.h"
#include "platform/DisplayedLines.h"
#include "platform/Fonts.h"
#include "platform/Paths.h"
#include "platform/TextBoxLayout.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QInputMethod>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QScopedValueRollback>
#include <QTextBlock>
#include <QTextLayout>
#include <QUrl>

#include <algorithm>
#include <climits>
#include <stdexcept>

namespace platform {

namespace {

// The break that ended each line in the file (CR LF, LF, CR, ...) is a property of the character
// format of the block separator standing for it; QTextBlock::charFormat() reads it for the block
// after. Formats survive undo and redo, where block user data does not. The separator carries it,
// not the block format: deleting a break deletes that character with its format, whereas Qt
// merging two lines keeps the block format of either (the second one's when the first is empty).
// No property means CR LF.
constexpr int TerminatorProperty = QTextFormat::UserProperty + 1;
const QString CrLf = QStringLiteral("\r\n");

QString terminator(const QTextBlock& block)
{
    const QString stored = block.charFormat().stringProperty(TerminatorProperty);
    return stored.isEmpty() ? CrLf : stored;
}

QTextCharFormat breakFormat(QStringView lineBreak)
{
    QTextCharFormat format;
    if (lineBreak != CrLf)
        format.setProperty(TerminatorProperty, lineBreak.toString());
    return format;
}

// Text goes in with a plain format, so that it never takes a break's property from the caret.
// Qt makes a block of each CR LF in it, a separator with that plain format: a CR LF break.
void insertCrLfText(QTextCursor& cursor, QStringView text)
{
    cursor.insertText(text.toString(), QTextCharFormat());
}

// The length of the line break that starts at text[i], or 0. Besides CR LF, LF and CR, Qt ends a
// block at U+2029 and at its two frame marks; those become breaks of their own and read back as
// the same character. U+2028 stays a character of its line (Qt shows it as a line break).
qsizetype lineBreakLength(QStringView text, qsizetype i)
{
    switch (text[i].unicode()) {
    case u'\r':
        return i + 1 < text.size() && text[i + 1] == u'\n' ? 2 : 1;
    case u'\n':
    case QChar::ParagraphSeparator:
    case 0xFDD0: // QTextBeginningOfFrame
    case 0xFDD1: // QTextEndOfFrame
        return 1;
    default:
        return 0;
    }
}

// Inserts text at the cursor with each line break as its own block. Runs of lines ending in
// CR LF, the usual break, go in at once; every other break is inserted as a block whose separator
// carries it. Returns the document positions of those separators, in order.
std::vector<int> insertStoredText(QTextCursor& cursor, QStringView text)
{
    std::vector<int> otherBreaks;
    qsizetype runStart = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const qsizetype breakLength = lineBreakLength(text, i);
        if (breakLength == 0)
            continue;
        const QStringView lineBreak = text.mid(i, breakLength);
        if (lineBreak == CrLf) {
            ++i;
            continue;
        }
        insertCrLfText(cursor, text.mid(runStart, i - runStart));
        otherBreaks.push_back(cursor.position());
        cursor.insertBlock(QTextBlockFormat(), breakFormat(lineBreak));
        i += breakLength - 1;
        runStart = i + 1;
    }
    insertCrLfText(cursor, text.mid(runStart));
    return otherBreaks;
}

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

bool isEnterKey(int key)
{
    return key == Qt::Key_Return || key == Qt::Key_Enter;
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
    : QPlainTextEdit(parent), m_fontName(QStringLiteral("宋体")), m_foreColor(SystemWindowText),
      m_backColor(SystemWindowBackground)
{
    auto* ownDocument = new QTextDocument(this);
    m_layout = new TextBoxLayout(ownDocument);
    ownDocument->setDocumentLayout(m_layout);
    setDocument(ownDocument);
    m_displayedLines = new DisplayedLines(this);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    applyFont(m_fontName, m_fontSize);
    applyColors();

    connect(document(), &QTextDocument::contentsChanged, this, [this] {
        if (!m_quiet)
            Q_EMIT change();
    });
    connect(document(), &QTextDocument::contentsChange, this, &TextBox::onContentsChange);
    connect(document(), &QTextDocument::undoCommandAdded, this, &TextBox::onUndoCommandAdded);
    // An edit within a paragraph repaints the lines it changed, not the paragraph.
    connect(m_layout, &TextBoxLayout::linesChanged, this,
            [this](const QTextBlock& block, qreal top, qreal bottom) {
                const qreal blockTop =
                    blockBoundingGeometry(block).translated(contentOffset()).top();
                repaintBand(blockTop + top, blockTop + bottom);
            });
}

// ---- Text and positions ----

QString TextBox::text() const
{
    return storedText(0, document()->characterCount() - 1, LineEnds::Stored);
}

void TextBox::setText(const QString& text)
{
    endComposition();
    {
        const QScopedValueRollback quiet(m_quiet, true);
        // With undo off the whole replacement leaves no undo step, and switching it off empties
        // the undo buffer. Emptying the document drops its blocks at once, where removing them
        // as a selection would take them out one by one.
        document()->setUndoRedoEnabled(false);
        document()->clear();
        QTextCursor cursor(document());
        replaceSelection(cursor, text);
        document()->setUndoRedoEnabled(true);
    }
    m_actionBase = 0;
    m_undone = false;
    m_typingEnd = -1;
    moveCursor(QTextCursor::Start);
    Q_EMIT change();
}

bool TextBox::isEmpty() const
{
    return document()->characterCount() <= 1;
}

int TextBox::textLength() const
{
    const int separators = document()->blockCount() - 1;
    return document()->characterCount() - 1 + separators - int(m_otherBreaks.size());
}

// The region follows the later changes: a change ahead of it moves its end, one that reaches into
// it makes it grow.
void TextBox::ChangedRegion::add(int changeFrom, int removed, int added)
{
    if (from < 0) {
        from = changeFrom;
        to = changeFrom + added;
        return;
    }
    if (to >= changeFrom + removed)
        to += added - removed;
    else if (to > changeFrom)
        to = changeFrom + added;
    from = std::min(from, changeFrom);
    to = std::max(to, changeFrom + added);
}

// Replaces the cursor's selection with the text, as one edit; the cursor ends after it.
void TextBox::replaceSelection(QTextCursor& cursor, QStringView text)
{
    cursor.beginEditBlock();
    cursor.removeSelectedText();
    Insertion insertion;
    insertion.from = cursor.position();
    insertion.otherBreaks = insertStoredText(cursor, text);
    insertion.to = cursor.position();
    m_insertion = std::move(insertion);
    cursor.endEditBlock();
    m_insertion.reset();
}

// The index of breaks other than CR LF follows every change of the document. Qt reports a change
// as a region replaced by another of a new length; its own layout relies on the same report. The
// box's own insertions say where their breaks went; any other change (typing, undo, an input
// method's text) is read back from the blocks it added.
void TextBox::onContentsChange(int from, int removed, int added)
{
    m_lastChangeEnd = from + added;
    if (m_undoneRegion)
        m_undoneRegion->add(from, removed, added);
    m_displayedLines->blocksChanged(from, from + added);
    const bool known = m_insertion && m_insertion->from == from && m_insertion->to == from + added;
    const std::vector<int> found =
        known ? std::move(m_insertion->otherBreaks) : otherBreaksIn(from, from + added);
    m_insertion.reset();
    const auto first = std::lower_bound(m_otherBreaks.begin(), m_otherBreaks.end(), from);
    const auto last = std::lower_bound(first, m_otherBreaks.end(), from + removed);
    std::for_each(last, m_otherBreaks.end(), [shift = added - removed](int& at) { at += shift; });
    m_otherBreaks.insert(m_otherBreaks.erase(first, last), found.begin(), found.end());
}

// The separators in [from, to) whose break is not CR LF. A break's kind is a character format;
// the few formats that carry one are looked up once, and a document that has none is not walked.
std::vector<int> TextBox::otherBreaksIn(int from, int to) const
{
    std::vector<bool> carriesBreak;
    const QList<QTextFormat> formats = document()->allFormats();
    for (qsizetype index = 0; index < formats.size(); ++index) {
        if (formats[index].hasProperty(TerminatorProperty)) {
            carriesBreak.resize(formats.size());
            carriesBreak[index] = true;
        }
    }
    std::vector<int> found;
    if (carriesBreak.empty())
        return found;
    QTextBlock block = document()->findBlock(from);
    int separator = block.position() + block.length() - 1; // the one ending the block
    for (block = block.next(); block.isValid() && separator < to;
         separator += block.length(), block = block.next()) {
        const auto index = std::size_t(block.charFormatIndex());
        if (index < carriesBreak.size() && carriesBreak[index])
            found.push_back(separator);
    }
    return found;
}

int TextBox::storedPosition(int position) const
{
    const int separators = document()->findBlock(position).blockNumber();
    const auto otherBreaks =
        std::lower_bound(m_otherBreaks.begin(), m_otherBreaks.end(), position) -
        m_otherBreaks.begin();
    return position + separators - int(otherBreaks);
}

// The last document position at or before the stored one: a position between the CR and the LF
// of a break stands for the position before the break.
int TextBox::documentPosition(int stored) const
{
    int low = 0;
    int high = document()->characterCount() - 1;
    while (low < high) {
        const int middle = low + (high - low + 1) / 2;
        if (storedPosition(middle) <= stored)
            low = middle;
        else
            high = middle - 1;
    }
    return low;
}

// Qt gives the text with U+2029 for each block separator (the lines themselves never hold one,
// see lineBreakLength()); each becomes the break it stands for. The document's whole raw text is
// one copy of its buffer, where a cursor's selected text looks up every piece of the range again
// from the root of the document's tree: for 32,767 empty lines 0.3 ms against 6.5 ms.
QString TextBox::storedText(int from, int to, LineEnds lineEnds) const
{
    const QString whole = document()->toRawText();
    const QStringView raw = QStringView(whole).sliced(from, to - from);
    if (lineEnds == LineEnds::Desktop)
        return raw.toString().replace(QChar::ParagraphSeparator, u'\n');
    // No break is longer than CR LF, so the text fits in the raw text with two characters for
    // every separator. The characters are copied one by one: a call per line would cost more
    // than the copy in a document of short lines.
    QString text(raw.size() + raw.count(QChar::ParagraphSeparator), Qt::Uninitialized);
    QChar* out = text.data();
    // The block after a separator is needed only for a break that is not CR LF. The separators
    // come in document order, so that block and the next such break are found by stepping on
    // from the last ones, not by a search for each; blocks are stepped over only up to the last
    // such break.
    QTextBlock block = document()->findBlock(from);
    int blocksAhead = 0;
    auto otherBreak = std::lower_bound(m_otherBreaks.begin(), m_otherBreaks.end(), from);
    for (qsizetype i = 0; i < raw.size(); ++i) {
        if (raw[i] != QChar::ParagraphSeparator) {
            *out++ = raw[i];
            continue;
        }
        ++blocksAhead;
        const int separator = from + int(i);
        while (otherBreak != m_otherBreaks.end() && *otherBreak < separator)
            ++otherBreak;
        if (otherBreak == m_otherBreaks.end() || *otherBreak != separator) {
            *out++ = u'\r';
            *out++ = u'\n';
            continue;
        }
        for (; blocksAhead > 0; --blocksAhead)
            block = block.next();
        const QString lineBreak = terminator(block);
        out = std::copy(lineBreak.begin(), lineBreak.end(), out);
    }
    text.truncate(out - text.constData());
    return text;
}

int TextBox::selStart() const
{
    return storedPosition(textCursor().selectionStart());
}

void TextBox::setSelStart(int position)
{
    endComposition();
    QTextCursor cursor = textCursor();
    cursor.setPosition(documentPosition(position));
    setTextCursor(cursor);
    ensureCursorVisible();
}

int TextBox::selLength() const
{
    const QTextCursor cursor = textCursor();
    return storedPosition(cursor.selectionEnd()) - storedPosition(cursor.selectionStart());
}

void TextBox::setSelLength(int length)
{
    QTextCursor cursor = textCursor();
    const int start = cursor.selectionStart();
    const int storedStart = storedPosition(start);
    const int storedEnd = length > textLength() - storedStart ? INT_MAX : storedStart + length;
    cursor.setPosition(start);
    cursor.setPosition(std::max(documentPosition(storedEnd), start), QTextCursor::KeepAnchor);
    setTextCursor(cursor);
}

QString TextBox::selText() const
{
    const QTextCursor cursor = textCursor();
    return storedText(cursor.selectionStart(), cursor.selectionEnd(), LineEnds::Stored);
}

void TextBox::setSelText(const QString& text)
{
    if (text.isEmpty() && !textCursor().hasSelection())
        return;
    endComposition();
    startAction();
    const QScopedValueRollback knownEdit(m_knownEdit, true);
    QTextCursor cursor = textCursor();
    replaceSelection(cursor, text);
    setTextCursor(cursor);
    ensureCursorVisible();
}

void TextBox::setSelTextLeavingNoUndo(const QString& text)
{
    // With undo off the edit leaves no undo step, and switching it off empties the undo buffer.
    document()->setUndoRedoEnabled(false);
    setSelText(text);
    document()->setUndoRedoEnabled(true);
}

// ---- One-level undo ----

// Qt keeps every undo step; the box shows only the last action. The stack is emptied when an
// action the box knows about begins, which keeps it short, and an edit the box did not start
// (a cut, an input method's text, a context menu command) opens an action of its own in
// onUndoCommandAdded().
//
// QTextDocument::availableUndoSteps() counts Qt's undo commands, of which one edit block may hold
// many, and availableRedoSteps() is one short; so the current action is "every command above
// m_actionBase": one undo() reverts a whole edit block, and redo runs while redo is available.
void TextBox::startAction()
{
    document()->clearUndoRedoStacks();
    m_actionBase = 0;
    m_undone = false;
    m_typingEnd = -1;
    m_compositionAction = false;
}

void TextBox::onUndoCommandAdded()
{
    if (m_knownEdit)
        return;
    m_actionBase = document()->availableUndoSteps() - 1;
    m_undone = false;
    m_typingEnd = -1;
    m_compositionAction = false;
}

bool TextBox::canUndoLastEdit() const
{
    return m_undone ? document()->isRedoAvailable()
                    : document()->availableUndoSteps() > m_actionBase;
}

void TextBox::undoLastEdit()
{
    endComposition();
    if (!canUndoLastEdit())
        return;
    // An action may hold many of Qt's steps; the box is laid out once, after the last. (Qt's
    // undo with a cursor would lay out the cursor's paragraph at every step.) The caret ends
    // where the last step's change ends: where undone typing began, after restored text.
    const ShownBlocks shownBefore = shownBlocks();
    m_undoneRegion.emplace();
    m_layout->holdLayout(true);
    if (m_undone) {
        while (document()->isRedoAvailable())
            document()->redo();
    } else {
        while (document()->availableUndoSteps() > m_actionBase)
            document()->undo();
    }
    m_layout->holdLayout(false);
    repaintChangedBlocks(shownBefore, *m_undoneRegion);
    m_undoneRegion.reset();
    QTextCursor cursor = textCursor();
    cursor.setPosition(m_lastChangeEnd);
    setTextCursor(cursor);
    ensureCursorVisible();
    m_undone = !m_undone;
    m_typingEnd = -1;
}

// The blocks in view: the number of the first and the height of each, laying out any not laid
// out yet (as the next paint would).
TextBox::ShownBlocks TextBox::shownBlocks() const
{
    ShownBlocks shown{firstVisibleBlock().blockNumber(), document()->blockCount(), {}};
    qreal top = contentOffset().y();
    for (QTextBlock block = firstVisibleBlock(); block.isValid() && top <= viewport()->height();
         block = block.next()) {
        const qreal height = blockBoundingRect(block).height();
        shown.heights.push_back(height);
        top += height;
    }
    return shown;
}

// Where nothing in view moved, only the changed blocks in view are painted again; otherwise the
// whole view is.
void TextBox::repaintChangedBlocks(const ShownBlocks& before, const ChangedRegion& changed)
{
    const ShownBlocks after = shownBlocks();
    if (after.firstNumber != before.firstNumber || after.blockCount != before.blockCount ||
        after.heights != before.heights) {
        viewport()->update();
        return;
    }
    if (changed.from < 0)
        return;
    const int end = document()->characterCount() - 1;
    const int firstChanged = document()->findBlock(std::min(changed.from, end)).blockNumber();
    const int lastChanged = document()->findBlock(std::min(changed.to, end)).blockNumber();
    const int lastShown = after.firstNumber + int(after.heights.size()) - 1;
    QTextBlock block = document()->findBlockByNumber(std::max(firstChanged, after.firstNumber));
    for (; block.isValid() && block.blockNumber() <= std::min(lastChanged, lastShown);
         block = block.next()) {
        const QRectF shown = blockBoundingGeometry(block).translated(contentOffset());
        repaintBand(shown.top(), shown.bottom());
    }
}

// The view's full width between the two heights, in viewport coordinates.
void TextBox::repaintBand(qreal top, qreal bottom)
{
    viewport()->update(QRectF(0, top, viewport()->width(), bottom - top).toAlignedRect());
}

// ---- Keys ----

bool TextBox::event(QEvent* event)
{
    if (event->type() == QEvent::ShortcutOverride) {
        event->setAccepted(boxClaimsKey(static_cast<QKeyEvent*>(event)));
        return true;
    }
    return QPlainTextEdit::event(event);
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
        QPlainTextEdit::keyPressEvent(event);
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
    const QTextCursor cursor = textCursor();
    const bool continuesRun = !cursor.hasSelection() && cursor.position() == m_typingEnd;
    const bool edits = keyEditsText(event);
    if (edits && !continuesRun)
        startAction();

    const QScopedValueRollback knownEdit(m_knownEdit, true);
    if (isEnterKey(event->key()) && !isReadOnly())
        insertLineBreak();
    else
        QPlainTextEdit::keyPressEvent(event);
    if (edits)
        m_typingEnd = textCursor().position();
}

bool TextBox::keyEditsText(const QKeyEvent* event) const
{
    if (isReadOnly())
        return false;
    const QTextCursor cursor = textCursor();
    switch (event->key()) {
    case Qt::Key_Backspace:
        return cursor.hasSelection() || cursor.position() > 0;
    case Qt::Key_Delete:
        return cursor.hasSelection() || !cursor.atEnd();
    default:
        return true;
    }
}

// Enter makes a CR LF break whatever break ends the current line; Qt would give the new separator
// the caret's format, which at the start of a line is that line's break, and Shift+Enter would
// insert U+2028.
void TextBox::insertLineBreak()
{
    QTextCursor cursor = textCursor();
    cursor.insertBlock(QTextBlockFormat(), breakFormat(CrLf));
    setTextCursor(cursor);
    ensureCursorVisible();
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
    const bool edits = takesInput && (commits || textCursor().hasSelection());
    if (edits && !m_compositionAction)
        startAction();
    {
        const QScopedValueRollback knownEdit(m_knownEdit, m_knownEdit || edits);
        const QScopedValueRollback quiet(m_quiet, m_quiet || !edits);
        QPlainTextEdit::inputMethodEvent(event);
    }
    m_compositionAction = (m_compositionAction || edits) && !preeditText().isEmpty();
}

QString TextBox::preeditText() const
{
    return textCursor().block().layout()->preeditAreaText();
}

// The program's own edits end a composition first, as a click in the text does: the input method
// commits what it composed, and a preedit it leaves behind is dropped.
void TextBox::endComposition()
{
    if (preeditText().isEmpty())
        return;
    if (hasFocus())
        QGuiApplication::inputMethod()->commit();
    if (preeditText().isEmpty())
        return;
    const QScopedValueRollback quiet(m_quiet, true);
    QTextCursor cursor = textCursor();
    cursor.beginEditBlock();
    QTextLayout* layout = cursor.block().layout();
    layout->setPreeditArea(-1, QString());
    layout->clearFormats();
    cursor.endEditBlock();
    m_compositionAction = false;
}

void TextBox::keyReleaseEvent(QKeyEvent* event)
{
    // X11 repeats a held key as release and press pairs; the original saw one release.
    if (!event->isAutoRepeat())
        Q_EMIT keyUp(virtualKeyCode(event), shiftMask(event->modifiers()));
    QPlainTextEdit::keyReleaseEvent(event);
}

// ---- Mouse, clipboard, drag and drop ----

void TextBox::mouseReleaseEvent(QMouseEvent* event)
{
    QPlainTextEdit::mouseReleaseEvent(event);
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
    // Qt's menu undoes one step of its own history and offers redo; the box's undo is one level.
    for (QAction* action : menu->actions()) {
        if (action->objectName() == u"edit-redo") {
            menu->removeAction(action);
        } else if (action->objectName() == u"edit-undo") {
            disconnect(action, &QAction::triggered, nullptr, nullptr);
            connect(action, &QAction::triggered, this, &TextBox::undoLastEdit);
            action->setEnabled(canUndoLastEdit());
        }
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

QMimeData* TextBox::createMimeDataFromSelection() const
{
    auto* mime = new QMimeData;
    const QTextCursor cursor = textCursor();
    mime->setText(storedText(cursor.selectionStart(), cursor.selectionEnd(), LineEnds::Desktop));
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
    QPlainTextEdit::changeEvent(event);
    const bool paletteChanged =
        event->type() == QEvent::PaletteChange || event->type() == QEvent::ApplicationPaletteChange;
    if (paletteChanged && !m_applyingColors)
        applyColors();
}

int TextBox::alignment() const
{
    const Qt::Alignment horizontal =
        document()->defaultTextOption().alignment() & Qt::AlignHorizontal_Mask;
    if (horizontal & Qt::AlignRight)
        return 1;
    if (horizontal & Qt::AlignHCenter)
        return 2;
    return 0;
}

void TextBox::setAlignment(int alignment)
{
    if (alignment < 0 || alignment > 2)
        throw std::out_of_range("alignment out of range");
    QTextOption option = document()->defaultTextOption();
    option.setAlignment(alignment == 1   ? Qt::AlignRight
                        : alignment == 2 ? Qt::AlignHCenter
                                         : Qt::AlignLeft);
    document()->setDefaultTextOption(option);
    m_displayedLines->measureWhenIdle();
}

int TextBox::displayedLineCount() const
{
    return m_displayedLines->count();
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
