// SPDX-License-Identifier: GPL-2.0-or-later
#include "import/sword_library.h"

#include "common/app_error.h"
#include "import/canon.h"

#include <QFileInfo>

#include <localemgr.h>
#include <swlocale.h>
#include <swmgr.h>
#include <swmodule.h>
#include <versekey.h>
#include <versificationmgr.h>

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

namespace {

using sword::SWModule;
using sword::VerseKey;
using sword::VersificationMgr;

// Gives a null QString for a null pointer, so the many libsword getters can be passed straight in.
// The bytes are read as UTF-8; entry text goes through rawEntry() instead, because a module's
// entries may be Latin-1.
QString text(const char* value)
{
    return value ? QString::fromUtf8(value) : QString();
}

// A key that the module's configuration lacks comes back as an empty string, the same as one that
// holds only blanks, so callers test for isEmpty() alone.
QString configEntry(const SWModule& module, const char* key)
{
    return text(module.getConfigEntry(key)).trimmed();
}

// Callers dereference the result without a check. That rests on libsword knowing "KJV", which
// serves both for an empty name and for a name it has no system for.
const VersificationMgr::System* versificationSystem(const QString& name)
{
    const QByteArray wanted = (name.isEmpty() ? QStringLiteral("KJV") : name).toUtf8();
    const VersificationMgr::System* system = VersificationMgr::getSystemVersificationMgr()->getVersificationSystem(wanted.constData());
    return system ? system : VersificationMgr::getSystemVersificationMgr()->getVersificationSystem("KJV");
}

// Index entries of one testament in a verse-keyed module: the module and testament headings,
// then for every book its heading, and for every chapter its heading and its verses.
qint64 testamentEntries(const VersificationMgr::System& system, bool newTestament)
{
    const int oldTestamentBooks = system.getBMAX()[0];
    // For a testament of one book with two chapters of 3 and 2 verses the sum is 2 + 1 + (1 + 3) +
    // (1 + 2) = 10 entries, so its index file is 100 bytes long with 10-byte entries and 120 with
    // 12-byte ones.
    qint64 entries = 2;
    for (int b = newTestament ? oldTestamentBooks : 0; b < (newTestament ? system.getBookCount() : oldTestamentBooks); ++b) {
        const VersificationMgr::Book* book = system.getBook(b);
        entries += 1;
        for (int c = 1; c <= book->getChapterMax(); ++c)
            entries += 1 + book->getVerseMax(c);
    }
    return entries;
}

// The driver whose index entry size the module's index files have: 10-byte entries for zText and
// zCom, 12 for their "4" forms; 6 and 8 for the raw drivers.
QByteArray fittingDriver(const QByteArray& declared, const QString& dataFolder, const QString& versification)
{
    struct Pair {
        const char* small;
        const char* large;
        const char* suffix;
        int smallSize;
        int largeSize;
    };
    static const Pair pairs[] = {
        {"zText", "zText4", "bzv", 10, 12},
        {"zCom", "zCom4", "bzv", 10, 12},
        {"RawText", "RawText4", "vss", 6, 8},
        {"RawCom", "RawCom4", "vss", 6, 8},
    };
    const VersificationMgr::System* system = versificationSystem(versification);
    for (const Pair& pair : pairs) {
        // Either name of a pair selects the row, so a wrong declaration can be put right in both
        // directions. A driver in none of the rows leaves the loop and is returned as declared.
        if (declared.compare(pair.small, Qt::CaseInsensitive) != 0 && declared.compare(pair.large, Qt::CaseInsensitive) != 0)
            continue;
        // The Old Testament index is tried first, and the New Testament's serves for modules that
        // have no other. The first index file that exists settles the matter.
        for (const bool newTestament : {false, true}) {
            const QFileInfo index(dataFolder + (newTestament ? QStringLiteral("nt.") : QStringLiteral("ot.")) + QLatin1String(pair.suffix));
            if (!index.exists())
                continue;
            const qint64 entries = testamentEntries(*system, newTestament);
            // Only an exact size counts as a fit. When neither product matches, for instance
            // because the index was built for another versification, the sizes say nothing about
            // the driver and the declared one is kept.
            if (index.size() == entries * pair.smallSize)
                return pair.small;
            if (index.size() == entries * pair.largeSize)
                return pair.large;
            return declared;
        }
    }
    return declared;
}

// Opens the installed modules as libsword's own manager does, except that createModule() may swap
// the driver name for the one the index files fit. The class is final and calls load() from its
// own constructor body, when its override is already in force.
class LibraryManager final : public sword::SWMgr {
public:
    // Loading is left to load(): a base constructor would not call our createModule.
    LibraryManager() : sword::SWMgr(nullptr, nullptr, false)
    {
        // libsword's system locale manager reads every locale file there is, a good part of a
        // conversion's time; keys are set by number here, and book names read a locale only
        // when asked for one (allLocales).
        static const bool withoutLocales = [] {
            // The replacement holds for the whole process. Being the initialiser of a static, it
            // runs once, at the first manager built, and before that manager's load().
            sword::LocaleMgr::setSystemLocaleMgr(new sword::LocaleMgr("/nonexistent/tiveran-import-no-locales"));
            return true;
        }();
        Q_UNUSED(withoutLocales);
        load();
    }

protected:
    // Changes only the driver name and hands the configuration section on untouched. Without a
    // DataPath there are no index files to measure, so the declared driver goes straight to the
    // base class.
    SWModule* createModule(const char* name, const char* driver, sword::ConfigEntMap& section) override
    {
        const auto dataPath = section.find("DataPath");
        const auto versification = section.find("Versification");
        if (dataPath == section.end())
            return sword::SWMgr::createModule(name, driver, section);
        // The configured path is relative to the library's root: "./modules/texts/ztext/kjv"
        // becomes "modules/texts/ztext/kjv/" and is put after the prefix. The closing slash
        // matters, since fittingDriver() appends the file name directly.
        QString folder = text(dataPath->second.c_str());
        if (folder.startsWith(QLatin1String("./")))
            folder = folder.mid(2);
        if (!folder.endsWith(u'/'))
            folder += u'/';
        const QString prefix = text(prefixPath);
        const QByteArray fitting =
            fittingDriver(QByteArray(driver), (prefix.endsWith(u'/') ? prefix : prefix + u'/') + folder,
                          versification == section.end() ? QString() : text(versification->second.c_str()));
        return sword::SWMgr::createModule(name, fitting.constData(), section);
    }
};

// The strings have to equal libsword's type names to the letter. Any other type, such as "Generic
// Books", falls to Other.
SwordKind kindOf(const QString& type)
{
    if (type == QLatin1String("Biblical Texts"))
        return SwordKind::Bible;
    if (type == QLatin1String("Commentaries"))
        return SwordKind::Commentary;
    if (type == QLatin1String("Lexicons / Dictionaries"))
        return SwordKind::Dictionary;
    return SwordKind::Other;
}

SwordModuleInfo infoOf(const SWModule& module)
{
    SwordModuleInfo info;
    info.name = text(module.getName());
    info.description = text(module.getDescription()).trimmed();
    info.abbreviation = configEntry(module, "Abbreviation");
    info.language = text(module.getLanguage());
    // Stays empty when the configuration names no versification. The KJV default is applied later,
    // by factsOf() and versificationSystem(), so a listing shows what the module itself declares.
    info.versification = configEntry(module, "Versification");
    info.typeName = text(module.getType());
    info.kind = kindOf(info.typeName);
    return info;
}

Markup markupOf(const SWModule& module)
{
    switch (module.getMarkup()) {
    case sword::FMT_OSIS:
        return Markup::Osis;
    case sword::FMT_THML:
        return Markup::ThML;
    case sword::FMT_GBF:
        return Markup::Gbf;
    case sword::FMT_TEI:
        return Markup::Tei;
    default:
        return Markup::Plain;
    }
}

// Reads the entry at the module's current key, so the key has to be moved first. The result is a
// copy of its own, which stays valid when the module goes on to the next entry and reuses its
// buffer.
QString rawEntry(const SWModule& module)
{
    const sword::SWBuf& buffer = module.getRawEntryBuf();
    if (module.getEncoding() == sword::ENC_LATIN1)
        return QString::fromLatin1(buffer.c_str(), qsizetype(buffer.length()));
    return QString::fromUtf8(buffer.c_str(), qsizetype(buffer.length()));
}

SourceFacts factsOf(const SWModule& module)
{
    const SwordModuleInfo info = infoOf(module);
    SourceFacts facts;
    facts.title = info.description.isEmpty() ? info.name : info.description;
    facts.language = languageFromCode(info.language);
    facts.form = SourceForm::Sword;
    facts.sourceName = info.name;
    // The readers choose their book and verse layout by this value, so the default is filled in
    // here. A dictionary is keyed by headword and has no versification, so it gets an empty one.
    facts.versification = info.kind == SwordKind::Dictionary ? QString() : (info.versification.isEmpty() ? QStringLiteral("KJV") : info.versification);
    facts.about = aboutLines(configEntry(module, "About"));
    const QString license = configEntry(module, "DistributionLicense");
    if (!license.isEmpty())
        facts.about.append(license);
    return facts;
}

// A verse-keyed reading position: testament, book, chapter and verse set together, with the
// headings (chapter and verse 0) included.
class VersePosition final {
public:
    VersePosition(SWModule& module, const VersificationMgr::System& system) : module_(module), oldTestamentBooks_(system.getBMAX()[0])
    {
        // The module's own key is moved: setting a key of ours would copy it into a new one,
        // bounds and all, at every verse.
        const std::unique_ptr<sword::SWKey> start(module.createKey());
        // The module is expected to be verse-keyed, or the cast below does not hold. Setting the
        // key gives the module a copy, so the one made here can be freed at the end of the
        // constructor, while key_ points into the module. No other code may set a key on the
        // module while this object is in use.
        module.setKey(start.get());
        key_ = static_cast<VerseKey*>(module.getKey());
        // Intros have to be on for chapter 0 and verse 0 to be positions at all. Normalising has
        // to be off because moveTo() sets the parts one at a time: going from Genesis 50 to Exodus
        // 1, the key passes through Exodus 50, which does not exist and would be shifted to some
        // other place.
        key_->setIntros(true);
        key_->setAutoNormalize(false);
    }

