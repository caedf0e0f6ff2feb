#include "platform/TextArea.h"

#include "platform/TextAreaAccessible.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QScrollBar>
#include <QStyleHints>
#include <QTextBoundaryFinder>

#include <cmath>

namespace platform {

namespace {

// The space between the text and the box's edges, as Qt's text editors leave it.
constexpr int Margin = 4;
// How far around the caret a word is looked for: enough for any word a person types.
constexpr int WordReach = 256;
// Each slice of idle time breaking lines not on screen, in milliseconds.
constexpr int IdleSlice = 2;
// How long after an edit the idle breaking starts, in milliseconds: time for the edit's paint to
// go first, so that a key never waits for lines off screen.
constexpr int IdleAfterEdit = 10;

bool isPrintable(const QString& text)
{
    return !text.isEmpty() && text.front() >= u' ' && text.front() != u'\x7f';
}

} // namespace

TextArea::TextArea(QWidget* parent) : QAbstractScrollArea(parent)
{
    static const bool accessible = (TextAreaAccessible::install(), true);
    Q_UNUSED(accessible);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setAttribute(Qt::WA_InputMethodEnabled);
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setCursor(Qt::IBeamCursor);
    viewport()->setBackgroundRole(QPalette::Base);
    m_idleBreaking.setSingleShot(true);
    connect(&m_idleBreaking, &QTimer::timeout, this, &TextArea::breakLinesWhenIdle);
    applyGeometry();
}

// ---- Text and selection ----

void TextArea::setText(const QString& text)
{
    // The caret goes straight to the start: placed after the text first, it would have the
    // lines broken all the way to the end.
    replaceText(0, m_buffer.size(), text, 0);
    m_view.setTop({0, 0});
    updateScrollBar();
    viewport()->update();
}

void TextArea::replace(qsizetype from, qsizetype length, const QString& with)
{
    replaceText(from, length, with, std::nullopt);
}

void TextArea::replaceText(qsizetype from, qsizetype length, const QString& with,
                           std::optional<qsizetype> caret)
{
    from = std::clamp<qsizetype>(from, 0, m_buffer.size());
    length = std::clamp<qsizetype>(length, 0, m_buffer.size() - from);
    if (length == 0 && with.isEmpty())
        return; // nothing to change: no change to report
    beginChanges();
    const TextBuffer::ParagraphChange change = m_buffer.replace(from, length, with);
    const QString& removed = change.removedText;
    m_view.textReplaced(change, from, length, with.size());
    m_anchor = m_caret = caret.value_or(from + with.size());
    m_goalX = -1;
    endChanges();
    restartBlink();
    m_idleBreaking.start(IdleAfterEdit);
    notifyAccessibility(from, removed, with);
    if (hasFocus())
        QGuiApplication::inputMethod()->update(Qt::ImQueryInput);
    Q_EMIT textReplaced(from, removed, with.size());
    Q_EMIT selectionChanged();
}

void TextArea::insert(const QString& text)
{
    replace(selectionStart(), selectionEnd() - selectionStart(), text);
    ensureCaretVisible();
}

QString TextArea::selectedText() const
{
    return m_buffer.text().mid(selectionStart(), selectionEnd() - selectionStart());
}

qsizetype TextArea::validPosition(qsizetype position) const
{
    position = std::clamp<qsizetype>(position, 0, m_buffer.size());
    const QString& text = m_buffer.text();
    if (position > 0 && position < text.size() &&
        ((text[position - 1] == u'\r' && text[position] == u'\n') ||
         (text[position - 1].isHighSurrogate() && text[position].isLowSurrogate())))
        --position;
    return position;
}

void TextArea::setSelection(qsizetype anchor, qsizetype caret)
{
    anchor = validPosition(anchor);
    caret = validPosition(caret);
    if (anchor == m_anchor && caret == m_caret)
        return;
    m_anchor = anchor;
    m_caret = caret;
    viewport()->update();
    restartBlink();
    QGuiApplication::inputMethod()->update(Qt::ImCursorRectangle | Qt::ImCursorPosition |
                                           Qt::ImAnchorPosition | Qt::ImCurrentSelection);
    if (QAccessible::isActive()) {
        QAccessibleTextCursorEvent moved(this, int(m_caret));
        QAccessible::updateAccessibility(&moved);
        QAccessibleTextSelectionEvent selected(this, int(selectionStart()), int(selectionEnd()));
        QAccessible::updateAccessibility(&selected);
    }
    Q_EMIT selectionChanged();
}

void TextArea::notifyAccessibility(qsizetype from, const QString& removed, const QString& added)
{
    if (!QAccessible::isActive())
        return;
    QAccessibleTextUpdateEvent update(this, int(from), removed, added);
    QAccessible::updateAccessibility(&update);
}

void TextArea::selectAll()
{
    setSelection(0, m_buffer.size());
    copyToSelectionClipboard();
}

void TextArea::moveTo(qsizetype position, bool extend)
{
    setSelection(extend ? m_anchor : position, position);
    ensureCaretVisible();
}

// ---- Geometry and scrolling ----

QPointF TextArea::textOrigin() const
{
    return {Margin, Margin};
}

int TextArea::visibleRows() const
{
    return std::max(1, int((viewport()->height() - Margin) / m_view.lineHeight()));
}

void TextArea::applyGeometry()
{
    LineGeometry geometry = m_view.geometry();
    geometry.font = font();
    geometry.width = std::max(1, viewport()->width() - 2 * Margin);
    geometry.option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    m_view.setGeometry(geometry);
    updateScrollBar();
    viewport()->update();
    breakLinesWhenIdle();
}

void TextArea::setTextAlignment(Qt::Alignment alignment)
{
    LineGeometry geometry = m_view.geometry();
    geometry.option.setAlignment(alignment);
    m_view.setGeometry(geometry);
    viewport()->update();
}

void TextArea::setReadOnly(bool readOnly)
{
    m_readOnly = readOnly;
    setAttribute(Qt::WA_InputMethodEnabled, !readOnly);
    viewport()->setCursor(readOnly ? Qt::ArrowCursor : Qt::IBeamCursor);
}

void TextArea::updateScrollBar()
{
    QScrollBar* bar = verticalScrollBar();
    const int rows = visibleRows();
    m_settingScrollBar = true;
    bar->setRange(0, std::max(0, m_view.lineTotal() - rows));
    bar->setPageStep(rows);
    bar->setSingleStep(1);
    const int topNumber = m_view.lineNumber(m_view.top());
    bar->setValue(topNumber);
    m_settingScrollBar = false;
    // Text gone from the end leaves no blank screen below it: the view follows the scroll bar.
    if (bar->value() != topNumber) {
        m_view.setTop(m_view.lineNumbered(bar->value()));
        viewport()->update();
    }
}

void TextArea::scrollContentsBy(int, int dy)
{
    if (m_settingScrollBar || dy == 0)
        return;
    m_view.setTop(m_view.lineNumbered(verticalScrollBar()->value()));
    viewport()->update();
    QGuiApplication::inputMethod()->update(Qt::ImCursorRectangle);
}

void TextArea::ensureCaretVisible()
{
    const TextView::Line line = m_view.lineOf(m_caret);
    const int rows = visibleRows();
    const int row = m_view.rowOf(line, rows + 1);
    if (row < 0)
        m_view.setTop(line);
    else if (row >= rows)
        m_view.setTop(m_view.lineBelow(line, 1 - rows));
    else
        return;
    updateScrollBar();
    viewport()->update();
}

QRect TextArea::caretRect() const
{
    auto& view = const_cast<TextView&>(m_view);
    return view.caretRect(m_caret, 1, m_preeditCursor, visibleRows() + 1)
        .translated(textOrigin())
        .toAlignedRect();
}

int TextArea::displayedLineCount()
{
    m_view.lines().breakRemaining(QDeadlineTimer::Forever);
    return m_view.lineTotal();
}

// Lines not on screen are broken a slice at a time while nothing else waits, so that the scroll
// bar's estimate becomes a count.
void TextArea::breakLinesWhenIdle()
{
    // The scroll bar takes the counts once they are all known: one repaint of it, not one a slice.
    if (m_view.lines().breakRemaining(QDeadlineTimer(IdleSlice))) {
        m_idleBreaking.stop();
        updateScrollBar();
    } else {
        m_idleBreaking.start(0);
    }
}

// ---- Painting ----

void TextArea::beginChanges()
{
    if (m_changesOpen++ > 0)
        return;
    m_shownBefore = shownLines();
    m_topBefore = m_view.top();
    m_repaintWhole = hasSelection();
    m_caretBefore = caretRect();
}

void TextArea::endChanges()
{
    if (--m_changesOpen > 0)
        return;
    updateScrollBar();
    if (m_repaintWhole || !(m_view.top() == m_topBefore))
        viewport()->update();
    else
        repaintChangedLines(m_shownBefore, shownLines());
    viewport()->update(m_caretBefore.adjusted(-1, 0, 1, 0));
    m_shownBefore.clear();
}

QStringList TextArea::shownLines()
{
    QStringList lines;
    TextView::Line line = m_view.top();
    for (int row = 0; row <= visibleRows(); ++row) {
        const qsizetype start = m_view.lineStart(line);
        lines.append(m_buffer.text().mid(start, m_view.lineEnd(line) - start));
        const TextView::Line next = m_view.lineBelow(line, 1);
        if (next == line)
            break;
        line = next;
    }
    return lines;
}

// Repaints the rows whose text an edit changed: a letter typed repaints its line, a line broken
// or joined every line below it.
void TextArea::repaintChangedLines(const QStringList& before, const QStringList& after)
{
    const qsizetype rows = std::max(before.size(), after.size());
    qsizetype first = 0;
    while (first < rows && first < before.size() && first < after.size() &&
           before[first] == after[first])
        ++first;
    if (first == rows)
        return;
    qsizetype last = rows - 1;
    while (last > first && last < before.size() && last < after.size() &&
           before[last] == after[last])
        --last;
    const qreal height = m_view.lineHeight();
    const int top = int(textOrigin().y() + qreal(first) * height);
    const int bottom = before.size() == after.size()
                           ? int(std::ceil(textOrigin().y() + qreal(last + 1) * height))
                           : viewport()->height();
    viewport()->update(QRect(0, top, viewport()->width(), bottom - top + 1));
}

void TextArea::paintEvent(QPaintEvent* event)
{
    QPainter painter(viewport());
    const QRectF exposed = QRectF(event->rect()).translated(-textOrigin());
    painter.translate(textOrigin());
    const QPalette& colors = palette();
    m_view.draw(painter, exposed, selectionStart(), selectionEnd(),
                {colors.color(QPalette::Text), colors.color(QPalette::Highlight),
                 colors.color(QPalette::HighlightedText)});
    if (hasFocus() && m_caretShown && !m_readOnly)
        painter.fillRect(m_view.caretRect(m_caret, 1, m_preeditCursor, visibleRows() + 1),
                         colors.color(QPalette::Text));
    if (exposed.contains(QRectF(QPointF(0, 0), QSizeF(viewport()->size()))))
        m_view.dropHiddenLayouts();
}

void TextArea::restartBlink()
{
    m_caretShown = true;
    const int flash = QGuiApplication::styleHints()->cursorFlashTime();
    if (flash > 0 && hasFocus())
        m_blink.start(flash / 2, this);
    else
        m_blink.stop();
    viewport()->update(caretRect().adjusted(-1, 0, 1, 0));
}

void TextArea::timerEvent(QTimerEvent* event)
{
    if (event->timerId() != m_blink.timerId()) {
        QAbstractScrollArea::timerEvent(event);
        return;
    }
    m_caretShown = !m_caretShown;
    viewport()->update(caretRect().adjusted(-1, 0, 1, 0));
}

void TextArea::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    if (viewport()->width() - 2 * Margin != int(m_view.geometry().width))
        applyGeometry();
    else
        updateScrollBar();
}

