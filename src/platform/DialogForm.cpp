#include "platform/DialogForm.h"

#include "platform/Conversions.h"
#include "platform/Fonts.h"
#include "platform/Form.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcutEvent>

#include <algorithm>

namespace platform {

bool typesNonDigit(const QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    // Delete types no character, though X11 gives its key event the text DEL (0x7F).
    case Qt::Key_Delete:
        return false;
    default:
        break;
    }
    const QString text = event->text();
    return !text.isEmpty() &&
           !std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

namespace {

// Qt's mnemonic "animates" a button's click: it checks an option or a box 100 ms after the key,
// and a key pressed meanwhile (Enter on the default button) finds the old choice. This filter,
// a child of its button, clicks it at once instead, taking the focus as the animated click does.
// A mnemonic shared by several controls (ambiguous) only moves the focus, as Qt does it.
class ImmediateMnemonic : public QObject {
public:
    explicit ImmediateMnemonic(QAbstractButton* button) : QObject(button), m_button(button)
    {
        button->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != m_button || event->type() != QEvent::Shortcut ||
            static_cast<QShortcutEvent*>(event)->isAmbiguous() || !m_button->isEnabled())
            return false;
        // The only shortcut a button grabs is its mnemonic.
        if (m_button->focusPolicy() & Qt::ClickFocus)
            m_button->setFocus(Qt::ShortcutFocusReason);
        m_button->click();
        return true;
    }

private:
    QAbstractButton* m_button;
};

} // namespace

DialogForm::DialogForm(QWidget* owner, const QString& caption, double width, double height)
    : QDialog(owner ? owner->window() : nullptr)
{
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(caption);
    setFont(makeFont(QStringLiteral("宋体"), 9));
    setFixedSize(std::max(1, twipsToPixels(width)), std::max(1, twipsToPixels(height)));
}

void DialogForm::setDefaultButton(QPushButton* button)
{
    button->setDefault(true);
}

void DialogForm::setCancelButton(QPushButton* button)
{
    m_cancelButton = button;
}

void DialogForm::showModal()
{
    // exec() destroys the form as it returns, the form being deleted on close.
    setWindowModality(Qt::ApplicationModal);
    exec();
}

void DialogForm::showModeless()
{
    show();
    raise();
    activateWindow();
}

void DialogForm::unload()
{
    close();
}

void DialogForm::keyPressEvent(QKeyEvent* event)
{
    // QDialog would reject on Esc; here Esc means the cancel button, and nothing without one.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        if (m_cancelButton && m_cancelButton->isEnabled())
            m_cancelButton->click();
        return;
    }
    QDialog::keyPressEvent(event);
}

QLabel* addLabel(QWidget* parent, const QString& caption, double left, double top, double width,
                 double height, LabelSize size)
{
    auto* label = new QLabel(caption, parent);
    placeControl(label, left, top, width, height);
    if (size == LabelSize::AutoSize)
        label->resize(label->sizeHint());
    return label;
}

QLineEdit* addTextBox(QWidget* parent, double left, double top, double width, double height,
                      int maxLength)
{
    auto* box = new QLineEdit(parent);
    if (maxLength > 0)
        box->setMaxLength(maxLength);
    placeControl(box, left, top, width, height);
    return box;
}

QLineEdit* addReadOnlyBox(QWidget* parent, double left, double top, double width, double height)
{
    QLineEdit* box = addTextBox(parent, left, top, width, height);
    box->setReadOnly(true);
    QPalette palette = box->palette();
    palette.setColor(QPalette::Base, palette.color(QPalette::Button));
    box->setPalette(palette);
    return box;
}

QListWidget* addListBox(QWidget* parent, double left, double top, double width, double height,
                        ListOrder order)
{
    auto* list = new QListWidget(parent);
    list->setSortingEnabled(order == ListOrder::Sorted);
    placeControl(list, left, top, width, height);
    return list;
}

void setListColumns(QListWidget* list, int columns)
{
    list->setFlow(QListView::TopToBottom);
    list->setWrapping(true);
    list->setUniformItemSizes(true);
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Rounded up, so that no sliver of the column after the last one peeks in at the right edge.
    const int viewportWidth = list->width() - 2 * list->frameWidth();
    const int columnWidth = (viewportWidth + columns - 1) / columns;
    list->setGridSize(QSize(columnWidth, list->fontMetrics().height() + 2));
}

QComboBox* addComboBox(QWidget* parent, double left, double top, double width, double height)
{
    auto* combo = new QComboBox(parent);
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    // Qt completes typed text from the list inline; the text would then differ from the keys.
    combo->setCompleter(nullptr);
    placeControl(combo, left, top, width, height);
    return combo;
}

QCheckBox* addCheckBox(QWidget* parent, const QString& caption, double left, double top,
                       double width, double height)
{
    auto* check = new QCheckBox(caption, parent);
    new ImmediateMnemonic(check);
    placeControl(check, left, top, width, height);
    return check;
}

QRadioButton* addOptionButton(QWidget* parent, const QString& caption, double left, double top,
                              double width, double height)
{
    auto* option = new QRadioButton(caption, parent);
    new ImmediateMnemonic(option);
    placeControl(option, left, top, width, height);
    return option;
}

QGroupBox* addFrame(QWidget* parent, const QString& caption, double left, double top, double width,
                    double height)
{
    auto* frame = new QGroupBox(caption, parent);
    placeControl(frame, left, top, width, height);
    return frame;
}

QFrame* addPictureBox(QWidget* parent, double left, double top, double width, double height)
{
    auto* picture = new QFrame(parent);
    setSingleBorder(picture);
    picture->setAutoFillBackground(true);
    placeControl(picture, left, top, width, height);
    return picture;
}

void setSingleBorder(QFrame* control)
{
    control->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
}

QPushButton* addButton(QWidget* parent, const QString& caption, double left, double top,
                       double width, double height)
{
    auto* button = new QPushButton(caption, parent);
    placeControl(button, left, top, width, height);
    return button;
}

} // namespace platform