    // The raw entry of book b (0-based across both testaments), chapter c, verse v.
    QString entry(int book, int chapter, int verse)
    {
        moveTo(book, chapter, verse);
        return rawEntry(module_);
    }

    // Entries given together: verse v shows the same stored entry as the verse before it.
    bool linkedToPrevious(int book, int chapter, int verse)
    {
        // Verse 1 has only the chapter's heading before it, so there is no verse it could be
        // joined to.
        if (verse <= 1)
            return false;
        moveTo(book, chapter, verse - 1);
        // There is just one key to move, so the earlier position has to be cloned before the key
        // goes on. The key ends at the verse asked for, as it does after entry().
        std::unique_ptr<sword::SWKey> previous(key_->clone());
        moveTo(book, chapter, verse);
        return module_.isLinked(previous.get(), key_);
    }

    // The module's heading (testament 0) or a testament's heading.
    QString heading(int testament)
    {
        key_->setTestament(char(testament));
        key_->setBook(0);
        key_->setChapter(0);
        key_->setVerse(0);
        return rawEntry(module_);
    }

    bool hasEntry(int book, int chapter, int verse)
    {
        moveTo(book, chapter, verse);
        return module_.hasEntry(key_);
    }

private:
    // Libsword counts books from 1 within each testament. With 39 Old Testament books, book 38
    // becomes testament 1, book 39, and book 39 becomes testament 2, book 1.
    void moveTo(int book, int chapter, int verse)
    {
        const bool newTestament = book >= oldTestamentBooks_;
        key_->setTestament(newTestament ? 2 : 1);
        key_->setBook(char(newTestament ? book - oldTestamentBooks_ + 1 : book + 1));
        key_->setChapter(chapter);
        key_->setVerse(verse);
    }

