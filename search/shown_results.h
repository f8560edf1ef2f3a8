// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "search/range_search.h"

#include <QByteArray>
#include <QList>
#include <QString>

// Where a result line stands in the result area's text.
struct ResultLine {
    int start = 0;
    int length = 0;
};

// The result area's text for the search's text (each result line followed by CR LF twice), and
// where each result line stands in it. The empty line after a result line is drawn as a second
// line of the same paragraph (a line separator, then the paragraph's end), so the view lays out
// half as many paragraphs; it reads the same, and its plain text is the same.
struct ResultArea {
    QString text;
    QList<ResultLine> lines;
};

ResultArea resultArea(const QByteArray& searchText);

// How many lines a view starts in text[from, to): CR LF, a lone CR and a lone LF each end one.
int lineBreaksBetween(const QByteArray& text, qsizetype from, qsizetype to);

// What the result area shows, kept beside it so a result line leads back to its place. Replaced
// by every search; a change of book module leaves it, as it leaves the area.
struct ShownResults {
    QString book;  // the module searched
    QList<FoundPlace> places;
    QList<ResultLine> lines;  // one per place

    // The place whose result line holds the position (its end included), or -1.
    int placeAt(int position) const;
};
