// SPDX-License-Identifier: GPL-2.0-or-later
#include "fixture_folder.h"

#include "common/cp1251.h"
#include "common/ini_file.h"
#include "common/text_case.h"
#include "reader/book_module.h"
#include "reader/part_text.h"
#include "search/kept_segments.h"
#include "search/literal_search.h"
#include "search/material_search.h"
#include "search/range_search.h"
#include "search/search_query.h"
#include "search/shown_results.h"
#include "modules/module_catalog.h"

#include <QRandomGenerator>
#include <QtTest>

namespace {

IniFile descriptorOf(const QString& programFolder, const QString& book)
{
    return IniFile::load(moduleDescriptorPath(programFolder, KindFolder::Books, book));
}

// Keeps the part and the line's place, the fields the literal search also gives. Where the query
// stands in the line is left out here and checked in findsLines().
QList<LiteralHit> hitsOf(const MaterialResults& results)
{
    QList<LiteralHit> hits;
    for (const SearchHit& hit : results.hits)
        hits.append({hit.part, hit.lineBegin, hit.lineEnd});
    return hits;
}

QString marker(int part)
{
    return QStringLiteral("<%1>").arg(part);
}

// Line feeds become CR LF, while a lone CR in the text stays as it is. CP1251 has one byte per
// character, so character positions in the converted text are byte positions too.
QByteArray crlf(const QString& text)
{
    QString lines = text;
    lines.replace(QLatin1String("\n"), QLatin1String("\r\n"));
    return toCp1251(lines);
}

// Texts that look like book files and like everything a broken one may hold.
class CorpusMaker final {
public:
    // A fixed seed repeats the same stream of draws. All methods share the one generator, so a
    // draw added or taken out anywhere changes what is made after it.
    explicit CorpusMaker(quint32 seed) : random_(seed) {}

    // Gives 0 to n - 1. pick() uses it as an index, so its list must not be empty; chance(8) is
    // true for the draws 0 to 7 out of 100.
    int below(int n) { return int(random_.bounded(n)); }
    bool chance(int percent) { return below(100) < percent; }
    template<typename T>
    const T& pick(const QList<T>& list) { return list[below(int(list.size()))]; }

    QString word()
    {
        QString w = pick(words_);
        switch (below(6)) {
        case 0: w = w.toUpper(); break;
        case 1: w[0] = w[0].toUpper(); break;
        default: break;
        }
        return w;
    }

    QString token()
    {
        // One draw is held against rising limits, so the order of the tests sets the shares: 55%
        // words, 20% punctuation, 10% numbers up to 29, 5% marker-like text and 10% white space.
        const int kind = below(100);
        if (kind < 55)
            return word();
        if (kind < 75)
            return pick(punctuation_);
        if (kind < 85)
            return QString::number(below(30));
        if (kind < 90)
            return pick(markerLike_).arg(below(14));
        return pick(spaces_);
    }

    QString line()
    {
        // About half of the lines get white space in front: left(0) gives an empty string and
        // left(1) one character. If no tokens are drawn either, the line is empty.
        QString text = pick(spaces_).left(below(2));
        const int tokens = below(12);
        for (int i = 0; i < tokens; ++i)
            text += token() + (chance(70) ? QStringLiteral(" ") : QString());
        return text;
    }

    QString lineBreak()
    {
        const int kind = below(100);
        return kind < 80 ? QStringLiteral("\r\n") : kind < 88 ? QStringLiteral("\n") : kind < 96 ? QStringLiteral("\r") : QStringLiteral("\r\r\n");
    }

