// SPDX-License-Identifier: GPL-2.0-or-later
// The study tools' pure logic: book names, references in texts, typed references, the history of
// places, copying with the reference and the verse preview.
#include "study/book_names.h"
#include "study/place_history.h"
#include "study/reference_finder.h"
#include "study/typed_reference.h"
#include "study/verse_text.h"

#include "common/cp1251.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QtTest>

namespace {

// "[Ge 11:26,27]=01 11:26" for each reference found, in order.
QStringList described(const QString& text)
{
    // The code and numbers after "=" are the resolved place, not the written text, so a bare
    // "23:13" shows which book it took over from the reference before it. A chapter cited alone
    // prints verse 0, as in "[29]=02 29:0".
    QStringList out;
    for (const FoundReference& found : findReferences(text)) {
        out.append(QStringLiteral("[%1]=%2 %3:%4")
                       .arg(text.mid(found.start, found.length), found.place.bookCode)
                       .arg(found.place.chapter)
                       .arg(found.place.verse));
    }
    return out;
}

// A file that does not open gives a null string rather than a failure here. The callers notice it
// by a marker that is not found or by too low a count of references.
QString readConverted(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? fromCp1251(file.readAll()) : QString();
}

// Every "Name chapter:verse" that an independent pattern sees with a name of the table is found
// as a reference starting there, and every reference found with a name and a verse is one of
// them: nothing missed, nothing made up.
void compareWithPattern(const QString& text, int& seen)
{
    // A name is an optional 1 to 3, with or without a blank, then a capital and small Latin
    // letters; a full stop may follow, then one blank. "1Ch 6:2" gives "1Ch", 6 and 2. The
    // lookbehind keeps a match from starting inside a word, and Russian names are outside this
    // pattern.
    static const QRegularExpression pattern(QStringLiteral(R"((?<![\w])((?:[1-3] ?)?[A-Z][a-z]+)\.? (\d+):(\d+))"));
    QSet<int> expected;
    for (QRegularExpressionMatchIterator it = pattern.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        // The pattern alone would also take "At 6:30". Looking the word up drops it, and the full
        // stop of "Is. 54:5" is not in the captured name, so "Is" is what gets looked up.
        const std::optional<BookName> book = bookByExactName(match.captured(1));
        // The same limits that the finder is held to in findsReferences_data(): the book's own
        // number of chapters, and 176 verses, the length of Psalm 119.
        if (book && match.captured(2).toInt() <= book->chapters && match.captured(3).toInt() <= 176)
            expected.insert(int(match.capturedStart()));
    }
    // Matches a reference that takes its book from an earlier one, such as "23:13", which the
    // pattern above cannot see as it has no name. "1Ch 6:2" also starts with a digit but has
    // letters before the colon, so it stays in the comparison.
    static const QRegularExpression continuation(QStringLiteral(R"(^\d+:)"));
    QSet<int> found;
    for (const FoundReference& reference : findReferences(text)) {
        const QString written = text.mid(reference.start, reference.length);
        if (written.contains(u':') && !continuation.match(written).hasMatch())
            found.insert(reference.start);
    }
    // QVERIFY2 returns from this helper alone: the test is marked as failed, but the caller runs
    // on. The message shows 30 characters of the text from the disputed start.
    for (const int start : expected)
        QVERIFY2(found.contains(start), qPrintable(text.mid(start, 30)));
    for (const int start : found)
        QVERIFY2(expected.contains(start), qPrintable(text.mid(start, 30)));
    // Reached after both comparisons have passed. The caller demands a minimum count, since two
    // empty sets would agree as well.
    seen += int(expected.size());
}

// The places made here differ in part and verse alone, so visiting the same part twice in a row is
// visiting the same place.
StudyPlace place(const QString& part, const QString& verse = {})
{
    return {QStringLiteral("King James Version"), 1, part, verse};
}

} // namespace

// Qt Test runs the private slots in turn and calls a slot once per row of the "_data" slot that
// bears its name, so the two names have to stay in step.
class TestStudy final : public QObject {
    Q_OBJECT

private slots:
    void namesTheBooks_data();
    void namesTheBooks();
    void findsReferences_data();
    void findsReferences();
    void splitsTypedReferences_data();
    void splitsTypedReferences();
    void findsTheTypedMaterial_data();
    void findsTheTypedMaterial();
    void historyGoesBackAndForward();
    void historyDropsThePlacesAhead();
    void copiesVersesWithTheirReference_data();
    void copiesVersesWithTheirReference();
    void previewsTheFirstVerses();
    void recognisesTheTopicalBibleAndTheCommentary();
};

