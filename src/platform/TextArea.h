#pragma once

#include "platform/TextBuffer.h"
#include "platform/TextView.h"

#include <QAbstractScrollArea>
#include <QBasicTimer>
#include <QTimer>

#include <optional>

class QMenu;
class QMimeData;

namespace platform {

// A multi-line plain text editor over a TextBuffer: what it costs is what the lines on screen
// cost, whatever the length of the text or of its paragraphs. Positions are those of the text
// as stored, a CR LF break two characters; the caret never stands inside a CR LF or a surrogate
// pair. Lines wrap at the window's width; there is only a vertical scroll bar. It has no undo:
// every change is reported with the text it replaced, for the owner to keep what it needs.
class TextArea : public QAbstractScrollArea {
    Q_OBJECT

public:
    explicit TextArea(QWidget* parent = nullptr);

    const QString& text() const { return m_buffer.text(); }
    // Replaces the whole text; the caret goes to the start.
    void setText(const QString& text);
    // Replaces `length` characters from `from` with `with`; the caret ends after it.
    void replace(qsizetype from, qsizetype length, const QString& with);
    // Replaces the selection, or inserts at the caret.
    void insert(const QString& text);
    // Changes between these two calls are repainted together, when the last ends: only the
    // lines whose text differs from before the first.
    void beginChanges();
    void endChanges();

    qsizetype caret() const { return m_caret; }
    qsizetype anchor() const { return m_anchor; }
    qsizetype selectionStart() const { return std::min(m_anchor, m_caret); }
    qsizetype selectionEnd() const { return std::max(m_anchor, m_caret); }
    bool hasSelection() const { return m_anchor != m_caret; }
    QString selectedText() const;
    // Selects from the anchor to the caret, both moved out of a CR LF or a surrogate pair.
    void setSelection(qsizetype anchor, qsizetype caret);
    void selectAll();
    // Scrolls the least that shows the caret's line.
    void ensureCaretVisible();
    // The caret's rectangle in the viewport.
    QRect caretRect() const;
    // The rectangle of the character at the position, and the position nearest to a point, in
    // the viewport.
    QRect characterRect(qsizetype position);
    qsizetype positionAt(QPoint point);

    // The text an input method is composing at the caret; empty when no composition is open.
    const QString& preeditText() const { return m_preedit; }
    // Drops a composition the input method left open, changing no text.
    void dropComposition();

    bool isReadOnly() const { return m_readOnly; }
    void setReadOnly(bool readOnly);
    void setTextAlignment(Qt::Alignment alignment);
    // Lines as displayed, wrapped lines counted separately; breaks every line not broken yet.
    int displayedLineCount();

    void cut();
    void copy() const;
    void paste();

Q_SIGNALS:
    // Every change of the text: `removed` (the text replaced) at `from` gave way to `added`
    // characters.
    void textReplaced(qsizetype from, const QString& removed, qsizetype added);
    void selectionChanged();

protected:
    // Clipboard and drops go through these, as in Qt's text editors.
    virtual bool canInsertFromMimeData(const QMimeData* source) const;
    virtual void insertFromMimeData(const QMimeData* source);
    virtual QMimeData* createMimeDataFromSelection() const;
    // Undo, cut, copy, paste, delete and select all, in the desktop's language.
    QMenu* createStandardContextMenu();

    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    // The position one step to the right or left: a character (with its combining marks), a
    // whole line break, or a word with `words`.
    qsizetype nextPosition(qsizetype from, bool words) const;
    qsizetype previousPosition(qsizetype from, bool words) const;
    qsizetype validPosition(qsizetype position) const;
    // Replaces the text as replace() does; the caret goes to `caret` if given, else after the
    // replacement.
    void replaceText(qsizetype from, qsizetype length, const QString& with,
                     std::optional<qsizetype> caret);
    bool moveCaret(const QKeyEvent* event);
    bool editByKey(const QKeyEvent* event);
    void moveTo(qsizetype position, bool extend);
    qsizetype lineEndForCaret(TextView::Line line);
    int visibleRows() const;
    void applyGeometry();
    void updateScrollBar();
    void breakLinesWhenIdle();
    void restartBlink();
    void copyToSelectionClipboard() const;
    // The text of each displayed line on screen, from the top.
    QStringList shownLines();
    void repaintChangedLines(const QStringList& before, const QStringList& after);
    // Tells a screen reader what changed.
    void notifyAccessibility(qsizetype from, const QString& removed, const QString& added);
    QPointF textOrigin() const;

    TextBuffer m_buffer;
    TextView m_view{m_buffer};
    qsizetype m_anchor = 0;
    qsizetype m_caret = 0;
    // Where Up and Down keep the caret, across lines shorter than that.
    qreal m_goalX = -1;
    bool m_readOnly = false;
    bool m_selectingByMouse = false;
    bool m_caretShown = true;
    QString m_preedit;
    int m_preeditCursor = 0;
    QBasicTimer m_blink;
    QTimer m_idleBreaking;
    // What stood on screen when the open changes began.
    int m_changesOpen = 0;
    QStringList m_shownBefore;
    TextView::Line m_topBefore;
    bool m_repaintWhole = false;
    QRect m_caretBefore;
    // The scroll bar's value as the view last set it, so that setting it moves nothing.
    bool m_settingScrollBar = false;
};

} // namespace platform
