// SPDX-License-Identifier: GPL-2.0-or-later
#include "fixture_folder.h"

#include "common/app_error.h"
#include "common/cp1251.h"
#include "common/ini_file.h"
#include "modules/module_catalog.h"
#include "reader/book_module.h"
#include "reader/contents_file.h"
#include "reader/part_text.h"
#include "reader/verse_numbers.h"

#include <QRandomGenerator>
#include <QtTest>

namespace {

// Tests how book texts are cut into parts and how module descriptors and contents lines are read.
// Expected values come either from hand-written rows or from a plain indexOf search, which serves
// as the yardstick for the faster-looking lookups: the marker index, firstOffsetsOfParts and
// firstVerseOccurrences must give the same first offsets, on chosen texts and on seeded random
// ones. The small helpers build inputs in memory, while the test of the size cap and NUL handling
// goes through real files in a fixture folder. QtTest runs the slots independently, so no state
// passes from one test to the next.
QByteArray extract(const QByteArray& text, qint64 size, const QString& label, bool isLast, const QString& next)
{
    // The index is a temporary that lives until the end of this full expression, so it stays valid
    // for the whole extractPart call.
    return extractPart(MarkerIndex(text), size, label, isLast, next);
}

// Builds an IniFile from a literal as if it had been read from disk: Cyrillic text becomes CP1251
// bytes and line breaks become CRLF.
IniFile descriptor(const QString& text)
{
    QByteArray bytes = toCp1251(text);
    // Input must use bare \n; a text that already had \r\n would end up with \r\r\n.
    bytes.replace("\n", "\r\n");
    return IniFile::fromBytes(bytes);
}

// Random texts over a small alphabet, so markers and digit runs repeat, nest and come in any
// order.
QByteArray randomText(QRandomGenerator& random, const QByteArray& alphabet, int length)
{
    QByteArray text;
    // bounded(n) gives 0 to n - 1, so the alphabet must not be empty. A character listed twice is
    // drawn twice as often, which callers use to weight their texts.
    for (int i = 0; i < length; ++i)
        text.append(alphabet[random.bounded(int(alphabet.size()))]);
    return text;
}

} // namespace

// QtTest finds the private slots through the meta-object and calls each test once per row of the
// slot with the same name plus _data. Such a pair must keep matching names, and QFETCH must use
// the column names and types declared there.
class TestReader final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void extractsPart_data();
    void extractsPart();
    void capAndNulEndTheText();
    void markerIndexEqualsFirstOccurrence_data();
    void markerIndexEqualsFirstOccurrence();
    void markerIndexOnRandomTexts();
    void verseOccurrencesEqualFirstOccurrence_data();
    void verseOccurrencesEqualFirstOccurrence();
    void verseOccurrencesOnRandomTexts();
    void readsDescriptor();
    void materialsStopAtFirstGapAndAtHundred();
    void partLabels_data();
    void partLabels();
    void badPartsIsConversionError();
    void namesFilesAndMarkers();
    void parsesIndentedLines();
};

