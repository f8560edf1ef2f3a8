// SPDX-License-Identifier: GPL-2.0-or-later
#include "import/xml_bible.h"

#include "common/app_error.h"
#include "import/canon.h"
#include "import/scripture_builder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QXmlStreamReader>

namespace {

// Streams an OSIS or Zefania XML Bible onto a shelf of books. readXmlBible picks the format by the
// root element, then readOsis or readZefania pulls tokens from a QXmlStreamReader, sending book,
// chapter and verse boundaries to a ScriptureBuilder and other elements and text to the
// MarkupRenderer given to that builder. A stack of Open values records what each start tag meant,
// so that closeElement can act on the matching end tag. Both readers finish in finishReading,
// which turns an XML error or a file without verses into an AppError.
class XmlAttributes final : public ElementAttributes {
public:
    explicit XmlAttributes(const QXmlStreamAttributes& attributes) : attributes_(attributes) {}

    QString value(QLatin1StringView name) const override { return attributes_.value(name).toString(); }

private:
    // Only a reference is kept, so the attributes must outlive this adapter. Both readers build it
    // as a temporary over a local that lives through the startElement call.
    const QXmlStreamAttributes& attributes_;
};

QString shownPath(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

[[noreturn]] void throwXmlError(const QString& path, const QXmlStreamReader& xml)
{
    throw AppError(QStringLiteral("%1:%2:%3: %4")
                       .arg(shownPath(path))
                       .arg(xml.lineNumber())
                       .arg(xml.columnNumber())
                       .arg(xml.errorString()));
}

void openFile(QFile& file)
{
    // isFile is false for a folder as well as for a missing path, so both give the same error as a
    // file that cannot be read.
    if (!QFileInfo(file.fileName()).isFile() || !file.open(QIODevice::ReadOnly))
        throw AppError::cannotOpen(shownPath(file.fileName()));
}

// Reports progress every so many tokens, in kilobytes of the file read.
class ProgressPacer final {
public:
    ProgressPacer(const QFile& file, const ProgressCallback& progress) : file_(file), progress_(progress) {}

    void tick()
    {
        // With no callback the tokens are not even counted. Otherwise the 4096th, 8192nd and so on
        // report, and a short file reports nothing until done().
        if (!progress_ || ++tokens_ % 4096 != 0)
            return;
        // The position is how far the reader has fetched from the file. It reads in blocks, so
        // this runs ahead of the token being handled.
        progress_(file_.pos() / 1024, file_.size() / 1024);
    }

    // Reports the full size out of the full size, since the last tick rarely falls on the final
    // token.
    void done() const
    {
        if (progress_)
            progress_(file_.size() / 1024, file_.size() / 1024);
    }

private:
    const QFile& file_;
    const ProgressCallback& progress_;
    qint64 tokens_ = 0;
};

// What each open element of the structure is, so its end is handled as its start was.
enum class Open { Book, Chapter, Verse, Markup, Structure };

// The name matters only for markup. Structure needs no action: it stands for wrappers and for
// milestone tags, whose work was done at their start tag.
void closeElement(Open element, ScriptureBuilder& builder, MarkupRenderer& renderer, QStringView name)
{
    switch (element) {
    case Open::Book:
        builder.endBook();
        break;
    case Open::Chapter:
        builder.endChapter();
        break;
    case Open::Verse:
        builder.endVerse();
        break;
    case Open::Markup:
        renderer.endElement(name);
        break;
    case Open::Structure:
        break;
    }
}

SourceFacts finishReading(const QXmlStreamReader& xml, const QString& path, const ProgressPacer& pacer,
                          bool anyVerse, const QString& form, ScriptureBuilder& builder, SourceFacts facts)
{
    // A malformed file also ends the reading loop, perhaps before its first verse. Checking the
    // error first reports the place of the fault instead of "no verse found".
    if (xml.hasError())
        throwXmlError(path, xml);
    pacer.done();
    if (!anyVerse)
        throw AppError(QStringLiteral("%1: no verse found in the %2 file").arg(shownPath(path), form));
    return builder.finish(std::move(facts));
}

// A canonical code gives the name in the given language. Without a code the deuterocanonical names
// are tried, and a name unknown there too is shown as the file writes it.
QString bookName(const QString& code, const QString& osisName, TextLanguage language)
{
    if (!code.isEmpty())
        return canonicalBookName(code, language);
    const QString known = deuterocanonicalBookName(osisName, language);
    return known.isEmpty() ? osisName : known;
}

// A reference "Gen.1.1" in its parts; false when it is not book.chapter.verse.
struct OsisReference {
    QString book;
    int chapter = 0;
    int verse = 0;
};

// Splits from the right, so a book name may itself hold dots. In "Gen.1.1" the last dot is at 5
// and the one before at 3, giving "Gen", 1 and 1. The parts are written before they are checked,
// so use them only when the result is true.
bool parseOsisReference(QStringView text, OsisReference* reference)
{
    const qsizetype lastDot = text.lastIndexOf(u'.');
    if (lastDot <= 0)
        return false;
    const qsizetype chapterDot = text.first(lastDot).lastIndexOf(u'.');
    if (chapterDot <= 0)
        return false;
    bool chapterOk = false;
    bool verseOk = false;
    reference->book = text.first(chapterDot).toString();
    reference->chapter = text.sliced(chapterDot + 1, lastDot - chapterDot - 1).toInt(&chapterOk);
    reference->verse = text.sliced(lastDot + 1).toInt(&verseOk);
    // Verse 0 passes while chapter 0 does not. The caller lets a verse 0 reference change the book
    // but begins no verse for it.
    return chapterOk && verseOk && reference->chapter > 0 && reference->verse >= 0;
}

// "Gen.3" gives 3. An identifier without a dot, or with something other than a number after the
// last one, gives 0.
int chapterOfOsisId(QStringView osisId)
{
    const qsizetype dot = osisId.lastIndexOf(u'.');
    return dot < 0 ? 0 : osisId.sliced(dot + 1).toInt();
}

// The number a Zefania attribute starts with ("12" of "12-13").
int leadingNumber(QStringView text)
{
    // For "12-13" the scan stops at 2 and "12" is converted. Text that is empty or starts with no
    // digit gives 0, which readZefania takes as no usable chapter or verse.
    qsizetype end = 0;
    while (end < text.size() && text[end].isDigit())
        ++end;
    return text.first(end).toInt();
}

// Entered just after the header's start tag and leaves after its end tag, so the caller must not
// push an entry for the header on its stack.
void readOsisHeader(QXmlStreamReader& xml, SourceFacts& facts)
{
    int works = 0;
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::EndElement && xml.name() == u"header")
            return;
        if (token != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == u"work") {
            ++works;
            continue;
        }
        // Only the first work describes this text; elements before it or in later works are passed
        // over.
        if (works != 1)
            continue;
        const QString name = xml.name().toString();
        // readElementText also consumes the element's end tag. The first non-empty title wins,
        // descriptions add up, and a later language or refSystem replaces an earlier one.
        // "Bible.KJV" is kept as "KJV", trimmed first so that the anchored pattern meets the
        // prefix.
        if (name == u"title" && facts.title.isEmpty())
            facts.title = xml.readElementText(QXmlStreamReader::IncludeChildElements).simplified();
        else if (name == u"description")
            facts.about.append(xml.readElementText(QXmlStreamReader::IncludeChildElements).simplified());
        else if (name == u"language")
            facts.language = languageFromCode(xml.readElementText());
        else if (name == u"refSystem")
            facts.versification = xml.readElementText().trimmed().remove(QRegularExpression(QStringLiteral("^Bible\\.")));
    }
}

