// SPDX-License-Identifier: GPL-2.0-or-later
#include "import/module_composer.h"

#include "commentaries/commentary_file.h"
#include "common/cp1251.h"
#include "common/file_text.h"
#include "dictionaries/article_lookup.h"
#include "modules/kind_folders.h"
#include "reader/book_module.h"
#include "reader/part_text.h"
#include "reader/verse_numbers.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <iterator>

namespace {

// Turns parsed Bible, commentary and dictionary texts into modules for the reader, as files plus a
// title, a summary and warnings, and writes them to a folder. Commentaries and dictionaries are
// composed into bytes at once. A Bible is only planned: composeBible sorts shelf indexes into one
// or two plans, and a stored callback takes the books from the shelf when writeComposedModule
// runs. The shelf and the transliterator are held by pointer until then, so both must outlive the
// planned modules. A planned Bible's summary and most of its warnings exist only after writing.
constexpr int ShownExamples = 5;
// Far above any real chapter (the reader marks 176 verses); a number beyond it in a source is a
// fault that would otherwise fill the file with empty verse lines.
constexpr int MaxVerseNumber = 999;

// The highest key up to `limit`, or 0.
template <class Map>
int lastKeyUpTo(const Map& map, int limit)
{
    // upperBound finds the first key above the limit, and the key before it is the answer. With
    // keys 1, 3 and 1200 and a limit of 999 it stops at 1200 and the result is 3. An empty map, or
    // one whose keys all lie above the limit, stops at begin(), which has no predecessor.
    auto it = map.upperBound(limit);
    return it == map.begin() ? 0 : std::prev(it).key();
}

// Both language tables fill these fields by position, so a field added or moved here has to be
// added or moved in each table too. %1 is replaced through QString::arg.
struct Phrases {
    const char16_t* introduction;
    const char16_t* swordSource;
    const char16_t* osisSource;
    const char16_t* zefaniaSource;
    const char16_t* versification;
    const char16_t* apocrypha;
};

const Phrases& phrases(TextLanguage language)
{
    static const Phrases english = {u"Introduction", u"Source: SWORD module %1.", u"Source: OSIS file %1.",
                                    u"Source: Zefania XML file %1.",
                                    u"Versification: %1; chapters and verses are numbered as in the source.",
                                    u" (Apocrypha)"};
    static const Phrases russian = {u"Введение", u"Источник: модуль SWORD %1.", u"Источник: файл OSIS %1.",
                                    u"Источник: файл Zefania XML %1.",
                                    u"Нумерация стихов: %1; главы и стихи пронумерованы как в источнике.",
                                    u" (апокрифы)"};
    // Any language other than Russian gets the English phrases.
    return language == TextLanguage::Russian ? russian : english;
}

QString phrase(const char16_t* text)
{
    return QString::fromUtf16(text);
}

QStringList transliterated(const QStringList& lines, Cp1251Transliterator& transliterator)
{
    QStringList result;
    result.reserve(lines.size());
    for (const QString& line : lines)
        result.append(transliterator.transliterate(line));
    return result;
}

// The lines come back untransliterated; writeBible transliterates the whole list, title included.
QStringList introductionLines(const SourceFacts& facts, const QString& title)
{
    const Phrases& words = phrases(facts.language);
    QStringList lines{title};
    for (const QString& line : facts.about) {
        // The comparison is with the title of this plan. In the apocrypha module of a split Bible
        // the title carries a suffix, so a source line that equals the plain title is kept there.
        if (!line.isEmpty() && line != title)
            lines.append(line);
    }
    const char16_t* source = facts.form == SourceForm::Sword  ? words.swordSource
                             : facts.form == SourceForm::Osis ? words.osisSource
                                                              : words.zefaniaSource;
    lines.append(phrase(source).arg(facts.sourceName));
    if (!facts.versification.isEmpty())
        lines.append(phrase(words.versification).arg(facts.versification));
    return lines;
}

// Exactly five items are shown without an ellipsis; seven items give the first five and "…".
QString examples(const QStringList& items)
{
    QStringList shown = items.mid(0, ShownExamples);
    if (items.size() > ShownExamples)
        shown.append(QStringLiteral("…"));
    return shown.join(QLatin1String(", "));
}

// A module title or material name as the journal and bookmarks can hold it: they end a field at
// ">" and a label at "=".
QString recordableName(const QString& name)
{
    QString result = name;
    // U+203A looks like ">" and exists in Windows-1251, so it survives the encoding of the files.
    // "A>B=C" becomes "A›B-C".
    result.replace(u'>', QChar(0x203A)).replace(u'=', u'-');
    return result;
}

// Takes the largest amount that still fits, again and again: 1994 gives M, CM, XC, IV. This needs
// the table in descending order with the subtractive pairs in it. Zero or a negative value gives
// an empty string, so titleLine checks the range before calling.
QString romanNumeral(int value)
{
    static const std::pair<int, const char*> numerals[] = {{1000, "M"}, {900, "CM"}, {500, "D"}, {400, "CD"}, {100, "C"},
                                                          {90, "XC"},  {50, "L"},   {40, "XL"},  {10, "X"},   {9, "IX"},
                                                          {5, "V"},    {4, "IV"},   {1, "I"}};
    QString result;
    for (const auto& [amount, letters] : numerals) {
        for (; value >= amount; value -= amount)
            result += QLatin1String(letters);
    }
    return result;
}

// The reader marks verse n at the first digits "n" of a chapter, so a number in a title would
// take the mark of the verse it repeats: it is written in Roman numerals ("BOOK 1" becomes
// "BOOK I"). Numbers that Roman numerals do not write (0, 4000 and more) keep their digits and
// are left to the check of misplaced verse numbers.
QString titleLine(const QString& title)
{
    QString result;
    qsizetype i = 0;
    while (i < title.size()) {
        if (!(title[i] >= u'0' && title[i] <= u'9')) {
            result += title[i++];
            continue;
        }
        // The whole run of digits is one number: "12" becomes "XII", not "III".
        qsizetype end = i;
        while (end < title.size() && title[end] >= u'0' && title[end] <= u'9')
            ++end;
        const QStringView digits = QStringView(title).sliced(i, end - i);
        // Four digits at most keep toInt far from overflow. A longer run yields 0, which fails the
        // range test below, so its digits are copied unchanged. Leading zeros vanish in short
        // runs: "007" becomes "VII", while "00012" stays as it is.
        const int value = digits.size() <= 4 ? digits.toInt() : 0;
        result += value >= 1 && value <= 3999 ? romanNumeral(value) : digits.toString();
        i = end;
    }
    return result;
}

// The parts of a material's text file, kept within what the reader reads of it: once a line
// would pass the cap, nothing more is added.
class CappedParts final {
public:
    // The marker line of the part counts towards the cap too. On false no part was added, so
    // lastLines() still shows the part before it.
    bool beginPart(const QString& label)
    {
        if (!fits(chapterMarker(label)))
            return false;
        parts_.append({label, {}});
        return true;
    }