void TextArea::changeEvent(QEvent* event)
{
    QAbstractScrollArea::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        applyGeometry();
}

// Focus shows or hides the caret and changes nothing else the area draws: only the caret is
// drawn again (Qt's own handlers would repaint the whole area, a second drawing of a window
// that gets the focus after it was first drawn).
void TextArea::focusInEvent(QFocusEvent* event)
{
    event->accept();
    restartBlink();
}

void TextArea::focusOutEvent(QFocusEvent* event)
{
    event->accept();
    m_blink.stop();
    viewport()->update(caretRect().adjusted(-1, 0, 1, 0));
}

// ---- Keys ----

qsizetype TextArea::nextPosition(qsizetype from, bool words) const
{
    const int paragraph = m_buffer.paragraphAt(from);
    const qsizetype start = m_buffer.paragraphStart(paragraph);
    const qsizetype end = m_buffer.paragraphEnd(paragraph);
    if (from >= end)
        return paragraph + 1 < m_buffer.paragraphCount() ? m_buffer.paragraphStart(paragraph + 1)
                                                         : from;
    const qsizetype windowStart = std::max(start, from - WordReach);
    const QString window =
        m_buffer.text().mid(windowStart, std::min(end, from + WordReach) - windowStart);
    QTextBoundaryFinder finder(words ? QTextBoundaryFinder::Word : QTextBoundaryFinder::Grapheme,
                               window);
    finder.setPosition(from - windowStart);
    qsizetype next = finder.toNextBoundary();
    // A word move goes to the start of the next word, over the spaces after this one.
    while (words && next > 0 && next < window.size() && window[next].isSpace())
        next = finder.toNextBoundary();
    return next < 0 ? end : windowStart + next;
}