    // Parts with their markers, mostly in order; some markers missing, doubled, swapped or
    // standing inside a line, some text before the first one.
    QByteArray material(int parts, qsizetype minimumSize)
    {
        QList<int> order;
        // Part 0, the introduction, is present in 30% of the files. With parts at 0 and no
        // introduction the order is empty, and the text comes from the optional first line and the
        // filling below.
        for (int part = chance(30) ? 0 : 1; part <= parts; ++part)
            order.append(part);
        if (order.size() > 2 && chance(20))
            order.swapItemsAt(below(int(order.size())), below(int(order.size())));
        QString text = chance(20) ? line() + lineBreak() : QString();
        for (const int part : order) {
            // Without its marker, the lines of a part follow straight on those of the part before.
            // In one case of twenty the marker may stand after other text in its line.
            if (!chance(8))
                text += (chance(5) ? line() : QString()) + marker(part) + lineBreak();
            const int lines = below(8);
            for (int i = 0; i < lines; ++i)
                text += line() + lineBreak();
        }
        // Every pass adds at least a line break, so the loop ends. Characters are counted here,
        // which become as many bytes in CP1251.
        while (text.size() < minimumSize)
            text += line() + line() + line() + lineBreak();
        // Cutting up to two characters leaves some files that end without a line break or in the
        // middle of CR LF.
        if (chance(40))
            text.chop(qMin<qsizetype>(text.size(), below(3)));
        QByteArray bytes = toCp1251(text);
        // The + 1 lets the zero byte land after the last byte as well, and keeps the bound above
        // zero for an empty text.
        if (chance(10))
            bytes.insert(below(int(bytes.size()) + 1), '\0');
        return bytes;
    }

    QString query(const QList<QByteArray>& texts)
    {
        // Shares by rising limits again: 30% one word, 10% two, 8% a word with punctuation, 6% a
        // number up to 13 that can hit marker lines, 3% a query outside the code page and 43% a
        // piece of a real text.
        const int kind = below(100);
        if (kind < 30)
            return word();
        if (kind < 40)
            return word() + u' ' + word();
        if (kind < 48)
            return word() + pick(punctuation_);
        if (kind < 54)
            return QString::number(below(14));
        if (kind < 57)
            return QStringLiteral("свет☺");  // not in the code page
        const QString text = fromCp1251(pick(texts));
        if (text.isEmpty())
            return word();
        // The piece has 1 to 10 characters, fewer at the end of the text, where mid() stops. It
        // can hold line breaks, markers or a zero byte.
        const qsizetype from = below(int(text.size()));
        QString piece = text.mid(from, 1 + below(10));
        if (chance(50))
            piece = piece.toUpper();
        return piece;
    }

private:
    QRandomGenerator random_;
    // Words inside words make substring and whole-word results differ: свет in светильник, кто and
    // то in ктото. Ё and ґ lie outside the run from А to я in CP1251, so the offset that folds А
    // to а does not fit them.
    const QList<QString> words_ = {
        QStringLiteral("свет"), QStringLiteral("светильник"), QStringLiteral("господь"), QStringLiteral("кто"),
        QStringLiteral("то"), QStringLiteral("ктото"), QStringLiteral("и"), QStringLiteral("тьма"),
        QStringLiteral("ёлка"), QStringLiteral("ель"), QStringLiteral("light"), QStringLiteral("lamp"),
        QStringLiteral("Lord"), QStringLiteral("who"), QStringLiteral("ЁЖ"), QStringLiteral("ґанок"),
    };
    // Whole-word search drops some of these signs from the text, such as comma, parenthesis and
    // hyphen, and keeps others, such as guillemets and the long dash; the table in
    // findsLines_data() shows both kinds.
    const QList<QString> punctuation_ = {
        QStringLiteral("!"), QStringLiteral("\""), QStringLiteral("'"), QStringLiteral("("), QStringLiteral(")"),
        QStringLiteral(","), QStringLiteral("-"), QStringLiteral("."), QStringLiteral(":"), QStringLiteral(";"),
        QStringLiteral("?"), QStringLiteral("["), QStringLiteral("]"), QStringLiteral("«"), QStringLiteral("»"),
        QStringLiteral("—"), QStringLiteral("–"), QStringLiteral("…"), QStringLiteral("/"), QStringLiteral("_"),
    };
    // The first pattern gives a real marker inside a line, and "<<5>>" holds the marker <5> whole;
    // the others depart from the form that marker() writes.
    const QList<QString> markerLike_ = {
        QStringLiteral("<%1>"), QStringLiteral("<%1"), QStringLiteral("<0%1>"), QStringLiteral("<<%1>>"),
        QStringLiteral("< %1>"), QStringLiteral("<-%1>"), QStringLiteral("[!%1!]"),
    };
    const QList<QString> spaces_ = {
        QStringLiteral(" "), QStringLiteral("  "), QStringLiteral("\t"), QStringLiteral("\u00A0"),
        QStringLiteral("\x01"),
    };
};

} // namespace

