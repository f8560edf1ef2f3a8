// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QHash>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QStringView>

// Brings any text into the characters that CP1251 holds. Greek and Hebrew letters are written
// in Latin letters, letters with marks lose their marks, typographic quotes, dashes and spaces
// that the code page lacks become their plain forms, and vowel points, accents and invisible
// characters are dropped. Whatever is left becomes "?". Every character replaced is counted.
class Cp1251Transliterator final {
public:
    QString transliterate(QStringView text);

    qint64 substitutions() const;
    // One line per kind of substitution, the most frequent characters first, for example
    // "Greek letters: 12 (α "a" 7, β "b" 5)". Empty when nothing was replaced.
    QStringList report() const;

private:
    // By the character and what it became: one character may become two things ("υ" is "y",
    // and "u" after another vowel).
    QHash<QPair<char32_t, QString>, qint64> counts_;
    QHash<char32_t, QString> replacements_;  // worked out once per character
};