    SWModule& module_;
    VerseKey* key_ = nullptr;  // the module's
    int oldTestamentBooks_ = 0;
};

// Every locale that libsword has, read the first time a book name needs one.
sword::LocaleMgr& allLocales()
{
    static sword::LocaleMgr locales;
    return locales;
}

// Names in the module's language: our tables for English and Russian, libsword's locale for
// other languages.
QString bookNameOf(const VersificationMgr::Book& book, const QString& code, const QString& languageCode)
{
    const TextLanguage language = languageFromCode(languageCode);
    const QString osisName = text(book.getOSISName());
    // A module that declares no language is treated as English, and so is every code that begins
    // with "en", regional forms included.
    const bool ownTable = language == TextLanguage::Russian || languageCode.isEmpty() || languageCode.startsWith(QLatin1String("en"));
    if (ownTable) {
        // Books of the canon are named by their code. The others are looked up by OSIS name among
        // the deuterocanonical names, and libsword's long name is the last resort, so a book is
        // not left nameless for want of a table entry.
        if (!code.isEmpty())
            return canonicalBookName(code, language);
        const QString known = deuterocanonicalBookName(osisName, language);
        return known.isEmpty() ? text(book.getLongName()) : known;
    }
    sword::SWLocale* locale = allLocales().getLocale(languageCode.toUtf8().constData());
    return locale ? text(locale->translate(book.getLongName())) : text(book.getLongName());
}

// Visits every book of the versification in order, reporting progress in books, with the letter
// of the Strong's lexicon its testament uses.
template <class Visit>
void forEachBook(const VersificationMgr::System& system, const ProgressCallback& progress, Visit visit)
{
    const int oldTestamentBooks = system.getBMAX()[0];
    const int books = system.getBookCount();
    for (int b = 0; b < books; ++b) {
        // Progress is given before the visit, so it counts finished books: for 66 books it runs
        // from 0 of 66 to 65 of 66, and the call after the loop adds 66 of 66. A return inside the
        // visitor ends that book only.
        if (progress)
            progress(b, books);
        visit(b, *system.getBook(b), b < oldTestamentBooks ? QChar(u'H') : QChar(u'G'));
    }
    if (progress)
        progress(books, books);
}

// The raw entries of a Bible's books, read by libsword on a thread of its own a book or two
// ahead of the rendering, so that reading and rendering take their time side by side. Only that
// thread touches the module until the last book is taken.
class BibleReadAhead final {
public:
    struct RawChapter {
        QString heading;
        // Each text carries its verse number because the list has gaps: verses that are empty or
        // joined to the one before are left out.
        QList<QPair<int, QString>> verses;  // the verses with an entry of their own
    };
    struct RawBook {
        QString name;   // in the module's language: the locales are libsword's too
        QString intro;
        QList<RawChapter> chapters;  // chapter c at [c - 1]
    };