void TestReader::extractsPart_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<qint64>("size");  // -1: the text's own size
    QTest::addColumn<QString>("label");
    QTest::addColumn<bool>("isLast");
    QTest::addColumn<QString>("next");
    QTest::addColumn<QByteArray>("expected");

    // Offsets for part 1: <1> is at 0, so the content starts at 0 + 3 + 2 = 5, past the marker and
    // its CRLF. <2> is at 11, and dropping the CRLF before it ends the content at 9, leaving the 4
    // bytes "abcd".
    const QByteArray example = "<1>\r\nabcd\r\n<2>\r\nefgh";
    QTest::newRow("worked example, part 1") << example << qint64(-1) << "1" << false << "2" << QByteArray("abcd");
    QTest::newRow("worked example, last part") << example << qint64(-1) << "2" << true << "" << QByteArray("efgh");
    // With no following marker there is no CRLF to drop, so the text's own final line break stays
    // in the part.
    QTest::newRow("last part keeps the final line break")
        << QByteArray("<1>\r\nab\r\n") << qint64(-1) << "1" << true << "" << QByteArray("ab\r\n");
    QTest::newRow("text before the first marker is no part")
        << QByteArray("title\r\n<1>\r\nab\r\n<2>\r\n") << qint64(-1) << "1" << false << "2" << QByteArray("ab");
    // A part that is not last needs both markers. Falling back to the end of the text would show
    // the content of <3> as belonging to part 1.
    QTest::newRow("next marker missing") << QByteArray("<1>\r\nab\r\n<3>\r\ncd") << qint64(-1) << "1" << false
                                         << "2" << QByteArray();
    QTest::newRow("own marker missing") << QByteArray("<1>\r\nab\r\n<3>\r\ncd") << qint64(-1) << "2" << false
                                        << "3" << QByteArray();
    QTest::newRow("own marker missing, last part") << example << qint64(-1) << "3" << true << "" << QByteArray();
    // Here <2> is at 0 and <1> at 9, so the end lies before the start; the negative length must
    // give an empty result.
    QTest::newRow("markers out of order run backwards")
        << QByteArray("<2>\r\nxx\r\n<1>\r\nyy\r\n") << qint64(-1) << "1" << false << "2" << QByteArray();
    // The first <2> wins, even inside the running text of part 1: it is at 9, so content starts at
    // 14 and includes the later real marker.
    QTest::newRow("marker quoted in an earlier part is taken from there")
        << QByteArray("<1>\r\nsee <2>\r\nhere\r\n<2>\r\nreal") << qint64(-1) << "2" << true << ""
        << QByteArray("here\r\n<2>\r\nreal");
    // The label "*" stands for part 0 and has to be turned into the marker <0> before the search.
    QTest::newRow("part 0 has the marker <0>")
        << QByteArray("<0>\r\nintro\r\n<1>\r\nv") << qint64(-1) << "*" << false << "1" << QByteArray("intro");
    QTest::newRow("<12> is not found inside <123> or <1>")
        << QByteArray("<123>\r\nA\r\n<1>\r\nB\r\n<12>\r\nC\r\n<13>\r\n") << qint64(-1) << "12" << false << "13"
        << QByteArray("C");
    // Content would start at 5 but end at 3, since the single CRLF is counted both after <1> and
    // before <2>. The length of -2 must count as empty.
    QTest::newRow("adjacent markers give an empty part")
        << QByteArray("<1>\r\n<2>\r\nx") << qint64(-1) << "1" << false << "2" << QByteArray();
    // The size passed in (1000) exceeds the 8 bytes present, so the cut must also be bounded by
    // the text itself.
    QTest::newRow("last part cut where the text ends")
        << QByteArray("<1>\r\nabc") << qint64(1000) << "1" << true << "" << QByteArray("abc");
    // <2> ends at 11, the end of the text, so skipping a CRLF that is not there puts the start at
    // 13, past the end.
    QTest::newRow("last marker at the very end") << QByteArray("<1>\r\na\r\n<2>") << qint64(-1) << "2" << true
                                                 << "" << QByteArray();
    // An empty label would form the marker <>, which this text does contain; the result must still
    // be empty.
    QTest::newRow("no part selected shows nothing")
        << QByteArray("<>\r\nab\r\n<1>\r\n") << qint64(-1) << "" << true << "" << QByteArray();
}

void TestReader::extractsPart()
{
    QFETCH(QByteArray, text);
    QFETCH(qint64, size);
    QFETCH(QString, label);
    QFETCH(bool, isLast);
    QFETCH(QString, next);
    QFETCH(QByteArray, expected);
    // A negative size in a row is replaced by the real length of the text; other values are passed
    // on unchanged.
    QCOMPARE(extract(text, size < 0 ? text.size() : size, label, isLast, next), expected);
}

