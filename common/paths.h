// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QString>

#include <optional>

// The program folder with its trailing separator: every data path starts with it.
QString currentProgramFolder();

// While one lives, the program folder is the one it found, without asking the system again for
// each of the many files that a step such as discovery or a search opens; nothing in such a step
// changes the current folder. Scopes may nest.
class ProgramFolderKept final {
public:
    ProgramFolderKept();
    ~ProgramFolderKept();
    ProgramFolderKept(const ProgramFolderKept&) = delete;
    ProgramFolderKept& operator=(const ProgramFolderKept&) = delete;

private:
    std::optional<QString> outer_;
};

// Turns a path written with "\" (ProgramFolder + "Books\" + ...) into a native one. When the
// exact path does not exist, each component is looked up ignoring case (first match), since
// module libraries come from case-insensitive file systems. No path the program builds needs a
// "." or ".." component, so one that has such a component was led out of its folder by a file's
// contents: it resolves to the empty text, which names no file.
QString resolvePath(const QString& path);

// The path as resolvePath writes it before any lookup: "/" for "\", one separator at a time, and
// the empty text for a path with a "." or ".." component.
QString plainPath(const QString& path);

bool fileExists(const QString& path);

// Whether `path` is a module file (one below a folder of the library `library`, not one of the
// program's own files at its top) that is a link, or lies in a linked folder, leading out of the
// library. Such a file counts as one that cannot be opened: a module must not make the program
// read the user's other files. Links that stay inside the library work.
bool leadsOutOfLibrary(const QString& library, const QString& path);