enum class Span { Container, Start, End, Other };

// An eID is tested first, so an element carrying both marks counts as an end. With neither mark
// the element encloses its content.
Span spanOf(const QXmlStreamAttributes& attributes)
{
    if (attributes.hasAttribute(QLatin1StringView("eID")))
        return Span::End;
    if (attributes.hasAttribute(QLatin1StringView("sID")))
        return Span::Start;
    return Span::Container;
}

SourceFacts readOsis(QFile& file, const QString& path, NotesMode notes, SpilledShelf& shelf, const ProgressCallback& progress)
{
    QXmlStreamReader xml(&file);
    MarkupRenderer renderer(Markup::Osis, notes);
    ScriptureBuilder builder(renderer, shelf);
    SourceFacts facts;
    facts.form = SourceForm::Osis;
    facts.sourceName = QFileInfo(path).fileName();
    ProgressPacer pacer(file, progress);

    // Holds one entry for each element still open. A branch that handles a start tag must push
    // exactly one entry, unless it consumes the end tag itself as the header does; otherwise later
    // end tags would close the wrong thing.
    QList<Open> open;
    // The osisID of the book now being read, empty between books. Verses are compared with it to
    // notice a change of book.
    QString currentBook;
    bool anyVerse = false;

    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        pacer.tick();
        if (token == QXmlStreamReader::StartElement) {
            const QStringView name = xml.name();
            const QXmlStreamAttributes attributes = xml.attributes();
            if (name == u"header") {
                readOsisHeader(xml, facts);
                continue;
            }
            if (name == u"osisText") {
                // Taken before any book inside the text begins, because book names are chosen by
                // this language. A language in the header's first work replaces it.
                const QStringView language = attributes.value(QLatin1StringView("xml:lang"));
                if (!language.isEmpty())
                    facts.language = languageFromCode(language.toString());
                open.append(Open::Structure);
                continue;
            }
            const Span span = spanOf(attributes);
            if (name == u"div" && attributes.value(QLatin1StringView("type")) == u"book") {
                if (span == Span::End) {
                    builder.endBook();
                    currentBook.clear();
                } else {
                    currentBook = attributes.value(QLatin1StringView("osisID")).toString();
                    const QString code = bookCodeOfOsisName(currentBook);
                    builder.beginBook(currentBook, code, bookName(code, currentBook, facts.language));
                }
                // A milestone's own end tag follows at once. Pushing Book for it would end the
                // book right after it began, so only a container is closed by its end tag.
                open.append(span == Span::Container ? Open::Book : Open::Structure);
                continue;
            }
            if (name == u"chapter") {
                if (span == Span::End)
                    builder.endChapter();
                else
                    builder.beginChapter(chapterOfOsisId(attributes.value(QLatin1StringView("osisID"))));
                open.append(span == Span::Container ? Open::Chapter : Open::Structure);
                continue;
            }
            if (name == u"verse") {
                if (span == Span::End) {
                    builder.endVerse();
                } else {
                    // One verse element may cover several verses: "Gen.1.1 Gen.1.2" begins 1:1
                    // with 2 joined to it. If the first identifier cannot be parsed, no verse
                    // begins.
                    const QStringList ids = attributes.value(QLatin1StringView("osisID")).toString().split(u' ', Qt::SkipEmptyParts);
                    OsisReference first;
                    if (!ids.isEmpty() && parseOsisReference(ids.first(), &first)) {
                        // The verse's own reference decides the book, so a file without book
                        // divisions, or with a division named differently, still gets a book for
                        // its verses.
                        if (first.book != currentBook) {
                            builder.endBook();
                            currentBook = first.book;
                            const QString code = bookCodeOfOsisName(currentBook);
                            builder.beginBook(currentBook, code, bookName(code, currentBook, facts.language));
                        }
                        QList<int> joined;
                        for (qsizetype i = 1; i < ids.size(); ++i) {
                            OsisReference other;
                            // Only verses of the first one's chapter are joined: "Gen.1.31
                            // Gen.2.1" begins 1:31 with nothing joined.
                            if (parseOsisReference(ids[i], &other) && other.chapter == first.chapter && other.verse > 0)
                                joined.append(other.verse);
                        }
                        if (first.verse > 0) {
                            builder.beginVerse(first.chapter, first.verse, joined);
                            anyVerse = true;
                        }
                    }
                }
                open.append(span == Span::Container ? Open::Verse : Open::Structure);
                continue;
            }
            renderer.startElement(name, XmlAttributes(attributes));
            open.append(Open::Markup);
        } else if (token == QXmlStreamReader::EndElement) {
            // takeLast must not be called on an empty list.
            if (open.isEmpty())
                continue;
            const Open closed = open.takeLast();
            closeElement(closed, builder, renderer, xml.name());
            // Forgetting the name makes a later verse outside this division begin a book again,
            // even one of the same name.
            if (closed == Open::Book)
                currentBook.clear();
        } else if (token == QXmlStreamReader::Characters && builder.acceptsText(xml.text().size())) {
            renderer.characters(xml.text());
        }
    }
    return finishReading(xml, path, pacer, anyVerse, QStringLiteral("OSIS"), builder, std::move(facts));
}

