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

constexpr int ShownExamples = 5;
// Far above any real chapter (the reader marks 176 verses); a number beyond it in a source is a
// fault that would otherwise fill the file with empty verse lines.
constexpr int MaxVerseNumber = 999;

// The highest key up to `limit`, or 0.
template <class Map>
int lastKeyUpTo(const Map& map, int limit)
{
    auto it = map.upperBound(limit);
    return it == map.begin() ? 0 : std::prev(it).key();
}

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

QStringList introductionLines(const SourceFacts& facts, const QString& title)
{
    const Phrases& words = phrases(facts.language);
    QStringList lines{title};
    for (const QString& line : facts.about) {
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

QString examples(const QStringList& items)
{
    QStringList shown = items.mid(0, ShownExamples);
    if (items.size() > ShownExamples)
        shown.append(QStringLiteral("…"));
    return shown.join(QLatin1String(", "));
}

// One chapter as written, with the line of each verse so the marks can be checked.
struct ChapterLines {
    QStringList lines;
    QList<qsizetype> verseLine;  // at [n - 1], the line of verse n
    int verses = 0;
};

ChapterLines chapterLines(const Chapter& chapter, const QStringList& titlesBefore, Cp1251Transliterator& transliterator)
{
    ChapterLines result;
    result.lines = transliterated(titlesBefore, transliterator);
    const int last = lastKeyUpTo(chapter.verses, MaxVerseNumber);
    QStringList notes;
    for (int number = 1; number <= last; ++number) {
        const Verse verse = chapter.verses.value(number);
        result.lines.append(transliterated(verse.headings, transliterator));
        result.verseLine.append(result.lines.size());
        const QString text = transliterator.transliterate(verse.text);
        result.lines.append(text.isEmpty() ? QString::number(number) : QString::number(number) + u' ' + text);
        if (!verse.notes.isEmpty())
            notes.append(QStringLiteral("[%1] %2").arg(number).arg(transliterator.transliterate(verse.notes.join(QLatin1String("; ")))));
    }
    result.verses = last;
    result.lines.append(transliterated(chapter.trailing, transliterator));
    // Notes stand after the verses: digits in them would otherwise take the marks of the
    // verses whose numbers they repeat.
    if (!notes.isEmpty()) {
        result.lines.append(QString());
        result.lines.append(notes);
    }
    return result;
}

// The verses whose number the reader would find somewhere before the verse's own line.
QList<int> misplacedVerseNumbers(const ChapterLines& chapter)
{
    const QString text = chapter.lines.join(u'\n');
    QList<qsizetype> lineStart;
    qsizetype offset = 0;
    for (const QString& line : chapter.lines) {
        lineStart.append(offset);
        offset += line.size() + 1;
    }
    const QList<int> found = firstVerseOccurrences(text);
    QList<int> misplaced;
    const int checked = qMin(chapter.verses, MaxVerses);
    for (int n = 1; n <= checked; ++n) {
        if (found[n - 1] != lineStart[chapter.verseLine[n - 1]])
            misplaced.append(n);
    }
    return misplaced;
}

bool hasVerses(const ScriptureBook& book)
{
    for (const Chapter& chapter : book.chapters) {
        if (!chapter.verses.isEmpty())
            return true;
    }
    return false;
}

ComposedModule composeBibleModule(const QList<const ScriptureBook*>& books, const SourceFacts& facts, const QString& folderName,
                                  const QString& title, bool canonical, Cp1251Transliterator& transliterator)
{
    ComposedModule module;
    module.kindFolder = KindFolder::Books;
    module.folderName = folderName;
    module.title = transliterator.transliterate(title);

    WrittenBook written;
    written.descriptor.title = module.title;
    written.descriptor.canonicalBible = canonical;
    written.descriptor.apocrypha = !canonical;
    written.descriptor.materials.append({transliterator.transliterate(phrase(phrases(facts.language).introduction)),
                                         QStringLiteral("1"), false, QString()});
    written.materialParts.append({{QStringLiteral("1"), transliterated(introductionLines(facts, title), transliterator)}});

    int chapters = 0;
    int verses = 0;
    QStringList misplaced;
    for (const ScriptureBook* book : books) {
        if (written.descriptor.materials.size() == MaxMaterials) {
            module.warnings.append(QStringLiteral("more than %1 books: %2 and the books after it are left out")
                                       .arg(MaxMaterials - 1)
                                       .arg(book->name));
            break;
        }
        const QString name = transliterator.transliterate(book->name);
        const int lastChapter = lastKeyUpTo(book->chapters, MaxPartNumber);
        if (lastChapter < book->chapters.lastKey())
            module.warnings.append(QStringLiteral("%1: chapters numbered above %2 are left out").arg(name).arg(MaxPartNumber));
        const bool zeroPart = !book->intro.isEmpty();
        written.descriptor.materials.append({name, QString::number(lastChapter), zeroPart, canonical ? book->code : QString()});
        QList<WrittenPart> parts;
        if (zeroPart)
            parts.append({QStringLiteral("*"), transliterated(book->intro, transliterator)});
        for (int c = 1; c <= lastChapter; ++c) {
            const Chapter chapter = book->chapters.value(c);
            const ChapterLines lines =
                chapterLines(chapter, c == book->chapters.firstKey() ? book->introTitles : QStringList(), transliterator);
            for (const int verse : misplacedVerseNumbers(lines))
                misplaced.append(QStringLiteral("%1 %2:%3").arg(name).arg(c).arg(verse));
            if (!chapter.verses.isEmpty() && lines.verses < chapter.verses.lastKey())
                module.warnings.append(QStringLiteral("%1 %2: verses numbered above %3 are left out").arg(name).arg(c).arg(MaxVerseNumber));
            if (!chapter.verses.isEmpty())
                ++chapters;
            verses += int(chapter.verses.size());
            parts.append({QString::number(c), lines.lines});
        }
        const qsizetype size = materialText(parts).size();
        if (size > BookTextCap)
            module.warnings.append(QStringLiteral("%1 takes %2 bytes, more than the %3 that the reader reads: its last chapters stay empty")
                                       .arg(name)
                                       .arg(size)
                                       .arg(BookTextCap));
        written.materialParts.append(parts);
    }
    if (!misplaced.isEmpty())
        module.warnings.append(QStringLiteral("%1 verse numbers stand earlier in the text (in a title or a verse), so the reader marks them there: %2")
                                   .arg(misplaced.size())
                                   .arg(examples(misplaced)));
    module.summary = QStringLiteral("%1 books, %2 chapters, %3 verses").arg(written.materialParts.size() - 1).arg(chapters).arg(verses);
    module.book = std::move(written);
    return module;
}

QByteArray crlfLines(const QStringList& lines)
{
    QString text;
    for (const QString& line : lines)
        text += line + QLatin1String("\r\n");
    return toCp1251(text);
}

} // namespace

QList<ComposedModule> composeBible(const ScriptureText& text, const QString& folderName, const QString& title,
                                   Cp1251Transliterator& transliterator)
{
    QList<const ScriptureBook*> canonical;
    QList<const ScriptureBook*> others;
    QStringList empty;
    for (const ScriptureBook& book : text.books) {
        if (!hasVerses(book))
            empty.append(book.name);
        else if (book.code.isEmpty())
            others.append(&book);
        else
            canonical.append(&book);
    }
    std::stable_sort(canonical.begin(), canonical.end(),
                     [](const ScriptureBook* a, const ScriptureBook* b) { return a->code < b->code; });

    QList<ComposedModule> modules;
    if (!canonical.isEmpty())
        modules.append(composeBibleModule(canonical, text.facts, folderName, title, true, transliterator));
    if (!others.isEmpty()) {
        const QString apocryphaTitle = canonical.isEmpty() ? title : title + phrase(phrases(text.facts.language).apocrypha);
        modules.append(composeBibleModule(others, text.facts, canonical.isEmpty() ? folderName : folderName + QStringLiteral("-apocrypha"),
                                          apocryphaTitle, false, transliterator));
    }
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
    module.title = transliterator.transliterate(title);
    module.files.append({folderName + QStringLiteral(".ini"), titleDescriptorText(module.title)});

    int chapters = 0;
    QSet<QString> written;
    for (const CommentaryBook& book : text.books) {
        if (written.contains(book.code))
            continue;
        written.insert(book.code);
        QList<WrittenPart> parts;
        if (!book.intro.isEmpty())
            parts.append({QStringLiteral("*"), transliterated(book.intro, transliterator)});
        const int lastChapter = book.chapters.isEmpty() ? 0 : book.chapters.lastKey();
        for (int c = 1; c <= lastChapter; ++c) {
            const QStringList lines = book.chapters.value(c);
            if (!lines.isEmpty())
                ++chapters;
            parts.append({QString::number(c), transliterated(lines, transliterator)});
        }
        const QByteArray bytes = materialText(parts);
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
    QHash<QString, int> seen;
    for (const Article& article : text.articles) {
        QString headword = transliterator.transliterate(article.headword);
        const int count = ++seen[headword];
        if (count > 1)
            headword += QStringLiteral(" (%1)").arg(count);
        QStringList lines{u'#' + headword};
        for (const QString& line : transliterated(article.lines, transliterator))
            lines.append(line.startsWith(u'#') ? u' ' + line : line);
        entries.append({headword, crlfLines(lines)});
    }

    QList<QList<Entry>> volumes(1);
    qint64 volumeSize = 0;
    for (Entry& entry : entries) {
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
        module.folderName = v == 0 ? folderName : folderName + QString::number(v + 1);
        module.title = transliterator.transliterate(volumes.size() == 1 ? title : QStringLiteral("%1 (%2)").arg(title).arg(v + 1));
        QStringList words;
        QByteArray articles;
        for (const Entry& entry : volume) {
            words.append(entry.headword);
            articles += entry.article;
        }
        module.files.append({module.folderName + QStringLiteral(".ini"), titleDescriptorText(module.title)});
        module.files.append({QStringLiteral("Words.txt"), crlfLines(words)});
        module.files.append({QStringLiteral("Articles.txt"), articles});
        if (articles.size() > ArticlesCap)
            module.warnings.append(QStringLiteral("the article of %1 alone takes more than the %2 bytes that the reader reads")
                                       .arg(volume.first().headword)
                                       .arg(ArticlesCap));
        module.summary = QStringLiteral("%1 headwords").arg(volume.size());
        modules.append(std::move(module));
    }
    const int renamed = int(std::count_if(seen.cbegin(), seen.cend(), [](int count) { return count > 1; }));
    if (renamed > 0)
        modules.first().warnings.append(QStringLiteral("%1 headwords occur more than once and are numbered").arg(renamed));
    return modules;
}

void writeComposedModule(const ComposedModule& module, const QString& folderPath)
{
    const QString folder = folderPath.endsWith(u'/') ? folderPath : folderPath + u'/';
    if (module.book)
        writeBookModule(folder, module.folderName, *module.book);
    for (const auto& [name, bytes] : module.files)
        writeFileAtomically(folder + name, bytes);
}
