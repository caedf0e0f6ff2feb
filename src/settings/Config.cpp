#include "settings/Config.h"

#include "desktop/WindowOptions.h"
#include "document/FileIo.h"
#include "document/Files.h"
#include "document/RecentFiles.h"
#include "platform/AnsiCodec.h"
#include "platform/Conversions.h"
#include "platform/Form.h"
#include "platform/Host.h"
#include "platform/MenuItem.h"
#include "platform/Paths.h"
#include "platform/StatusBar.h"
#include "platform/TextBox.h"
#include "platform/Toolbar.h"


#include <optional>
#include <stdexcept>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace settings {

namespace {

constexpr auto FileName = "Config.ini";
constexpr auto Header = "[QUILLPAD CONFIG]";
constexpr auto RecentHeader = "[Recent TextFile]";
// The first window, without a settings file, in twips.
constexpr double FirstWidth = 9500;
constexpr double FirstHeight = 7500;
// Far beyond any real settings file: the reading stops at a line that ends further into the file.
constexpr qsizetype LongestHead = 64 * 1024 * 1024;

// A line that is missing or a value that does not convert: the reading stops there.
struct BadLine : std::runtime_error {
    BadLine() : std::runtime_error("bad settings line") {}
};

// The file's lines in order, read from the file as they are asked for: the format has 23 lines
// and five paths, and nothing after them is read, however large the file. Lines end with CR LF
// as the editor writes them, or with a lone LF or CR as other editors may leave them; the last
// line needs no line end. The file ends, for this reading, before a line that ends further in
// than LongestHead.
class Lines {
public:
    explicit Lines(document::FileReader& file) : m_file(file) {}

    bool atEnd() { return !peek(); }
    QString next()
    {
        if (!peek())
            throw BadLine();
        return *std::exchange(m_peeked, std::nullopt);
    }
    QString nextValue() { return GetConfigValue(next()); }

private:
    // The next line, read if need be; nothing at the end.
    const std::optional<QString>& peek()
    {
        if (m_peeked || (m_next == m_bytes.size() && !readMore()))
            return m_peeked; // a line end closes the line before it, and opens none after it
        qsizetype searched = m_next;
        qsizetype end = -1;
        for (;;) {
            end = lineEnd(searched);
            // A CR last in what has come may be the first half of a CR LF: read on to see.
            if (end >= 0 && !(m_bytes[end] == '\r' && end + 1 == m_bytes.size()))
                break;
            searched = end >= 0 ? end : m_bytes.size();
            if (!readMore())
                break;
        }
        if (end < 0 && m_cutShort)
            return m_peeked;
        const qsizetype stop = end >= 0 ? end : m_bytes.size();
        m_peeked = platform::ansiToText(m_bytes.mid(m_next, stop - m_next));
        m_next = stop;
        if (end >= 0)
            m_next += m_bytes.mid(end, 2) == "\r\n" ? 2 : 1;
        return m_peeked;
    }
    qsizetype lineEnd(qsizetype from) const
    {
        for (qsizetype i = from; i < m_bytes.size(); ++i) {
            if (m_bytes[i] == '\r' || m_bytes[i] == '\n')
                return i;
        }
        return -1;
    }
    bool readMore()
    {
        m_cutShort = m_bytes.size() > LongestHead;
        return !m_cutShort && m_file.readMore(m_bytes);
    }

