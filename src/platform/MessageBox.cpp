#include "platform/MessageBox.h"

#include "platform/Form.h"
#include "platform/Host.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>

#include <optional>

namespace platform {

namespace {

struct ButtonSpec {
    const char16_t* caption;
    int result;
};

constexpr ButtonSpec OkButton{u"确定", IdOk};
constexpr ButtonSpec CancelButton{u"取消", IdCancel};
constexpr ButtonSpec YesButton{u"是(&Y)", IdYes};
constexpr ButtonSpec NoButton{u"否(&N)", IdNo};

QList<ButtonSpec> buttonsOf(int style)
{
    switch (style & 0x0F) {
    case MbOkCancel:
        return {OkButton, CancelButton};
    case MbYesNoCancel:
        return {YesButton, NoButton, CancelButton};
    case MbYesNo:
        return {YesButton, NoButton};
    default:
        return {OkButton};
    }
}

// What Esc and the close box answer: Cancel where there is one, OK on a box with only OK; a
// Yes/No box has no such answer and must be answered with a button.
std::optional<int> escapeAnswer(const QList<ButtonSpec>& buttons)
{
    for (const ButtonSpec& button : buttons) {
        if (button.result == IdCancel)
            return IdCancel;
    }
    if (buttons.size() == 1)
        return buttons.first().result;
    return std::nullopt;
}

QStyle::StandardPixmap iconOf(int style)
{
    switch (style & 0x70) {
    case MbIconCritical:
        return QStyle::SP_MessageBoxCritical;
    case MbIconQuestion:
        return QStyle::SP_MessageBoxQuestion;
    case MbIconExclamation:
        return QStyle::SP_MessageBoxWarning;
    case MbIconInformation:
        return QStyle::SP_MessageBoxInformation;
    default:
        return QStyle::SP_CustomBase; // none
    }
}

// The main window when no window of the program is active, so that a box is never a window of
// its own in the task bar.
QWidget* ownerWindow(QWidget* parent)
{
    if (parent)
        return parent->window();
    if (QWidget* active = QApplication::activeWindow())
        return active;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (qobject_cast<Form*>(widget) && widget->isVisible())
            return widget;
    }
    return nullptr;
}

// A fixed-size dialog over its owner with the box's buttons, without minimise and maximise
// buttons; the close box only where Esc has an answer.
class MessageDialog : public QDialog {
public:
    MessageDialog(QWidget* owner, const QString& text, int style, const QString& title)
        : QDialog(owner), m_buttons(buttonsOf(style)), m_escape(escapeAnswer(m_buttons))
    {
        Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
        if (m_escape)
            flags |= Qt::WindowCloseButtonHint;
        setWindowFlags(flags);
        setWindowTitle(title);
        auto* layout = new QVBoxLayout(this);
        layout->setSizeConstraint(QLayout::SetFixedSize);
        layout->addLayout(messageRow(text, style));
        layout->addLayout(buttonRow());
        layout->addItem(new QSpacerItem(titleWidth(title), 0, QSizePolicy::Fixed));
    }

    int answer() const { return m_answer; }

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
            if (m_escape)
                finish(*m_escape);
            return;
        }
        // A button's underlined letter answers without Alt, as on the desktop the box comes from.
        if (!(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            for (QPushButton* button : m_pushButtons) {
                const QKeySequence mnemonic = QKeySequence::mnemonic(button->text());
                if (!mnemonic.isEmpty() && mnemonic[0].key() == Qt::Key(event->key())) {
                    button->click();
                    return;
                }
            }
        }
        QDialog::keyPressEvent(event);
    }

    void closeEvent(QCloseEvent* event) override
    {
        if (m_escape)
            m_answer = *m_escape;
        else
            event->ignore();
    }

private:
    QHBoxLayout* messageRow(const QString& text, int style)
    {
        auto* row = new QHBoxLayout;
        row->setSpacing(16);
        const QStyle::StandardPixmap icon = iconOf(style);
        if (icon != QStyle::SP_CustomBase) {
            auto* picture = new QLabel;
            const int extent = this->style()->pixelMetric(QStyle::PM_MessageBoxIconSize);
            picture->setPixmap(this->style()->standardIcon(icon).pixmap(extent));
            row->addWidget(picture, 0, Qt::AlignTop);
        }
        row->addWidget(textArea(text));
        // The text sits beside its icon; width the title needs goes to the right of the text.
        row->addStretch();
        return row;
    }

    // The text wraps at half the screen's width; a text taller than half the screen scrolls, so
    // that the buttons stay on the screen whatever the text.
    QWidget* textArea(const QString& text)
    {
        const QRect screen = screenArea();
        auto* label = new QLabel(text);
        label->setTextFormat(Qt::PlainText);
        label->setWordWrap(true);
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
        // The text's own width, up to half the screen's (a word-wrapping label would guess a
        // narrower one).
        const int widest = screen.width() / 2;
        const int width = label->fontMetrics()
                              .boundingRect(QRect(0, 0, widest, screen.height()),
                                            Qt::TextWordWrap | Qt::TextWrapAnywhere, text)
                              .width() +
                          1;
        label->setFixedWidth(width);
        const int height = label->heightForWidth(width);
        if (height <= screen.height() / 2)
            return label;
        auto* scroller = new QScrollArea;
        scroller->setWidget(label);
        scroller->setFrameShape(QFrame::NoFrame);
        scroller->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroller->setFixedSize(width + scroller->verticalScrollBar()->sizeHint().width(),
                               screen.height() / 2);
        return scroller;
    }

    QHBoxLayout* buttonRow()
    {
        auto* row = new QHBoxLayout;
        row->addStretch();
        for (const ButtonSpec& spec : m_buttons) {
            auto* button = new QPushButton(QString::fromUtf16(spec.caption));
            connect(button, &QPushButton::clicked, this,
                    [this, result = spec.result] { finish(result); });
            row->addWidget(button);
            m_pushButtons << button;
        }
        row->addStretch();
        m_pushButtons.first()->setDefault(true);
        m_pushButtons.first()->setFocus();
        return row;
    }

    // Room for the title in the window manager's title bar, beside its buttons.
    int titleWidth(const QString& title) const
    {
        QFont font = this->font();
        font.setBold(true);
        font.setPointSizeF(font.pointSizeF() * 1.25);
        constexpr int titleBarButtons = 96;
        const int margins = 2 * style()->pixelMetric(QStyle::PM_LayoutLeftMargin);
        return std::min(QFontMetrics(font).horizontalAdvance(title) + titleBarButtons,
                        screenArea().width() - margins);
    }

    QRect screenArea() const
    {
        const QScreen* screen =
            parentWidget() ? parentWidget()->screen() : QApplication::primaryScreen();
        return screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    }

    void finish(int result)
    {
        m_answer = result;
        accept();
    }

    QList<ButtonSpec> m_buttons;
    std::optional<int> m_escape;
    QList<QPushButton*> m_pushButtons;
    int m_answer = IdCancel;
};

} // namespace

int showMessageBox(QWidget* parent, const QString& text, int style, const QString& title)
{
    MessageDialog box(ownerWindow(parent), text, style, title);
    box.exec();
    return box.answer();
}

} // namespace platform