void TestReader::capAndNulEndTheText()
{
    FixtureFolder fixture;
    // Chapter 1 at the start, chapter 2 just before the cap, chapter 3's marker beyond it.
    QByteArray big = "<1>\r\nfirst\r\n";
    // Each padding fills up to an absolute offset, so <2> lands at 999002 and its content at
    // 999007 whatever the length of the pieces before it.
    big.append(QByteArray(999000 - big.size(), 'a'));
    big.append("\r\n<2>\r\n");
    big.append(QByteArray(1100000 - big.size(), 'b'));
    big.append("\r\n<3>\r\nthird\r\n");
    big.append(QByteArray(1200000 - big.size(), 'c'));
    fixture.writeBytes(QStringLiteral("big.txt"), big);

    const CappedFile file = readMaterialText(fixture.filePath(QStringLiteral("big.txt")));
    // size reports the full length of the file, while text holds just the capped bytes, so the two
    // differ for a large file.
    QCOMPARE(file.size, qint64(1200000));
    QCOMPARE(file.text.size(), qsizetype(1000001));
    const MarkerIndex markers(file.text);
    // <3> starts at 1100002, outside the 1000001 bytes kept, so part 2 has no end marker and comes
    // back empty although size covers that offset.
    QCOMPARE(extractPart(markers, file.size, QStringLiteral("2"), false, QStringLiteral("3")), QByteArray());
    const QByteArray last = extractPart(markers, file.size, QStringLiteral("2"), true, QString());
    // As the last part, chapter 2 runs to the end of the capped text: 1000001 - 999007 = 994
    // bytes.
    QCOMPARE(last.size(), qsizetype(1000001 - 999007));
    QVERIFY(last.startsWith("bbb") && last.endsWith('b'));
    QCOMPARE(extractPart(markers, file.size, QStringLiteral("1"), false, QStringLiteral("2")).size(),
             qsizetype(999000 - 5));

    // The explicit length of 19 is needed because the constructor would otherwise stop at the
    // embedded NUL. Reading must keep the 7 bytes before it, which also removes <2> from view.
    fixture.writeBytes(QStringLiteral("nul.txt"), QByteArray("<1>\r\nab\0cd\r\n<2>\r\nef", 19));
    const CappedFile cut = readMaterialText(fixture.filePath(QStringLiteral("nul.txt")));
    QCOMPARE(cut.text, QByteArray("<1>\r\nab"));
    QCOMPARE(extractPart(MarkerIndex(cut.text), cut.size, QStringLiteral("1"), true, QString()), QByteArray("ab"));
    QCOMPARE(extractPart(MarkerIndex(cut.text), cut.size, QStringLiteral("1"), false, QStringLiteral("2")),
             QByteArray());

    // QFAIL is reached only if no exception is thrown. The message must carry the full path, not
    // just the file name.
    try {
        readMaterialText(fixture.filePath(QStringLiteral("missing.txt")));
        QFAIL("a missing file was read");
    } catch (const AppError& error) {
        QCOMPARE(error.message(), QStringLiteral("Cannot open file ") + fixture.filePath(QStringLiteral("missing.txt")));
    }
}

void TestReader::markerIndexEqualsFirstOccurrence_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("repeated markers") << QByteArray("<1>\r\n<1>\r\n<2><1>");
    QTest::newRow("nested brackets") << QByteArray("<<1>><<2<3>>");
    QTest::newRow("digits run on") << QByteArray("<12<1><123><12>");
    QTest::newRow("leading zeros and empty") << QByteArray("<01><1><><0><00>");
    QTest::newRow("unclosed at the end") << QByteArray("<1>x<2");
    QTest::newRow("out of order") << QByteArray("<5>\r\n<3>\r\n<4>\r\n<1>\r\n<2>");
    // The digits exceed any built-in integer, so a parser that let them wrap could report a false
    // part number.
    QTest::newRow("a number past every integer") << QByteArray("<123456789012345678901234567890><12><3>");
    QTest::newRow("about the highest part number") << QByteArray("<10000>\r\n<9999><10000><0009999>");
}