    document::FileReader& m_file;
    QByteArray m_bytes; // what has been read, from the start of the file
    qsizetype m_next = 0;
    std::optional<QString> m_peeked;
    bool m_cutShort = false;
};

bool toBoolOrFail(const QString& value)
{
    const std::optional<bool> flag = platform::toBool(value);
    if (!flag)
        throw BadLine();
    return *flag;
}

void applyDefaults(const MainWindow& window)
{
    // The window manager places the first window, as it places any new one.
    window.form->setSize(FirstWidth, FirstHeight);
    for (platform::MenuItem* item : {window.mnuLeft, window.mnuToolbar, window.mnuStatusbar})
        item->setCheckedMark(true);
}

void applyPlacement(const MainWindow& window, Lines& lines)
{
    const bool maximised = toBoolOrFail(lines.nextValue());
    QString values[4];
    for (QString& value : values)
        value = lines.nextValue();
    platform::Form& form = *window.form;
    if (maximised) {
        form.setWindowStateValue(platform::VbMaximized);
        return;
    }
    // One after the other: a value the window refuses stops the reading with the earlier ones
    // applied.
    form.setWidth(platform::val(values[0]));
    form.setHeight(platform::val(values[1]));
    form.setLeft(platform::val(values[2]));
    form.setTop(platform::val(values[3]));
}

void applyFont(const MainWindow& window, Lines& lines)
{
    platform::TextBox& text = *window.text;
    text.setFontName(lines.nextValue());
    const double size = platform::val(lines.nextValue());
    text.setFontSize(static_cast<float>(size));
    text.setForeColor(
        static_cast<std::uint32_t>(platform::toInt32(platform::val(lines.nextValue()))));
    text.setBackColor(
        static_cast<std::uint32_t>(platform::toInt32(platform::val(lines.nextValue()))));
    using Setter = void (platform::TextBox::*)(bool);
    using Getter = bool (platform::TextBox::*)() const;
    const struct {
        Setter set;
        Getter get;
        int button;
    } styles[] = {
        {&platform::TextBox::setFontBold, &platform::TextBox::fontBold, 12},
        {&platform::TextBox::setFontItalic, &platform::TextBox::fontItalic, 13},
        {&platform::TextBox::setFontUnderline, &platform::TextBox::fontUnderline, 14},
        {&platform::TextBox::setFontStrikethru, &platform::TextBox::fontStrikethru, 15},
    };
    for (const auto& style : styles) {
        (text.*style.set)(toBoolOrFail(lines.nextValue()));
        window.toolbar->button(style.button).setValue((text.*style.get)() ? 1 : 0);
    }
    text.setAlignment(platform::toInt16(platform::val(lines.nextValue())));
    const int alignment = text.alignment();
    (alignment == 1   ? window.mnuRight
     : alignment == 2 ? window.mnuCenter
                      : window.mnuLeft)
        ->setCheckedMark(true);
}

void applyBarsAndOptions(const MainWindow& window, Lines& lines)
{
    window.mnuToolbar->setCheckedMark(toBoolOrFail(lines.nextValue()));
    if (!window.mnuToolbar->checked()) {
        window.toolbar->hide();
        platform::placeControl(window.text, platform::controlLeft(window.text), 0,
                               platform::controlWidth(window.text),
                               platform::controlHeight(window.text));
    }
    window.mnuStatusbar->setCheckedMark(toBoolOrFail(lines.nextValue()));
    if (!window.mnuStatusbar->checked())
        window.statusBar->hide();
    window.mnuFore->setCheckedMark(toBoolOrFail(lines.nextValue()));
    if (window.mnuFore->checked()) {
        desktop::SetTopMost(window.form, true);
        window.toolbar->button(22).setValue(1);
    }
    window.mnuWndTran->setCheckedMark(toBoolOrFail(lines.nextValue()));
    if (window.mnuWndTran->checked())
        desktop::SetTranslucent(window.form, true);
    window.mnuAssocTxt->setCheckedMark(toBoolOrFail(lines.nextValue()));
    window.mnuAssocMenu->setCheckedMark(toBoolOrFail(lines.nextValue()));
}

void applyRecentFiles(Lines& lines)
{
    lines.next();
    if (lines.next().toUpper() != QString::fromLatin1(RecentHeader).toUpper())
        return;
    using document::RecentCount, document::RecentFiles;
    while (!lines.atEnd() && RecentCount < document::RecentSlots) {
        const QString path = lines.next();
        if (!path.isEmpty())
            RecentFiles[++RecentCount] = platform::pathFromAnsiText(path);
    }
    document::RebuildRecentMenu();
}

void applyFile(const MainWindow& window, Lines& lines)
{
    lines.next();
    if (lines.atEnd())
        return;
    applyPlacement(window, lines);
    applyFont(window, lines);
    applyBarsAndOptions(window, lines);
    applyRecentFiles(lines);
}

QString line(const char* key, const QString& value)
{
    return QLatin1String(key) + u'=' + value + QLatin1String("\r\n");
}

QString configText(const MainWindow& window, const Placement& saved)
{
    using platform::boolText;
    const platform::TextBox& text = *window.text;
    QString out = QLatin1String(Header) + QLatin1String("\r\n");
    out += line("ismax", boolText(window.form->windowStateValue() == platform::VbMaximized));
    out += line("width", QString::number(saved.width));
    out += line("height", QString::number(saved.height));
    out += line("left", QString::number(saved.left));
    out += line("top", QString::number(saved.top));
    out += line("font", text.fontName());
    out += line("fontsize", platform::singleText(text.fontSize()));
    out += line("fontcolor", QString::number(static_cast<std::int32_t>(text.foreColor())));
    out += line("backcolor", QString::number(static_cast<std::int32_t>(text.backColor())));
    out += line("fontbold", boolText(text.fontBold()));
    out += line("fontitalic", boolText(text.fontItalic()));
    out += line("fontunderline", boolText(text.fontUnderline()));
    out += line("fontstrikethru", boolText(text.fontStrikethru()));
    out += line("alignment", QString::number(text.alignment()));
    out += line("toolbar", boolText(!window.toolbar->isHidden()));
    out += line("statusbar", boolText(!window.statusBar->isHidden()));
    out += line("ontop", boolText(window.mnuFore->checked()));
    out += line("wndtran", boolText(window.mnuWndTran->checked()));
    out += line("assoctxt", boolText(window.mnuAssocTxt->checked()));
    out += line("assocmenu", boolText(window.mnuAssocMenu->checked()));
    out += QLatin1String("\r\n") + QLatin1String(RecentHeader) + QLatin1String("\r\n");
    for (int slot = 1; slot <= document::RecentSlots; ++slot) {
        if (!document::RecentFiles[slot].isEmpty())
            out += platform::pathToAnsiText(document::RecentFiles[slot]) + QLatin1String("\r\n");
    }
    return out;
}

// Whether this user may write the file or folder as it is.
bool mayWrite(const QByteArray& path)
{
    return ::faccessat(AT_FDCWD, path.constData(), W_OK, AT_EACCESS) == 0;
}

// Whether this user may rewrite the file: one they may write, or one of their own that they made
// read-only, which the writing makes writable for the time it takes. Another user's file is
// not; nor is one on a read-only file system.
bool mayRewrite(const QString& path)
{
    const QByteArray name = platform::pathToBytes(path);
    if (mayWrite(name))
        return true;
    const bool refusedByMode = errno == EACCES;
    struct stat info {};
    return refusedByMode && ::stat(name.constData(), &info) == 0 && info.st_uid == ::geteuid();
}

} // namespace

