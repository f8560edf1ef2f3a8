// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QList>
#include <QString>
#include <QStringView>

// A place in a canonical Bible that a reference names.
struct BiblePlace {
    QString bookCode;  // "01" to "66"
    int chapter = 0;
    int verse = 0;  // 0: the chapter as a whole
    bool operator==(const BiblePlace&) const = default;
};

struct FoundReference {
    int start = 0;
    int length = 0;
    BiblePlace place;
};

// The Bible references written in a text, in order, found in one pass: a book name of the table
// (exactly as written, so "I 3" or "am 7" is none), a full stop and/or one blank, the chapter,
// and ":" (or, after a Russian name, ",") with the verse, ranges and lists of verses following:
// "Ge 11:26,27", "Ин.1,1-2", "1Ch 6:3". A chapter alone counts only where a list or a sentence
// part ends right after it ("Ex 28; 29; Le 8"), and in a book of one chapter the number is the
// verse. A chapter or verse the book cannot have is no reference. After "; " a chapter with its
// verses continues the same book as a reference of its own.
QList<FoundReference> findReferences(QStringView text);
