// SPDX-License-Identifier: GPL-2.0-or-later
#include "import/scripture_builder.h"

#include "reader/part_text.h"

#include <utility>

namespace {

// Transliteration can change a text's length a little; twice the reader's cap leaves room for
// that and still bounds one book's memory.
constexpr qint64 TakenLimit = 2 * BookTextCap;
// What the line of a verse costs beyond its text: its number and the line break.
constexpr qint64 VerseLineCharacters = 6;

// Leaves `from` empty, so that pending_ can go on collecting as the renderer's target.
void appendText(RenderedText& to, RenderedText& from)
{
    to.lines.append(from.lines);
    to.notes.append(from.notes);
    from = {};
}

qint64 charactersOf(const QStringList& lines)
{
    qint64 count = 0;
    for (const QString& line : lines)
        count += line.size() + 2;
    return count;
}

qint64 charactersOf(const RenderedText& text)
{
    qint64 count = charactersOf(text.notes);
    for (const RenderedLine& line : text.lines)
        count += line.text.size() + 2;
    return count;
}

} // namespace

ScriptureBuilder::ScriptureBuilder(MarkupRenderer& renderer, SpilledShelf& shelf) : renderer_(renderer), shelf_(shelf)
{
    renderer_.setTarget(&pending_, Layout::Prose);
}

bool ScriptureBuilder::acceptsText(qsizetype characters)
{
    // The count grows even when the answer is false; it stays until a verse ends or pending lines
    // are placed.
    unplacedCharacters_ += characters;
    return keep(0);
}

// Whether text of this size, and the text taken but not yet placed, still fit where the reading
// is; marks the book as cut when they do not.
bool ScriptureBuilder::keep(qint64 characters)
{
    if (taken() + unplacedCharacters_ + characters <= TakenLimit)
        return true;
    // The module's introduction has no outline to mark, so its text is dropped without a flag.
    if (book_ >= 0)
        shelf_.outline(book_).textDropped = true;
    return false;
}

void ScriptureBuilder::placePending()
{
    renderer_.endLine();
    if (pending_.lines.isEmpty())
        return;
    const qint64 size = charactersOf(pending_);
    // The rendered size now stands for this text; leaving the source count in would charge the
    // same text twice.
    unplacedCharacters_ = 0;
    if (!keep(size)) {
        pending_ = {};
        return;
    }
    taken() += size;
    // No book is open before the first book or between two books, so text from either place joins
    // the module's introduction.
    if (book_ < 0)
        appendText(moduleIntro_, pending_);
    else if (lastChapter_ > 0)
        chapter(lastChapter_).trailing.append(proseLines(std::exchange(pending_, {})));
    else
        appendText(bookIntro_, pending_);
}

void ScriptureBuilder::beginBook(const QString& osisName, const QString& code, const QString& name)
{
    // The old book must be closed first: its pending text belongs to it, while text still pending
    // after that is placed with no book open.
    endBook();
    placePending();
    // A new book is indexed under both its OSIS name and its code, so a later start that gives
    // only one of them still finds it.
    qsizetype index = bookIndex_.value(osisName.isEmpty() ? code : osisName, -1);
    if (index < 0 && !code.isEmpty())
        index = bookIndex_.value(code, -1);
    if (index < 0) {
        index = shelf_.addBook({osisName, code, name, false, false});
        books_.append(BookState{});
        if (!osisName.isEmpty())
            bookIndex_.insert(osisName, index);
        if (!code.isEmpty())
            bookIndex_.insert(code, index);
    }
    book_ = index;
    const BookOutline& outline = shelf_.outlines()[index];
    stretch_ = {outline.osisName, outline.code, outline.name, {}, {}, {}};
    chapter_ = 0;
    // Restoring the last chapter makes text at the start of a continued book trail that chapter
    // instead of joining the introduction.
    lastChapter_ = books_[index].lastChapter;
}

void ScriptureBuilder::endBook()
{
    if (book_ < 0)
        return;
    // Ending the verse comes first because it updates lastChapter_, by which placePending chooses
    // where the remaining text goes.
    endVerse();
    placePending();
    // An introduction of titles alone is kept apart from one with text of its own, which becomes
    // part 0.
    if (hasBody(bookIntro_))
        stretch_.intro.append(proseLines(bookIntro_));
    else
        stretch_.introTitles.append(proseLines(bookIntro_));
    bookIntro_ = {};
    books_[book_].lastChapter = lastChapter_;
    shelf_.store(book_, stretch_);
    stretch_ = {};
    book_ = -1;
}

void ScriptureBuilder::beginChapter(int number)
{
    if (book_ < 0)
        return;
    endVerse();
    // Text left from before this chapter is placed now, so it cannot become a heading of the new
    // chapter's first verse.
    placePending();
    chapter_ = number;
}

void ScriptureBuilder::endChapter()
{
    if (book_ < 0)
        return;
    endVerse();
    renderer_.endLine();
    // Only a chapter that has had a verse can take trailing text. With the last verse in chapter
    // 2, the end of a verseless chapter 3 leaves its text pending.
    if (lastChapter_ == chapter_ && lastChapter_ > 0 && !pending_.lines.isEmpty())
        placePending();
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
    // This text skips placePending; endVerse counts it as part of the verse's size.
    pending_ = {};
    inVerse_ = true;
    verseChapter_ = chapterNumber;
    verseNumber_ = verseNumber;
    renderer_.setTarget(&verseText_, Layout::Verse);
    // Each joined verse is charged for its line alone: verse 3 joined with 4 and 5 adds 12
    // characters. An entry already there keeps its text.
    for (const int other : joined) {
        if (!keep(VerseLineCharacters))
            break;
        taken() += VerseLineCharacters;
        Chapter& target = chapter(chapterNumber);
        if (!target.verses.contains(other))
            target.verses.insert(other, {});
    }
}

void ScriptureBuilder::endVerse()
{
    if (!inVerse_)
        return;
    // The renderer is turned back to pending_ before verseText_ is read and emptied, so what
    // follows the verse collects outside it.
    renderer_.setTarget(&pending_, Layout::Prose);
    inVerse_ = false;
    const QStringList headings = leadingHeadings(verseText_);
    const QString line = verseLine(verseText_);
    const qint64 size = charactersOf(headings) + line.size() + charactersOf(verseText_.notes) + VerseLineCharacters;
    unplacedCharacters_ = 0;
    if (keep(size)) {
        taken() += size;
        // A verse met again is continued, not replaced: "a" followed by "b" becomes "a b", and
        // headings and notes add up.
        Verse& verse = chapter(verseChapter_).verses[verseNumber_];
        verse.headings.append(headings);
        if (!line.isEmpty())
            verse.text = verse.text.isEmpty() ? line : verse.text + u' ' + line;
        verse.notes.append(verseText_.notes);
    }
    verseText_ = {};
    // Set even when the verse's text was dropped, so later text still trails the chapter that the
    // reading has reached.
    lastChapter_ = verseChapter_;
    chapter_ = verseChapter_;
}

SourceFacts ScriptureBuilder::finish(SourceFacts facts)
{
    endBook();
    // With the last book closed, text after it also lands in moduleIntro_, so this must run before
    // the introduction is read.
    placePending();
    facts.about.append(proseLines(moduleIntro_));
    return facts;
}
