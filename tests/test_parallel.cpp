// SPDX-License-Identifier: GPL-2.0-or-later
#include "fixture_folder.h"

#include "parallel/book_table.h"
#include "parallel/parallel_file.h"
#include "parallel/references.h"

#include <QtTest>

namespace {

// "-" in a table stands for "none".
QString orNone(const std::optional<QString>& value)
{
    return value ? *value : QStringLiteral("-");
}

// The book table is keyed by two-character strings, so 8 has to become "08", while 66 already
// fills both places.
QString code(int book)
{
    return QString::number(book).rightJustified(2, QLatin1Char('0'));
}

} // namespace

// A slot whose name ends in _data builds the rows for the slot of the same name without the
// suffix, which then runs once for each row. Renaming one of a pair without the other cuts the
// test off from its rows.
class TestParallel final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void parseReference_data();
    void parseReference();
    void everyOriginEntryReadsBack();
    void abbreviationTable();
    void onlyRealBookCodesCount_data();
    void onlyRealBookCodesCount();
    void originEntry();
    void splitReferences_data();
    void splitReferences();
    void readsVerseReferences();
    void badBookCodeNeverReachesAFile();
};

// In the bookCode and chapter columns "-" means that the parser returned no value. The verse is a
// plain string, so a missing verse is written as "" instead.
void TestParallel::parseReference_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("bookCode");
    QTest::addColumn<QString>("chapter");
    QTest::addColumn<QString>("verse");

    QTest::newRow("verse range") << "Мф.5,3-10" << "40" << "5" << "3";
    QTest::newRow("last psalm verse") << "Пс.118,176" << "19" << "118" << "176";
    QTest::newRow("numbered epistle") << "1 Ин.3,16" << "48" << "3" << "16";
    QTest::newRow("abbreviation ending in a blank") << "Руфь 1,16" << "08" << "1" << "16";
    // The verse ends at the blank, so the "(исходный)" mark of an origin entry falls away and the
    // entry can be followed like an ordinary reference.
    QTest::newRow("origin entry") << "Быт.1,1 (исходный)" << "01" << "1" << "1";
    QTest::newRow("Isaiah") << "Ис.40,3" << "23" << "40" << "3";
    // This entry and the one above both begin with "Ис". Together the two rows pin that "Исх."
    // gives 02 and "Ис." gives 23, whichever of them is looked up first.
    QTest::newRow("Exodus is tried before Isaiah") << "Исх.20,1" << "02" << "20" << "1";
    QTest::newRow("chapter 150 whole") << "Пс.150,6" << "19" << "150" << "6";
    QTest::newRow("one-digit chapter") << "Пс.9,1" << "19" << "9" << "1";
    QTest::newRow("chapter ending in zero") << "Пс.90,1" << "19" << "90" << "1";
    QTest::newRow("largest number before the comma") << "Пс.119,1" << "19" << "119" << "1";
    // The chapter limit is 150. "150" survives whole in the row further up, but 151 is too large,
    // so its first digit is dropped and the chapter read is 51, not "none".
    QTest::newRow("above 150 keeps the digits that fit") << "Пс.151,1" << "19" << "51" << "1";
    QTest::newRow("verse up to a blank") << "Мф.5,3 и далее" << "40" << "5" << "3";
    // The verse is cut at the hyphen if there is one and at a blank otherwise. Here the blank
    // after 3 comes first, but the hyphen decides, which leaves "3 и 4"; the row above has no
    // hyphen and leaves "3".
    QTest::newRow("hyphen wins over an earlier blank") << "Мф.5,3 и 4-6" << "40" << "5" << "3 и 4";
    QTest::newRow("only the first comma counts") << "Мф.5,3,4" << "40" << "5" << "3,4";
    QTest::newRow("case is significant") << "мф.5,3" << "-" << "5" << "3";
    // This is the damaged entry that splitReferences yields for a semicolon without a blank after
    // it. The book is lost, yet chapter and verse are still read.
    QTest::newRow("first character lost by a bad split") << "к.6,20" << "-" << "6" << "20";
    QTest::newRow("no comma") << "Мф.5" << "40" << "-" << "";
    QTest::newRow("no number before the comma") << "Мф.,3" << "40" << "-" << "3";
    // A chapter of 0 is reported as no chapter, while the book and the verse are still read: the
    // three parts are found independently of each other.
    QTest::newRow("chapter 0") << "Мф.0,3" << "40" << "-" << "3";
    QTest::newRow("shorter than every prefix") << "П" << "-" << "-" << "";
    QTest::newRow("empty") << "" << "-" << "-" << "";
}

void TestParallel::parseReference()
{
    QFETCH(QString, entry);
    const ParsedReference parsed = ParseReference(entry);
    // QTEST compares with the named column of the current row, so the optional is first turned
    // into the table's "-" notation.
    QTEST(orNone(parsed.bookCode), "bookCode");
    QTEST(orNone(parsed.chapter), "chapter");
    QTEST(parsed.verse, "verse");
}