qsizetype TextArea::previousPosition(qsizetype from, bool words) const
{
    const int paragraph = m_buffer.paragraphAt(from);
    const qsizetype start = m_buffer.paragraphStart(paragraph);
    if (from <= start)
        return paragraph > 0 ? m_buffer.paragraphEnd(paragraph - 1) : from;
    const qsizetype windowStart = std::max(start, from - WordReach);
    const QString window = m_buffer.text().mid(windowStart, from - windowStart);
    QTextBoundaryFinder finder(words ? QTextBoundaryFinder::Word : QTextBoundaryFinder::Grapheme,
                               window);
    finder.toEnd();
    qsizetype previous = finder.toPreviousBoundary();
    // A word move goes to the start of the word before, over the spaces before the caret.
    while (words && previous > 0 && window[previous].isSpace())
        previous = finder.toPreviousBoundary();
    return previous < 0 ? start : windowStart + previous;
}

// The end of a displayed line as a caret goes there: before the space or line separator a wrapped
// line ends with, since the position after it starts the next line.
qsizetype TextArea::lineEndForCaret(TextView::Line line)
{
    const qsizetype end = m_view.lineEnd(line);
    const bool wrapped = end < m_buffer.paragraphEnd(line.paragraph);
    if (wrapped && end > m_view.lineStart(line) &&
        (m_buffer.text()[end - 1].isSpace() || m_buffer.text()[end - 1] == QChar::LineSeparator))
        return end - 1;
    return end;
}

