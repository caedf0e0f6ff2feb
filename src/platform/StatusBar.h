#pragma once

#include <QWidget>

#include <memory>
#include <vector>

class QHBoxLayout;
class QLabel;

namespace platform {

class StatusBar;

// Panel styles and auto-size modes of the status bar.
enum PanelStyle { SbrText = 0, SbrCaps = 1 };
enum PanelAutoSize { SbrNoAutoSize = 0, SbrSpring = 1 };

// One panel of a status bar.
class StatusPanel {
public:
    StatusPanel(StatusBar* bar, QLabel* label);

    QString text() const;
    void setText(const QString& text);
    double width() const;
    // In twips; a spring panel ignores it and takes the width the others leave.
    void setWidth(double twips);
    int style() const { return m_style; }
    void setStyle(int style);
    int autoSize() const { return m_autoSize; }
    void setAutoSize(int mode);
    QLabel* label() const { return m_label; }

private:
    void showCapsLock();

    StatusBar* m_bar;
    QLabel* m_label;
    double m_width = 1440;
    int m_style = SbrText;
    int m_autoSize = SbrNoAutoSize;
    QString m_text;

    friend class StatusBar;
};

// A status bar of numbered panels; it starts with panel 1. A Caps Lock panel follows the key.
class StatusBar : public QWidget {
    Q_OBJECT

public:
    explicit StatusBar(QWidget* parent = nullptr);

    // Panels are numbered from 1.
    StatusPanel& panel(int index);
    int panelCount() const { return int(m_panels.size()); }
    StatusPanel& addPanel();
    void setBarFont(const QFont& font);
    double heightTwips() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void refreshCapsLock();
    // Called by a panel whose style or auto-size mode changed.
    void panelsChanged();

    QHBoxLayout* m_layout;
    std::vector<std::unique_ptr<StatusPanel>> m_panels;
    bool m_watchingCapsLock = false;

    friend class StatusPanel;
};

} // namespace platform
