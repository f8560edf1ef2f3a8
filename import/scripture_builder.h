#pragma once

#include "import/markup_renderer.h"
#include "import/scripture.h"

#include <QHash>

// Puts what an XML Bible renders into its place while the file streams past: the text of a
// verse into the verse; titles and other text between verses before the next verse; text after
// the last verse of a chapter after it; text before a book's first chapter into the book's
// introduction, and text before the first book into the module's introduction.
class ScriptureBuilder final {
public:
    explicit ScriptureBuilder(MarkupRenderer& renderer);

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

    // The text before the first book goes to the end of the facts' about lines.
    ScriptureText finish(SourceFacts facts);

private:
    void placePending();
    ScriptureBook& book() { return text_.books[book_]; }
    Chapter& chapter(int number) { return book().chapters[number]; }

    MarkupRenderer& renderer_;
    ScriptureText text_;
    QHash<QString, int> bookIndex_;  // by OSIS name and by code
    int book_ = -1;
    int chapter_ = 0;          // the chapter being read, 0 before the first
    int lastChapter_ = 0;      // the chapter of the last verse
    bool inVerse_ = false;
    int verseChapter_ = 0;
    int verseNumber_ = 0;
    RenderedText verseText_;
    RenderedText pending_;     // text outside verses, not yet placed
    RenderedText bookIntro_;   // introduction of the current book
    RenderedText moduleIntro_;
};