class TestSearch final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void equalsLiteralSearchOnRandomCorpus();
    void findsLines_data();
    void findsLines();
    void queriesThatFindNothing_data();
    void queriesThatFindNothing();
    void foldsEveryLetterOfTheCodePage();
    void rangeGoesOnPastMaterialsThatCannotBeSearched();
    void keptSegmentsFollowTheText();
    void resultAreaDrawsEachEmptyLineInItsResultLine_data();
    void resultAreaDrawsEachEmptyLineInItsResultLine();
};

// The fast search and the literal one over the same files: the same result text, counts and
// places, for random queries and every pair of options.
void TestSearch::equalsLiteralSearchOnRandomCorpus()
{
    CorpusMaker maker(20240611);
    FixtureFolder folder;
    QString descriptor = QStringLiteral("[Data]\nTitle=Случайная\n[0]\nName=Введение\nParts=1\n");
    QList<int> parts;
    QList<QByteArray> texts;
    constexpr int Materials = 24;
    for (int material = 1; material <= Materials; ++material) {
        const int written = maker.below(12);
        // One file past the cap, one with a Parts beyond the largest part number.
        const qsizetype size = material == 7 ? BookTextCap + 2000 : maker.below(4000);
        // The file has 0 to 11 parts and the descriptor states up to two fewer or more, but not
        // less than -1. With 5 written it says 3 to 7; with 0 it says -1 to 2.
        int declared = qMax(-1, written + maker.below(5) - 2);
        QByteArray text = maker.material(written, size);
        // The text just made is thrown away, but its draws have been taken, so the later files do
        // not depend on this special case.
        if (material == 9) {
            text = crlf(QStringLiteral("<9998>\nсвет\n<9999>\nсвет и тьма\n<10000>\nсвет\n"));
            declared = 20000;
        }
        if (material == 3)
            text.insert(text.size() / 2, '\0');
        if (material == 7) {
            text.replace('\0', QByteArray());
            // The inserted text starts three bytes before the cap: CR, LF and "<" still fit, and
            // the number, the closing bracket and the verse lie beyond. A search that ignored the
            // cap would see one more marker.
            text.insert(BookTextCap - 3, crlf(QStringLiteral("\n<%1>\nсвет за краем\n").arg(written + 1)));
        }
        parts.append(declared);
        texts.append(text);
        descriptor += QStringLiteral("[%1]\nName=Книга %1\nParts=%2\n").arg(material).arg(declared);
        folder.writeBytes(QStringLiteral("Books/rnd/%1").arg(textFileName(material)), text);
    }
    folder.writeText(QStringLiteral("Books/rnd/rnd.ini"), descriptor);

    // Both per-material searches get these bytes, read back from the folder by the literal reader.
    // searchRange() is given the folder and not the bytes, so its own reading is tested against
    // them.
    QList<QByteArray> capped;
    for (int material = 1; material <= Materials; ++material)
        capped.append(literalRead(folder.filePath(QStringLiteral("Books/rnd/%1").arg(textFileName(material)))));
    QCOMPARE(capped[6].size(), BookTextCap);

    int queriesWithResults = 0;
    for (int run = 0; run < 120; ++run) {
        const QString query = maker.query(capped);
        for (const bool matchCase : {false, true}) {
            for (const bool wholeWords : {false, true}) {
                const QString context = QStringLiteral("query \"%1\", case %2, whole words %3")
                                            .arg(query).arg(matchCase).arg(wholeWords);
                QString expectedText;
                int expectedTotal = 0;
                const SearchQuery prepared(query, matchCase, wholeWords);
                for (int material = 1; material <= Materials; ++material) {
                    const QString name = QStringLiteral("Книга %1").arg(material);
                    const LiteralResults literal = literalSearch(capped[material - 1], name, query, matchCase,
                                                                 wholeWords, parts[material - 1]);
                    const MaterialResults fast = SearchMaterial(capped[material - 1], name, prepared, parts[material - 1]);
                    QVERIFY2(fast.count == literal.count && hitsOf(fast) == literal.hits,
                             qPrintable(context + QStringLiteral(", material %1").arg(material)));
                    // The expected range text is made of the materials' blocks in rising order;
                    // one without hits adds nothing, not even its name.
                    if (literal.count > 0) {
                        expectedTotal += literal.count;
                        expectedText += literal.block;
                    }
                }
                const RangeResults range = searchRange(folder.path(), QStringLiteral("rnd"), descriptorOf(folder.path(), QStringLiteral("rnd")), 1, Materials, prepared);
                QVERIFY2(range.failures.isEmpty(), qPrintable(range.failures.join(u'\n')));
                QVERIFY2(range.total == expectedTotal, qPrintable(context));
                QVERIFY2(range.text == toCp1251(expectedText), qPrintable(context));
                QCOMPARE(range.places.size(), qsizetype(expectedTotal));
                // Counts one for each query and pair of options, 480 in all, so more than 200
                // means that over two fifths found something.
                queriesWithResults += expectedTotal > 0 ? 1 : 0;
            }
        }
    }
    // The corpus is only a test when the queries find something often enough.
    QVERIFY2(queriesWithResults > 200, qPrintable(QString::number(queriesWithResults)));
}

