#include "platform/CommonDialogs.h"

#include "platform/Colors.h"

#include <QApplication>
#include <QColorDialog>
#include <QPrintDialog>
#include <QPrinter>

#include <array>

namespace platform {

std::optional<std::uint32_t> runColorDialog()
{
    // Qt keeps custom colours for the whole process and shares them with other Qt programs
    // through its settings: blank them for this pick and put the user's own back afterwards,
    // before the dialog is destroyed and writes them.
    std::array<QColor, 16> ownCustomColors;
    for (int slot = 0; slot < int(ownCustomColors.size()); ++slot) {
        ownCustomColors[slot] = QColorDialog::customColor(slot);
        QColorDialog::setCustomColor(slot, Qt::black);
    }
    QColorDialog dialog(Qt::black, QApplication::activeWindow());
    dialog.setOption(QColorDialog::DontUseNativeDialog);
    const bool chosen = dialog.exec() == QDialog::Accepted;
    for (int slot = 0; slot < int(ownCustomColors.size()); ++slot)
        QColorDialog::setCustomColor(slot, ownCustomColors[slot]);
    if (!chosen)
        return std::nullopt;
    return colorValue(dialog.selectedColor());
}

bool runPrintDialog()
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setCopyCount(1);
    QPrintDialog dialog(&printer, QApplication::activeWindow());
    dialog.setMinMax(1, 1);
    return dialog.exec() == QDialog::Accepted;
}

} // namespace platform
