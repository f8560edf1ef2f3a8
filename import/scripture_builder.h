// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "import/book_shelf.h"
#include "import/markup_renderer.h"
#include "import/scripture.h"

#include <QHash>

// Puts what an XML Bible renders into its place while the file streams past: the text of a
// verse into the verse; titles and other text between verses before the next verse; text after
// the last verse of a chapter after it; text before a book's first chapter into the book's
// introduction, and text before the first book into the module's introduction. Only the book
// being read is in memory: the reading leaving it stores it on the shelf. Text of a book past
// twice what the reader reads of it is left out as it comes, so memory stays bounded whatever
// the size of the source.
class ScriptureBuilder final {
public:
    ScriptureBuilder(MarkupRenderer& renderer, SpilledShelf& shelf);

    // A book already begun (the same OSIS name, or the same code) is continued.
    void beginBook(const QString& osisName, const QString& code, const QString& name);
    void endBook();
    void beginChapter(int number);
    void endChapter();
    // `joined` are further verses that the source gives together with this one: they are
    // written with their numbers alone.
    void beginVerse(int chapter, int verse, const QList<int>& joined = {});
    void endVerse();
    bool inBook() const { return book_ >= 0; }

    // Whether `characters` more of the source's text are still taken where the reading is;
    // false once the book (or the module's introduction) has all that will ever be written of it.
    bool acceptsText(qsizetype characters);

    // Stores the last book. The text before the first book goes to the end of the facts' about
    // lines.
    SourceFacts finish(SourceFacts facts);

private:
    struct BookState {
        int lastChapter = 0;
        qint64 characters = 0;  // taken so far, with a few for the line of each verse
    };

    void placePending();
    qint64& taken() { return book_ >= 0 ? books_[book_].characters : moduleIntroCharacters_; }
    bool keep(qint64 characters);
    Chapter& chapter(int number) { return stretch_.chapters[number]; }

    MarkupRenderer& renderer_;
    SpilledShelf& shelf_;
    QHash<QString, qsizetype> bookIndex_;  // by OSIS name and by code
    QList<BookState> books_;               // by shelf index
    qsizetype book_ = -1;
    ScriptureBook stretch_;    // what the current book has gained since the reading came to it
    int chapter_ = 0;          // the chapter being read, 0 before the first
    int lastChapter_ = 0;      // the chapter of the last verse
    bool inVerse_ = false;
    int verseChapter_ = 0;
    int verseNumber_ = 0;
    qint64 unplacedCharacters_ = 0;  // taken by acceptsText, not yet placed
    qint64 moduleIntroCharacters_ = 0;
    RenderedText verseText_;
    RenderedText pending_;     // text outside verses, not yet placed
    RenderedText bookIntro_;   // introduction of the current book
    RenderedText moduleIntro_;
};