bool TextArea::moveCaret(const QKeyEvent* event)
{
    const bool extend = event->modifiers() & Qt::ShiftModifier;
    const bool control = event->modifiers() & Qt::ControlModifier;
    const TextView::Line line = m_view.lineOf(m_caret);
    switch (event->key()) {
    case Qt::Key_Left:
        moveTo(!extend && hasSelection() && !control ? selectionStart()
                                                     : previousPosition(m_caret, control),
               extend);
        break;
    case Qt::Key_Right:
        moveTo(!extend && hasSelection() && !control ? selectionEnd()
                                                     : nextPosition(m_caret, control),
               extend);
        break;
    case Qt::Key_Home:
        moveTo(control ? 0 : m_view.lineStart(line), extend);
        break;
    case Qt::Key_End:
        moveTo(control ? m_buffer.size() : lineEndForCaret(line), extend);
        break;
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown: {
        if (control && (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down)) {
            // Ctrl with Up or Down scrolls the view a line and leaves the caret.
            QScrollBar* bar = verticalScrollBar();
            bar->setValue(bar->value() + (event->key() == Qt::Key_Up ? -1 : 1));
            return true;
        }
        const int page = std::max(1, visibleRows() - 1);
        const int lines = event->key() == Qt::Key_Up       ? -1
                          : event->key() == Qt::Key_Down   ? 1
                          : event->key() == Qt::Key_PageUp ? -page
                                                           : page;
        if (m_goalX < 0)
            m_goalX = m_view.caretRect(m_caret, 1, 0, 0).left();
        const TextView::Line target = m_view.lineBelow(line, lines);
        if (target == line) {
            moveTo(lines < 0 ? m_view.lineStart(line) : lineEndForCaret(line), extend);
        } else {
            if (event->key() == Qt::Key_PageUp || event->key() == Qt::Key_PageDown) {
                m_view.setTop(m_view.lineBelow(m_view.top(), lines));
                updateScrollBar();
            }
            const qreal goal = m_goalX;
            moveTo(std::min(m_view.positionIn(target, goal), lineEndForCaret(target)), extend);
            m_goalX = goal;
        }
        return true;
    }
    default:
        return false;
    }
    m_goalX = -1;
    return true;
}

