#include "platform/Fonts.h"

#include <QApplication>
#include <QFontDatabase>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>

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

// The family name of a name as Qt's font database lists it: Qt lists a family that several
// foundries make once per foundry, as "C059 [urw]" and "C059 [UKWN]".
QString plainFamilyName(const QString& listed)
{
    static const QRegularExpression foundry(QStringLiteral("^(.+) \\[[^\\]]*\\]$"));
    const QRegularExpressionMatch match = foundry.match(listed);
    if (!match.hasMatch())
        return listed;
    // A family whose own name ends in brackets keeps them.
    const QString family = match.captured(1);
    return QFontDatabase::hasFamily(family) ? family : listed;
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
    font.setFamilies(familiesFor(name));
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
    QStringList names;
    QSet<QString> listed;
    for (const QString& name : QFontDatabase::families()) {
        const QString family = plainFamilyName(name);
        if (!listed.contains(family)) {
            listed.insert(family);
            names << family;
        }
    }
    for (const QString& standIn : {QStringLiteral("Fixedsys"), QStringLiteral("MS Sans Serif"),
                                   QStringLiteral("宋体"), QStringLiteral("新宋体")}) {
        if (!names.contains(standIn))
            names << standIn;
    }
    return names;
}

} // namespace platform
