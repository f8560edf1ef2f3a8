// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QList>
#include <QString>
#include <QStringView>

// Where verses 1, 2, ... of a part's text begin, as the book view numbers them: the first
// occurrence of each number, up to the first number that does not occur.
QList<int> verseStarts(QStringView partText);

// What copying with the reference puts on the clipboard: the reference and the module's title
// on the first line ("Genesis 1:1-3 (King James Version)"), then the verses from the one holding
// `from` to the one holding the last selected character, each with its number. Without verse
// numbers the selection itself follows "name part (title)".
struct CopySource {
    QString materialName;
    QString part;
    QString moduleTitle;
    QString text;          // the part as the view holds it
    QList<int> verses;     // verseStarts of the text, possibly fewer
    int from = 0;
    int to = 0;            // == from: the verse at the caret
};
QString copyWithReference(const CopySource& source);

// The start of the verse, at most `limit` characters cut at a blank with "…", lines joined;
// the part's beginning for verse 0 or a verse it lacks.
QString versePreview(QStringView partText, int verse, int limit);
