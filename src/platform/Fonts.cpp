#include "platform/Fonts.h"

#include <QApplication>
#include <QFontDatabase>
#include <QStringList>

namespace platform {

namespace {

const QString SongFace = QStringLiteral("AR PL UMing CN");
// A monospace face with Simplified Chinese glyphs at twice the Latin width, as Fixedsys had.
const QString MonoCjk = QStringLiteral("Noto Sans Mono CJK SC");
const QString SerifCjk = QStringLiteral("Noto Serif CJK SC");
const QString SansCjk = QStringLiteral("Noto Sans CJK SC");

bool isSongName(const QString& name)
{
    return name == u"宋体" || name.compare(u"SimSun", Qt::CaseInsensitive) == 0 ||
           name == u"新宋体" || name.compare(u"NSimSun", Qt::CaseInsensitive) == 0;
}

} // namespace

QString substituteFamily(const QString& name)
{
    // Each stand-in is followed by installed fallbacks in makeFont().
    if (name.compare(u"Fixedsys", Qt::CaseInsensitive) == 0)
        return MonoCjk;
    if (isSongName(name))
        return SongFace;
    if (name.compare(u"MS Sans Serif", Qt::CaseInsensitive) == 0)
        return QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
    return name;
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
    const QString family = substituteFamily(name);
    QStringList families{family};
    if (family == SongFace)
        families << SerifCjk;
    if (family == MonoCjk)
        families << QFontDatabase::systemFont(QFontDatabase::FixedFont).family();
    families << SansCjk;
    font.setFamilies(families);
    font.setPointSizeF(points > 0 ? points : 9);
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