    // A part must have been begun first, because last() needs a non-empty list. After a beginPart
    // that failed the call is harmless: the cap is already marked as reached and fits() refuses
    // the line.
    bool addLine(const QString& line)
    {
        if (!fits(line))
            return false;
        parts_.last().lines.append(line);
        return true;
    }

    const QStringList& lastLines() const { return parts_.last().lines; }
    // Mutable so that composeBook can drop trailing parts and move the rest out.
    QList<WrittenPart>& parts() { return parts_; }

private:
    // A successful test also reserves the room, so it is called once per line. The 2 stands for CR
    // LF, and a character counts as one byte, as in Windows-1251. With a cap of 100 and 90 used, a
    // line of 8 characters still fits and one of 9 does not. From then on full_ refuses shorter
    // lines as well, which keeps the text from going on after a gap.
    bool fits(const QString& line)
    {
        if (full_ || size_ + line.size() + 2 > BookTextCap) {
            full_ = true;
            return false;
        }
        size_ += line.size() + 2;
        return true;
    }

    QList<WrittenPart> parts_;
    qint64 size_ = 0;
    bool full_ = false;
};

// One chapter as written, with the line of each verse so the marks can be checked.
struct ChapterLines {
    QList<qsizetype> verseLine;  // at [n - 1], the line of verse n
    int verses = 0;              // verses 1 to this were written
    bool cut = false;            // the cap ended the material in this chapter
    QString cutAt;               // where, as "chapter:verse" or "chapter"
};

// Writes the titles, then the verses with their headings, then the trailing lines and the notes.
// When the cap is hit it returns at once, and the result still describes exactly the verses that
// were written.
ChapterLines composeChapter(CappedParts& out, const Chapter& chapter, int number, const QStringList& titlesBefore,
                            Cp1251Transliterator& transliterator)
{
    ChapterLines result;
    // Verse 0 means that no single verse can be named: chapter 5 at verse 12 is reported as
    // "5:12", at 0 as "5".
    const auto cut = [&](int verse) {
        result.cut = true;
        result.cutAt = verse > 0 ? QStringLiteral("%1:%2").arg(number).arg(verse) : QString::number(number);
        return result;
    };
    if (!out.beginPart(QString::number(number)))
        return cut(chapter.verses.isEmpty() ? 0 : chapter.verses.firstKey());
    for (const QString& title : titlesBefore) {
        if (!out.addLine(titleLine(transliterator.transliterate(title))))
            return cut(chapter.verses.isEmpty() ? 0 : chapter.verses.firstKey());
    }
    const int last = lastKeyUpTo(chapter.verses, MaxVerseNumber);
    QStringList notes;
    for (int n = 1; n <= last; ++n) {
        const Verse verse = chapter.verses.value(n);
        for (const QString& heading : verse.headings) {
            if (!out.addLine(titleLine(transliterator.transliterate(heading))))
                return cut(n);
        }
        // The index the verse line is about to get. It is read after the headings were added,
        // since titles and headings push the line further down than n - 1.
        const qsizetype line = out.lastLines().size();
        const QString text = transliterator.transliterate(verse.text);
        if (!out.addLine(text.isEmpty() ? QString::number(n) : QString::number(n) + u' ' + text))
            return cut(n);
        // Recorded only once the line was accepted, so verseLine has exactly `verses` entries and
        // misplacedVerseNumbers can index it by n - 1.
        result.verseLine.append(line);
        result.verses = n;
        // Several notes of one verse share a line: notes "x" and "y" of verse 3 become "[3] x; y".
        if (!verse.notes.isEmpty())
            notes.append(QStringLiteral("[%1] %2").arg(n).arg(transliterator.transliterate(verse.notes.join(QLatin1String("; ")))));
    }
    // Notes stand after the verses: digits in them would otherwise take the marks of the
    // verses whose numbers they repeat.
    QStringList after = transliterated(chapter.trailing, transliterator);
    // The empty line sets the notes apart from what precedes them.
    if (!notes.isEmpty()) {
        after.append(QString());
        after.append(notes);
    }
    // All verses are written by now, so a cut here names just the chapter, and composeBook still
    // lists that chapter if it has verses.
    for (const QString& line : std::as_const(after)) {
        if (!out.addLine(line))
            return cut(0);
    }
    return result;
}

// The verses whose number the reader would find somewhere before the verse's own line.
QList<int> misplacedVerseNumbers(const QStringList& lines, const ChapterLines& chapter)
{
    // The lines must be those of the chapter just composed, before another part begins. Offsets
    // add one per line for the "\n" of the join. For "BOOK", "1 In 2 days" and "2 And" the lines
    // start at 0, 5 and 17. Verse 2 belongs at 17, but its digit already occurs at 10, so 2 is
    // reported.
    const QString text = lines.join(u'\n');
    QList<qsizetype> lineStart;
    qsizetype offset = 0;
    for (const QString& line : lines) {
        lineStart.append(offset);
        offset += line.size() + 1;
    }
    const QList<int> found = firstVerseOccurrences(text);
    QList<int> misplaced;
    // Verses past MaxVerses are left unchecked, as the reader sets no marks for them.
    const int checked = qMin(chapter.verses, MaxVerses);
    for (int n = 1; n <= checked; ++n) {
        if (found[n - 1] != lineStart[chapter.verseLine[n - 1]])
            misplaced.append(n);
    }
    return misplaced;
}

// A book's material: its text file's parts, its entry in the descriptor and what it counts.
struct ComposedBook {
    QList<WrittenPart> parts;
    BookMaterial material;
    int chapters = 0;  // with at least one verse written
    int verses = 0;    // of the source, written
    QStringList misplaced;
    QStringList warnings;
};

// Composes one book in memory. A cut ends the chapter loop, and the parts and the last chapter
// number are then trimmed together so that the descriptor agrees with the text file.
ComposedBook composeBook(const ScriptureBook& book, bool textDropped, bool canonical, Cp1251Transliterator& transliterator)
{
    ComposedBook result;
    const QString name = recordableName(transliterator.transliterate(book.name));
    int lastChapter = lastKeyUpTo(book.chapters, MaxPartNumber);
    // lastKey() needs a non-empty map, hence the first test.
    if (!book.chapters.isEmpty() && lastChapter < book.chapters.lastKey())
        result.warnings.append(QStringLiteral("%1: chapters numbered above %2 are left out").arg(name).arg(MaxPartNumber));
    const bool zeroPart = !book.intro.isEmpty();
    CappedParts out;
    QString cutAt;
    if (zeroPart && out.beginPart(QStringLiteral("*"))) {
        // Running out of room here is not recorded at this point. The parts stay full, so the
        // first chapter cannot begin and its cut supplies the warning.
        for (const QString& line : transliterated(book.intro, transliterator)) {
            if (!out.addLine(line))
                break;
        }
    }
    int lastWritten = 0;
    // A chapter missing from the source still gets its own empty part, which keeps the numbering
    // of the parts unbroken.
    for (int c = 1; c <= lastChapter && cutAt.isEmpty(); ++c) {
        const Chapter chapter = book.chapters.value(c);
        const ChapterLines lines =
            composeChapter(out, chapter, c, c == book.chapters.firstKey() ? book.introTitles : QStringList(), transliterator);
        if (lines.verses > 0) {
            // With at least one verse written the part was begun, so lastLines() is this chapter's
            // text.
            for (const int verse : misplacedVerseNumbers(out.lastLines(), lines))
                result.misplaced.append(QStringLiteral("%1 %2:%3").arg(name).arg(c).arg(verse));
            ++result.chapters;
            // Counts keys of the source, not written lines: verses 1, 2 and 4 count as three,
            // although the chapter has four lines.
            result.verses += int(std::distance(chapter.verses.begin(), chapter.verses.upperBound(lines.verses)));
            lastWritten = c;
        }
        // Tested before the numbering, so that verses lost to the cap are not also reported as
        // numbered too high.
        if (lines.cut)
            cutAt = lines.cutAt;
        else if (!chapter.verses.isEmpty() && lines.verses < chapter.verses.lastKey())
            result.warnings.append(QStringLiteral("%1 %2: verses numbered above %3 are left out").arg(name).arg(c).arg(MaxVerseNumber));
    }
    if (!cutAt.isEmpty()) {
        // A chapter that got its marker but no verse before the cap is not listed.
        lastChapter = lastWritten;
        // Chapters without verses just before the cut go as well. If chapter 4 was the last with a
        // verse, 5 and 6 are empty and the cap falls before the first verse of 7, parts 5 to 7 are
        // removed and the book ends at 4. The part "*" stays.
        while (!out.parts().isEmpty() && out.parts().last().label != u'*' && out.parts().last().label.toInt() > lastChapter)
            out.parts().removeLast();
        result.warnings.append(QStringLiteral("%1: the text past the %2 bytes that the reader reads is left out, from %3 on")
                                   .arg(name)
                                   .arg(BookTextCap)
                                   .arg(cutAt));
    } else if (textDropped) {
        // Here the loss was flagged by the shelf's outline and no chapter was cut, so there is no
        // place to name.
        result.warnings.append(QStringLiteral("%1: the text past the %2 bytes that the reader reads is left out").arg(name).arg(BookTextCap));
    }
    result.material = {name, QString::number(lastChapter), zeroPart, canonical ? book.code : QString()};
    result.parts = std::move(out.parts());
    return result;
}

// A Bible module as it is planned before any of its books is read back: which books of the
// shelf it holds, in order.
struct BiblePlan {
    BookShelf* shelf = nullptr;
    // Indexes into the shelf's outlines, not book numbers.
    QList<qsizetype> books;
    SourceFacts facts;
    QString title;
    bool canonical = true;
    Cp1251Transliterator* transliterator = nullptr;
};

// Materials are written one by one and described in the same order, so the two sequences have to
// stay in step. A composed book lives for one turn of the loop, which avoids holding the whole
// Bible in composed form.
void writeBible(const BiblePlan& plan, const QString& folder, ComposedModule& module)
{
    Cp1251Transliterator& transliterator = *plan.transliterator;
    BookDescriptor descriptor;
    descriptor.title = module.title;
    descriptor.canonicalBible = plan.canonical;
    descriptor.apocrypha = !plan.canonical;
    descriptor.materials.append({transliterator.transliterate(phrase(phrases(plan.facts.language).introduction)),
                                 QStringLiteral("1"), false, QString()});
    BookModuleWriter writer(folder, module.folderName);
    writer.writeMaterial({{QStringLiteral("1"), transliterated(introductionLines(plan.facts, plan.title), transliterator)}});

    int chapters = 0;
    int verses = 0;
    QStringList misplaced;
    for (const qsizetype index : plan.books) {
        // The introduction takes one of the MaxMaterials places, which is why the warning speaks
        // of one book fewer. One warning covers all the remaining books.
        if (descriptor.materials.size() == MaxMaterials) {
            module.warnings.append(QStringLiteral("more than %1 books: %2 and the books after it are left out")
                                       .arg(MaxMaterials - 1)
                                       .arg(plan.shelf->outlines()[index].name));
            break;
        }
        const ComposedBook book = composeBook(plan.shelf->take(index), plan.shelf->outlines()[index].textDropped, plan.canonical, transliterator);
        writer.writeMaterial(book.parts);
        descriptor.materials.append(book.material);
        chapters += book.chapters;
        verses += book.verses;
        misplaced.append(book.misplaced);
        module.warnings.append(book.warnings);
    }
    // Comes last because the descriptor is complete only after the loop.
    writer.finish(descriptor);
    if (!misplaced.isEmpty())
        module.warnings.append(QStringLiteral("%1 verse numbers stand earlier in the text (in a title or a verse), so the reader marks them there: %2")
                                   .arg(misplaced.size())
                                   .arg(examples(misplaced)));
    // The introduction is not counted as a book.
    module.summary = QStringLiteral("%1 books, %2 chapters, %3 verses").arg(descriptor.materials.size() - 1).arg(chapters).arg(verses);
}

ComposedModule plannedBible(BiblePlan plan, const QString& folderName)
{
    ComposedModule module;
    module.kindFolder = KindFolder::Books;
    module.folderName = folderName;
    // Read from the plan before the next statement moves it away.
    module.title = recordableName(plan.transliterator->transliterate(plan.title));
    // The callback owns the plan but gets the module as an argument. Capturing the local module by
    // reference would leave it dangling once this function returns.
    module.writeBible = [plan = std::move(plan)](const QString& folder, ComposedModule& self) { writeBible(plan, folder, self); };
    return module;
}

// The last line is ended too, so the results can be joined end to end; an empty list gives no
// bytes.
QByteArray crlfLines(const QStringList& lines)
{
    QString text;
    for (const QString& line : lines)
        text += line + QLatin1String("\r\n");
    return toCp1251(text);
}

} // namespace

