#include "document/Printing.h"

#include "document/DocumentWindow.h"
#include "platform/Host.h"
#include "platform/TextBox.h"

namespace document {

namespace {

void reportPrintFailure()
{
    platform::msgBox(QStringLiteral("打印时出错，请确定打印机是否就绪。"),
                     platform::MbOk | platform::MbIconExclamation);
}

} // namespace

// The dialog and the printer would wait on the spooler for as long as it hangs: a spooler that
// does not answer in time, before the dialog or before the job, is reported as a failed print.
void PrintDocument()
{
    platform::Host& host = platform::host();
    if (!host.spoolerAnswers()) {
        reportPrintFailure();
        return;
    }
    if (!host.printDialog())
        return;
    if (!host.spoolerAnswers() || !host.printerPrint(window().text->text()))
        reportPrintFailure();
}

} // namespace document
