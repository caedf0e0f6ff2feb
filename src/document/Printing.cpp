#include "document/Printing.h"

#include "document/DocumentWindow.h"
#include "platform/Host.h"
#include "platform/TextBox.h"

namespace document {

void PrintDocument()
{
    if (!platform::host().printDialog())
        return;
    if (!platform::host().printerPrint(window().text->text()))
        platform::msgBox(QStringLiteral("打印时出错，请确定打印机是否就绪。"),
                         platform::MbOk | platform::MbIconExclamation);
}

} // namespace document
