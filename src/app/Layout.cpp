#include "app/Layout.h"

#include "app/Form1.h"
#include "platform/StatusBar.h"
#include "platform/TextBox.h"
#include "platform/Toolbar.h"

#include <algorithm>

namespace app {

TextBoxPlace layoutTextBox(const LayoutInput& window, const TextBoxPlace& current)
{
    if (window.minimized || window.scaleWidth <= 1000 || window.scaleHeight <= 1000)
        return current;

    TextBoxPlace place = current;
    place.left = window.scaleLeft;
    place.width = window.scaleWidth;
    if (window.toolbarVisible) {
        place.top = window.scaleTop + window.toolbarHeight;
        if (window.scaleHeight > window.toolbarHeight)
            place.height = window.scaleHeight - window.toolbarHeight;
    } else {
        place.top = window.scaleTop;
        place.height = window.scaleHeight;
    }
    if (window.statusBarVisible)
        place.height = std::max(0.0, place.height - window.statusBarHeight);
    return place;
}

void LayoutMainWindow(Form1& form)
{
    const LayoutInput window{
        form.windowStateValue() == platform::VbMinimized,
        0,
        0,
        form.ScaleWidth(),
        form.ScaleHeight(),
        !form.Toolbar1->isHidden(),
        form.Toolbar1->heightTwips(),
        !form.StatusBar1->isHidden(),
        form.StatusBar1->heightTwips(),
    };
    const TextBoxPlace current{platform::controlLeft(form.Text1), platform::controlTop(form.Text1),
                               platform::controlWidth(form.Text1),
                               platform::controlHeight(form.Text1)};
    const TextBoxPlace place = layoutTextBox(window, current);
    if (place != current)
        platform::placeControl(form.Text1, place.left, place.top, place.width, place.height);
}

} // namespace app
