// SPDX-License-Identifier: GPL-2.0-or-later
// Verse numbers: for every n from 1 to 176, firstVerseOccurrences gives the position where a
// plain search for the decimal digits of n first finds them.
//
// Input: CP1251 text.
#include "fuzz/fuzz_target.h"

#include "common/cp1251.h"
#include "reader/verse_numbers.h"

#include <QString>

void fuzzOneInput(const QByteArray& input)
{
    const QString text = fromCp1251(input);
    const QList<int> first = firstVerseOccurrences(text);
    FUZZ_CHECK(first.size() == MaxVerses);
    for (int n = 1; n <= MaxVerses; ++n)
        FUZZ_CHECK(first[n - 1] == text.indexOf(QString::number(n)));
}

QList<QByteArray> seedInputs()
{
    QByteArray chapter;
    for (int verse = 1; verse <= MaxVerses; ++verse)
        chapter += QByteArray::number(verse) + " \xf1\xeb\xee\xe2\xee\r\n";
    return {chapter, "1 a 2 b 3 c", "123 0 0176 1760 99", "", "177 200 9999", "12\r\n1", "a10b01c"};
}
