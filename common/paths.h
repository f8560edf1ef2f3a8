#pragma once

#include <QString>

// The program folder with its trailing separator: every data path starts with it.
QString currentProgramFolder();

// Turns a path written with "\" (ProgramFolder + "Books\" + ...) into a native one. When the
// exact path does not exist, each component is looked up ignoring case (first match), since
// module libraries come from case-insensitive file systems.
QString resolvePath(const QString& path);

bool fileExists(const QString& path);