void TestReader::markerIndexEqualsFirstOccurrence()
{
    QFETCH(QByteArray, text);
    const MarkerIndex markers(text);
    // The labels include forms that are not plain part numbers: leading zeros, the empty label,
    // "x", and "1>", whose marker <1>> occurs in the nested row. The lookup must match them
    // literally, so <01> is never taken for <1>.
    const QStringList labels = {"0", "00", "01", "1", "2", "3", "4", "5", "12", "123", "", "x", "1>", "9999", "10000", "0009999"};
    for (const QString& label : labels) {
        const QString marker = QLatin1Char('<') + label + QLatin1Char('>');
        QCOMPARE(markers.firstOffset(marker), text.indexOf(marker.toLatin1()));
    }
    // The second argument is the highest part, inclusive, and the list is indexed by part number:
    // 0 to 123 makes 124 entries, with -1 for a part that has no marker.
    const QList<qsizetype> first = firstOffsetsOfParts(text, 123);
    QCOMPARE(first.size(), 124);
    for (int part = 0; part <= 123; ++part)
        QCOMPARE(first[part], text.indexOf(QStringLiteral("<%1>").arg(part).toLatin1()));
}

void TestReader::markerIndexOnRandomTexts()
{
    // The fixed seed gives the same texts on each run, so a failure can be reproduced.
    QRandomGenerator random(20240601);
    for (int round = 0; round < 300; ++round) {
        // Three of the twelve characters are '<' and two are '>', which makes complete and broken
        // markers frequent. Digits stop at 3, so numbers such as 4 or 14 also test the not-found
        // result.
        const QByteArray text = randomText(random, "<<<>>0123\r\na", 400);
        const MarkerIndex markers(text);
        for (int k = 0; k < 40; ++k) {
            const QString marker = QStringLiteral("<%1>").arg(k);
            QCOMPARE(markers.firstOffset(marker), text.indexOf(marker.toLatin1()));
        }
        QCOMPARE(markers.firstOffset(QStringLiteral("<>")), text.indexOf("<>"));
        const QList<qsizetype> first = firstOffsetsOfParts(text, 39);
        for (int k = 0; k < 40; ++k)
            QCOMPARE(first[k], text.indexOf(QStringLiteral("<%1>").arg(k).toLatin1()));
    }
}

void TestReader::verseOccurrencesEqualFirstOccurrence_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("plain verses") << QStringLiteral("1 a\n2 b\n3 c\n");
    // Verse numbers are matched as plain substrings, not whole numbers: in "123 21 7" verse 2 is
    // found at 1 and verse 23 also at 1, while 21 is at 4.
    QTest::newRow("inside longer numbers") << QStringLiteral("123 21 7");
    QTest::newRow("zeros") << QStringLiteral("0 0176 1760 100 10");
    QTest::newRow("beyond the last verse") << QStringLiteral("177 999 1761");
    // The 12 in "12 days" at offset 9 is taken, not the line that starts with 12 at offset 19.
    QTest::newRow("number quoted in an earlier verse") << QStringLiteral("1 a\n2 in 12 days\n3\n12 b");
    QTest::newRow("no digits") << QStringLiteral("Глава без номеров");
    QTest::newRow("empty") << QString();
}

void TestReader::verseOccurrencesEqualFirstOccurrence()
{
    QFETCH(QString, text);
    const QList<int> first = firstVerseOccurrences(text);
    QCOMPARE(first.size(), qsizetype(MaxVerses));
    // The list starts at verse 1, so verse n is at index n - 1; a verse that does not occur holds
    // -1, as indexOf returns.
    for (int n = 1; n <= MaxVerses; ++n)
        QCOMPARE(first[n - 1], int(text.indexOf(QString::number(n))));
}

