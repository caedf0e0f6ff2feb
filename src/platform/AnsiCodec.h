#pragma once

#include <QByteArray>
#include <QString>

// The ANSI code page of the files this editor serves: code page 936 (GBK).
namespace platform {

// Whether the code page's converter is available; checked once at start-up.
bool ansiCodecAvailable();

// Decodes bytes. A lead byte left alone at the very end becomes U+FFFD rather than vanishing.
QString ansiToText(const QByteArray& bytes);

// Encodes text; each character the code page lacks becomes one '?'.
QByteArray textToAnsi(const QString& text);

// How many bytes the text takes in the code page.
qsizetype ansiByteLength(const QString& text);

} // namespace platform
