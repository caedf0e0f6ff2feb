#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

class QUrl;

// File names on Linux are bytes, not text. Folders unpacked from a Windows archive, for one,
// carry GBK names that are not UTF-8, and Qt's own file name conversion turns such bytes into
// U+FFFD, so that the file can never be found again. Paths therefore go through one lossless
// mapping: UTF-8 decodes as usual, and every byte that is not part of a valid UTF-8 sequence
// becomes the same placeholder the document text uses for an undecodable byte (the lone low
// surrogate U+DC00 + byte), which encodes back to that byte. A path that went from bytes to text
// and back is the same path, whatever it held.
//
// Qt's file classes (QFile, QFileInfo, QDir) encode names with their own lossy conversion: use
// them only for string work on paths, and reach the file system through pathToBytes.
namespace platform {

// The text of a file name's bytes, losslessly.
QString pathFromBytes(QByteArrayView bytes);
// The bytes of a path made by pathFromBytes (or typed: plain text encodes as UTF-8).
QByteArray pathToBytes(QStringView path);

// The path as a person reads it in a caption, the status bar or a message: each folder or file
// name that is not UTF-8 read as GBK, and any byte that is neither shown as U+FFFD.
QString readablePath(QStringView path);

// An environment variable's value as a path, losslessly; empty when unset.
QString environmentPath(const char* name);

// Creates the folder and any missing parents, each with mode 0700 (private to this user, as the
// desktop's folder rules ask); true when the folder exists afterwards.
bool makePrivateFolders(QStringView path);

// The path in the ANSI code page, for the formats that keep paths in it (the registry): each
// name that is UTF-8 encoded in the code page, each name that is not (a Windows archive's GBK
// name) as its own bytes, which are that name in the code page already.
QByteArray pathToAnsi(QStringView path);

// Points the symbolic link at the target, replacing the link whole (making it where nothing has
// the name); false when the name holds anything but a link, which is not ours to replace, or
// the link cannot be made.
bool keepSymbolicLink(QStringView link, QStringView target);


// A file URL of the path's bytes, percent-encoded ("file:///tmp/%C4%AB"): every reader of URLs
// finds the file from it, whatever bytes its name holds.
QString fileUrlOf(QStringView path);

// A path as text that the ANSI code page carries: the path itself when it goes through the code
// page unchanged, else a file URL of its bytes ("file:///tmp/%C4%AB"). Text files in the code page
// (Config.ini) thus keep every path, although GBK bytes of a folder named in GBK read back as
// Chinese characters, which name another folder.
QString pathToAnsiText(QStringView path);
// The path written by pathToAnsiText.
QString pathFromAnsiText(QStringView text);

// The local path of a file URL, from the URL's bytes: QUrl::toLocalFile() turns bytes that are not
// UTF-8 into U+FFFD. Empty for a URL that is not a local file.
QString localPathOfUrl(const QUrl& url);

// The working folder, losslessly; empty when it cannot be known.
QString currentFolder();

} // namespace platform