// An empty code means that no book may be found. The codes do not follow the order of English
// Bibles: 1 John is 48 and Jude 51, before 1 Corinthians at 53, while Hebrews is 65 in the
// reference rows below.
void TestStudy::namesTheBooks_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("typed");
    QTest::addColumn<QString>("code");
    QTest::newRow("Russian abbreviation") << "Ин" << false << "43";
    QTest::newRow("Russian genitive") << "Иоанна" << false << "43";
    QTest::newRow("numbered with a blank") << "1 Иоанна" << false << "48";
    QTest::newRow("numbered without") << "1Ch" << false << "13";
    QTest::newRow("Synodal 3 Kingdoms is 1 Kings") << "3 Цар" << false << "11";
    QTest::newRow("two words") << "Song of Solomon" << false << "22";
    // One letter decides between two books here: "Jud" is Judges, 07, and "Jude" is 51, so a
    // lookup by prefix would mix them up.
    QTest::newRow("Judges in the topical Bible") << "Jud" << false << "07";
    QTest::newRow("Jude") << "Jude" << false << "51";
    // The strict lookup serves running text, where "ge" or a lone "I" is more likely a word than a
    // book. The typed rows below forgive case, a closing full stop and extra blanks.
    QTest::newRow("case counts in a text") << "ge" << false << "";
    QTest::newRow("a lone letter") << "I" << false << "";
    QTest::newRow("typed ignores case") << "JOHN" << true << "43";
    QTest::newRow("typed with a full stop") << "быт." << true << "01";
    QTest::newRow("typed with extra blanks") << " 1   cor " << true << "53";
    QTest::newRow("typed unknown") << "Enoch" << true << "";
}

void TestStudy::namesTheBooks()
{
    QFETCH(QString, name);
    QFETCH(bool, typed);
    QFETCH(QString, code);
    const std::optional<BookName> book = typed ? bookByTypedName(name) : bookByExactName(name);
    // A null QString equals an empty one, so the rows with an empty code pass when the lookup
    // finds nothing.
    QCOMPARE(book ? book->code : QString(), code);
}