void TestReader::verseOccurrencesOnRandomTexts()
{
    QRandomGenerator random(176);
    for (int round = 0; round < 200; ++round) {
        const QString text = QString::fromLatin1(randomText(random, "0123456789 1 7\n", 600));
        const QList<int> first = firstVerseOccurrences(text);
        for (int n = 1; n <= MaxVerses; ++n)
            QCOMPARE(first[n - 1], int(text.indexOf(QString::number(n))));
    }
}

void TestReader::readsDescriptor()
{
    // Flags are true for exactly "Y": both "y" and "Yes" count as false. Key names ignore case
    // ("name" works like "Name"), values are trimmed, and Number stays text so that "01" keeps its
    // zero.
    const BookDescriptor book = readBookDescriptor(descriptor(QStringLiteral(
        "[Data]\nTitle=Библия\nCanonicalBible=y\nApocrypha=Y\nPictures=Yes\n"
        "[0]\nName=Введение\nParts=1\n[1]\nname=Бытие\nParts= 50 \nZeroPart=Y\nNumber=01\n")));
    QCOMPARE(book.title, QStringLiteral("Библия"));
    QCOMPARE(book.canonicalBible, false);
    QCOMPARE(book.apocrypha, true);
    QCOMPARE(book.pictures, false);
    QCOMPARE(book.materials.size(), qsizetype(2));
    QCOMPARE(book.materials[1].name, QStringLiteral("Бытие"));
    QCOMPARE(book.materials[1].parts, QStringLiteral("50"));
    QCOMPARE(book.materials[1].zeroPart, true);
    QCOMPARE(book.materials[1].number, QStringLiteral("01"));
    QCOMPARE(book.materials[0].zeroPart, false);
}

void TestReader::materialsStopAtFirstGapAndAtHundred()
{
    // Section [3] has Parts but no Name, which ends the list; [4] is not reached although it is
    // complete, so three materials remain.
    const BookDescriptor gap = readBookDescriptor(
        descriptor(QStringLiteral("[0]\nName=a\n[1]\nName=b\n[2]\nName=c\n[3]\nParts=1\n[4]\nName=e\n")));
    QCOMPARE(gap.materials.size(), qsizetype(3));

    QString all;
    // Writes 101 sections, 0 to 100, one more than is accepted; the last one kept must therefore
    // be m99.
    for (int i = 0; i <= 100; ++i)
        all += QStringLiteral("[%1]\nName=m%1\nParts=1\n").arg(i);
    const BookDescriptor hundred = readBookDescriptor(descriptor(all));
    QCOMPARE(hundred.materials.size(), qsizetype(100));
    QCOMPARE(hundred.materials.back().name, QStringLiteral("m99"));

    QCOMPARE(readBookDescriptor(descriptor(QStringLiteral("[Data]\nTitle=t\n"))).materials.size(), qsizetype(0));
}

void TestReader::partLabels_data()
{
    QTest::addColumn<QString>("parts");
    QTest::addColumn<bool>("zeroPart");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("parts 1 to 3") << "3" << false << QStringList{"1", "2", "3"};
    QTest::newRow("zero part first") << "3" << true << QStringList{"*", "1", "2", "3"};
    QTest::newRow("zero part only") << "0" << true << QStringList{"*"};
    QTest::newRow("no parts") << "0" << false << QStringList{};
    // A negative count gives no labels at all, not even "*", although zeroPart is set; a count of
    // 0 still keeps it.
    QTest::newRow("negative") << "-5" << true << QStringList{};
    // A leading $ marks a hexadecimal number, so this is not a conversion error.
    QTest::newRow("hexadecimal") << "$3" << false << QStringList{"1", "2", "3"};
}

void TestReader::partLabels()
{
    QFETCH(QString, parts);
    QFETCH(bool, zeroPart);
    QFETCH(QStringList, expected);
    // The :: is required: inside the class, the test slot of the same name hides the free
    // function.
    QCOMPARE(::partLabels(BookMaterial{QStringLiteral("m"), parts, zeroPart, QString()}), expected);
}