void TestSearch::findsLines_data()
{
    QTest::addColumn<QString>("text");  // "\n" stands for CR LF
    QTest::addColumn<int>("parts");
    QTest::addColumn<QString>("query");
    QTest::addColumn<bool>("matchCase");
    QTest::addColumn<bool>("wholeWords");
    QTest::addColumn<QStringList>("found");  // result lines without the material's name
    QTest::addColumn<QString>("match");       // where the first found line holds the query

    const QString lamp = QStringLiteral("<1>\n1 И сказал Бог: да будет свет.\n2 Светильник горел.\n3 свет, и (свет)\n");
    QTest::newRow("свет finds светильник as a substring")
        << lamp << 1 << "свет" << false << false
        << QStringList{"1 > 1 И сказал Бог: да будет свет.", "1 > 2 Светильник горел.", "1 > 3 свет, и (свет)"} << QStringLiteral("свет");
    QTest::newRow("свет as a whole word: with comma and parentheses, not светильник")
        << lamp << 1 << "свет" << false << true
        << QStringList{"1 > 1 И сказал Бог: да будет свет.", "1 > 3 свет, и (свет)"} << QStringLiteral("свет");
    // Whole-word search drops the comma from the text but not from the query, so "свет," has
    // nothing left to match.
    QTest::newRow("a query ending in a comma never matches whole words")
        << lamp << 1 << "свет," << false << true << QStringList{} << QStringLiteral("");
    QTest::newRow("the same query as a substring")
        << lamp << 1 << "свет," << false << false << QStringList{"1 > 3 свет, и (свет)"} << QStringLiteral("свет,");
    // With comma and parenthesis dropped, the line reads "свет и свет". The match is given in the
    // text as written, so it takes in the comma and "(" but ends before ")".
    QTest::newRow("a phrase across removed punctuation")
        << lamp << 1 << "свет и свет" << false << true << QStringList{"1 > 3 свет, и (свет)"} << QStringLiteral("свет, и (свет");
    QTest::newRow("guillemets are no word punctuation")
        << QStringLiteral("<1>\n1 и назвал «свет» днем\n") << 1 << "свет" << false << true << QStringList{} << QStringLiteral("");
    QTest::newRow("the long dash is no word punctuation")
        << QStringLiteral("<1>\n1 свет—тьма\n") << 1 << "свет" << false << true << QStringList{} << QStringLiteral("");

    QTest::newRow("whole words across punctuation beside the query's rarest letter")
        << QStringLiteral("<1>\n1 светил-ьник горел\n") << 1 << "светильник" << false << true
        << QStringList{"1 > 1 светил-ьник горел"} << QStringLiteral("светил-ьник");
    QTest::newRow("the rarest letter last, at the end of the text")
        << QStringLiteral("<1>\n1 а\n2 ПЛАЩ") << 1 << "плащ" << false << false << QStringList{"1 > 2 ПЛАЩ"} << QStringLiteral("ПЛАЩ");
    // The lone щ is the last byte, so a check of the letter after it must stop at the end of the
    // text.
    QTest::newRow("the rarest letter first, its neighbour the text's last byte")
        << QStringLiteral("<1>\n1 щи\n2 щ") << 1 << "щи" << false << false << QStringList{"1 > 1 щи"} << QStringLiteral("щи");

    const QString lord = QStringLiteral("<1>\n1 Господь\n2 ГОСПОДЬ\n3 господь\n");
    QTest::newRow("letter case not counting") << lord << 1 << "господь" << false << false
                                              << QStringList{"1 > 1 Господь", "1 > 2 ГОСПОДЬ", "1 > 3 господь"} << QStringLiteral("Господь");
    QTest::newRow("letter case counting") << lord << 1 << "господь" << true << false << QStringList{"1 > 3 господь"} << QStringLiteral("господь");
    QTest::newRow("Ё folds to ё") << QStringLiteral("<1>\nЁЛКА\n") << 1 << "ёлка" << false << true
                                  << QStringList{"1 > ЁЛКА"} << QStringLiteral("ЁЛКА");
    QTest::newRow("Latin letters fold too") << QStringLiteral("<1>\nThe LORD said\n") << 1 << "lord" << false
                                            << true << QStringList{"1 > The LORD said"} << QStringLiteral("LORD");

    const QString thirteen = QStringLiteral("<12>\n1 а\n<13>\n3 б\n");
    // Marker lines are searched as text too: "3" is found in "<13>" but not in "<12>". Parts 1 to
    // 11 have no markers and add nothing.
    QTest::newRow("digits find marker lines as a substring")
        << thirteen << 13 << "3" << false << false << QStringList{"13 > <13>", "13 > 3 б"} << QStringLiteral("3");
    QTest::newRow("digits never find a marker line as a whole word")
        << thirteen << 13 << "3" << false << true << QStringList{"13 > 3 б"} << QStringLiteral("3");

    const QString who = QStringLiteral("<1>\n1 кто-то пришел\n");
    QTest::newRow("кто-то is no match for кто") << who << 1 << "кто" << false << true << QStringList{} << QStringLiteral("");
    QTest::newRow("кто-то matches ктото") << who << 1 << "ктото" << false << true
                                          << QStringList{"1 > 1 кто-то пришел"} << QStringLiteral("кто-то");

    QTest::newRow("the introductory part is part 0")
        << QStringLiteral("<0>\nПредисловие о свете\n<1>\n1 свет\n") << 1 << "свет" << false << false
        << QStringList{"0 > Предисловие о свете", "1 > 1 свет"} << QStringLiteral("свет");
    QTest::newRow("a line holding the query twice is one place")
        << QStringLiteral("<1>\n1 свет и свет\n") << 1 << "свет" << false << false << QStringList{"1 > 1 свет и свет"} << QStringLiteral("свет");
    QTest::newRow("the line is shown trimmed, as written")
        << QStringLiteral("<1>\n \t1 Да будет СВЕТ. \t\n") << 1 << "свет" << false << true
        << QStringList{"1 > 1 Да будет СВЕТ."} << QStringLiteral("СВЕТ");
    QTest::newRow("a lone CR or LF stays inside its line")
        << QStringLiteral("<1>\n1 тьма\rсвет\n") << 1 << "свет" << false << false << QStringList{"1 > 1 тьма\rсвет"} << QStringLiteral("свет");
    QTest::newRow("the last verse keeps its last letter")
        << QStringLiteral("<1>\n1 а\n<2>\n1 да будет свет") << 2 << "свет" << false << true
        << QStringList{"2 > 1 да будет свет"} << QStringLiteral("свет");
    // Part 1 ends at the marker even inside a line, so "свет<2" would have to cross the border
    // between two parts.
    QTest::newRow("a line cut by the next marker")
        << QStringLiteral("<1>\n1 свет<2>свет\n") << 2 << "свет<2" << false << false << QStringList{} << QStringLiteral("");
    // With one part, the end would be marker 2, which is absent. Marker 3 is plain text here, and
    // the line after it counts as part 1 again.
    QTest::newRow("a marker later in the text is no end of the last part")
        << QStringLiteral("<1>\n1 свет\n<3>\n1 свет\n") << 1 << "свет" << false << false
        << QStringList{"1 > 1 свет", "1 > 1 свет"} << QStringLiteral("свет");
    QTest::newRow("the marker after the last part ends it")
        << QStringLiteral("<1>\n1 свет\n<2>\n1 свет\n") << 1 << "свет" << false << false << QStringList{"1 > 1 свет"} << QStringLiteral("свет");
    QTest::newRow("parts without their markers have no text")
        << QStringLiteral("<1>\n1 свет\n<2>\n1 тьма\n") << 5 << "свет" << false << false << QStringList{"1 > 1 свет"} << QStringLiteral("свет");
    QTest::newRow("a gap in the markers lists no line twice")
        << QStringLiteral("<1>\n1 свет\n<2>\n1 тьма\n<4>\n1 свет\n") << 4 << "свет" << false << false
        << QStringList{"1 > 1 свет", "4 > 1 свет"} << QStringLiteral("свет");
    // The quoted marker already ends the introduction, so the line after it belongs to part 1, and
    // so does the one after the real marker.
    QTest::newRow("the marker of part 1 quoted in the text before it")
        << QStringLiteral("<0>\nсм. <1>\nсвет\n<1>\nсвет\n") << 1 << "свет" << false << false
        << QStringList{"1 > свет", "1 > свет"} << QStringLiteral("свет");
    QTest::newRow("no parts") << QStringLiteral("<1>\nсвет\n") << -1 << "свет" << false << false << QStringList{} << QStringLiteral("");
    // 9999 is the largest part number. The marker 10000 still ends that part, but its own line is
    // not listed.
    QTest::newRow("Parts above the largest part number")
        << QStringLiteral("<9999>\nсвет\n<10000>\nсвет\n") << 12000 << "свет" << false << false
        << QStringList{"9999 > свет"} << QStringLiteral("свет");
}