void TestStudy::findsReferences_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("found");
    QTest::newRow("verse list") << "Terah Ge 11:26,27." << QStringList{"[Ge 11:26,27]=01 11:26"};
    // After a semicolon a bare "23:13" keeps the book of the reference before it, here 1
    // Chronicles, code 13. The trailing ",10" and ",3" belong to their references, but the place
    // is the first verse.
    QTest::newRow("list of the topical Bible")
        << "-> Lineage of Ex 6:16-20; Jos 21:4,10; 1Ch 6:2,3; 23:13"
        << QStringList{"[Ex 6:16-20]=02 6:16", "[Jos 21:4,10]=06 21:4", "[1Ch 6:2,3]=13 6:2", "[23:13]=13 23:13"};
    QTest::newRow("chapters alone in a list")
        << "Ex 28; 29; Le 8" << QStringList{"[Ex 28]=02 28:0", "[29]=02 29:0", "[Le 8]=03 8:0"};
    // In the Russian form a comma may part chapter from verse and the blank after the full stop
    // may be missing: "Ин.1,1-2" is 43 1:1. The English "Ge 11,12." further down yields nothing.
    QTest::newRow("Russian with commas") << "см. Ин.1,1-2 и Пс 2:4"
                                         << QStringList{"[Ин.1,1-2]=43 1:1", "[Пс 2:4]=19 2:4"};
    QTest::newRow("full stop and blank") << "Is. 54:5,6; 62:5"
                                         << QStringList{"[Is. 54:5,6]=23 54:5", "[62:5]=23 62:5"};
    // A number after a comma and a blank counts as one more verse, so "He 2:11, 14" is one
    // reference. The "7:2" after a comma is not taken as a new place, unlike a chapter and verse
    // after a semicolon.
    QTest::newRow("verses after a blank, not the next chapter")
        << "He 2:11, 14. Ep 2:4, 5, we; Joh 6:48, 7:2"
        << QStringList{"[He 2:11, 14]=65 2:11", "[Ep 2:4, 5]=56 2:4", "[Joh 6:48]=43 6:48"};
    QTest::newRow("range across chapters") << "(Ge 1:1-2:3)" << QStringList{"[Ge 1:1-2:3]=01 1:1"};
    QTest::newRow("chapter range") << "Jr 1-20; 22" << QStringList{"[Jr 1-20]=24 1:0", "[22]=24 22:0"};
    // These books have a single chapter, so the lone number is the verse and chapter 1 is filled
    // in: "Jude 3" is 51 1:3.
    QTest::newRow("one-chapter book takes the verse") << "Jude 3; Ob 21" << QStringList{"[Jude 3]=51 1:3", "[Ob 21]=31 1:21"};
    QTest::newRow("Mt") << "Mt 5:3-12" << QStringList{"[Mt 5:3-12]=40 5:3"};
    QTest::newRow("I 3 is no reference") << "Part I 3 of it; I 3:4" << QStringList{};
    QTest::newRow("ordinary words") << "I am 7 years old. So 5 men came, he 3:1 said"
                                    << QStringList{};
    // Both names are real books, but plain words follow the numbers. The lone chapters accepted
    // above are followed by a semicolon or by the end of the text.
    QTest::newRow("a chapter alone mid-sentence") << "Am 7 and Job 3 were read." << QStringList{};
    QTest::newRow("chapter beyond the book") << "Ge 51:1; Ob 2:1; Ps 151:1" << QStringList{};
    QTest::newRow("verse beyond any chapter") << "Ps 119:177" << QStringList{};
    // Four near misses in one text: a letter before the name, a digit that does not belong to it,
    // a letter right after the verse, and a numbered name without any chapter.
    QTest::newRow("inside a word or number") << "xGe 1:1 1Ge 1:1 Ge 1:1a 2Ge" << QStringList{};
    QTest::newRow("no blank or stop after the name") << "Ge1:1" << QStringList{};
    QTest::newRow("comma after an English chapter") << "Ge 11,12." << QStringList{};
    QTest::newRow("time of day after a word") << "At 6:30 we met" << QStringList{};
    QTest::newRow("four digits") << "Ge 1000:1" << QStringList{};
    QTest::newRow("text ends in the name") << "see Ge" << QStringList{};
}

void TestStudy::findsReferences()
{
    QFETCH(QString, text);
    QFETCH(QStringList, found);
    QCOMPARE(described(text), found);
}

void TestStudy::splitsTypedReferences_data()
{
    QTest::addColumn<QString>("typed");
    // A piece that was not typed is an empty string. A range keeps its first verse, so "1:3-5"
    // gives 3, and leading zeros go, so "023:01" gives 23 and 1.
    QTest::addColumn<QStringList>("split");  // name, part, verse
    QTest::newRow("colon") << "Ин 3:16" << QStringList{"Ин", "3", "16"};
    QTest::newRow("stop and comma") << "Ин.3,16" << QStringList{"Ин", "3", "16"};
    QTest::newRow("full name") << "Иоанна 3:16" << QStringList{"Иоанна", "3", "16"};
    QTest::newRow("chapter") << "Быт 1" << QStringList{"Быт", "1", ""};
    QTest::newRow("numbered book") << "1 Cor 13" << QStringList{"1 Cor", "13", ""};
    QTest::newRow("range") << "Gen 1:3-5" << QStringList{"Gen", "1", "3"};
    QTest::newRow("name alone") << "1 Cor" << QStringList{"1 Cor", "", ""};
    QTest::newRow("numbers alone") << " 5:2 " << QStringList{"", "5", "2"};
    QTest::newRow("leading zero") << "Ps 023:01" << QStringList{"Ps", "23", "1"};
    QTest::newRow("part 0") << "Matthew *" << QStringList{"Matthew", "*", ""};
}

void TestStudy::splitsTypedReferences()
{
    QFETCH(QString, typed);
    QFETCH(QStringList, split);
    const std::optional<TypedReference> reference = splitTypedReference(typed);
    // Has to precede the comparison, which dereferences the optional.
    QVERIFY(reference);
    // The extra parentheses keep the commas of the braced list from being read as separate macro
    // arguments.
    QCOMPARE((QStringList{reference->name, reference->part, reference->verse}), split);
    QVERIFY(!splitTypedReference(u"   "));
}