void TestReader::badPartsIsConversionError()
{
    // Parts is kept as text in the descriptor and converted only when labels are made, so bad
    // input surfaces here. Empty text is an error as well, not zero, and trailing letters are not
    // ignored.
    for (const QString& parts : {QStringLiteral("abc"), QString(), QStringLiteral("12pt")}) {
        try {
            ::partLabels(BookMaterial{QStringLiteral("m"), parts, false, QString()});
            QFAIL("a bad part count was accepted");
        } catch (const AppError& error) {
            QCOMPARE(error.message(), QStringLiteral("'%1' is not a valid integer value").arg(parts));
        }
    }
    // A count no book has would only fill the lists without end.
    const QStringList huge = ::partLabels(BookMaterial{QStringLiteral("m"), QStringLiteral("2147483647"), false, {}});
    // Without a zero part the labels run from 1 to the cap, so the list length and the last label
    // are the same number.
    QCOMPARE(huge.size(), qsizetype(MaxPartNumber));
    QCOMPARE(huge.back(), QString::number(MaxPartNumber));
}

void TestReader::namesFilesAndMarkers()
{
    QCOMPARE(textFileName(0), QStringLiteral("00.txt"));
    QCOMPARE(textFileName(7), QStringLiteral("07.txt"));
    QCOMPARE(textFileName(12), QStringLiteral("12.txt"));
    QCOMPARE(textFileName(99), QStringLiteral("99.txt"));
    // The expected paths keep backslashes after the root on any platform, and the file name is the
    // material index padded to two digits.
    QCOMPARE(materialTextPath(QStringLiteral("/p/"), QStringLiteral("bible"), 7),
             QStringLiteral("/p/Books\\bible\\07.txt"));
    QCOMPARE(moduleDescriptorPath(QStringLiteral("/p/"), KindFolder::Books, QStringLiteral("bible")),
             QStringLiteral("/p/Books\\bible\\bible.ini"));
    // Part 0 has two spellings that must not be mixed: "*" as a label, and <0> as a marker in the
    // text. In the contents its line gets a leading space, which parseIndentedLines reads as one
    // level down.
    QCOMPARE(chapterMarker(QStringLiteral("*")), QStringLiteral("<0>"));
    QCOMPARE(chapterMarker(QStringLiteral("12")), QStringLiteral("<12>"));
    QCOMPARE(partLabel(0), QStringLiteral("*"));
    QCOMPARE(contentsPartLine(QStringLiteral("*")), QStringLiteral(" *"));
}

void TestReader::parsesIndentedLines()
{
    // Each leading space or tab counts as one level, so " 1" and "\t2" are siblings.
    const QList<IndentedNode> nodes = parseIndentedLines(
        {QStringLiteral(" orphan"), QStringLiteral("Бытие"), QStringLiteral(" 1"), QStringLiteral("\t2"),
         QStringLiteral("Исход"), QStringLiteral(" \t*"), QStringLiteral("   deep"), QStringLiteral("Руфь")});
    const QStringList texts = {"orphan", "Бытие", "1", "2", "Исход", "*", "deep", "Руфь"};
    // Parents are indexes into the same list, -1 for a root. An indented first line has nothing
    // above it and becomes a root. " \t*" skips a level yet hangs on the nearest shallower line,
    // index 4, and "deep" then hangs on index 5.
    const QList<int> parents = {-1, -1, 1, 1, -1, 4, 5, -1};
    QCOMPARE(nodes.size(), texts.size());
    for (qsizetype i = 0; i < nodes.size(); ++i) {
        QCOMPARE(nodes[i].text, texts[i]);
        QCOMPARE(nodes[i].parent, parents[i]);
    }
}

// The guiless main creates a QCoreApplication, so the tests need no display. The moc include below
// is needed because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestReader)
#include "test_reader.moc"
