// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

class SearchQuery;

// One found line: the part it was found in, where the line lies in the material's text (before
// trimming) and where the query stands in it (the punctuation passed over included), so a
// result can lead back to its place.
struct SearchHit {
    int part = 0;
    qsizetype lineBegin = 0;
    qsizetype lineEnd = 0;
    qsizetype matchBegin = 0;
    qsizetype matchEnd = 0;
};

struct MaterialResults {
    int count = 0;
    // The result lines of the found lines (search/result_line.h), each with its empty line.
    QByteArray block;
    QList<SearchHit> hits;
};

// Where the lines of part k are taken from: text[begin, end), split at CR LF.
struct PartSegment {
    int part = 0;
    qsizetype begin = 0;
    qsizetype end = 0;
};

// The segments of parts 0 to `parts` (at most MaxPartNumber): from the first occurrence of the
// part's marker, so its marker line is searched too, up to the first occurrence of the next
// part's marker; the last part runs to the end of the text, without a line break that ends it.
// A part whose marker, or (but for the last part) whose next part's marker, does not occur has
// no text, as in the reader; so has a part whose next marker comes first.
QList<PartSegment> partSegments(const QByteArray& text, int parts);

// Searches one material's text: every line of every part that holds the query is a found
// place, counted once however often the query stands in it. One pass over the text for the
// markers; the lines are looked at only where the query's anchor byte occurs.
MaterialResults SearchMaterial(const QByteArray& text, const QString& name, const SearchQuery& query, int parts);
// The same with the text's segments, partSegments(text, parts), found before.
MaterialResults SearchMaterial(const QByteArray& text, const QList<PartSegment>& segments, const QString& name,
                               const SearchQuery& query);