void TestSearch::findsLines()
{
    QFETCH(QString, text);
    QFETCH(int, parts);
    QFETCH(QString, query);
    QFETCH(bool, matchCase);
    QFETCH(bool, wholeWords);
    QFETCH(QStringList, found);
    QFETCH(QString, match);

    const QByteArray bytes = crlf(text);
    const MaterialResults results = SearchMaterial(bytes, QStringLiteral("Бытие"), SearchQuery(query, matchCase, wholeWords), parts);
    QString expected;
    for (const QString& line : found)
        expected += QStringLiteral("Бытие ") + line + QLatin1String("\r\n\r\n");
    QCOMPARE(fromCp1251(results.block), expected);
    QCOMPARE(results.count, int(found.size()));
    if (!results.hits.isEmpty()) {
        const SearchHit& first = results.hits.front();
        // The offsets count bytes from the start of the whole text, with matchEnd one past the
        // last. Comparing the bytes shows that letter case and dropped punctuation come back as
        // written.
        QCOMPARE(fromCp1251(bytes.mid(first.matchBegin, first.matchEnd - first.matchBegin)), match);
    }
}

void TestSearch::queriesThatFindNothing_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<bool>("wholeWords");

    QTest::newRow("empty") << QString() << false;
    QTest::newRow("a character outside the code page is no question mark") << QStringLiteral("свет✓") << false;
    QTest::newRow("word punctuation with whole words") << QStringLiteral("(свет)") << true;
    QTest::newRow("a line break") << QStringLiteral("свет\r\nтьма") << false;
}

