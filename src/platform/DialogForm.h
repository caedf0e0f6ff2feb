#pragma once

#include <QDialog>

class QCheckBox;
class QKeyEvent;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace platform {

// The key filter of a box that takes only digits: true for a key that types any other character,
// the control characters that Ctrl with a letter types among them (so Ctrl+V neither pastes nor
// Ctrl+Z undoes). Keys that type nothing (arrows, Home, End, Delete, whatever text X11 gives
// them) pass, and so do the keys the dialog itself answers: Enter, Esc and Tab. What Backspace
// does is the caller's choice.
bool typesNonDigit(const QKeyEvent* event);

// A dialog form: a fixed dialog border without minimise and maximise buttons, owned by the main
// window (so it stays out of the task bar and opens centred over it), its client area and every
// control placed in twips, and its labels in the desktop's dialog face, 宋体 9.
//
// Unloading closes and destroys the form, as the close box does: nothing of a dialog outlives
// it. Enter clicks the default button and Esc the cancel button, each only where one is set.
class DialogForm : public QDialog {
    Q_OBJECT

public:
    // `width` and `height` are the client area in twips.
    DialogForm(QWidget* owner, const QString& caption, double width, double height);

    void setDefaultButton(QPushButton* button);
    void setCancelButton(QPushButton* button);

    // Shows the form and returns once it has been unloaded; the owner takes no input meanwhile.
    void showModal();
    // Shows the form beside its owner; both stay usable.
    void showModeless();
    void unload();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QPushButton* m_cancelButton = nullptr;
};

// The controls of dialog forms, created in `parent` (a form or a frame) at twip positions.

// A label; with `autoSize` it takes the size of its caption, keeping its position.
enum class LabelSize { Fixed, AutoSize };
QLabel* addLabel(QWidget* parent, const QString& caption, double left, double top, double width,
                 double height, LabelSize size = LabelSize::Fixed);
// A single-line text box holding at most `maxLength` characters (0: no limit of its own).
QLineEdit* addTextBox(QWidget* parent, double left, double top, double width, double height,
                      int maxLength = 0);
// A locked box that shows a figure on the button face's colour.
QLineEdit* addReadOnlyBox(QWidget* parent, double left, double top, double width, double height);
enum class ListOrder { Unsorted, Sorted };
QListWidget* addListBox(QWidget* parent, double left, double top, double width, double height,
                        ListOrder order = ListOrder::Unsorted);
// Shows `columns` columns across the list's width; items fill each column from top to bottom,
// and the list scrolls sideways when there are more columns than fit.
void setListColumns(QListWidget* list, int columns);
// An editable combo box: a text box with a drop-down list, which completes nothing by itself.
QComboBox* addComboBox(QWidget* parent, double left, double top, double width, double height);
// Check boxes and option buttons take their mnemonic (Alt with the underlined letter) at once,
// as on the original desktop: the choice is made before the next key is read.
QCheckBox* addCheckBox(QWidget* parent, const QString& caption, double left, double top,
                       double width, double height);
// Option buttons sharing a parent exclude each other.
QRadioButton* addOptionButton(QWidget* parent, const QString& caption, double left, double top,
                              double width, double height);
// A frame; controls created in it are placed relative to its corner.
QGroupBox* addFrame(QWidget* parent, const QString& caption, double left, double top, double width,
                    double height);
// A picture box: a sunken single border around an area that shows its BackColor (Colors.h).
QFrame* addPictureBox(QWidget* parent, double left, double top, double width, double height);
// The sunken single border of a picture box, also given to labels.
void setSingleBorder(QFrame* control);
QPushButton* addButton(QWidget* parent, const QString& caption, double left, double top,
                       double width, double height);

} // namespace platform
