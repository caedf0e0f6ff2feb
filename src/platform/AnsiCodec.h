#pragma once

#include <QByteArray>
#include <QString>

// The ANSI code page of the files this editor serves: code page 936 (GBK).
//
// Decoding is lossless. A byte that does not start a valid sequence (a lead byte whose next byte
// is not a trail byte, a lead byte at the very end) becomes a placeholder of its own: the lone
// low surrogate U+DC00 + byte. No sequence of the code page decodes to a surrogate, the text box
// keeps lone surrogates as single characters and draws them as a visible box, and nothing typed
// or pasted from another program can carry one (their text arrives as UTF-8, where a lone
// surrogate cannot exist). Encoding writes each placeholder back as its byte, so a file whose text
// was not touched is saved byte for byte as it was read.
namespace platform {

// The placeholder that stands for an undecodable byte (0x80 to 0xFF), and the reverse test.
QChar placeholderFor(unsigned char byte);
bool isPlaceholder(QChar character);

// Decodes bytes; every valid sequence as the code page's converter does, every other byte as its
// placeholder.
QString ansiToText(const QByteArray& bytes);

// Encodes text; each placeholder becomes its byte, each character the code page lacks one '?',
// and the invisible default-ignorable ones (soft hyphen, zero-width joiner, ...) nothing, as the
// code page's converter writes them.
QByteArray textToAnsi(QStringView text);

// How many bytes the text takes in the code page; a placeholder takes one.
qsizetype ansiByteLength(QStringView text);

} // namespace platform