void TestSearch::queriesThatFindNothing()
{
    QFETCH(QString, query);
    QFETCH(bool, wholeWords);
    // The text tempts a careless search: "свет?" would match if ✓ became a question mark, and the
    // fourth query is there with its CR LF.
    const QByteArray text = crlf(QStringLiteral("<1>\nсвет? (свет\nтьма\n"));
    QCOMPARE(SearchMaterial(text, QStringLiteral("Бытие"), SearchQuery(query, false, wholeWords), 1).count, 0);
}

void TestSearch::foldsEveryLetterOfTheCodePage()
{
    QByteArray all;
    // Byte b stands at index b - 1 of decoded, since the zero byte is left out. The loop below
    // relies on one character per byte.
    for (int b = 1; b < 256; ++b)
        all.append(char(b));
    const QString decoded = fromCp1251(all);
    const std::array<std::uint8_t, 256>& table = lowerCaseTable();
    for (int b = 1; b < 256; ++b) {
        const QString lower = lowerText(decoded.mid(b - 1, 1));
        QCOMPARE(fromCp1251(QByteArray(1, char(table[b]))), lower);
    }
    // char may be signed, so without the cast a letter above 127 could give a negative index.
    QCOMPARE(table[std::uint8_t(toCp1251(QStringLiteral("Я"))[0])], std::uint8_t(toCp1251(QStringLiteral("я"))[0]));
}

