#pragma once

#include <QString>

namespace app {

// Whether the command line holds the switch "/K" (any letter case) as a word of its own.
// On Linux every absolute path contains slashes, so "/k" inside "/home/kim/a.txt" is part of
// the path, not the switch.
bool hasMaximizeSwitch(const QString& commandLine);

// The path of the document to open: the command line less at most two "/K" words, trimmed
// when a switch was removed, and less one double quote at each end. Never split into
// arguments, so a path with spaces works quoted or not.
QString ParseCommandLine(const QString& commandLine);

// A relative path from the command line, made absolute against the working directory. ".."
// is kept as it stands, so a path through a symbolic link names what the shell meant.
QString absoluteCommandLinePath(const QString& path);

} // namespace app
