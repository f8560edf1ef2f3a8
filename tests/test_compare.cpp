// SPDX-License-Identifier: GPL-2.0-or-later
#include "common/cp1251.h"
#include "common/ini_file.h"
#include "compare/compare_settings.h"
#include "compare/second_place.h"
#include "compare/verse_rows.h"
#include "reader/book_module.h"

#include <QtTest>

// Checks three computations behind the side-by-side view without opening a window: finding the
// matching part in a second book, padding two columns so their verses line up, and reading the
// view's stored settings. Each check is a pair of slots: the one ending in _data fills a table,
// and QtTest runs its partner once per row, where QFETCH picks values up by column name and type.
// The metatype declarations let the project's own types travel through that table.
Q_DECLARE_METATYPE(SecondPlace)
Q_DECLARE_METATYPE(std::optional<SecondPlace>)
Q_DECLARE_METATYPE(VerseColumn)
Q_DECLARE_METATYPE(ColumnSpacing)
Q_DECLARE_METATYPE(CompareState)

namespace {

// The argument order differs from the member order: zeroPart comes last here so that most rows can
// omit it, but it is stored before number.
BookMaterial material(const QString& name, const QString& parts, const QString& number = {}, bool zeroPart = false)
{
    return {name, parts, zeroPart, number};
}

BookDescriptor bible(bool canonical, const QList<BookMaterial>& materials)
{
    BookDescriptor book;
    book.canonicalBible = canonical;
    book.materials = materials;
    return book;
}

// Each entry pairs a verse number with its top, and height is where the last verse ends. Entry 0
// covers whatever precedes verse 1, such as a title.
VerseColumn column(const QList<VerseTop>& verses, qreal height)
{
    return {verses, height};
}

} // namespace

class TestCompare final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void secondPlaceOfAPart_data();
    void secondPlaceOfAPart();
    void rowsLineUp_data();
    void rowsLineUp();
    void storedState_data();
    void storedState();
};

void TestCompare::secondPlaceOfAPart_data()
{
    QTest::addColumn<BookDescriptor>("first");
    QTest::addColumn<int>("material");
    QTest::addColumn<QString>("label");
    QTest::addColumn<BookDescriptor>("second");
    QTest::addColumn<std::optional<SecondPlace>>("expected");

    const BookDescriptor first = bible(true, {material("Введение", "1"), material("Бытие", "50", "01"),
                                              material("Исход", "40", "02")});
    // Exodus before Genesis, Genesis with a part 0 and only 3 chapters; a bad part count in Exodus.
    const BookDescriptor reordered = bible(true, {material("Intro", "2"), material("Exodus", "x", "02"),
                                                  material("Genesis", "3", "01", true)});
    // Same materials as reordered, so only the flag can account for a different match.
    BookDescriptor plain = reordered;
    plain.canonicalBible = false;

    // Code 01 sits at index 2 here, not 1. Part 2 of 3 is not the last, so the expected place also
    // carries the following label, 3.
    QTest::newRow("book code, next part") << first << 1 << "2" << reordered
                                          << std::optional(SecondPlace{2, "2", false, "3"});
    QTest::newRow("book code, last part") << first << 1 << "3" << reordered
                                          << std::optional(SecondPlace{2, "3", true, {}});
    QTest::newRow("chapter the second lacks") << first << 1 << "4" << reordered << std::optional<SecondPlace>();
    // Code 40 has no match, and the result stays empty although index 1 exists: a failed code
    // lookup must not fall back to the index.
    QTest::newRow("book the second lacks") << bible(true, {material("a", "1"), material("b", "1", "40")}) << 1 << "1"
                                           << reordered << std::optional<SecondPlace>();
    QTest::newRow("no book code: same index") << first << 0 << "1" << reordered
                                              << std::optional(SecondPlace{0, "1", false, "2"});
    // Matching by code would give index 1 for Exodus; with one book not canonical, index 2 is
    // kept.
    QTest::newRow("not both canonical: same index") << first << 2 << "1" << plain
                                                    << std::optional(SecondPlace{2, "1", false, "2"});
    QTest::newRow("same index beyond the second") << first << 2 << "1"
                                                  << bible(false, {material("a", "1")}) << std::optional<SecondPlace>();
    // Code 02 leads to the material whose part count is "x", which must give no place.
    QTest::newRow("bad part count") << first << 2 << "1" << reordered << std::optional<SecondPlace>();
    QTest::newRow("no part selected") << first << 1 << "" << reordered << std::optional<SecondPlace>();
    QTest::newRow("no material selected") << first << -1 << "1" << reordered << std::optional<SecondPlace>();
}

