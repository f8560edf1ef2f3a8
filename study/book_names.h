// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QString>
#include <QStringView>
#include <bitset>
#include <optional>

// The names a reader writes the 66 canonical books with, in Russian and in English: full names,
// their usual abbreviations and those of the topical Bible and the concise commentary we ship.
// A book is its two-digit code, "01" to "66", as in the parallel-passage tables.

struct BookName {
    QString code;
    int chapters = 0;  // as the King James Version counts them (Psalms: 150)
};

// A name written exactly, letter case included, as a reference in a text is; a numbered book
// may have a blank after its digit ("1 Cor" and "1Cor"). Several words are written with one
// blank between them.
std::optional<BookName> bookByExactName(QStringView name);
// The characters a name written exactly may begin with, indexed by code: a word beginning with
// any other one needs no look-up.
using BookNameInitials = std::bitset<0x10000>;
const BookNameInitials& bookNameInitials();
// The same, ignoring letter case and a full stop at the end, as typed into the reference box.
std::optional<BookName> bookByTypedName(QStringView name);

// Every name of the table, for type-ahead.
QStringList allBookNames();

// The most words a name of the table has ("Song of Solomon").
inline constexpr int MaxNameWords = 3;
