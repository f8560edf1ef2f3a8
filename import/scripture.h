// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "import/canon.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

// What a source holds once its markup is rendered: plain lines, in the source's own numbering.

struct Verse {
    QStringList headings;  // titles that stand before the verse
    QString text;          // the verse on one line
    QStringList notes;     // footnotes and Strong's numbers, when they are kept
};

struct Chapter {
    QMap<int, Verse> verses;  // by verse number
    QStringList trailing;     // text after the last verse
};

struct ScriptureBook {
    QString osisName;  // "Gen", "Tob", ...; empty when the source has none
    QString code;      // "01" to "66", empty for a book outside the 66
    QString name;
    QStringList introTitles;  // titles of the book, shown at the top of its first chapter
    QStringList intro;        // an introduction with text of its own becomes part 0
    QMap<int, Chapter> chapters;  // by chapter number
};

enum class SourceForm { Sword, Osis, Zefania };

// The facts about a source that its introduction tells the reader.
struct SourceFacts {
    QString title;
    TextLanguage language = TextLanguage::English;
    SourceForm form = SourceForm::Sword;
    QString sourceName;      // the SWORD module's name or the file's name
    QString versification;   // empty when the source does not say
    QStringList about;       // the source's own description, line by line
};

struct ScriptureText {
    SourceFacts facts;
    QList<ScriptureBook> books;  // in source order
};

struct CommentaryBook {
    QString code;
    QStringList intro;                  // part 0
    QMap<int, QStringList> chapters;    // the lines of each chapter's commentary
};

struct CommentaryText {
    SourceFacts facts;
    QList<CommentaryBook> books;
    QStringList skippedBooks;  // books outside the 66 that a commentary file cannot hold
};

struct Article {
    QString headword;
    QStringList lines;
};

struct DictionaryText {
    SourceFacts facts;
    QList<Article> articles;  // in the source's order
};
