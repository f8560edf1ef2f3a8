// SPDX-License-Identifier: GPL-2.0-or-later
#include "reader/verse_numbers.h"

namespace {

int digitAt(QStringView text, qsizetype i)
{
    const char16_t c = text[i].unicode();
    return c >= u'0' && c <= u'9' ? c - u'0' : -1;
}

} // namespace

// The digits of a verse number are one to three characters long and never begin with "0", so
// the substrings of up to three digits starting at each position are all there is to look at.
QList<int> firstVerseOccurrences(QStringView text)
{
    QList<int> first(MaxVerses, -1);
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (digitAt(text, i) <= 0)
            continue;
        int value = 0;
        for (qsizetype k = i; k < n && k < i + 3; ++k) {
            const int digit = digitAt(text, k);
            if (digit < 0)
                break;
            value = value * 10 + digit;
            if (value > MaxVerses)
                break;
            if (first[value - 1] < 0)
                first[value - 1] = int(i);
        }
    }
    return first;
}