    // Position and system are held by reference and have to outlive this object, while the
    // language code is copied into the thread's function. Reading starts at once, before the first
    // take().
    BibleReadAhead(VersePosition& position, const VersificationMgr::System& system, const QString& languageCode)
        : thread_([this, &position, &system, languageCode] { readAll(position, system, languageCode); })
    {
    }

    // Also serves when rendering ends early by an exception: the flag gets the reader out of its
    // wait for room. The reader looks at it only between books, so the join may last until the
    // current book is read.
    ~BibleReadAhead()
    {
        {
            const std::lock_guard lock(mutex_);
            // Set under the mutex so that the reader cannot miss it between testing its condition
            // and falling asleep.
            stopped_ = true;
        }
        changed_.notify_all();
        thread_.join();
    }

    // The books in order, each taken once.
    RawBook take()
    {
        std::unique_lock lock(mutex_);
        // Blocks until the reader has a book ready. It may be called once for each book of the
        // versification and no more, since nothing fills the queue after the last one and the wait
        // would not end.
        changed_.wait(lock, [this] { return !books_.empty(); });
        RawBook book = std::move(books_.front());
        books_.pop_front();
        // One condition variable serves both directions; here it tells the reader that there is
        // room again.
        changed_.notify_all();
        return book;
    }

private:
    // A bound on memory: two finished books may wait in the queue while the reader holds a third
    // that it cannot put down yet.
    static constexpr size_t Ahead = 2;

