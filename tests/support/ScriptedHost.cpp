#include "support/ScriptedHost.h"

namespace testing {

int ScriptedHost::messageBox(const QString& text, int style, const QString& title)
{
    messages.append({text, style, title});
    if (!messageAnswers.isEmpty())
        return messageAnswers.dequeue();
    switch (style & 0x0F) {
    case platform::MbYesNoCancel:
    case platform::MbYesNo:
        return platform::IdYes;
    default:
        return platform::IdOk;
    }
}

platform::FileDialogAnswer ScriptedHost::fileDialog(const platform::FileDialogRequest& request)
{
    dialogs.append(request);
    return dialogAnswers.isEmpty() ? platform::FileDialogAnswer{} : dialogAnswers.dequeue();
}

void ScriptedHost::reset()
{
    *this = ScriptedHost{};
}

ScriptedHost& scriptedHost()
{
    static ScriptedHost host;
    return host;
}

} // namespace testing
