// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "import/book_shelf.h"
#include "import/scripture.h"
#include "import/transliteration.h"
#include "reader/book_writer.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <functional>

// One module of the program, its text in characters that CP1251 holds. A commentary or
// dictionary is complete in memory; a Bible is composed book by book as it is written.
struct ComposedModule {
    QString kindFolder;  // one of KindFolder
    QString folderName;
    QString title;
    // A Bible: writes its books one at a time into the folder, setting the summary and adding
    // the warnings of what it wrote.
    std::function<void(const QString& folder, ComposedModule& module)> writeBible;
    QList<QPair<QString, QByteArray>> files;    // the files of a commentary or dictionary module
    QString summary;                            // "66 books, 1189 chapters, 31102 verses"
    QStringList warnings;                       // what the reader will not show as the source has it
};

// A Bible: the books of the 66 in the order of their codes, as a canonical Bible named
// `folderName`; books outside the 66, in source order, as an apocryphal module beside it
// (`folderName` + "-apocrypha", or `folderName` when there is no canonical book). Material 0 of
// each is the introduction. Each verse is one line starting with its number; a verse missing
// inside a chapter is written as its number alone, so that the later verses are still marked.
// Numbers in titles are written in Roman numerals, so the reader never takes them for verses.
// A book's text ends where the reader stops reading it. Titles and names have their ">" and
// "=" replaced, so the journal and bookmarks can hold every place. The books are taken from
// the shelf when the modules are written; shelf and transliterator must outlive the modules.
QList<ComposedModule> composeBible(const SourceFacts& facts, BookShelf& shelf, const QString& folderName, const QString& title,
                                   Cp1251Transliterator& transliterator);

// A commentary: one file per book code, part 0 for a book's introduction, and every chapter's
// marker from 1 to the book's last chapter, so each part ends where the next begins.
ComposedModule composeCommentary(const CommentaryText& text, const QString& folderName, const QString& title,
                                 Cp1251Transliterator& transliterator);

// A dictionary: Words.txt and Articles.txt in the source's order. Headwords that come out equal
// after transliteration get " (2)", " (3)" ... so that each opens its own article. When the
// articles pass the size the reader reads, they are split into volumes, each a module of its own
// (`folderName`, `folderName` + "2", ...).
QList<ComposedModule> composeDictionary(const DictionaryText& text, const QString& folderName, const QString& title,
                                        Cp1251Transliterator& transliterator);

// Writes the module's files into `folderPath` (an existing, empty folder).
void writeComposedModule(ComposedModule& module, const QString& folderPath);
