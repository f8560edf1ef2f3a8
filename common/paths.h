#pragma once

#include <QString>

// The program folder with its trailing separator: every data path starts with it.
QString currentProgramFolder();

// Turns a path written with "\" (ProgramFolder + "Books\" + ...) into a native one. When the
// exact path does not exist, each component is looked up ignoring case (first match), since
// module libraries come from case-insensitive file systems. No path the program builds needs a
// "." or ".." component, so one that has such a component was led out of its folder by a file's
// contents: it resolves to the empty text, which names no file.
QString resolvePath(const QString& path);

bool fileExists(const QString& path);