void TestStudy::findsTheTypedMaterial_data()
{
    QTest::addColumn<QString>("name");
    // The index of the expected material in the list of names, or -1 for none. "Gen" gives 1
    // through the code 01, while "ruth" can give 3 by name alone, as that material has no code.
    QTest::addColumn<int>("material");
    // Material 3 is named like a book it is not, as a module's own names come first.
    const QStringList names{"Introduction", "Genesis", "John", "Ruth", "Essays of 1900"};
    const QStringList codes{"", "01", "43", "", ""};
    QTest::newRow("English abbreviation") << "Gen" << 1;
    QTest::newRow("Russian name") << "Иоанна" << 2;
    QTest::newRow("own material name ignoring case") << "ruth" << 3;
    QTest::newRow("own name with digits") << "essays of 1900" << 4;
    QTest::newRow("material 0 by name") << "Introduction." << 0;
    QTest::newRow("book the module lacks") << "Mt" << -1;
    QTest::newRow("unknown") << "Enoch" << -1;
}

void TestStudy::findsTheTypedMaterial()
{
    QFETCH(QString, name);
    QFETCH(int, material);
    // The two lists run in parallel: a material's code stands at the index of its name, and an
    // empty code marks a material that is no book of the Bible.
    const QStringList names{"Introduction", "Genesis", "John", "Ruth", "Essays of 1900"};
    const QStringList codes{"", "01", "43", "", ""};
    QCOMPARE(materialOfName(name, names, codes), material);
}

void TestStudy::historyGoesBackAndForward()
{
    PlaceHistory history;
    QVERIFY(!history.canGoBack() && !history.back());
    history.visit(place("1"));
    // Changes the current place instead of adding one: going back later leads from part 2 straight
    // to part 1, which then carries verse 5.
    history.chooseVerse("5");
    history.visit(place("2"));
    history.visit(place("2"));  // shown again: no new place
    history.visit(place("3", "7"));
    // The history now holds 1:5, 2 and 3:7, with the last one current. back() moves as well as
    // returns, so this check is itself the first step back.
    QCOMPARE(history.back()->part, QStringLiteral("2"));
    const std::optional<StudyPlace> first = history.back();
    QCOMPARE(first->part, QStringLiteral("1"));
    QCOMPARE(first->verse, QStringLiteral("5"));
    QVERIFY(!history.canGoBack());
    // A window that opens the place from back() reports it as a visit. That must not cut off the
    // places ahead, or going forward would be impossible after one step back.
    history.visit(*first);  // opening it shows it again
    QVERIFY(history.canGoForward());
    QCOMPARE(history.forward()->part, QStringLiteral("2"));
    QCOMPARE(history.forward()->verse, QStringLiteral("7"));
    QVERIFY(!history.forward());
}

void TestStudy::historyDropsThePlacesAhead()
{
    PlaceHistory history;
    // Five visits more than the limit push out parts 1 to 5, so the oldest place left is part 6.
    for (int part = 1; part <= PlaceHistory::MaxPlaces + 5; ++part)
        history.visit(place(QString::number(part)));
    int back = 0;
    while (history.back())
        ++back;
    QCOMPARE(back, PlaceHistory::MaxPlaces - 1);
    // From part 6, the oldest, one step leads to part 7. The new visit replaces what lay ahead of
    // it, so the step back from "new" returns to part 7.
    history.forward();
    history.visit(place("new"));
    QVERIFY(!history.canGoForward());
    QCOMPARE(history.back()->part, QStringLiteral("7"));
}

void TestStudy::copiesVersesWithTheirReference_data()
{
    // Positions in the text, with "to" exclusive; equal values stand for a caret without a
    // selection. A selection grows to whole verses: 15 to 46 starts in verse 1 and ends inside
    // verse 3.
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<QString>("copied");
    // "Heading\n1 In the beginning.\n2 And the earth.\n3 Light.\n"
    QTest::newRow("caret in verse 1") << 12 << 12 << "Genesis 1:1 (King James Version)\n1 In the beginning.";
    // Position 2 lies before the first verse. Verse 1 is copied then, and the heading is left out.
    QTest::newRow("caret in the heading") << 2 << 2 << "Genesis 1:1 (King James Version)\n1 In the beginning.";
    QTest::newRow("part of verses 1 to 3") << 15 << 46
                                           << "Genesis 1:1-3 (King James Version)\n1 In the beginning.\n2 And the earth.\n3 Light.";
    // Verse 3 starts at 45, the exclusive end, so it must not be drawn into the copy.
    QTest::newRow("verse 2 up to its end") << 28 << 45 << "Genesis 1:2 (King James Version)\n2 And the earth.";
}

