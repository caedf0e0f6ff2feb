#pragma once

#include "platform/TextArea.h"

#include <QStringList>

#include <cstdint>
#include <vector>

class QKeyEvent;

namespace platform {

// The modifier mask of key and mouse events: Shift 1, Ctrl 2, Alt 4, added together.
enum ShiftMask { ShiftMaskShift = 1, ShiftMaskCtrl = 2, ShiftMaskAlt = 4 };

int shiftMask(Qt::KeyboardModifiers modifiers);

// The virtual-key code of the physical key of an event (A-Z 65-90, digits 48-57, keypad digits
// 96-105, F1-F24 112-135, comma 188, full stop 190, ...); 0 when the key has none.
int virtualKeyCode(const QKeyEvent* event);

// Text on the clipboard, as the text box pastes it: only the desktop's plain-text formats count.
// Whether the clipboard offers text at all, empty text included.
bool clipboardOffersText();
// What the clipboard offers, read in one look: whether it offers text, and the text up to its
// first NUL (empty when it offers none). On X11 both wait for the clipboard's owner: see
// ClipboardMonitor.h.
struct ClipboardTextOffer {
    bool offersText = false;
    QString text;
};
ClipboardTextOffer clipboardTextOffer();

// A multi-line edit box with the behaviour of the original desktop's edit control: positions
// count a line break as the characters that make it up, the text round-trips exactly, undo
// has one level, and the formatting belongs to the whole box.
class TextBox : public TextArea {
    Q_OBJECT

public:
    explicit TextBox(QWidget* parent = nullptr);

    // The text as stored: a CR LF break is two characters, a lone LF or CR one.
    QString text() const;
    // Replaces the whole text; empties the undo buffer; raises change().
    void setText(const QString& text);
    // Whether the box is empty, without copying the text.
    bool isEmpty() const;
    // The length of text(), without building it.
    int textLength() const;

    // The selection in positions of text(). selStart() is always the lower end.
    int selStart() const;
    // Collapses the selection at the position (clamped to the text) and scrolls it into view.
    void setSelStart(int position);
    int selLength() const;
    // Extends the selection forward from selStart().
    void setSelLength(int length);
    QString selText() const;
    // Replaces the selection or inserts at the caret; one undo action; the caret ends after it.
    void setSelText(const QString& text);
    // Replaces the selection as setSelText() does, but leaves nothing to undo, as setText() does.
    void setSelTextLeavingNoUndo(const QString& text);

    // One-level undo: reverts the last edit action; a second call re-applies it.
    void undoLastEdit();

    // Whole-box attributes. Font names pass through the font stand-ins (Fixedsys, 宋体, ...).
    QString fontName() const;
    void setFontName(const QString& name);
    float fontSize() const;
    // Sizes from above 0 to 2160 points; any other value throws std::out_of_range.
    void setFontSize(float points);
    bool fontBold() const;
    void setFontBold(bool on);
    bool fontItalic() const;
    void setFontItalic(bool on);
    bool fontUnderline() const;
    void setFontUnderline(bool on);
    bool fontStrikethru() const;
    void setFontStrikethru(bool on);
    // 0x00BBGGRR, or 0x800000nn for a system colour resolved through the palette when painted.
    std::uint32_t foreColor() const;
    void setForeColor(std::uint32_t color);
    std::uint32_t backColor() const;
    void setBackColor(std::uint32_t color);
    // 0 left, 1 right, 2 centre; any other value throws std::out_of_range.
    int alignment() const;
    void setAlignment(int alignment);

    // Lines as displayed: wrapped lines count separately; an empty box has one line.
    int displayedLineCount() const;

Q_SIGNALS:
    // Every change of the content, typed or made by the program.
    void change();
    // The key's virtual-key code and the shift mask; the key is then handled by the box.
    void keyDown(int keyCode, int shift);
    void keyUp(int keyCode, int shift);
    // button: 1 left, 2 right, 4 middle; x and y in twips.
    void mouseUp(int button, int shift, double x, double y);
    // A list of files dropped from a file manager, whose first item is a local file: every item
    // as a local path, or as an empty path where it is not a local file.
    void filesDropped(const QStringList& paths);

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;
    QMimeData* createMimeDataFromSelection() const override;
    void changeEvent(QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void onTextReplaced(qsizetype from, const QString& removed, qsizetype added);

    bool runEditKey(const QKeyEvent* event);
    void typeKey(QKeyEvent* event);
    bool keyEditsText(const QKeyEvent* event) const;

    void endComposition();

    // The one-level undo: the changes of the current action, each with the text it replaced.
    struct Step {
        qsizetype from;
        QString removed;
        QString inserted;
    };
    void startAction();
    bool canUndoLastEdit() const;
    // The region of the text a series of changes reached, in positions after them.
    struct ChangedRegion {
        qsizetype from = -1;
        qsizetype to = -1;
        void add(qsizetype at, qsizetype removed, qsizetype added);
    };

    void applyFont(const QString& name, float points);
    void setFontStyle(void (QFont::*setter)(bool), bool on);
    void applyColors();

    QString m_fontName;
    float m_fontSize = 9;
    std::uint32_t m_foreColor;
    std::uint32_t m_backColor;
    int m_alignment = 0;

    std::vector<Step> m_action;
    // Whether the last action stands undone, so that the next undoLastEdit() re-applies it.
    bool m_undone = false;
    // Set while an undo or redo replays the action's changes.
    bool m_replaying = false;
    // Where the caret stood after the last typed key of a run of typing; -1 when no run is open.
    qsizetype m_typingEnd = -1;
    // Whether the current action began with the composition still open, so that its commit joins
    // it.
    bool m_compositionAction = false;
    // Set while the box makes an edit whose undo action it has already decided.
    bool m_knownEdit = false;
    // Set while content changes must not raise change() (setText raises it once at the end).
    bool m_quiet = false;
    bool m_applyingColors = false;
};

} // namespace platform