bool TextArea::editByKey(const QKeyEvent* event)
{
    const bool control = event->modifiers() & Qt::ControlModifier;
    switch (event->key()) {
    case Qt::Key_Backspace:
        if (!hasSelection())
            setSelection(m_caret, previousPosition(m_caret, control));
        insert(QString());
        return true;
    case Qt::Key_Delete:
        if (event->modifiers() & Qt::ShiftModifier) {
            cut();
            return true;
        }
        if (!hasSelection())
            setSelection(m_caret, nextPosition(m_caret, control));
        insert(QString());
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        insert(QStringLiteral("\r\n"));
        return true;
    case Qt::Key_Tab:
        insert(QStringLiteral("\t"));
        return true;
    default:
        if (control || (event->modifiers() & (Qt::AltModifier | Qt::MetaModifier)) ||
            !isPrintable(event->text()))
            return false;
        insert(event->text());
        return true;
    }
}

bool TextArea::event(QEvent* event)
{
    // Tab types a tab; it does not move the focus.
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Tab &&
            !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            keyPressEvent(static_cast<QKeyEvent*>(event));
            return true;
        }
    }
    return QAbstractScrollArea::event(event);
}

void TextArea::keyPressEvent(QKeyEvent* event)
{
    if (event == QKeySequence::SelectAll) {
        selectAll();
    } else if (event == QKeySequence::Copy) {
        copy();
    } else if (event == QKeySequence::Cut) {
        if (!m_readOnly)
            cut();
    } else if (event == QKeySequence::Paste) {
        if (!m_readOnly)
            paste();
    } else if (moveCaret(event)) {
        if (event->modifiers() & Qt::ShiftModifier)
            copyToSelectionClipboard();
    } else if (m_readOnly || !editByKey(event)) {
        event->ignore();
        return;
    }
    event->accept();
}

// ---- Mouse ----

QRect TextArea::characterRect(qsizetype position)
{
    position = validPosition(position);
    const int rowLimit = visibleRows() + 1;
    const QRectF start = m_view.caretRect(position, 1, 0, rowLimit);
    const QRectF next = m_view.caretRect(nextPosition(position, false), 1, 0, rowLimit);
    const qreal width = next.top() == start.top() ? std::abs(next.left() - start.left()) : 1;
    return QRectF(start.left(), start.top(), std::max<qreal>(width, 1), start.height())
        .translated(textOrigin())
        .toAlignedRect();
}

qsizetype TextArea::positionAt(QPoint point)
{
    return validPosition(m_view.positionAt(QPointF(point) - textOrigin()));
}