void TestStudy::copiesVersesWithTheirReference()
{
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(QString, copied);
    CopySource source{"Genesis", "1", "King James Version",
                      "Heading\n1 In the beginning.\n2 And the earth.\n3 Light.\n", {}, from, to};
    source.verses = verseStarts(source.text);
    // "Heading" and its line end take 8 characters, the line of verse 1 takes 20 and that of verse
    // 2 takes 17, which gives 8, 28 and 45.
    QCOMPARE(source.verses, (QList<int>{8, 28, 45}));
    QCOMPARE(copyWithReference(source), copied);
}

void TestStudy::previewsTheFirstVerses()
{
    const QString part = QStringLiteral("Title\r\n1 First verse.\r\n2 Second ") + QStringLiteral("word ").repeated(100);
    // The preview runs on past the end of the verse asked for, and line ends turn into single
    // blanks.
    QCOMPARE(versePreview(part, 1, 300).left(28), QStringLiteral("1 First verse. 2 Second word"));
    QVERIFY(versePreview(part, 1, 300).endsWith(QStringLiteral(" word…")));
    // The limit of 300 holds for the text; the ellipsis adds one character. The cut falls after a
    // whole word.
    QVERIFY(versePreview(part, 1, 300).size() <= 301);
    // There is no verse 9 in this text, so the preview starts from its top, title included.
    QCOMPARE(versePreview(part, 9, 300).left(8), QStringLiteral("Title 1 "));
    QCOMPARE(versePreview(u"2 Short", 2, 300), QStringLiteral("2 Short"));

    // Without verse starts there is nothing to widen the selection to, so exactly positions 5 to
    // 10 are copied under the reference line.
    CopySource plain{"Essays", "*", "Essays", "Some words here", {}, 5, 10};
    QCOMPARE(copyWithReference(plain), QStringLiteral("Essays * (Essays)\nwords"));
}

void TestStudy::recognisesTheTopicalBibleAndTheCommentary()
{
    QTemporaryDir library;
    QProcess import;
    import.start(QStringLiteral(TIVERAN_IMPORT_EXECUTABLE), {"MHCC", "Nave", "--to", library.path()});
    // Allows two minutes, as two whole modules are converted. The result is also false if the
    // program cannot be started.
    QVERIFY(import.waitForFinished(120000));
    QVERIFY2(import.exitCode() == 0,
             qPrintable("scripts/install-deps.sh installs the SWORD modules MHCC and Nave: "
                        + import.readAllStandardError()));

    const QString nave = readConverted(library.filePath("Dic/nave/Articles.txt"));
    const qsizetype aaron = nave.indexOf(QLatin1String("-> Lineage of"));
    QVERIFY(aaron > 0);
    // Cuts the article's line from the marker up to its carriage return. The result must equal
    // that of the same list in findsReferences_data(), which ties that row to real module text.
    QCOMPARE(described(nave.mid(aaron, nave.indexOf(u'\r', aaron) - aaron)),
             (QStringList{"[Ex 6:16-20]=02 6:16", "[Jos 21:4,10]=06 21:4", "[1Ch 6:2,3]=13 6:2", "[23:13]=13 23:13"}));
    int seen = 0;
    compareWithPattern(nave, seen);
    QVERIFY2(seen > 40000, qPrintable(QString::number(seen)));

    // Starts again from 0, so that the many references of the topical Bible cannot hide a
    // commentary that yielded few or none.
    seen = 0;
    for (const QString& name : QDir(library.filePath("Comment/mhcc")).entryList({"*.txt"}))
        compareWithPattern(readConverted(library.filePath("Comment/mhcc/" + name)), seen);
    QVERIFY2(seen > 1000, qPrintable(QString::number(seen)));
}

// Nothing here needs a window, so the tests run without a display.
QTEST_GUILESS_MAIN(TestStudy)
#include "test_study.moc"
