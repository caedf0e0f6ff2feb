#include "platform/Fonts.h"

#include <QApplication>
#include <QFontDatabase>
#include <QScreen>
#include <QStringList>

#include <cmath>

namespace platform {

namespace {

// A Song face: 12-pixel lines at 9 points, as the original desktop's 宋体 had.
const QString SongFace = QStringLiteral("AR PL UMing CN");
// A monospace face with Simplified Chinese glyphs at twice the Latin width.
const QString MonoCjk = QStringLiteral("Noto Sans Mono CJK SC");
const QString SerifCjk = QStringLiteral("Noto Serif CJK SC");
const QString SansCjk = QStringLiteral("Noto Sans CJK SC");

bool isSongName(const QString& name)
{
    return name == u"宋体" || name.compare(u"SimSun", Qt::CaseInsensitive) == 0 ||
           name == u"新宋体" || name.compare(u"NSimSun", Qt::CaseInsensitive) == 0;
}

// The faces a name stands for, best first; each next one serves where the ones before it are
// missing or lack a character.
QStringList familiesFor(const QString& name)
{
    // The Song face has Fixedsys's cells, Latin 8 and CJK 16 pixels wide on 15-pixel lines at
    // 12 points, and it is the interface's face already: the text box then opens no face of its
    // own.
    if (name.compare(u"Fixedsys", Qt::CaseInsensitive) == 0)
        return {SongFace, MonoCjk, QFontDatabase::systemFont(QFontDatabase::FixedFont).family(),
                SansCjk};
    if (isSongName(name))
        return {SongFace, SerifCjk, SansCjk};
    if (name.compare(u"MS Sans Serif", Qt::CaseInsensitive) == 0)
        return {QFontDatabase::systemFont(QFontDatabase::GeneralFont).family(), SansCjk};
    return {name, SansCjk};
}

// The Song face carries bitmaps drawn for 11 to 16 pixels, as 宋体 did. At those sizes it is drawn
// from them rather than antialiased: crisp, as the original desktop drew 宋体, and without the
// hinting of every outline, which was most of the work of the window's first paint.
bool songBitmapsFit(double points)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return false;
    const double pixels = points * screen->logicalDotsPerInchY() / 72 * screen->devicePixelRatio();
    const double whole = std::round(pixels);
    return std::abs(pixels - whole) < 0.01 && whole >= 11 && whole <= 16;
}

} // namespace

QString substituteFamily(const QString& name)
{
    return familiesFor(name).first();
}

void installFontSubstitutions()
{
    for (const QString& song : {QStringLiteral("宋体"), QStringLiteral("SimSun")})
        QFont::insertSubstitutions(song, {SongFace, SerifCjk});
    QApplication::setFont(makeFont(QStringLiteral("宋体"), 9));
}

QFont makeFont(const QString& name, double points)
{
    QFont font;
    const QStringList families = familiesFor(name);
    font.setFamilies(families);
    font.setPointSizeF(points > 0 ? points : 9);
    // Set either way: a font set on a widget takes what it leaves unset from the widget's parent.
    const bool bitmaps = families.first() == SongFace && songBitmapsFit(font.pointSizeF());
    font.setStyleStrategy(bitmaps ? QFont::NoAntialias : QFont::PreferDefault);
    return font;
}

QFont makeStyledFont(const QString& name, double points, const QFont& styles)
{
    QFont font = makeFont(name, points);
    font.setBold(styles.bold());
    font.setItalic(styles.italic());
    font.setUnderline(styles.underline());
    font.setStrikeOut(styles.strikeOut());
    return font;
}

QStringList screenFontNames()
{
    QStringList names = QFontDatabase::families();
    for (const QString& standIn : {QStringLiteral("Fixedsys"), QStringLiteral("MS Sans Serif"),
                                   QStringLiteral("宋体"), QStringLiteral("新宋体")}) {
        if (!names.contains(standIn))
            names << standIn;
    }
    return names;
}

} // namespace platform
