// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QString>

// A material name and a bookmark name taken from the selection are cut to this many characters.
inline constexpr int LabelTextLimit = 25;

// The material name cut to 25 characters, " > ", the part text.
QString journalLabel(const QString& materialName, const QString& partText);

// The module title, " > ", then the typed name, or with none the selection's first 25
// characters up to its first line break, trimmed.
QString bookmarkLabel(const QString& moduleTitle, const QString& typedName, const QString& selection);

// The selection up to its first line break, trimmed.
QString bookmarkText(const QString& selection);

// A label ends at its first "=" in the file and is compared with what the list shows, so the
// list must show what the file can hold: "=" becomes "-", a line break or NUL a blank, and a
// character CP1251 lacks the "?" it is written as.
QString storableLabel(const QString& label);
