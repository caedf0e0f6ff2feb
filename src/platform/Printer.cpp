#include "platform/Printer.h"

#include "platform/Conversions.h"
#include "platform/Fonts.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QFontMetricsF>
#include <QLibrary>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTemporaryDir>
#include <QTextLayout>

#include <cups/cups.h>

#include <algorithm>
#include <chrono>
#include <future>
#include <thread>

namespace platform {

namespace {

// The spooler's client library, loaded when the editor first prints: it brings TLS, Kerberos and
// service discovery with it, some 3 MiB and their start-up work, which a start without printing
// does without. Its functions stay null when it cannot be loaded.
struct CupsLibrary {
    decltype(&cupsGetNamedDest) getNamedDest = nullptr;
    decltype(&cupsPrintFile2) printFile2 = nullptr;
    decltype(&cupsFreeDests) freeDests = nullptr;

    bool loaded() const { return getNamedDest && printFile2 && freeDests; }
};

template <typename Function> void resolve(QLibrary& library, const char* name, Function& function)
{
    function = reinterpret_cast<Function>(library.resolve(name));
}

const CupsLibrary& cups()
{
    static const CupsLibrary functions = [] {
        CupsLibrary loaded;
        QLibrary library(QStringLiteral("cups"), 2);
        resolve(library, "cupsGetNamedDest", loaded.getNamedDest);
        resolve(library, "cupsPrintFile2", loaded.printFile2);
        resolve(library, "cupsFreeDests", loaded.freeDests);
        return loaded;
    }();
    return functions;
}

// The printer's own default paper, with the margins it cannot print in. A QPrinter starts on
// Qt's default paper (A4) whatever the printer's is; on smaller paper the spooler would shrink
// or cut the pages.
QPageLayout printerPageLayout(const QString& printerName)
{
    const QPrinterInfo info = QPrinterInfo::printerInfo(printerName);
    QPrinter printer(info, QPrinter::HighResolution);
    const QPageSize paper = info.defaultPageSize();
    if (paper.isValid())
        printer.setPageSize(paper); // which sets the margins to the paper's printable area
    return printer.pageLayout();
}

// QTextLayout takes a tab distance in the screen's units and scales it to its device, as for a
// document laid out for the screen; a distance measured on the device goes in divided by that
// scale, read off a tab laid out at a known distance.
qreal layoutTabDistance(qreal deviceDistance, const QFont& font, const QPaintDevice* device)
{
    constexpr qreal Probe = 10;
    QTextLayout probe(QStringLiteral("\tx"), font, device);
    QTextOption option;
    option.setTabStopDistance(Probe);
    probe.setTextOption(option);
    probe.beginLayout();
    QTextLine line = probe.createLine();
    line.setNumColumns(2);
    probe.endLayout();
    const qreal scaledProbe = line.cursorToX(1);
    return scaledProbe > 0 ? deviceDistance * Probe / scaledProbe : deviceDistance;
}

} // namespace

QFont printerFont()
{
    // The screen's Song face, AR PL UMing CN, lacks some two thousand GBK characters, which
    // Noto Serif CJK SC, the face that follows it, has. UMing goes first because Noto maps
    // common ideographs (行, 文, 长) to the glyphs of look-alike radicals, and a PDF's text layer
    // would then hold the radicals.
    return makeFont(QStringLiteral("宋体"), 10.5); // 五号, the body size of Chinese print
}

PageLayout::PageLayout(const QString& text, const QFont& font, const QPaintDevice* device,
                       QSizeF area)
{
    const QFontMetricsF metrics(font, device);
    m_lineSpacing = metrics.lineSpacing();
    m_ascent = metrics.ascent();
    const int linesPerPage = std::max(1, int(area.height() / m_lineSpacing));
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    // Tab stops every eight character widths of the face.
    option.setTabStopDistance(layoutTabDistance(8 * metrics.horizontalAdvance(u' '), font, device));
    m_pages.append(QList<PlacedLine>());
    // The line end that Print adds after the text ends its last line.
    for (const QString& line : splitLines(text)) {
        auto layout = std::make_unique<QTextLayout>(line, font, device);
        layout->setTextOption(option);
        layout->beginLayout();
        for (QTextLine printed = layout->createLine(); printed.isValid();
             printed = layout->createLine()) {
            printed.setLineWidth(area.width());
            printed.setPosition(QPointF(0, 0)); // each is drawn where its page puts it
            if (m_pages.last().size() == linesPerPage)
                m_pages.append(QList<PlacedLine>());
            m_pages.last().append({int(m_blocks.size()), printed.lineNumber()});
        }
        layout->endLayout();
        m_blocks.push_back(std::move(layout));
    }
}

PageLayout::~PageLayout() = default;

QStringList PageLayout::pageLines(int page) const
{
    QStringList lines;
    for (const PlacedLine& placed : m_pages.at(page)) {
        const QTextLayout& block = *m_blocks[placed.block];
        const QTextLine line = block.lineAt(placed.line);
        lines << block.text().mid(line.textStart(), line.textLength());
    }
    return lines;
}

void PageLayout::drawPage(QPainter& painter, int page) const
{
    // Each line on its baseline, one line spacing of the printer's face below the one before:
    // a line holding characters of a fallback face has that face's taller ascent, and drawn
    // from its top it would sit lower than the others and reach into the next line.
    const QList<PlacedLine>& lines = m_pages.at(page);
    for (int row = 0; row < lines.size(); ++row) {
        const PlacedLine& placed = lines[row];
        const QTextLine line = m_blocks[placed.block]->lineAt(placed.line);
        const qreal baseline = row * m_lineSpacing + m_ascent;
        line.draw(&painter, QPointF(0, baseline - line.ascent()));
    }
}

bool writePdf(const QString& text, const QPageLayout& layout, const QString& path)
{
    QPdfWriter writer(path);
    writer.setPageLayout(layout);
    writer.setTitle(QStringLiteral("QUILLPAD"));
    writer.setCreator(QStringLiteral("QUILLPAD"));
    QPainter painter;
    if (!painter.begin(&writer))
        return false;
    const QFont font = printerFont();
    painter.setFont(font);
    // The painter's origin is the printable area's corner, inside the margins.
    const PageLayout pages(text, font, &writer, layout.paintRectPixels(writer.resolution()).size());
    for (int page = 0; page < pages.pageCount(); ++page) {
        if (page > 0 && !writer.newPage())
            return false;
        pages.drawPage(painter, page);
    }
    return painter.end();
}

bool printOnDefaultPrinter(const QString& text)
{
    if (!cups().loaded())
        return false;
    cups_dest_t* printer = cups().getNamedDest(CUPS_HTTP_DEFAULT, nullptr, nullptr);
    if (!printer)
        return false;
    const QTemporaryDir folder;
    const QString path = folder.path() + QStringLiteral("/QUILLPAD.pdf");
    // The spooler has read the file when it answers with the job's number: the job has ended.
    const bool printed =
        folder.isValid() &&
        writePdf(text, printerPageLayout(QString::fromLocal8Bit(printer->name)), path) &&
        cups().printFile2(CUPS_HTTP_DEFAULT, printer->name, QFile::encodeName(path).constData(),
                          "QUILLPAD", printer->num_options, printer->options) > 0;
    cups().freeDests(1, printer);
    return printed;
}

// libcups waits a minute and more for each answer, and as long as the spooler hangs when it has
// accepted the connection: the question goes to a thread that may stay there that long. While a
// question is unanswered no other is asked; the next command waits for the same answer. The
// window paints while it waits; keys pressed meanwhile are handled once the wait is over.
bool spoolerAnswersInTime()
{
    constexpr int BoundMilliseconds = 2000;
    static std::shared_future<void> question;
    if (!question.valid() ||
        question.wait_for(std::chrono::seconds(0)) == std::future_status::ready) {
        std::packaged_task<void()> ask([] {
            if (cups().loaded())
                cups().freeDests(1, cups().getNamedDest(CUPS_HTTP_DEFAULT, nullptr, nullptr));
        });
        question = ask.get_future().share();
        std::thread(std::move(ask)).detach();
    }
    const QDeadlineTimer deadline(BoundMilliseconds);
    while (question.wait_for(std::chrono::milliseconds(10)) != std::future_status::ready) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    return true;
}

} // namespace platform