    void readAll(VersePosition& position, const VersificationMgr::System& system, const QString& languageCode)
    {
        for (int b = 0; b < system.getBookCount(); ++b) {
            const VersificationMgr::Book& source = *system.getBook(b);
            RawBook book;
            book.name = bookNameOf(source, bookCodeOfOsisName(text(source.getOSISName())), languageCode);
            book.intro = position.entry(b, 0, 0);
            for (int c = 1; c <= source.getChapterMax(); ++c) {
                RawChapter chapter;
                chapter.heading = position.entry(b, c, 0);
                QString previousRaw;
                for (int v = 1; v <= source.getVerseMax(c); ++v) {
                    QString raw = position.entry(b, c, v);
                    // A verse given together with the one before it shows that verse's entry again.
                    const bool given = !raw.isEmpty() && raw == previousRaw && position.linkedToPrevious(b, c, v);
                    // Copied before raw is moved from in the lines below. It is updated for joined
                    // verses too, so in a run of three the third is compared with the second.
                    previousRaw = raw;
                    if (!raw.isEmpty() && !given)
                        chapter.verses.append({v, std::move(raw)});
                }
                // Added even when no verse has text, so that a chapter's place in the list keeps
                // matching its number.
                book.chapters.append(std::move(chapter));
            }
            // The lock is taken only to hand the book over, so reading from the module does not
            // hold up take().
            std::unique_lock lock(mutex_);
            changed_.wait(lock, [this] { return stopped_ || books_.size() < Ahead; });
            if (stopped_)
                return;
            books_.push_back(std::move(book));
            changed_.notify_all();
        }
    }

    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<RawBook> books_;
    bool stopped_ = false;
    std::thread thread_;  // last, so that it starts once the rest is in place
};

} // namespace

QStringList aboutLines(const QString& about)
{
    QString plain;
    qsizetype i = 0;
    while (i < about.size()) {
        const QChar c = about[i];
        // Groups are not tracked: a brace is dropped and what it encloses is treated like any
        // other text. Escaped braces are handled below and stay in the text.
        if (c == u'{' || c == u'}') {
            ++i;
            continue;
        }
        if (c != u'\\') {
            plain += c;
            ++i;
            continue;
        }
        if (i + 1 < about.size() && (about[i + 1] == u'\\' || about[i + 1] == u'{' || about[i + 1] == u'}')) {
            plain += about[i + 1];
            i += 2;
            continue;
        }
        qsizetype end = i + 1;
        // The whole run of letters is the control word, so "\pard" is not taken for "\par". A
        // number after it, with an optional minus, is consumed as well and does not show up in the
        // text.
        while (end < about.size() && about[end].isLetter())
            ++end;
        const QStringView word = QStringView(about).sliced(i + 1, end - i - 1);
        qsizetype numberEnd = end;
        if (numberEnd < about.size() && about[numberEnd] == u'-')
            ++numberEnd;
        while (numberEnd < about.size() && about[numberEnd].isDigit())
            ++numberEnd;
        const QStringView number = QStringView(about).sliced(end, numberEnd - end);
        i = numberEnd;
        if (word == u"u" && !number.isEmpty()) {
            const int code = number.toInt();
            plain += QChar(char16_t(code < 0 ? code + 65536 : code));
            // The question mark is the substitute for readers without Unicode and would otherwise
            // appear after the character.
            if (i < about.size() && about[i] == u'?')
                ++i;
            continue;
        }
        if (word == u"par")
            plain += u'\n';
        // A blank ends a control word and is no text of its own.
        if (i < about.size() && about[i] == u' ')
            ++i;
    }
    QStringList lines;
    for (const QString& line : plain.split(u'\n')) {
        const QString simplified = line.simplified();
        if (!simplified.isEmpty())
            lines.append(simplified);
    }
    return lines;
}

SwordLibrary::SwordLibrary() : manager_(std::make_unique<LibraryManager>())
{
}

// Defined here and not in the header, which only declares SWMgr: destroying the unique_ptr needs
// the complete type.
SwordLibrary::~SwordLibrary() = default;

QList<SwordModuleInfo> SwordLibrary::modules() const
{
    QList<SwordModuleInfo> result;
    for (const auto& [name, module] : manager_->getModules())
        result.append(infoOf(*module));
    return result;
}

