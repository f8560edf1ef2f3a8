// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QString>

// The 66 canonical books in the program's order of book codes "01" to "66" (the general epistles
// before Paul's), and the deuterocanonical books that sources commonly hold.

enum class TextLanguage { English, Russian };

// "ru", "rus", "ru-RU", "Russian" ... are Russian; anything else is read as English.
TextLanguage languageFromCode(const QString& code);

// The book code of a canonical book by its OSIS name ("Gen", "1Cor", "Rev"), or empty for
// anything else.
QString bookCodeOfOsisName(const QString& osisName);

// The book code of a canonical book by its Zefania number (1 to 66 in the order Genesis to
// Revelation with Romans as 45), or empty.
QString bookCodeOfZefaniaNumber(int number);

// The full name of a canonical book ("Genesis", "Бытие").
QString canonicalBookName(const QString& code, TextLanguage language);

// The name of a deuterocanonical book by its OSIS name, or empty when we do not know the book.
QString deuterocanonicalBookName(const QString& osisName, TextLanguage language);

// Old Testament books (codes 01 to 39) number their Strong's words in the Hebrew lexicon.
bool isOldTestamentCode(const QString& code);