void readZefaniaInformation(QXmlStreamReader& xml, SourceFacts& facts)
{
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::EndElement && xml.name().compare(u"INFORMATION", Qt::CaseInsensitive) == 0)
            return;
        if (token != QXmlStreamReader::StartElement)
            continue;
        const QString name = xml.name().toString().toLower();
        // This moves the reader to the element's end tag, so child elements are never taken for
        // entries of their own.
        const QString value = xml.readElementText(QXmlStreamReader::IncludeChildElements).simplified();
        // An empty element must not wipe a value read earlier.
        if (value.isEmpty())
            continue;
        // Assigned without a test, so a title here replaces one taken from the root's biblename.
        if (name == u"title")
            facts.title = value;
        else if (name == u"description")
            facts.about.append(value);
        else if (name == u"language")
            facts.language = languageFromCode(value);
        else if (name == u"rights" || name == u"publisher" || name == u"source")
            facts.about.append(value);
    }
}

SourceFacts readZefania(QFile& file, const QString& path, NotesMode notes, SpilledShelf& shelf, const ProgressCallback& progress)
{
    QXmlStreamReader xml(&file);
    MarkupRenderer renderer(Markup::Zefania, notes);
    ScriptureBuilder builder(renderer, shelf);
    SourceFacts facts;
    facts.form = SourceForm::Zefania;
    facts.sourceName = QFileInfo(path).fileName();
    ProgressPacer pacer(file, progress);

    QList<Open> open;
    // A vers element carries only its own number, so the chapter is remembered here. Each book
    // resets it to 0, which keeps a verse placed before the first chapter from taking the previous
    // book's number.
    int chapter = 0;
    bool anyVerse = false;

    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        pacer.tick();
        if (token == QXmlStreamReader::StartElement) {
            const QString name = xml.name().toString().toLower();
            const QXmlStreamAttributes attributes = xml.attributes();
            if (name == u"information") {
                readZefaniaInformation(xml, facts);
                continue;
            }
            if (name == u"xmlbible") {
                if (facts.title.isEmpty())
                    facts.title = attributes.value(QLatin1StringView("biblename")).toString().simplified();
                open.append(Open::Structure);
            } else if (name == u"biblebook") {
                const int number = leadingNumber(attributes.value(QLatin1StringView("bnumber")));
                const QString code = bookCodeOfZefaniaNumber(number);
                QString bookTitle = attributes.value(QLatin1StringView("bname")).toString().simplified();
                // Without a bname the title is the canonical name, or the bare number when the
                // number has no code.
                if (bookTitle.isEmpty())
                    bookTitle = code.isEmpty() ? QStringLiteral("%1").arg(number) : canonicalBookName(code, facts.language);
                // A book with a code needs no name of its own; one without is told apart by its
                // number, as "zefania-" and that number.
                builder.beginBook(code.isEmpty() ? QStringLiteral("zefania-%1").arg(number) : QString(), code, bookTitle);
                // Strong's Hebrew and Greek numbers overlap, so the book decides the letter. It
                // must be set before the book's text is rendered.
                renderer.setStrongLexicon(isOldTestamentCode(code) ? u'H' : u'G');
                chapter = 0;
                open.append(Open::Book);
            } else if (name == u"chapter") {
                chapter = leadingNumber(attributes.value(QLatin1StringView("cnumber")));
                builder.beginChapter(chapter);
                open.append(Open::Chapter);
            } else if (name == u"vers") {
                const int verse = leadingNumber(attributes.value(QLatin1StringView("vnumber")));
                // A verse needs an open book and positive numbers. Otherwise it is not begun, yet
                // its entry is still pushed below to match its end tag. A vnumber of "12-13"
                // begins verse 12.
                if (builder.inBook() && chapter > 0 && verse > 0) {
                    builder.beginVerse(chapter, verse);
                    anyVerse = true;
                }
                open.append(Open::Verse);
            } else {
                renderer.startElement(name, XmlAttributes(attributes));
                open.append(Open::Markup);
            }
        } else if (token == QXmlStreamReader::EndElement) {
            if (open.isEmpty())
                continue;
            closeElement(open.takeLast(), builder, renderer, xml.name());
        } else if (token == QXmlStreamReader::Characters && builder.acceptsText(xml.text().size())) {
            renderer.characters(xml.text());
        }
    }
    return finishReading(xml, path, pacer, anyVerse, QStringLiteral("Zefania"), builder, std::move(facts));
}

} // namespace

