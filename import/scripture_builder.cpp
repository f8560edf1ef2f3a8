#include "import/scripture_builder.h"

#include <utility>

namespace {

void appendText(RenderedText& to, RenderedText& from)
{
    to.lines.append(from.lines);
    to.notes.append(from.notes);
    from = {};
}

} // namespace

ScriptureBuilder::ScriptureBuilder(MarkupRenderer& renderer) : renderer_(renderer)
{
    renderer_.setTarget(&pending_, Layout::Prose);
}

void ScriptureBuilder::placePending()
{
    renderer_.endLine();
    if (pending_.lines.isEmpty())
        return;
    if (book_ < 0)
        appendText(moduleIntro_, pending_);
    else if (lastChapter_ > 0)
        chapter(lastChapter_).trailing.append(proseLines(std::exchange(pending_, {})));
    else
        appendText(bookIntro_, pending_);
}

void ScriptureBuilder::beginBook(const QString& osisName, const QString& code, const QString& name)
{
    endBook();
    placePending();
    int index = bookIndex_.value(osisName.isEmpty() ? code : osisName, -1);
    if (index < 0 && !code.isEmpty())
        index = bookIndex_.value(code, -1);
    if (index < 0) {
        index = int(text_.books.size());
        text_.books.append({osisName, code, name, {}, {}, {}});
        if (!osisName.isEmpty())
            bookIndex_.insert(osisName, index);
        if (!code.isEmpty())
            bookIndex_.insert(code, index);
    }
    book_ = index;
    chapter_ = 0;
    lastChapter_ = text_.books[index].chapters.isEmpty() ? 0 : text_.books[index].chapters.lastKey();
}

void ScriptureBuilder::endBook()
{
    if (book_ < 0)
        return;
    endVerse();
    placePending();
    ScriptureBook& current = book();
    if (hasBody(bookIntro_))
        current.intro.append(proseLines(bookIntro_));
    else
        current.introTitles.append(proseLines(bookIntro_));
    bookIntro_ = {};
    book_ = -1;
}

void ScriptureBuilder::beginChapter(int number)
{
    if (book_ < 0)
        return;
    endVerse();
    placePending();
    chapter_ = number;
}

void ScriptureBuilder::endChapter()
{
    if (book_ < 0)
        return;
    endVerse();
    renderer_.endLine();
    if (lastChapter_ == chapter_ && lastChapter_ > 0 && !pending_.lines.isEmpty())
        chapter(lastChapter_).trailing.append(proseLines(std::exchange(pending_, {})));
}

void ScriptureBuilder::beginVerse(int chapterNumber, int verseNumber, const QList<int>& joined)
{
    if (book_ < 0)
        return;
    endVerse();
    renderer_.endLine();
    // Titles and text met since the last verse stand before this one.
    verseText_ = {};
    for (const RenderedLine& line : std::as_const(pending_.lines))
        verseText_.lines.append({line.text, true});
    verseText_.notes = pending_.notes;
    pending_ = {};
    inVerse_ = true;
    verseChapter_ = chapterNumber;
    verseNumber_ = verseNumber;
    Chapter& target = chapter(chapterNumber);
    for (const int other : joined) {
        if (!target.verses.contains(other))
            target.verses.insert(other, {});
    }
    renderer_.setTarget(&verseText_, Layout::Verse);
}

void ScriptureBuilder::endVerse()
{
    if (!inVerse_)
        return;
    renderer_.setTarget(&pending_, Layout::Prose);
    inVerse_ = false;
    Chapter& target = chapter(verseChapter_);
    Verse& verse = target.verses[verseNumber_];
    verse.headings.append(leadingHeadings(verseText_));
    const QString line = verseLine(verseText_);
    if (!line.isEmpty())
        verse.text = verse.text.isEmpty() ? line : verse.text + u' ' + line;
    verse.notes.append(verseText_.notes);
    verseText_ = {};
    lastChapter_ = verseChapter_;
    chapter_ = verseChapter_;
}

ScriptureText ScriptureBuilder::finish(SourceFacts facts)
{
    endBook();
    placePending();
    facts.about.append(proseLines(moduleIntro_));
    text_.facts = std::move(facts);
    return std::move(text_);
}
