// SPDX-License-Identifier: GPL-2.0-or-later
#include "dictionaries/literal_scan.h"

#include "common/text_case.h"

// Linear search: folds both sides with lowerText and returns the first index that matches, or -1.
qsizetype literalScan(const QStringList& headwords, const QString& typed)
{
    const QString wanted = lowerText(typed);
    for (qsizetype i = 0; i < headwords.size(); ++i) {
        QString word = lowerText(headwords[i]);
        // A headword shorter than the typed text stays whole and so cannot equal it.
        if (word.size() > wanted.size())
            word.truncate(wanted.size());
        if (word == wanted)
            return i;
    }
    return -1;
}