XmlBibleFormat detectXmlBible(const QString& path)
{
    QFile file(path);
    openFile(file);
    QXmlStreamReader xml(&file);
    while (!xml.atEnd()) {
        // Declarations and comments before the root are skipped. The first start element settles
        // the answer, so the rest of the file is not checked here.
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == u"osis")
            return XmlBibleFormat::Osis;
        if (xml.name().compare(u"XMLBIBLE", Qt::CaseInsensitive) == 0)
            return XmlBibleFormat::Zefania;
        throw AppError(QStringLiteral("%1: neither an OSIS nor a Zefania XML Bible (its root element is <%2>)")
                           .arg(shownPath(path), xml.name().toString()));
    }
    if (xml.hasError())
        throwXmlError(path, xml);
    throw AppError(QStringLiteral("%1: the file holds no XML element").arg(shownPath(path)));
}

XmlBible readXmlBible(const QString& path, NotesMode notes, const QString& shelfFolderTemplate, const ProgressCallback& progress)
{
    // Detection uses a file object of its own, so the one below is read from its beginning. A file
    // of the wrong form fails here, before any shelf is made.
    const XmlBibleFormat format = detectXmlBible(path);
    QFile file(path);
    openFile(file);
    XmlBible bible;
    // The readers write to the shelf as they go, so it must exist first. The result owns it, and
    // an exception while reading destroys it.
    bible.shelf = std::make_unique<SpilledShelf>(shelfFolderTemplate);
    bible.facts = format == XmlBibleFormat::Osis ? readOsis(file, path, notes, *bible.shelf, progress)
                                                 : readZefania(file, path, notes, *bible.shelf, progress);
    // Drops only the last suffix: "my.bible.xml" gives "my.bible".
    if (bible.facts.title.isEmpty())
        bible.facts.title = QFileInfo(path).completeBaseName();
    return bible;
}
