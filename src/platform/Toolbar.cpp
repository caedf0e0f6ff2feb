#include "platform/Toolbar.h"

#include "platform/Conversions.h"
#include "platform/ImageList.h"

#include <QToolButton>

namespace platform {

ToolbarButton::ToolbarButton(int index, int style, QToolButton* widget)
    : m_index(index), m_style(style), m_widget(widget)
{
    if (m_widget)
        m_widget->setCheckable(style == TbrCheck);
}

void ToolbarButton::setStyle(int style)
{
    if (!m_widget || style == TbrSeparator)
        return;
    // The value survives the change of style: the settings file presses buttons before they
    // become check buttons.
    const int pressed = value();
    m_style = style;
    m_widget->setCheckable(style == TbrCheck);
    setValue(pressed);
}

int ToolbarButton::value() const
{
    if (!m_widget)
        return 0;
    return m_widget->isCheckable() ? int(m_widget->isChecked()) : m_pushValue;
}

void ToolbarButton::setValue(int value)
{
    if (!m_widget)
        return;
    if (m_widget->isCheckable()) {
        m_widget->setChecked(value != 0); // QToolButton::clicked does not fire for this
        return;
    }
    // A push button shows a pressed value until it is next clicked.
    m_pushValue = value != 0 ? 1 : 0;
    m_widget->setDown(m_pushValue == 1);
}

QString ToolbarButton::toolTipText() const
{
    return m_widget ? m_widget->toolTip() : QString();
}

void ToolbarButton::setToolTipText(const QString& text)
{
    if (m_widget)
        m_widget->setToolTip(text);
}

bool ToolbarButton::enabled() const
{
    return !m_widget || m_widget->isEnabled();
}

void ToolbarButton::setEnabled(bool enabled)
{
    if (m_widget)
        m_widget->setEnabled(enabled);
}

Toolbar::Toolbar(const ImageList& images, const QList<ButtonDesign>& design, QWidget* parent)
    : QToolBar(parent)
{
    setMovable(false);
    setFloatable(false);
    setIconSize(QSize(16, 16));
    setContextMenuPolicy(Qt::PreventContextMenu);
    int index = 1;
    for (const ButtonDesign& spec : design) {
        QToolButton* widget = nullptr;
        if (spec.style == TbrSeparator) {
            addSeparator();
        } else {
            widget = new QToolButton(this);
            widget->setAutoRaise(true);
            widget->setFocusPolicy(Qt::NoFocus);
            widget->setIcon(images.picture(spec.image));
            addWidget(widget);
            connect(widget, &QToolButton::clicked, this,
                    [this, index] { Q_EMIT buttonClick(index); });
        }
        m_buttons.append(ToolbarButton(index, spec.style, widget));
        ++index;
    }
    setFixedHeight(sizeHint().height());
}

ToolbarButton& Toolbar::button(int index)
{
    return m_buttons[index - 1];
}

double Toolbar::heightTwips() const
{
    return pixelsToTwips(height());
}

} // namespace platform