void TextArea::mousePressEvent(QMouseEvent* event)
{
    const qsizetype position = positionAt(event->position().toPoint());
    if (event->button() == Qt::LeftButton) {
        const bool extend = event->modifiers() & Qt::ShiftModifier;
        setSelection(extend ? m_anchor : position, position);
        m_selectingByMouse = true;
        m_goalX = -1;
        event->accept();
    } else if (event->button() == Qt::MiddleButton && !m_readOnly &&
               QGuiApplication::clipboard()->supportsSelection()) {
        setSelection(position, position);
        insertFromMimeData(QGuiApplication::clipboard()->mimeData(QClipboard::Selection));
        event->accept();
    } else {
        event->ignore();
    }
}

void TextArea::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_selectingByMouse || !(event->buttons() & Qt::LeftButton))
        return;
    const QPoint point = event->position().toPoint();
    // Dragged above or below the text, the view follows a line at a time.
    QScrollBar* bar = verticalScrollBar();
    if (point.y() < 0)
        bar->setValue(bar->value() - 1);
    else if (point.y() > viewport()->height())
        bar->setValue(bar->value() + 1);
    setSelection(m_anchor, positionAt(point));
}

void TextArea::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && m_selectingByMouse) {
        m_selectingByMouse = false;
        copyToSelectionClipboard();
    }
}

void TextArea::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const qsizetype at = positionAt(event->position().toPoint());
    const int paragraph = m_buffer.paragraphAt(at);
    const qsizetype start = m_buffer.paragraphStart(paragraph);
    const qsizetype windowStart = std::max(start, at - WordReach);
    const qsizetype windowEnd =
        std::min<qsizetype>(m_buffer.paragraphEnd(paragraph), at + WordReach);
    const QString window = m_buffer.text().mid(windowStart, windowEnd - windowStart);
    QTextBoundaryFinder finder(QTextBoundaryFinder::Word, window);
    finder.setPosition(at - windowStart);
    qsizetype wordStart =
        finder.isAtBoundary() && finder.boundaryReasons() & QTextBoundaryFinder::StartOfItem
            ? finder.position()
            : finder.toPreviousBoundary();
    finder.setPosition(at - windowStart);
    qsizetype wordEnd = finder.toNextBoundary();
    wordStart = wordStart < 0 ? 0 : wordStart;
    wordEnd = wordEnd < 0 ? window.size() : wordEnd;
    setSelection(windowStart + wordStart, windowStart + wordEnd);
    copyToSelectionClipboard();
}

// ---- Clipboard ----

bool TextArea::canInsertFromMimeData(const QMimeData* source) const
{
    return source && source->hasText();
}

void TextArea::insertFromMimeData(const QMimeData* source)
{
    if (source && source->hasText() && !m_readOnly)
        insert(source->text());
}

QMimeData* TextArea::createMimeDataFromSelection() const
{
    auto* mime = new QMimeData;
    mime->setText(selectedText());
    return mime;
}

void TextArea::copy() const
{
    if (hasSelection())
        QGuiApplication::clipboard()->setMimeData(createMimeDataFromSelection());
}

void TextArea::cut()
{
    if (!hasSelection() || m_readOnly)
        return;
    copy();
    insert(QString());
}

// What the clipboard offers goes straight to insertFromMimeData(), which decides what it takes:
// asking first whether it offers text would be one more wait on the clipboard's owner.
void TextArea::paste()
{
    if (!m_readOnly)
        insertFromMimeData(QGuiApplication::clipboard()->mimeData());
}

void TextArea::copyToSelectionClipboard() const
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (hasSelection() && clipboard->supportsSelection())
        clipboard->setMimeData(createMimeDataFromSelection(), QClipboard::Selection);
}

