#pragma once

#include <QFont>
#include <QList>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class QPageLayout;
class QPainter;
class QPaintDevice;
class QTextLayout;

// The printer object: text laid out on pages as a printer of the original desktop did, with no
// layout of the program's own. Lines break at the text's line ends (CR LF, or a lone LF or CR),
// lines wider than the page wrap at its right margin, and a line that no longer fits above the
// bottom margin starts a new page. No header, no page numbers.
namespace platform {

// The printer object's font: Song faces that together have every GBK character.
QFont printerFont();

class PageLayout {
public:
    // Lays out `text` in `font` on pages whose printable area measures `area` in the units of
    // `device`. An empty text is one empty line on one page.
    PageLayout(const QString& text, const QFont& font, const QPaintDevice* device, QSizeF area);
    ~PageLayout();

    int pageCount() const { return int(m_pages.size()); }
    // The lines of a page as printed, for looking at the layout.
    QStringList pageLines(int page) const;
    // Draws a page from the painter's origin, the printable area's top left corner.
    void drawPage(QPainter& painter, int page) const;

private:
    struct PlacedLine {
        int block; // the text's line
        int line;  // the printed line within it
    };

    std::vector<std::unique_ptr<QTextLayout>> m_blocks;
    QList<QList<PlacedLine>> m_pages;
    qreal m_lineSpacing = 1;
    qreal m_ascent = 0; // the printer's face's, from the top of a line to its baseline
};

// Writes the text as a PDF of the given page layout; false when the file cannot be written.
bool writePdf(const QString& text, const QPageLayout& layout, const QString& path);

// The text and one line end on the desktop's default printer, in a job of its own handed to the
// spooler at once. False when there is no default printer or the spooler refuses the job.
bool printOnDefaultPrinter(const QString& text);

// Whether the spooler answers a question within about two seconds (see Host::spoolerAnswers).
bool spoolerAnswersInTime();

} // namespace platform