SWModule* SwordLibrary::installedModule(const QString& name) const
{
    SWModule* found = module(name);
    if (!found)
        throw AppError(QStringLiteral("no SWORD module named %1 is installed").arg(name));
    return found;
}

// The pointer belongs to manager_ and is valid as long as this library is. The exact name is tried
// first so that, of two modules differing only in case, the one asked for is found; a null result
// means neither search matched.
SWModule* SwordLibrary::module(const QString& name) const
{
    SWModule* exact = manager_->getModule(name.toUtf8().constData());
    if (exact)
        return exact;
    for (const auto& [key, module] : manager_->getModules()) {
        if (text(key.c_str()).compare(name, Qt::CaseInsensitive) == 0)
            return module;
    }
    return nullptr;
}

std::optional<SwordModuleInfo> SwordLibrary::find(const QString& name) const
{
    const SWModule* found = module(name);
    if (!found)
        return std::nullopt;
    return infoOf(*found);
}

// An unknown module gives false here, where the read methods throw. Only books without a code of
// ours are probed, so books of the canon cost no access to the module.
bool SwordLibrary::hasBooksOutsideCanon(const QString& name) const
{
    SWModule* bible = module(name);
    if (!bible)
        return false;
    const VersificationMgr::System& system = *versificationSystem(configEntry(*bible, "Versification"));
    VersePosition position(*bible, system);
    for (int b = 0; b < system.getBookCount(); ++b) {
        const VersificationMgr::Book* book = system.getBook(b);
        if (bookCodeOfOsisName(text(book->getOSISName())).isEmpty() && position.hasEntry(b, 1, 1))
            return true;
    }
    return false;
}

ScriptureText SwordLibrary::readBible(const QString& name, NotesMode notes, const ProgressCallback& progress) const
{
    SWModule* bible = installedModule(name);
    ScriptureText result;
    result.facts = factsOf(*bible);
    const Markup markup = markupOf(*bible);
    const QString languageCode = text(bible->getLanguage());
    const VersificationMgr::System& system = *versificationSystem(result.facts.versification);
    VersePosition position(*bible, system);
    // These headings are read before the reader thread exists, because it shares the position and
    // its key with this method.
    for (const int testament : {0, 1, 2})
        result.facts.about.append(proseLines(renderFragment(position.heading(testament), markup, notes, Layout::Prose)));

    // Declared after position and system, so it is destroyed, and its thread joined, before either
    // of them goes. From here on this method works on copied text and leaves the module alone.
    BibleReadAhead readAhead(position, system, languageCode);
    forEachBook(system, progress, [&](int, const VersificationMgr::Book& source, QChar lexicon) {
        // Taken first thing in each visit, before anything could skip the book. Both sides go
        // through the books in the same order, so raw and source are the same book.
        const BibleReadAhead::RawBook raw = readAhead.take();
        ScriptureBook book;
        book.osisName = text(source.getOSISName());
        book.code = bookCodeOfOsisName(book.osisName);
        book.name = raw.name;

        const RenderedText intro = renderFragment(raw.intro, markup, notes, Layout::Prose, lexicon);
        // An introduction that consists of titles only is kept apart from one with running text.
        if (hasBody(intro))
            book.intro = proseLines(intro);
        else
            book.introTitles = proseLines(intro);

        for (int c = 1; c <= raw.chapters.size(); ++c) {
            const BibleReadAhead::RawChapter& rawChapter = raw.chapters[c - 1];
            Chapter chapter;
            const QStringList chapterHeadings = proseLines(renderFragment(rawChapter.heading, markup, notes, Layout::Prose, lexicon));
            for (const auto& [v, entry] : rawChapter.verses) {
                const RenderedText rendered = renderFragment(entry, markup, notes, Layout::Verse, lexicon);
                Verse verse{leadingHeadings(rendered), verseLine(rendered), rendered.notes};
                // Markup may render to nothing. A verse with only a note or a heading still
                // counts, so all three are checked.
                if (verse.headings.isEmpty() && verse.text.isEmpty() && verse.notes.isEmpty())
                    continue;
                chapter.verses.insert(v, std::move(verse));
            }
            if (chapter.verses.isEmpty())
                continue;
            // The chapter's headings go before the first verse kept, which need not be verse 1. In
            // a chapter without verses they are dropped together with it.
            if (!chapterHeadings.isEmpty()) {
                Verse& first = chapter.verses.begin().value();
                first.headings = chapterHeadings + first.headings;
            }
            book.chapters.insert(c, std::move(chapter));
        }
        if (!book.chapters.isEmpty())
            result.books.append(std::move(book));
    });
    return result;
}

