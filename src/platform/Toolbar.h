#pragma once

#include <QList>
#include <QToolBar>

class QToolButton;

namespace platform {

class ImageList;

// Button styles of the toolbar.
enum ButtonStyle { TbrDefault = 0, TbrCheck = 1, TbrSeparator = 3 };

// How a button is designed: its style and its picture in the image list (0 for none).
struct ButtonDesign {
    int style;
    int image;
};

// One button of a toolbar. Separators have no widget and ignore everything set on them.
class ToolbarButton {
public:
    ToolbarButton(int index, int style, QToolButton* widget);

    int index() const { return m_index; }
    int style() const { return m_style; }
    // Switches between a push button and a check button.
    void setStyle(int style);
    // 1 pressed, 0 released, for push and check buttons alike. Setting it raises no
    // ButtonClick.
    int value() const;
    void setValue(int value);
    QString toolTipText() const;
    void setToolTipText(const QString& text);
    bool enabled() const;
    void setEnabled(bool enabled);
    QToolButton* widget() const { return m_widget; }

private:
    int m_index;
    int m_style;
    QToolButton* m_widget;
    int m_pushValue = 0; // the value of a push button; a check button keeps its own
};

// A toolbar of numbered buttons, separators included. A click on a button raises
// buttonClick with its number; a check button has flipped its value by then.
class Toolbar : public QToolBar {
    Q_OBJECT

public:
    Toolbar(const ImageList& images, const QList<ButtonDesign>& design, QWidget* parent = nullptr);

    // Buttons are numbered from 1.
    ToolbarButton& button(int index);
    int buttonCount() const { return int(m_buttons.size()); }
    double heightTwips() const;

Q_SIGNALS:
    void buttonClick(int index);

private:
    QList<ToolbarButton> m_buttons;
};

} // namespace platform
