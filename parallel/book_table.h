// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QString>
#include <optional>

// The 66 canonical books, coded "01" to "66" in canonical order, with the abbreviations that
// parallel-passage references are written with.

// Exactly two decimal digits from "01" to "66"; nothing else names a book.
bool isBookCode(const QString& code);

// The display abbreviation, ending in a full stop or (Руфь, Плач, Наум) a blank; empty for
// anything that is not a book code.
QString BookAbbreviation(const QString& code);

// The book whose prefix (its abbreviation less the last character) the text starts with, case
// significant. Rows are tried from "01" on, so "Исх" (02) wins over "Ис" (23).
std::optional<QString> bookCodeByPrefix(const QString& text);
