#include "platform/StatusBar.h"

#include "platform/Conversions.h"
#include "platform/X11.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QSizeGrip>

namespace platform {

namespace {
// The design height of the bar.
constexpr double BarHeightTwips = 300;
} // namespace

StatusPanel::StatusPanel(StatusBar* bar, QLabel* label) : m_bar(bar), m_label(label) {}

QString StatusPanel::text() const
{
    return m_text;
}

void StatusPanel::setText(const QString& text)
{
    m_text = text;
    if (m_style == SbrText)
        m_label->setText(text);
}

double StatusPanel::width() const
{
    return m_width;
}

void StatusPanel::setWidth(double twips)
{
    m_width = twips;
    if (m_autoSize != SbrSpring)
        m_label->setFixedWidth(twipsToPixels(twips));
}

void StatusPanel::setStyle(int style)
{
    m_style = style;
    if (style == SbrText)
        m_label->setText(m_text);
    else if (style == SbrCaps)
        showCapsLock();
    m_bar->panelsChanged();
}

void StatusPanel::setAutoSize(int mode)
{
    m_autoSize = mode;
    if (mode == SbrSpring) {
        m_label->setMinimumWidth(0);
        m_label->setMaximumWidth(QWIDGETSIZE_MAX);
        m_label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    } else {
        m_label->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
        setWidth(m_width);
    }
    m_bar->panelsChanged();
}

void StatusPanel::showCapsLock()
{
    // As on the original desktop: "CAPS" is written dark while the lock is on, grey while off.
    const std::optional<bool> on = capsLockOn();
    m_label->setText(QStringLiteral("CAPS"));
    m_label->setEnabled(on.value_or(false));
}

StatusBar::StatusBar(QWidget* parent) : QWidget(parent), m_layout(new QHBoxLayout(this))
{
    m_layout->setContentsMargins(0, 2, 0, 0);
    m_layout->setSpacing(2);
    m_layout->addStretch(0);
    m_layout->addWidget(new QSizeGrip(this), 0, Qt::AlignBottom | Qt::AlignRight);
    addPanel();
    setFixedHeight(std::max(twipsToPixels(BarHeightTwips), sizeHint().height()));
}

StatusPanel& StatusBar::panel(int index)
{
    return *m_panels[index - 1];
}

StatusPanel& StatusBar::addPanel()
{
    auto* label = new QLabel(this);
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    label->setTextFormat(Qt::PlainText);
    label->setIndent(2);
    // The spring slot before the size grip keeps fixed panels on the left.
    m_layout->insertWidget(int(m_panels.size()), label);
    m_panels.push_back(std::make_unique<StatusPanel>(this, label));
    StatusPanel& panel = *m_panels.back();
    panel.setAutoSize(SbrNoAutoSize);
    return panel;
}

void StatusBar::panelsChanged()
{
    bool hasSpring = false;
    for (const auto& panel : m_panels) {
        m_layout->setStretchFactor(panel->label(), panel->autoSize() == SbrSpring ? 1 : 0);
        hasSpring = hasSpring || panel->autoSize() == SbrSpring;
        if (panel->style() == SbrCaps && !m_watchingCapsLock) {
            m_watchingCapsLock = true;
            qApp->installEventFilter(this);
        }
    }
    // The empty slot before the size grip takes the rest only when no panel springs.
    m_layout->setStretch(int(m_panels.size()), hasSpring ? 0 : 1);
}

void StatusBar::setBarFont(const QFont& font)
{
    for (const auto& panel : m_panels)
        panel->label()->setFont(font);
    setFont(font);
}

double StatusBar::heightTwips() const
{
    return pixelsToTwips(height());
}

void StatusBar::refreshCapsLock()
{
    for (const auto& panel : m_panels) {
        if (panel->style() == SbrCaps)
            panel->showCapsLock();
    }
}

bool StatusBar::eventFilter(QObject* watched, QEvent* event)
{
    // The lock can change in another program too: look again whenever the program is
    // activated, and after the key itself is released here.
    const auto type = event->type();
    if (type == QEvent::ApplicationActivate ||
        (type == QEvent::KeyRelease && static_cast<QKeyEvent*>(event)->key() == Qt::Key_CapsLock))
        refreshCapsLock();
    return QWidget::eventFilter(watched, event);
}

} // namespace platform