void TestSearch::rangeGoesOnPastMaterialsThatCannotBeSearched()
{
    FixtureFolder folder;
    // Three different failures stand between two good materials: a Parts value that is no number,
    // a missing 03.txt and a folder in place of a file. 00.txt holds the word as well but lies
    // outside the range 1 to 5.
    folder.writeBookModule(QStringLiteral("bk"),
                           QStringLiteral("[Data]\nTitle=Книга\n[0]\nName=Введение\nParts=1\n[1]\nName=Бытие\nParts=1\n"
                                          "[2]\nName=Исход\nParts=много\n[3]\nName=Левит\nParts=1\n"
                                          "[4]\nName=Числа\nParts=1\n[5]\nName=Руфь\nParts=1\n"),
                           {{QStringLiteral("00.txt"), QStringLiteral("<1>\nсвет\n")},
                            {QStringLiteral("01.txt"), QStringLiteral("<1>\n1 свет\n")},
                            {QStringLiteral("02.txt"), QStringLiteral("<1>\n1 свет\n")},
                            {QStringLiteral("05.txt"), QStringLiteral("<1>\n1 свет\n")}});
    folder.makeFolder(QStringLiteral("Books/bk/04.txt"));  // unreadable: a folder
    int done = 0;
    const RangeResults results =
        searchRange(folder.path(), QStringLiteral("bk"), descriptorOf(folder.path(), QStringLiteral("bk")), 1, 5, SearchQuery(QStringLiteral("свет"), false, false),
                    [&done] { ++done; });
    // The callback runs once per material, failed ones included, so a count of its calls reaches
    // the full range.
    QCOMPARE(done, 5);
    QCOMPARE(results.total, 2);
    QCOMPARE(fromCp1251(results.text), QStringLiteral("Бытие 1 > 1 свет\r\n\r\nРуфь 1 > 1 свет\r\n\r\n"));
    QCOMPARE(results.places.size(), 2);
    QCOMPARE(results.places[1].material, 5);
    QCOMPARE(results.failures.size(), 3);
    QCOMPARE(results.failures[0], QStringLiteral("'много' is not a valid integer value"));
    QVERIFY2(results.failures[1].startsWith(QStringLiteral("Cannot open file ")) && results.failures[1].endsWith(QStringLiteral("03.txt")),
             qPrintable(results.failures[1]));
    QVERIFY2(results.failures[2].endsWith(QStringLiteral("04.txt")), qPrintable(results.failures[2]));
}