QString ConfigPath()
{
    const QString folder = platform::host().appFolder();
    const QString besideProgram =
        (folder.endsWith(u'/') ? folder : folder + u'/') + QLatin1String(FileName);
    const bool besideProgramIsOurs = document::FileExists(besideProgram)
                                         ? mayRewrite(besideProgram)
                                         : mayWrite(platform::pathToBytes(folder));
    if (besideProgramIsOurs)
        return besideProgram;
    const QString configHome = platform::host().configHome();
    if (configHome.isEmpty())
        return {};
    return configHome + QLatin1String("/quillpad/") + QLatin1String(FileName);
}

QString GetConfigValue(const QString& configInfo)
{
    const qsizetype equals = configInfo.indexOf(u'=');
    return equals < 0 ? configInfo : configInfo.mid(equals + 1);
}

void ReadConfig(const MainWindow& window)
{
    const QString path = ConfigPath();
    if (!document::FileExists(path)) {
        applyDefaults(window);
        return;
    }
    document::FileReader file(path);
    if (file.error())
        return;
    Lines lines(file);
    try {
        applyFile(window, lines);
    } catch (const std::exception&) {
        // The failure path: what was applied stays, the rest keeps its design value.
    }
}

void SaveConfig(const MainWindow& window, const Placement& saved)
{
    const QString path = ConfigPath();
    if (path.isEmpty())
        return;
    platform::makePrivateFolders(path.left(path.lastIndexOf(u'/')));
    // The file is replaced whole or not at all; a failure leaves the old settings.
    document::writeWholeFile(path, platform::textToAnsi(configText(window, saved)));
}

} // namespace settings