CommentaryText SwordLibrary::readCommentary(const QString& name, NotesMode notes, const ProgressCallback& progress) const
{
    SWModule* commentary = installedModule(name);
    CommentaryText result;
    result.facts = factsOf(*commentary);
    const Markup markup = markupOf(*commentary);
    const VersificationMgr::System& system = *versificationSystem(result.facts.versification);
    VersePosition position(*commentary, system);

    forEachBook(system, progress, [&](int b, const VersificationMgr::Book& source, QChar lexicon) {
        const auto render = [&](const QString& raw) { return proseLines(renderFragment(raw, markup, notes, Layout::Prose, lexicon)); };
        CommentaryBook book;
        book.code = bookCodeOfOsisName(text(source.getOSISName()));
        book.intro = render(position.entry(b, 0, 0));
        bool anyText = !book.intro.isEmpty();
        for (int c = 1; c <= source.getChapterMax(); ++c) {
            QStringList lines = render(position.entry(b, c, 0));
            // Consecutive verses sharing one entry are one passage, labelled with its range.
            int first = 0;
            int last = 0;
            QString passage;
            // Ends the open passage, if there is one: first is 0 when none is open. A passage that
            // renders to nothing leaves no label behind.
            const auto closePassage = [&] {
                if (first == 0)
                    return;
                const QStringList passageLines = render(passage);
                if (!passageLines.isEmpty()) {
                    lines.append(first == last ? QStringLiteral("[%1]").arg(first) : QStringLiteral("[%1-%2]").arg(first).arg(last));
                    lines.append(passageLines);
                }
                first = 0;
            };
            for (int v = 1; v <= source.getVerseMax(c); ++v) {
                const QString raw = position.entry(b, c, v);
                // Only the text is compared, not the stored link. If verses 1 to 3 hold the same
                // entry, verse 4 none and verse 5 that entry again, the labels are [1-3] and [5],
                // because the gap closes the first passage.
                if (!raw.isEmpty() && first != 0 && raw == passage) {
                    last = v;
                    continue;
                }
                closePassage();
                if (!raw.isEmpty()) {
                    first = last = v;
                    passage = raw;
                }
            }
            // A passage that reaches the last verse has no following verse to close it.
            closePassage();
            anyText = anyText || !lines.isEmpty();
            // Chapters without text are stored too, as empty lists, unlike in readBible().
            book.chapters.insert(c, lines);
        }
        if (!anyText)
            return;
        // A book that has text but no code of ours is reported by its OSIS name, so the caller can
        // tell what was left out. Books without text are not mentioned.
        if (book.code.isEmpty())
            result.skippedBooks.append(text(source.getOSISName()));
        else
            result.books.append(std::move(book));
    });
    return result;
}

DictionaryText SwordLibrary::readDictionary(const QString& name, NotesMode notes, const ProgressCallback& progress) const
{
    SWModule* dictionary = installedModule(name);
    DictionaryText result;
    result.facts = factsOf(*dictionary);
    const Markup markup = markupOf(*dictionary);
    // Stepping past the last entry sets the module's error, which ends the loop. popError() also
    // clears it, so the module can be read again afterwards.
    for (dictionary->setPosition(sword::TOP); !dictionary->popError(); dictionary->increment()) {
        Article article;
        article.headword = text(dictionary->getKeyText()).simplified();
        article.lines = proseLines(renderFragment(rawEntry(*dictionary), markup, notes, Layout::Prose));
        if (!article.headword.isEmpty())
            result.articles.append(std::move(article));
        // The total is passed as 0 because the entries are not counted beforehand. The first
        // number counts the articles kept, and entries without a headword are not among them.
        if (progress && result.articles.size() % 256 == 0)
            progress(result.articles.size(), 0);
    }
    return result;
}