// Every book's own entry must come back as that book: an earlier row's prefix may not swallow a
// later abbreviation.
void TestParallel::everyOriginEntryReadsBack()
{
    for (int book = 1; book <= 66; ++book) {
        // Chapter 12 is used even for books with fewer chapters: Ruth gives "Руфь 12,7 (исходный)"
        // and must come back as 08, 12 and 7. The parser knows the general limit but not the
        // length of a book.
        const QString entry = MakeOriginEntry(code(book), QStringLiteral("12"), QStringLiteral("7"));
        const ParsedReference parsed = ParseReference(entry);
        QCOMPARE(orNone(parsed.bookCode), code(book));
        QCOMPARE(orNone(parsed.chapter), QStringLiteral("12"));
        QCOMPARE(parsed.verse, QStringLiteral("7"));
    }
}

void TestParallel::abbreviationTable()
{
    // The numbers follow the order of the Synodal Bible, where the general epistles stand between
    // Acts and Romans. That is why James is 45, right after Acts at 44, and Romans is 52.
    QCOMPARE(BookAbbreviation(QStringLiteral("01")), QStringLiteral("Быт."));
    QCOMPARE(BookAbbreviation(QStringLiteral("19")), QStringLiteral("Пс."));
    QCOMPARE(BookAbbreviation(QStringLiteral("40")), QStringLiteral("Мф."));
    QCOMPARE(BookAbbreviation(QStringLiteral("44")), QStringLiteral("Деян."));
    QCOMPARE(BookAbbreviation(QStringLiteral("45")), QStringLiteral("Иак."));
    QCOMPARE(BookAbbreviation(QStringLiteral("52")), QStringLiteral("Рим."));
    QCOMPARE(BookAbbreviation(QStringLiteral("65")), QStringLiteral("Евр."));
    QCOMPARE(BookAbbreviation(QStringLiteral("66")), QStringLiteral("Откр."));

    QStringList endingInBlank;
    for (int book = 1; book <= 66; ++book) {
        const QString abbreviation = BookAbbreviation(code(book));
        // The closing dot or blank is part of the abbreviation and counts towards its length, so
        // "Пс." is exactly at the lower bound of 3.
        QVERIFY2(abbreviation.size() >= 3 && abbreviation.size() <= 6, qPrintable(abbreviation));
        if (abbreviation.endsWith(QLatin1Char(' ')))
            endingInBlank.append(abbreviation);
        else
            QVERIFY2(abbreviation.endsWith(QLatin1Char('.')), qPrintable(abbreviation));
    }
    // The names are gathered in book order, so this checks which books end in a blank as well as
    // their sequence. The extra parentheses are needed because the preprocessor would take the
    // commas inside the braces as separators between macro arguments.
    QCOMPARE(endingInBlank, (QStringList{QStringLiteral("Руфь "), QStringLiteral("Плач "),
                                         QStringLiteral("Наум ")}));
}

void TestParallel::onlyRealBookCodesCount_data()
{
    QTest::addColumn<QString>("text");
    // Several of these would pass a looser check: " 1" and "+1" have two characters and convert to
    // a number, and "٠١" consists of digits outside ASCII. The "67" row is the first number above
    // the last book.
    for (const char* text : {"00", "67", "99", "1", "001", " 1", "+1", "-1", "0x1", "1a", "", "..",
                             "../01", "01/", "٠١"})
        QTest::newRow(text) << QString::fromUtf8(text);
}

void TestParallel::onlyRealBookCodesCount()
{
    QFETCH(QString, text);
    // The three functions have to agree on what a book code is: a rejected text has no
    // abbreviation and no file path either.
    QVERIFY(!isBookCode(text));
    QCOMPARE(BookAbbreviation(text), QString());
    QVERIFY(!ParallelFilePath(QStringLiteral("/lib/"), text));
}

void TestParallel::originEntry()
{
    QCOMPARE(MakeOriginEntry(QStringLiteral("01"), QStringLiteral("1"), QStringLiteral("1")),
             QStringLiteral("Быт.1,1 (исходный)"));
    // "Руфь " brings its own blank, so the chapter follows directly; adding a separator here would
    // give two blanks.
    QCOMPARE(MakeOriginEntry(QStringLiteral("08"), QStringLiteral("2"), QStringLiteral("3")),
             QStringLiteral("Руфь 2,3 (исходный)"));
    // The optional may be dereferenced because 01 and 66 are valid codes. The path is expected
    // with a backslash before the file name even though the folder ends in a forward slash.
    QCOMPARE(*ParallelFilePath(QStringLiteral("/lib/"), QStringLiteral("01")),
             QStringLiteral("/lib/Parallel\\01.ini"));
    QCOMPARE(*ParallelFilePath(QStringLiteral("/lib/"), QStringLiteral("66")),
             QStringLiteral("/lib/Parallel\\66.ini"));
}