void TestCompare::secondPlaceOfAPart()
{
    QFETCH(BookDescriptor, first);
    // This local hides the helper function of the same name for the rest of the slot.
    QFETCH(int, material);
    QFETCH(QString, label);
    QFETCH(BookDescriptor, second);
    QFETCH(std::optional<SecondPlace>, expected);
    QCOMPARE(secondPlace(first, material, label, second), expected);
}

// In the first row, the right column gets 15 before verse 1 to match the title. Verse 1 is 10
// against 20, so the left gets 10 before verse 2; verse 2 is 30 against 10, so the right gets 20
// before verse 3. Both then end at 75, leaving no padding at the end.
void TestCompare::rowsLineUp_data()
{
    QTest::addColumn<VerseColumn>("left");
    QTest::addColumn<VerseColumn>("right");
    QTest::addColumn<ColumnSpacing>("leftSpacing");
    QTest::addColumn<ColumnSpacing>("rightSpacing");

    // Verse heights left 10, 30, 10 and right 20, 10, 10; a title of 15 before the left's verse 1.
    QTest::newRow("longer verse sets the row")
        << column({{0, 0}, {1, 15}, {2, 25}, {3, 55}}, 65) << column({{0, 0}, {1, 0}, {2, 20}, {3, 30}}, 40)
        << ColumnSpacing{{0, 0, 10, 0}, 0} << ColumnSpacing{{0, 15, 0, 20}, 0};
    QTest::newRow("missing verse is an empty cell")
        << column({{0, 0}, {1, 0}, {2, 10}, {3, 20}}, 30) << column({{0, 0}, {1, 0}, {3, 10}}, 20)
        << ColumnSpacing{{0, 0, 0, 0}, 0} << ColumnSpacing{{0, 0, 10}, 0};
    QTest::newRow("missing last verse evens the ends")
        << column({{0, 0}, {1, 0}, {2, 10}}, 30) << column({{0, 0}, {1, 0}}, 10)
        << ColumnSpacing{{0, 0, 0}, 0} << ColumnSpacing{{0, 0}, 20};
    // Verses 1 and 2 share a top on the left, so verse 1 counts as height 0 there and verse 2 is
    // pushed down by 10. The left then ends at 30, and the right needs 10 at its end.
    QTest::newRow("verses sharing a line") << column({{0, 0}, {1, 0}, {2, 0}}, 20)
                                           << column({{0, 0}, {1, 0}, {2, 10}}, 20)
                                           << ColumnSpacing{{0, 0, 10}, 0} << ColumnSpacing{{0, 0, 0}, 10};
    QTest::newRow("no verses at all") << column({{0, 0}}, 50) << column({{0, 0}}, 80) << ColumnSpacing{{0}, 30}
                                      << ColumnSpacing{{0}, 0};
}

void TestCompare::rowsLineUp()
{
    QFETCH(VerseColumn, left);
    QFETCH(VerseColumn, right);
    QFETCH(ColumnSpacing, leftSpacing);
    QFETCH(ColumnSpacing, rightSpacing);
    const RowSpacing spacing = alignVerseRows(left, right);
    QCOMPARE(spacing.left, leftSpacing);
    QCOMPARE(spacing.right, rightSpacing);
}

void TestCompare::storedState_data()
{
    QTest::addColumn<QString>("ini");
    QTest::addColumn<CompareState>("expected");

    QTest::newRow("older file without the section") << "[MainWindow]\nTop=1\n" << CompareState();
    // The section name matches regardless of case, and the blanks around the title are dropped.
    QTest::newRow("all three") << "[secondtranslation]\nVisible=Y\nTitle= Вторая \nShare=30\n"
                               << CompareState{true, "Вторая", 30};
    QTest::newRow("flag only for exactly Y") << "[SecondTranslation]\nVisible=y\n" << CompareState();
    QTest::newRow("share out of range") << "[SecondTranslation]\nShare=99999\n"
                                        << CompareState{false, {}, MaximumShare};
    QTest::newRow("share below range") << "[SecondTranslation]\nShare=-5\n" << CompareState{false, {}, MinimumShare};
    // Text that isn't a number yields the default share, whereas numbers out of range are clamped
    // to the nearest limit.
    QTest::newRow("share no number") << "[SecondTranslation]\nShare=half\n" << CompareState();
}

void TestCompare::storedState()
{
    QFETCH(QString, ini);
    QFETCH(CompareState, expected);
    QCOMPARE(readCompareState(IniFile::fromBytes(toCp1251(ini))), expected);
}

QTEST_APPLESS_MAIN(TestCompare)
#include "test_compare.moc"