QMenu* TextArea::createStandardContextMenu()
{
    auto* menu = new QMenu(this);
    const auto add = [&](const char* text, const QKeySequence& keys, bool enabled, auto&& run) {
        // Qt's own words for these, with the keys after a tab as its editors show them.
        QString label = QCoreApplication::translate("QWidgetTextControl", text);
        if (!keys.isEmpty())
            label += u'\t' + keys.toString(QKeySequence::NativeText);
        QAction* action = menu->addAction(label);
        action->setEnabled(enabled);
        connect(action, &QAction::triggered, this, run);
        return action;
    };
    const bool editable = !m_readOnly;
    add("&Undo", QKeySequence::Undo, false, [] {})->setObjectName(QStringLiteral("edit-undo"));
    menu->addSeparator();
    add("Cu&t", QKeySequence::Cut, editable && hasSelection(), [this] {
        cut();
    })->setObjectName(QStringLiteral("edit-cut"));
    add("&Copy", QKeySequence::Copy, hasSelection(), [this] {
        copy();
    })->setObjectName(QStringLiteral("edit-copy"));
    add("&Paste", QKeySequence::Paste,
        editable && canInsertFromMimeData(QGuiApplication::clipboard()->mimeData()),
        [this] { paste(); })
        ->setObjectName(QStringLiteral("edit-paste"));
    add("Delete", QKeySequence(), editable && hasSelection(), [this] {
        insert(QString());
    })->setObjectName(QStringLiteral("edit-delete"));
    menu->addSeparator();
    add("Select All", QKeySequence::SelectAll, !m_buffer.text().isEmpty(), [this] {
        selectAll();
    })->setObjectName(QStringLiteral("select-all"));
    return menu;
}

void TextArea::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu* menu = createStandardContextMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

// ---- Input methods ----

void TextArea::inputMethodEvent(QInputMethodEvent* event)
{
    if (m_readOnly) {
        event->ignore();
        return;
    }
    const bool commits = !event->commitString().isEmpty() || event->replacementLength() != 0;
    if (commits || (hasSelection() && !event->preeditString().isEmpty())) {
        if (event->replacementLength() != 0) {
            const qsizetype from = validPosition(m_caret + event->replacementStart());
            setSelection(from, validPosition(from + event->replacementLength()));
        }
        insert(event->commitString());
    }
    m_preedit = event->preeditString();
    m_preeditCursor = int(m_preedit.size());
    for (const QInputMethodEvent::Attribute& attribute : event->attributes()) {
        if (attribute.type == QInputMethodEvent::Cursor)
            m_preeditCursor = attribute.start;
    }
    m_view.setPreedit(m_caret, m_preedit);
    viewport()->update();
    event->accept();
}

void TextArea::dropComposition()
{
    if (m_preedit.isEmpty())
        return;
    m_preedit.clear();
    m_view.setPreedit(-1, QString());
    viewport()->update();
}

QVariant TextArea::inputMethodQuery(Qt::InputMethodQuery query) const
{
    const int paragraph = m_buffer.paragraphAt(m_caret);
    const qsizetype start = m_buffer.paragraphStart(paragraph);
    switch (query) {
    case Qt::ImEnabled:
        return !m_readOnly;
    case Qt::ImCursorRectangle:
        return caretRect().translated(viewport()->pos());
    case Qt::ImFont:
        return font();
    case Qt::ImCursorPosition:
        return int(m_caret - start);
    case Qt::ImAnchorPosition:
        return int(std::clamp(m_anchor, start, qsizetype(m_buffer.paragraphEnd(paragraph))) -
                   start);
    case Qt::ImSurroundingText:
        return m_buffer.paragraphText(paragraph).toString();
    case Qt::ImCurrentSelection:
        return selectedText();
    case Qt::ImAbsolutePosition:
        return int(m_caret);
    case Qt::ImTextBeforeCursor:
        return m_buffer.text().mid(std::max(start, m_caret - WordReach),
                                   m_caret - std::max(start, m_caret - WordReach));
    case Qt::ImTextAfterCursor:
        return m_buffer.text().mid(
            m_caret, std::min<qsizetype>(m_buffer.paragraphEnd(paragraph) - m_caret, WordReach));
    case Qt::ImHints:
        return int(inputMethodHints());
    default:
        return QAbstractScrollArea::inputMethodQuery(query);
    }
}

} // namespace platform