// The segments kept for a path are those of the text given now, whatever was searched there before.
void TestSearch::keptSegmentsFollowTheText()
{
    const auto same = [](const QList<PartSegment>& a, const QList<PartSegment>& b) {
        return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const PartSegment& x, const PartSegment& y) {
            return x.part == y.part && x.begin == y.begin && x.end == y.end;
        });
    };
    const QString path = QStringLiteral("/library/Books/bk/01.txt");
    const QByteArray first("<1>\r\nа\r\n<2>\r\nб\r\n");
    // The first two calls ask for the same thing, the third changes only the part count, and the
    // fourth goes back, so a kept result that ignored the count would be caught.
    QVERIFY(same(keptPartSegments(path, first, 2), partSegments(first, 2)));
    QVERIFY(same(keptPartSegments(path, first, 2), partSegments(first, 2)));
    QVERIFY(same(keptPartSegments(path, first, 1), partSegments(first, 1)));
    QVERIFY(same(keptPartSegments(path, first, 2), partSegments(first, 2)));

    QByteArray changed = first;
    // "<1>" becomes "<2>", so part 1 has no marker and marker 2 occurs twice, which a comparison
    // of sizes would not notice.
    changed[1] = '2';  // the same size, the markers elsewhere
    // Without this difference the next check could pass on stale segments.
    QVERIFY(!same(partSegments(changed, 2), partSegments(first, 2)));
    QVERIFY(same(keptPartSegments(path, changed, 2), partSegments(changed, 2)));
    QVERIFY(same(keptPartSegments(path, first, 2), partSegments(first, 2)));
}

void TestSearch::resultAreaDrawsEachEmptyLineInItsResultLine_data()
{
    QTest::addColumn<QString>("searchText");
    QTest::addColumn<QString>("shown");  // "|" stands for the line separator
    QTest::addColumn<QList<int>>("lineStarts");

    QTest::newRow("nothing found") << QString() << QString() << QList<int>{};
    // The first line has 14 characters; its separator is at 14 and the line feed at 15, so the
    // next one starts at 16.
    QTest::newRow("two lines") << "Бытие 1 > свет\r\n\r\nИсход 2 > тьма\r\n\r\n"
                               << "Бытие 1 > свет|\nИсход 2 > тьма|\n" << QList<int>{0, 16};
    QTest::newRow("a lone CR inside a line") << "Бытие 1 > а\rб\r\n\r\nИов 3 > в\r\n\r\n"
                                             << "Бытие 1 > а\rб|\nИов 3 > в|\n" << QList<int>{0, 15};
    // The last four of the five break characters end the result, and the first CR stays in the
    // line. That makes 12 characters, a separator and a line feed, so the next start is 14.
    QTest::newRow("a CR just before the empty line") << "Бытие 1 > а\r\r\n\r\nИов 3 > в\r\n\r\n"
                                                     << "Бытие 1 > а\r|\nИов 3 > в|\n" << QList<int>{0, 14};
    // Two breaks in a row end a result line and one alone does not, so there is a single start.
    QTest::newRow("CR LF that ends no result line") << "Бытие 1 > а\r\nб\r\n\r\n"
                                                    << "Бытие 1 > а\r\nб|\n" << QList<int>{0};
}

void TestSearch::resultAreaDrawsEachEmptyLineInItsResultLine()
{
    QFETCH(QString, searchText);
    QFETCH(QString, shown);
    QFETCH(QList<int>, lineStarts);
    const ResultArea area = resultArea(toCp1251(searchText));
    QCOMPARE(area.text, QString(shown).replace(u'|', QChar::LineSeparator));
    QList<int> starts;
    for (const ResultLine& line : area.lines) {
        starts.append(line.start);
        // length leaves out the separator, so start + length is its place.
        QCOMPARE(area.text.at(line.start + line.length), QChar::LineSeparator);
    }
    QCOMPARE(starts, lineStarts);
}

QTEST_GUILESS_MAIN(TestSearch)
#include "test_search.moc"
