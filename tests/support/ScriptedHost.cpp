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

std::optional<std::uint32_t> ScriptedHost::colorDialog()
{
    ++colorDialogs;
    return colorAnswers.isEmpty() ? std::nullopt : colorAnswers.dequeue();
}

bool ScriptedHost::printDialog()
{
    ++printDialogs;
    return !printDialogAnswers.isEmpty() && printDialogAnswers.dequeue();
}

bool ScriptedHost::printerPrint(const QString& text)
{
    if (printerReady)
        printed << text;
    return printerReady;
}

bool ScriptedHost::spoolerAnswers()
{
    return spoolerReplies.isEmpty() || spoolerReplies.dequeue();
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