QList<ComposedModule> composeBible(const SourceFacts& facts, BookShelf& shelf, const QString& folderName, const QString& title,
                                   Cp1251Transliterator& transliterator)
{
    const QList<BookOutline>& outlines = shelf.outlines();
    QList<qsizetype> canonical;
    QList<qsizetype> others;
    QStringList empty;
    for (qsizetype i = 0; i < outlines.size(); ++i) {
        // Tested first, so a book without verses is left out whether or not it has a code.
        if (!outlines[i].hasVerses)
            empty.append(outlines[i].name);
        else if (outlines[i].code.isEmpty())
            others.append(i);
        else
            canonical.append(i);
    }
    // Books that share a code keep the order of the source, thanks to the stable sort. The books
    // without a code are not sorted at all.
    std::stable_sort(canonical.begin(), canonical.end(), [&](qsizetype a, qsizetype b) { return outlines[a].code < outlines[b].code; });

    QList<ComposedModule> modules;
    if (!canonical.isEmpty())
        modules.append(plannedBible({&shelf, canonical, facts, title, true, &transliterator}, folderName));
    // The suffixes serve to tell two modules apart: "abc" is joined by "abc-apocrypha". When no
    // book has a code, the others take the plain folder name and title.
    if (!others.isEmpty()) {
        const QString apocryphaTitle = canonical.isEmpty() ? title : title + phrase(phrases(facts.language).apocrypha);
        modules.append(plannedBible({&shelf, others, facts, apocryphaTitle, false, &transliterator},
                                    canonical.isEmpty() ? folderName : folderName + QStringLiteral("-apocrypha")));
    }
    // A warning needs a module to carry it. If no book has a verse, the returned list is empty and
    // nothing is reported here.
    if (!empty.isEmpty() && !modules.isEmpty())
        modules.first().warnings.append(QStringLiteral("books without a verse are left out: %1").arg(empty.join(QLatin1String(", "))));
    return modules;
}