void TestParallel::splitReferences_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QStringList>("references");

    QTest::newRow("two") << "Мф.5,3; Лк.6,20" << QStringList{"Мф.5,3", "Лк.6,20"};
    // The character after a semicolon is skipped without looking at it. Normally that is a blank;
    // here it is the "Л", which leaves "к.6,20".
    QTest::newRow("no blank after the semicolon")
        << "Мф.5,3;Лк.6,20" << QStringList{"Мф.5,3", "к.6,20"};
    QTest::newRow("one") << "Мф.5,3" << QStringList{"Мф.5,3"};
    QTest::newRow("trailing semicolon") << "Мф.5,3;" << QStringList{"Мф.5,3", ""};
    QTest::newRow("trailing semicolon and blank") << "Мф.5,3; " << QStringList{"Мф.5,3", ""};
    QTest::newRow("three in order")
        << "Быт.1,1; Ин.1,1; Евр.11,3" << QStringList{"Быт.1,1", "Ин.1,1", "Евр.11,3"};
    // The second semicolon is the skipped character, so no empty entry appears between the two
    // references.
    QTest::newRow("a doubled semicolon is swallowed") << "Мф.5,3;;Лк.6,20"
                                                      << QStringList{"Мф.5,3", "Лк.6,20"};
    QTest::newRow("leading semicolon") << "; Мф.5,3" << QStringList{"", "Мф.5,3"};
}

void TestParallel::splitReferences()
{
    QFETCH(QString, value);
    // The leading :: is needed because the slot of the same name hides the free function inside
    // this class.
    QTEST(::splitReferences(value), "references");
}

void TestParallel::readsVerseReferences()
{
    FixtureFolder fixture;
    fixture.writeText(QStringLiteral("Parallel/19.ini"),
                      QStringLiteral("[118]\n176=Мф.18,12; Лк.15,4; Пс.119,1\n5=\n[1]\n1=Пс.2,1\n"));
    const QString folder = fixture.path();

    const VerseReferences found = ReadVerseReferences(folder, QStringLiteral("19"), QStringLiteral("118"),
                                                      QStringLiteral("176"));
    QCOMPARE(found.outcome, VerseReferences::Outcome::Found);
    QCOMPARE(found.references, (QStringList{QStringLiteral("Мф.18,12"), QStringLiteral("Лк.15,4"),
                                            QStringLiteral("Пс.119,1")}));

    // In order: a key with an empty value, a key that is only the beginning of 176, a section that
    // does not exist, and a key that merely starts with the existing 1. The second and last show
    // that keys are matched whole.
    const struct {
        const char* chapter;
        const char* verse;
    } without[] = {{"118", "5"}, {"118", "17"}, {"2", "1"}, {"1", "11"}};
    for (const auto& place : without) {
        const VerseReferences none = ReadVerseReferences(folder, QStringLiteral("19"),
                                                         QString::fromUtf8(place.chapter),
                                                         QString::fromUtf8(place.verse));
        QCOMPARE(none.outcome, VerseReferences::Outcome::NoReferences);
        QVERIFY(none.references.isEmpty());
    }

    QCOMPARE(ReadVerseReferences(folder, QStringLiteral("40"), QStringLiteral("1"), QStringLiteral("1")).outcome,
             VerseReferences::Outcome::FileMissing);
    // A folder with the right name exists but cannot be read as a file, so it counts as a missing
    // file and not as a verse without references.
    fixture.makeFolder(QStringLiteral("Parallel/41.ini"));
    QCOMPARE(ReadVerseReferences(folder, QStringLiteral("41"), QStringLiteral("1"), QStringLiteral("1")).outcome,
             VerseReferences::Outcome::FileMissing);
}

// Each of these files would answer if the descriptor's value were put into the path as it is.
void TestParallel::badBookCodeNeverReachesAFile()
{
    FixtureFolder fixture;
    const QString verse = QStringLiteral("[1]\n1=Быт.1,1\n");
    fixture.writeText(QStringLiteral("outside.ini"), verse);
    fixture.writeText(QStringLiteral("Parallel/1.ini"), verse);
    fixture.writeText(QStringLiteral("Parallel/67.ini"), verse);
    fixture.writeText(QStringLiteral("Parallel/01.ini"), verse);

    // The first two would climb out of Parallel to outside.ini. "1" and "67" name files that do
    // exist there, and " 01x" holds a valid code inside other characters, which must not be
    // trimmed out of it.
    for (const char* number : {"..\\outside", "../outside", "1", "67", " 01x"}) {
        const VerseReferences read = ReadVerseReferences(fixture.path(), QString::fromUtf8(number),
                                                         QStringLiteral("1"), QStringLiteral("1"));
        QVERIFY2(read.outcome == VerseReferences::Outcome::FileMissing, number);
    }
    // The same text is found under a proper code, so the failures above come from the codes and
    // not from the contents of the files.
    QCOMPARE(ReadVerseReferences(fixture.path(), QStringLiteral("01"), QStringLiteral("1"), QStringLiteral("1")).outcome,
             VerseReferences::Outcome::Found);
}

// Nothing here needs a window, so a core application without the GUI is enough.
QTEST_GUILESS_MAIN(TestParallel)
#include "test_parallel.moc"
