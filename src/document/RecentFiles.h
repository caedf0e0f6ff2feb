#pragma once

#include <QString>

#include <array>

namespace document {

// The five files opened last, in the order they arrived: slots 1 to RecentCount are filled,
// slot 1 the oldest. Slot 0 is unused so that slots keep their numbers.
constexpr int RecentSlots = 5;
inline std::array<QString, RecentSlots + 1> RecentFiles;
inline int RecentCount = 0;

// Whether a slot holds the path. Paths are compared exactly: letter case names another file.
bool IsRecentFile(const QString& path);
// Drops slot 1, moves the others down and puts the path in slot 5.
void PushRecentFile(const QString& path);
// Lists the slots in the File menu, newest first, by full path.
void RebuildRecentMenu();
// Adds a loaded file unless it is listed already; rebuilds the menu when the list changed.
void addRecentFile(const QString& path);
// The recent-file command: reopens the file listed by menu element `index`.
void openRecentFile(int index);

// Empties the list (the menu is left alone).
void resetRecentFiles();

} // namespace document