ComposedModule composeCommentary(const CommentaryText& text, const QString& folderName, const QString& title,
                                 Cp1251Transliterator& transliterator)
{
    ComposedModule module;
    module.kindFolder = KindFolder::Commentaries;
    module.folderName = folderName;
    module.title = recordableName(transliterator.transliterate(title));
    module.files.append({folderName + QStringLiteral(".ini"), titleDescriptorText(module.title)});

    int chapters = 0;
    QSet<QString> written;
    for (const CommentaryBook& book : text.books) {
        // The code names the book's file, so a second book with the same code would claim the same
        // file. The first one is kept.
        if (written.contains(book.code))
            continue;
        written.insert(book.code);
        QList<WrittenPart> parts;
        if (!book.intro.isEmpty())
            parts.append({QStringLiteral("*"), transliterated(book.intro, transliterator)});
        const int lastChapter = book.chapters.isEmpty() ? 0 : book.chapters.lastKey();
        // Chapters without commentary below the last one get an empty part, so part c stays
        // chapter c, but they are not counted in the summary.
        for (int c = 1; c <= lastChapter; ++c) {
            const QStringList lines = book.chapters.value(c);
            if (!lines.isEmpty())
                ++chapters;
            parts.append({QString::number(c), transliterated(lines, transliterator)});
        }
        const QByteArray bytes = materialText(parts);
        // Unlike a Bible book, the text is not shortened: the file is written whole and the excess
        // is only reported.
        if (bytes.size() > CommentaryTextCap)
            module.warnings.append(QStringLiteral("the commentary on book %1 takes %2 bytes, more than the %3 that the reader reads")
                                       .arg(book.code)
                                       .arg(bytes.size())
                                       .arg(CommentaryTextCap));
        module.files.append({book.code + QStringLiteral(".txt"), bytes});
    }
    if (!text.skippedBooks.isEmpty())
        module.warnings.append(QStringLiteral("commentary on books outside the 66 is left out: %1").arg(text.skippedBooks.join(QLatin1String(", "))));
    module.summary = QStringLiteral("%1 books, %2 chapters with commentary").arg(written.size()).arg(chapters);
    return module;
}

