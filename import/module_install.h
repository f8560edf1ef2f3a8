// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QString>
#include <functional>

// Where a module goes: ProgramFolder + kind folder + folder name.
struct ModuleTarget {
    QString kindFolder;  // one of KindFolder, "Books\\" ...
    QString folderName;
};

// "Books/kjv", as the reports show a target.
QString shownTarget(const ModuleTarget& target);

// A folder name the program finds and maps back: a Latin letter first (modules are listed by
// their first letter), then Latin letters, digits, "-" and "_".
bool isValidFolderName(const QString& name);
// A valid folder name made of any text: lower-cased, other characters left out, "m" put in front
// when it would not start with a letter.
QString folderNameFrom(const QString& text);

// Throws AppError when the module folder exists (in any letter case) and `replace` is off.
void checkTargetFree(const QString& programFolder, const ModuleTarget& target, bool replace);

// The template (as QTemporaryDir takes it) of a hidden folder of ours beside the module's place,
// for staging the module; the kind folder is created when needed. Throws AppError when it
// cannot be.
QString stagingFolderTemplate(const QString& programFolder, const ModuleTarget& target);

// Creates the kind folder when needed, lets `write` fill a new hidden folder beside the module's
// place, and then renames that folder into place, so an import that stops half-way never leaves
// half a module where the program looks. With `replace`, an existing module folder is moved
// aside first and removed once the new one is in place; when the rename fails it is put back.
void installModule(const QString& programFolder, const ModuleTarget& target, bool replace,
                   const std::function<void(const QString& folder)>& write);