QList<ComposedModule> composeDictionary(const DictionaryText& text, const QString& folderName, const QString& title,
                                        Cp1251Transliterator& transliterator)
{
    struct Entry {
        QString headword;
        QByteArray article;  // "#" + headword and its lines, each ended by CR LF
    };
    QList<Entry> entries;
    // Keyed by the headword after transliteration, because two different source headwords can
    // become the same text.
    QHash<QString, int> seen;
    for (const Article& article : text.articles) {
        QString headword = transliterator.transliterate(article.headword);
        // A new key starts at 0, so the first occurrence counts 1 and keeps its name, and the
        // second becomes "Word (2)".
        const int count = ++seen[headword];
        if (count > 1)
            headword += QStringLiteral(" (%1)").arg(count);
        QStringList lines{u'#' + headword};
        // "#" opens an article in this format, so a text line that begins with it gets a blank in
        // front and is not mistaken for a headword.
        for (const QString& line : transliterated(article.lines, transliterator))
            lines.append(line.startsWith(u'#') ? u' ' + line : line);
        entries.append({headword, crlfLines(lines)});
    }

    // Starting with one volume means that an empty dictionary still yields a module, which
    // modules.first() below relies on.
    QList<QList<Entry>> volumes(1);
    qint64 volumeSize = 0;
    for (Entry& entry : entries) {
        // Fills volumes in order and never splits an article. With a cap of 100, articles of 60,
        // 30, 20 and 150 bytes go into three volumes: 60 and 30, then 20, then 150. The test for a
        // used volume keeps an oversized first article from leaving an empty volume before it.
        if (volumeSize > 0 && volumeSize + entry.article.size() > ArticlesCap) {
            volumes.append(QList<Entry>());
            volumeSize = 0;
        }
        volumeSize += entry.article.size();
        volumes.last().append(std::move(entry));
    }

    QList<ComposedModule> modules;
    for (qsizetype v = 0; v < volumes.size(); ++v) {
        const QList<Entry>& volume = volumes[v];
        ComposedModule module;
        module.kindFolder = KindFolder::Dictionaries;
        // The first volume keeps the plain name and the second ends in "2". Titles are numbered
        // from "(1)", and only when there are several volumes.
        module.folderName = v == 0 ? folderName : folderName + QString::number(v + 1);
        module.title = recordableName(transliterator.transliterate(volumes.size() == 1 ? title : QStringLiteral("%1 (%2)").arg(title).arg(v + 1)));
        QStringList words;
        QByteArray articles;
        // One loop fills both lists, so the words and the articles stay in the same order.
        for (const Entry& entry : volume) {
            words.append(entry.headword);
            articles += entry.article;
        }
        module.files.append({module.folderName + QStringLiteral(".ini"), titleDescriptorText(module.title)});
        module.files.append({QStringLiteral("Words.txt"), crlfLines(words)});
        module.files.append({QStringLiteral("Articles.txt"), articles});
        // Only a volume that holds a single oversized article can pass the cap, so the first entry
        // is the one to name.
        if (articles.size() > ArticlesCap)
            module.warnings.append(QStringLiteral("the article of %1 alone takes more than the %2 bytes that the reader reads")
                                       .arg(volume.first().headword)
                                       .arg(ArticlesCap));
        module.summary = QStringLiteral("%1 headwords").arg(volume.size());
        modules.append(std::move(module));
    }
    // Counts distinct headwords, not the extra entries: one that occurs three times adds 1.
    const int renamed = int(std::count_if(seen.cbegin(), seen.cend(), [](int count) { return count > 1; }));
    if (renamed > 0)
        modules.first().warnings.append(QStringLiteral("%1 headwords occur more than once and are numbered").arg(renamed));
    return modules;
}

// Takes the module by mutable reference because writing a Bible adds its warnings and summary, so
// those are to be read after this call. File names are appended directly to the folder, hence the
// closing slash.
void writeComposedModule(ComposedModule& module, const QString& folderPath)
{
    const QString folder = folderPath.endsWith(u'/') ? folderPath : folderPath + u'/';
    if (module.writeBible)
        module.writeBible(folder, module);
    for (const auto& [name, bytes] : module.files)
        writeFileAtomically(folder + name, bytes);
}
