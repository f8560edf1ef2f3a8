// SPDX-License-Identifier: GPL-2.0-or-later
#include "fixture_folder.h"
#include "message_recorder.h"
#include "write_failures.h"

#include "common/app_error.h"
#include "common/cp1251.h"
#include "records/record_file.h"
#include "records/record_labels.h"
#include "records/record_line.h"

#include <QDir>
#include <QtTest>

#include <functional>

// Checks how journal and bookmark files are read, searched and rewritten, from building one line
// to surviving a failed write. The tests mostly put exact bytes into a fixture folder, call the
// record functions on that path, and compare the returned values or the bytes left on disk. A line
// has the form label=module>material>part, and a bookmark adds >text; the tables pin how these
// separators split, which values are refused, and how CP1251, line breaks and NUL bytes behave.
// The two metatype declarations let the Qt Test tables carry the record types as columns.
Q_DECLARE_METATYPE(RecordKind)
Q_DECLARE_METATYPE(RecordPlace)

namespace {

// Encodes lines as the program writes them: CP1251, with CR LF after the last line too. An empty
// list gives no bytes, so writing the result still creates a file, but an empty one.
QByteArray crlfBytes(const QStringList& lines)
{
    QByteArray bytes;
    for (const QString& line : lines)
        bytes += toCp1251(line) + "\r\n";
    return bytes;
}

// Builds a journal whose number 1 stands on top, which makes it the newest entry, and whose
// highest number is the oldest. numberedJournal(2) gives "Бытие > 1=Библия>Бытие>1" and then the
// same line with 2.
QStringList numberedJournal(int count)
{
    QStringList lines;
    // arg() replaces both %1 marks with the same number, so label and part text agree.
    for (int i = 1; i <= count; ++i)
        lines.append(QStringLiteral("Бытие > %1=Библия>Бытие>%1").arg(i));
    return lines;
}

} // namespace

// Qt Test runs the private slots in order of declaration and feeds a slot from the table made by
// the slot of the same name with _data added. A rename must change both names, or the test runs
// without its rows. The tests that touch files create their own FixtureFolder inside the function,
// so no row sees what an earlier one left.
class TestRecords final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void findsPlaceByLabel_data();
    void findsPlaceByLabel();
    void readsLinesAsTheFileHoldsThem_data();
    void readsLinesAsTheFileHoldsThem();
    void missingFileIsEmptyAndCreatedAtFirstWrite();
    void folderInPlaceOfTheFileIsNeverWritten();
    void buildsLabels_data();
    void buildsLabels();
    void buildsBookmarkText_data();
    void buildsBookmarkText();
    void writesOnlyLinesThatReadBackAsTheirPlace_data();
    void writesOnlyLinesThatReadBackAsTheirPlace();
    void journalKeepsFiftyNewestFirst_data();
    void journalKeepsFiftyNewestFirst();
    void appendsBookmarkAtTheEnd();
    void deletesOneBookmarkLine_data();
    void deletesOneBookmarkLine();
    void failedWriteKeepsTheOldFile();
    void loadsLargeAndBrokenFiles();
    void damagedFileIsKeptBeforeItsFirstRewrite_data();
    void damagedFileIsKeptBeforeItsFirstRewrite();
};

// Rows give the file's lines, the label looked for, and the place that must come back. Where found
// is false the place column is only a filler and is not compared.
void TestRecords::findsPlaceByLabel_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("label");
    QTest::addColumn<RecordKind>("kind");
    QTest::addColumn<bool>("found");
    QTest::addColumn<RecordPlace>("place");

    // The first line is a decoy that must be passed over. The place keeps the spelling stored in
    // the file, "Бытие", not the mixed case of the label searched for.
    QTest::newRow("journal, case of Cyrillic and Latin ignored")
        << QStringList{QStringLiteral("Другое > 1=Библия>Другое>1"), QStringLiteral("Бытие > 3 ab=Библия>Бытие>3")}
        << QStringLiteral("бЫТИЕ > 3 AB") << RecordKind::Journal << true
        << RecordPlace{QStringLiteral("Библия"), QStringLiteral("Бытие"), QStringLiteral("3"), {}};
    // The label ends at the first =, then two > signs cut off title and material. For a=T>M>1>2=3
    // that leaves "1>2=3" as the part text, since a journal line has no fourth field.
    QTest::newRow("journal part text is the rest of the line")
        << QStringList{QStringLiteral("a=T>M>1>2=3")} << QStringLiteral("a") << RecordKind::Journal << true
        << RecordPlace{QStringLiteral("T"), QStringLiteral("M"), QStringLiteral("1>2=3"), {}};
    // A bookmark is cut at one more > than a journal line, so the part is "1" and only the
    // remainder is text. Reading this line with the journal kind would put the text into the part.
    QTest::newRow("bookmark text is the rest and may hold > and =")
        << QStringList{QStringLiteral("Библия > Начало=Библия>Бытие>1>В начале > всего = Бог")}
        << QStringLiteral("Библия > Начало") << RecordKind::Bookmarks << true
        << RecordPlace{QStringLiteral("Библия"), QStringLiteral("Бытие"), QStringLiteral("1"),
                       QStringLiteral("В начале > всего = Бог")};
    // New journal entries go on top, so with a repeated label the upper line is the more recent
    // one.
    QTest::newRow("same label twice: the upper line wins")
        << QStringList{QStringLiteral("Бытие > 1=Новая>Бытие>1"), QStringLiteral("Бытие > 1=Старая>Бытие>1")}
        << QStringLiteral("Бытие > 1") << RecordKind::Journal << true
        << RecordPlace{QStringLiteral("Новая"), QStringLiteral("Бытие"), QStringLiteral("1"), {}};
    // readRecordLabels shows such a line as an empty label, yet a search for the empty label must
    // not hit it: without = there is no place to return.
    QTest::newRow("a line without = never matches, not even the empty label")
        << QStringList{QStringLiteral("no separator"), QString()} << QString() << RecordKind::Journal << false
        << RecordPlace{};
    // Here the empty label is real, because = is the first character. The line "x" above it is
    // skipped, not taken as the match.
    QTest::newRow("the empty label matches a line that starts with =")
        << QStringList{QStringLiteral("x"), QStringLiteral("=T>M>*")} << QString() << RecordKind::Journal << true
        << RecordPlace{QStringLiteral("T"), QStringLiteral("M"), QStringLiteral("*"), {}};
    // Comparison covers the whole label up to =. A prefix test would send "Бытие > 3" to part 31.
    QTest::newRow("a label that is only the start of another does not match")
        << QStringList{QStringLiteral("Бытие > 31=Б>Бытие>31")} << QStringLiteral("Бытие > 3")
        << RecordKind::Journal << false << RecordPlace{};
    // With no > at all, the text after = becomes the module title and the line still counts as
    // found.
    QTest::newRow("missing separators leave the later fields empty")
        << QStringList{QStringLiteral("a=Title")} << QStringLiteral("A") << RecordKind::Bookmarks << true
        << RecordPlace{QStringLiteral("Title"), {}, {}, {}};
}

void TestRecords::findsPlaceByLabel()
{
    QFETCH(QStringList, lines);
    QFETCH(QString, label);
    QFETCH(RecordKind, kind);
    QFETCH(bool, found);
    QFETCH(RecordPlace, place);

    FixtureFolder fixture;
    fixture.writeBytes(QStringLiteral("Records.rec"), crlfBytes(lines));
    const std::optional<RecordPlace> result = FindRecordPlace(fixture.filePath(QStringLiteral("Records.rec")), label, kind);
    // QCOMPARE leaves the function on a mismatch, so once this passes with found true, the
    // optional holds a value for the comparisons below.
    QCOMPARE(result.has_value(), found);
    if (found) {
        QCOMPARE(result->moduleTitle, place.moduleTitle);
        QCOMPARE(result->materialName, place.materialName);
        QCOMPARE(result->partText, place.partText);
        QCOMPARE(result->bookmarkText, place.bookmarkText);
    }
}

// Labels are expected one per line, in file order. Their positions therefore match line numbers,
// including lines that have no usable label.
void TestRecords::readsLinesAsTheFileHoldsThem_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("labels");

    // CR LF must count as one break. If CR and LF were taken separately, an empty label would
    // appear between "a" and "b".
    QTest::newRow("CR LF, lone CR, lone LF") << QByteArray("a=1\r\nb=2\rc=3\nd=4\r\n")
                                             << QStringList{"a", "b", "c", "d"};
    QTest::newRow("last line without its break") << QByteArray("a=1\r\nb=2") << QStringList{"a", "b"};
    // An empty line in the middle takes a position of its own, while the break at the very end
    // starts no further line.
    QTest::newRow("empty middle line kept, no line from the final break")
        << QByteArray("a=1\r\n\r\nb=2\r\n") << QStringList{"a", "", "b"};
    QTest::newRow("line without = gives an empty label") << QByteArray("plain\r\nx=y\r\n") << QStringList{"", "x"};
    // The explicit length 16 is needed because a plain literal would stop at the NUL. Reading
    // stops there as well: the second line is just "b", which has no = and so gives an empty
    // label, and c=3 is not seen.
    QTest::newRow("NUL ends the text") << QByteArray("a=1\r\nb\0=2\r\nc=3\r\n", 16) << QStringList{"a", ""};
    QTest::newRow("CP1251 bytes") << QByteArray("\xc1\xfb\xf2\xe8\xe5 > 1=x\r\n") << QStringList{"Бытие > 1"};
    QTest::newRow("empty file") << QByteArray() << QStringList{};
}

void TestRecords::readsLinesAsTheFileHoldsThem()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, labels);

    FixtureFolder fixture;
    fixture.writeBytes(QStringLiteral("Journal.rec"), bytes);
    QCOMPARE(readRecordLabels(fixture.filePath(QStringLiteral("Journal.rec"))), labels);
}

// Reading and searching treat a missing file as an empty one and must not create it; the first
// change does.
void TestRecords::missingFileIsEmptyAndCreatedAtFirstWrite()
{
    FixtureFolder fixture;
    const QString journal = fixture.filePath(QStringLiteral("Journal.rec"));
    const QString bookmarks = fixture.filePath(QStringLiteral("Bkmarks.rec"));
    QCOMPARE(readRecordLabels(journal), QStringList());
    QVERIFY(!FindRecordPlace(journal, QStringLiteral("x"), RecordKind::Journal));
    QVERIFY(!QFile::exists(journal));

    QVERIFY(prependJournalEntry(journal, QStringLiteral("Бытие > 1"),
                                {QStringLiteral("Библия"), QStringLiteral("Бытие"), QStringLiteral("1"), {}}));
    QCOMPARE(fixture.readBytes(QStringLiteral("Journal.rec")), crlfBytes({QStringLiteral("Бытие > 1=Библия>Бытие>1")}));
    // Index -1 removes nothing but still writes, so the missing bookmark file comes into being
    // with no bytes.
    DeleteBookmark(bookmarks, -1);
    QVERIFY(QFile::exists(bookmarks));
    QCOMPARE(fixture.readBytes(QStringLiteral("Bkmarks.rec")), QByteArray());
}

// A folder bearing the file's name must produce an error, unlike a missing file, which reads as
// empty. Reading, appending and deleting have to report the same text and leave the folder's
// contents alone.
void TestRecords::folderInPlaceOfTheFileIsNeverWritten()
{
    FixtureFolder fixture;
    // Writing a file below Bkmarks.rec makes Bkmarks.rec itself a folder.
    fixture.writeText(QStringLiteral("Bkmarks.rec/inside.txt"), QStringLiteral("kept\n"));
    const QString bookmarks = fixture.filePath(QStringLiteral("Bkmarks.rec"));
    const QString expected = QStringLiteral("Cannot open file %1").arg(QDir::toNativeSeparators(bookmarks));

    QCOMPARE(errorOf([&] { readRecordLabels(bookmarks); }), expected);
    QCOMPARE(errorOf([&] {
                 (void)AppendBookmark(bookmarks, QStringLiteral("B > x"),
                                      {QStringLiteral("B"), QStringLiteral("M"), QStringLiteral("1"), QStringLiteral("x")});
             }),
             expected);
    QCOMPARE(errorOf([&] { DeleteBookmark(bookmarks, 0); }), expected);
    // The fixture text was given with LF and comes back with CR LF from the fixture helpers, so
    // this difference is no sign of a change.
    QCOMPARE(fixture.readText(QStringLiteral("Bkmarks.rec/inside.txt")), QStringLiteral("kept\r\n"));
}

// The labels are built while the table is filled, so the test function only compares two strings.
// A change in journalLabel or bookmarkLabel shows up as a wrong label column.
void TestRecords::buildsLabels_data()
{
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("expected");

    // Exactly 25 characters long, the longest name a journal label keeps whole. Adding "3" makes
    // 26, and the cut must give this string back.
    const QString name25 = QStringLiteral("Первое послание Иоанна 12");
    const QString name26 = name25 + QStringLiteral("3");
    QTest::newRow("journal, name of 25 stays whole") << journalLabel(name25, QStringLiteral("3")) << name25 + " > 3";
    QTest::newRow("journal, name of 26 is cut to 25") << journalLabel(name26, QStringLiteral("3")) << name25 + " > 3";
    QTest::newRow("journal, introductory part") << journalLabel(QStringLiteral("Бытие"), QStringLiteral("*"))
                                                << QStringLiteral("Бытие > *");
    // = becomes -, because the first = in a line ends the label. Left as it was, "A=B > 1" would
    // be read back as "A".
    QTest::newRow("journal, = in the name") << journalLabel(QStringLiteral("A=B"), QStringLiteral("1"))
                                            << QStringLiteral("A-B > 1");
    // A typed name wins over the selection and is not trimmed, hence the two blanks after > and
    // the one at the end.
    QTest::newRow("bookmark, typed name taken as typed, blanks kept")
        << bookmarkLabel(QStringLiteral("Библия"), QStringLiteral(" Начало "), QStringLiteral("ignored"))
        << QStringLiteral("Библия >  Начало ");
    QTest::newRow("bookmark, = in the typed name")
        << bookmarkLabel(QStringLiteral("Библия"), QStringLiteral("a=b"), QStringLiteral("x"))
        << QStringLiteral("Библия > a-b");
    // The order matters. The first 25 characters include two leading and two trailing blanks,
    // which leaves "В начале сотворил Бог" once trimmed. Trimming first would let "  не" of the
    // next word into the label.
    QTest::newRow("bookmark from selection: 25 characters, then trimmed")
        << bookmarkLabel(QStringLiteral("Библия"), {}, QStringLiteral("  В начале сотворил Бог  небо и землю."))
        << QStringLiteral("Библия > В начале сотворил Бог");
    QTest::newRow("bookmark from selection: cut at the first line break")
        << bookmarkLabel(QStringLiteral("Библия"), {}, QStringLiteral("1 В начале\nбыло Слово"))
        << QStringLiteral("Библия > 1 В начале");
    // The text before the first break is empty, so the label ends after the separator; the second
    // line is not used in its place.
    QTest::newRow("bookmark from a selection that begins with a line break")
        << bookmarkLabel(QStringLiteral("Библия"), {}, QStringLiteral("\nВ начале")) << QStringLiteral("Библия > ");
    // The tab in front and the control character at the end are removed, but U+00A0 stays.
    // QString::trimmed() would drop the no-break space as well, so it cannot stand in here.
    QTest::newRow("bookmark: no-break space is not trimmed")
        << bookmarkLabel(QStringLiteral("Б"), {}, QStringLiteral("\tслово\u00a0\x01")) << QStringLiteral("Б > слово\u00a0");
    // Each of the five Greek letters turns into one ?, so the label already equals what a reader
    // of the CP1251 file will see.
    QTest::newRow("a character CP1251 lacks shows as it is written")
        << bookmarkLabel(QStringLiteral("Б"), QStringLiteral("λόγος"), {}) << QStringLiteral("Б > ?????");
}

void TestRecords::buildsLabels()
{
    QFETCH(QString, label);
    QFETCH(QString, expected);
    QCOMPARE(label, expected);
}

// Bookmark text follows the label's rules for the first line and for trimming, but has no length
// limit.
void TestRecords::buildsBookmarkText_data()
{
    QTest::addColumn<QString>("selection");
    QTest::addColumn<QString>("expected");

    QTest::newRow("not cut to 25 characters") << QStringLiteral(" В начале сотворил Бог небо и землю. ")
                                              << QStringLiteral("В начале сотворил Бог небо и землю.");
    QTest::newRow("only the first of several lines") << QStringLiteral("первая строка \nвторая\nтретья")
                                                     << QStringLiteral("первая строка");
    // Qt text views return U+2029 instead of LF between paragraphs of a selection, so it has to
    // count as a line break too.
    QTest::newRow("paragraph separator of the view") << QStringLiteral("раз\u2029два") << QStringLiteral("раз");
    QTest::newRow("a selection that begins with a line break") << QStringLiteral("\r\nтекст") << QString();
}

void TestRecords::buildsBookmarkText()
{
    QFETCH(QString, selection);
    QFETCH(QString, expected);
    QCOMPARE(bookmarkText(selection), expected);
}

// The refusal rows hold values that would come back different after a write and a read. An
// accepted row gives the exact line expected.
void TestRecords::writesOnlyLinesThatReadBackAsTheirPlace_data()
{
    QTest::addColumn<RecordKind>("kind");
    QTest::addColumn<QString>("label");
    QTest::addColumn<RecordPlace>("place");
    QTest::addColumn<QString>("line");  // empty: refused

    const RecordPlace plain{QStringLiteral("Библия"), QStringLiteral("Бытие"), QStringLiteral("1"), {}};
    QTest::newRow("journal") << RecordKind::Journal << QStringLiteral("Бытие > 3")
                             << RecordPlace{QStringLiteral("Библия"), QStringLiteral("Бытие"), QStringLiteral("3"), {}}
                             << QStringLiteral("Бытие > 3=Библия>Бытие>3");
    QTest::newRow("bookmark, text holding > and =")
        << RecordKind::Bookmarks << QStringLiteral("Библия > Начало")
        << RecordPlace{QStringLiteral("Библия"), QStringLiteral("Бытие"), QStringLiteral("1"), QStringLiteral("a>b=c")}
        << QStringLiteral("Библия > Начало=Библия>Бытие>1>a>b=c");
    // The last > stays although nothing follows it, so the line keeps its four fields.
    QTest::newRow("bookmark with empty text") << RecordKind::Bookmarks << QStringLiteral("Библия > ") << plain
                                              << QStringLiteral("Библия > =Библия>Бытие>1>");
    // Allowed for a journal, where the part is the rest of the line. The same part text in a
    // bookmark is refused further down, since it would split into part "1" and text "2>t".
    QTest::newRow("journal part text with > reads back whole")
        << RecordKind::Journal << QStringLiteral("a") << RecordPlace{QStringLiteral("T"), QStringLiteral("M"), QStringLiteral("1>2"), {}}
        << QStringLiteral("a=T>M>1>2");
    // The title would end at its own >, giving "Ветхий " as title and pushing the other fields
    // along by one.
    QTest::newRow("> in the module title") << RecordKind::Journal << QStringLiteral("x")
                                           << RecordPlace{QStringLiteral("Ветхий > Новый"), QStringLiteral("M"), QStringLiteral("1"), {}}
                                           << QString();
    QTest::newRow("> in the material name") << RecordKind::Bookmarks << QStringLiteral("x")
                                            << RecordPlace{QStringLiteral("T"), QStringLiteral("1>2"), QStringLiteral("1"), QStringLiteral("t")}
                                            << QString();
    QTest::newRow("> in a bookmark's part text") << RecordKind::Bookmarks << QStringLiteral("x")
                                                 << RecordPlace{QStringLiteral("T"), QStringLiteral("M"), QStringLiteral("1>2"), QStringLiteral("t")}
                                                 << QString();
    QTest::newRow("= in the label") << RecordKind::Journal << QStringLiteral("a=b") << plain << QString();
    // A lone CR ends a line when the file is read, so this one bookmark would turn into two lines.
    QTest::newRow("line break in the bookmark text")
        << RecordKind::Bookmarks << QStringLiteral("x")
        << RecordPlace{QStringLiteral("T"), QStringLiteral("M"), QStringLiteral("1"), QStringLiteral("a\rb")} << QString();
    // QString(QChar(0)) is a string of one NUL character, not an empty one. Written out, it would
    // end the text of the whole file at that point.
    QTest::newRow("NUL in the material name") << RecordKind::Journal << QStringLiteral("x")
                                              << RecordPlace{QStringLiteral("T"), QString(QChar(0)), QStringLiteral("1"), {}}
                                              << QString();
    // The encoder would put ? in place of the letter, and the title read back would no longer
    // equal the one given.
    QTest::newRow("a character CP1251 lacks") << RecordKind::Journal << QStringLiteral("x")
                                              << RecordPlace{QStringLiteral("Ω"), QStringLiteral("M"), QStringLiteral("1"), {}}
                                              << QString();
    // A journal line has no field for the text. Added after another >, it would be read back as
    // part "1>t".
    QTest::newRow("a journal place with bookmark text cannot be written")
        << RecordKind::Journal << QStringLiteral("x")
        << RecordPlace{QStringLiteral("T"), QStringLiteral("M"), QStringLiteral("1"), QStringLiteral("t")} << QString();
}

void TestRecords::writesOnlyLinesThatReadBackAsTheirPlace()
{
    QFETCH(RecordKind, kind);
    QFETCH(QString, label);
    QFETCH(RecordPlace, place);
    QFETCH(QString, line);

    const std::optional<QString> made = recordLine(kind, label, place);
    // A refusal is an empty optional, mapped here to the empty string that marks it in the table.
    QCOMPARE(made.value_or(QString()), line);

    // Through the files: a refused place leaves the file untouched, an accepted one reads back.
    FixtureFolder fixture;
    const QString file = fixture.filePath(QStringLiteral("Records.rec"));
    const QByteArray before = crlfBytes({QStringLiteral("old=T>M>1>t")});
    fixture.writeBytes(QStringLiteral("Records.rec"), before);
    const bool written = kind == RecordKind::Journal ? prependJournalEntry(file, label, place)
                                                     : AppendBookmark(file, label, place);
    QCOMPARE(written, !line.isEmpty());
    if (!written) {
        QCOMPARE(fixture.readBytes(QStringLiteral("Records.rec")), before);
        return;
    }
    const std::optional<RecordPlace> back = FindRecordPlace(file, label, kind);
    QVERIFY(back);
    QVERIFY(*back == place);
}

// The limit of 50 stops growth but does not shorten a longer file: 49 becomes 50, 50 stays 50, and
// 60 stays 60 because one old line leaves for the new one.
void TestRecords::journalKeepsFiftyNewestFirst_data()
{
    QTest::addColumn<int>("before");
    QTest::addColumn<int>("after");

    QTest::newRow("empty") << 0 << 1;
    QTest::newRow("49 grow to 50") << 49 << 50;
    QTest::newRow("the 51st pushes the oldest out") << 50 << 50;
    QTest::newRow("a longer file keeps its length") << 60 << 60;
}

void TestRecords::journalKeepsFiftyNewestFirst()
{
    QFETCH(int, before);
    QFETCH(int, after);

    FixtureFolder fixture;
    const QString journal = fixture.filePath(QStringLiteral("Journal.rec"));
    const QStringList old = numberedJournal(before);
    fixture.writeBytes(QStringLiteral("Journal.rec"), crlfBytes(old));
    const RecordPlace place{QStringLiteral("Библия"), QStringLiteral("Исход"), QStringLiteral("2"), {}};
    QVERIFY(prependJournalEntry(journal, QStringLiteral("Исход > 2"), place));

    const QStringList lines = readRecordLines(journal);
    QCOMPARE(lines.size(), after);
    QCOMPARE(lines.first(), QStringLiteral("Исход > 2=Библия>Исход>2"));
    // The old lines must follow in unchanged order, less those dropped from the end. With 50
    // before, old.mid(0, 49) leaves out only number 50; with none before, both sides are empty.
    QCOMPARE(lines.mid(1), old.mid(0, after - 1));
}

// Appending rewrites the whole file, so the lone CR and the unfinished last line of the old
// content come out with CR LF. Without that last break the new bookmark would run on into
// "second".
void TestRecords::appendsBookmarkAtTheEnd()
{
    FixtureFolder fixture;
    const QString bookmarks = fixture.filePath(QStringLiteral("Bkmarks.rec"));
    fixture.writeBytes(QStringLiteral("Bkmarks.rec"), QByteArray("first=T>M>1>a\rsecond=T>M>2>b"));
    const RecordPlace place{QStringLiteral("Библия"), QStringLiteral("Бытие"), QStringLiteral("1"), QStringLiteral("В начале")};
    QVERIFY(AppendBookmark(bookmarks, QStringLiteral("Библия > В начале"), place));
    // The same bookmark is added again on purpose: duplicates are kept, not merged.
    QVERIFY(AppendBookmark(bookmarks, QStringLiteral("Библия > В начале"), place));

    QCOMPARE(fixture.readBytes(QStringLiteral("Bkmarks.rec")),
             crlfBytes({QStringLiteral("first=T>M>1>a"), QStringLiteral("second=T>M>2>b"),
                        QStringLiteral("Библия > В начале=Библия>Бытие>1>В начале"),
                        QStringLiteral("Библия > В начале=Библия>Бытие>1>В начале")}));
}

// The index counts lines from 0, the same count readRecordLabels uses for its list, and does not
// depend on what a line contains.
void TestRecords::deletesOneBookmarkLine_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("index");
    QTest::addColumn<QByteArray>("expected");

    const QByteArray three("a=T>M>1>x\r\nb=T>M>2>y\r\nc=T>M>3>z\r\n");
    QTest::newRow("first") << three << 0 << QByteArray("b=T>M>2>y\r\nc=T>M>3>z\r\n");
    QTest::newRow("middle, and no other") << three << 1 << QByteArray("a=T>M>1>x\r\nc=T>M>3>z\r\n");
    QTest::newRow("last") << three << 2 << QByteArray("a=T>M>1>x\r\nb=T>M>2>y\r\n");
    QTest::newRow("the only one leaves an empty file") << QByteArray("a=T>M>1>x\r\n") << 0 << QByteArray();
    // Nothing is removed, yet the file is rewritten: the lone LF becomes CR LF and the last line
    // gains a break.
    QTest::newRow("-1 writes back unchanged, with CR LF after every line")
        << QByteArray("a=T>M>1>x\nb=T>M>2>y") << -1 << QByteArray("a=T>M>1>x\r\nb=T>M>2>y\r\n");
    QTest::newRow("past the end removes nothing") << three << 3 << three;
    // Index 1 is the empty line itself. If empty lines were skipped in counting, c=3 would be
    // deleted instead.
    QTest::newRow("an empty line counts as a line") << QByteArray("a=1\r\n\r\nc=3\r\n") << 1
                                                    << QByteArray("a=1\r\nc=3\r\n");
}

void TestRecords::deletesOneBookmarkLine()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, index);
    QFETCH(QByteArray, expected);

    FixtureFolder fixture;
    fixture.writeBytes(QStringLiteral("Bkmarks.rec"), bytes);
    DeleteBookmark(fixture.filePath(QStringLiteral("Bkmarks.rec")), index);
    QCOMPARE(fixture.readBytes(QStringLiteral("Bkmarks.rec")), expected);
}

// A write that fails must report an error, leave the old bytes in place and add no file beside the
// journal. The same change must then succeed once the obstacle is gone.
void TestRecords::failedWriteKeepsTheOldFile()
{
    FixtureFolder fixture;
    const QString journal = fixture.filePath(QStringLiteral("Journal.rec"));
    const QByteArray old = crlfBytes(numberedJournal(3));
    fixture.writeBytes(QStringLiteral("Journal.rec"), old);
    const RecordPlace place{QStringLiteral("Библия"), QStringLiteral("Исход"), QStringLiteral("2"), {}};

    QString error;
    {
        // The limit lives only in this inner block, so it is gone before the file is checked and
        // the entry is tried again.
        const FileSizeLimit fullDisk(16);
        error = errorOf([&] { (void)prependJournalEntry(journal, QStringLiteral("Исход > 2"), place); });
    }
    QCOMPARE(error, QStringLiteral("Unable to write to %1").arg(QDir::toNativeSeparators(journal)));
    QCOMPARE(fixture.readBytes(QStringLiteral("Journal.rec")), old);
    // A leftover partial or temporary file would appear as a second name in this list.
    QCOMPARE(QDir(fixture.path()).entryList(QDir::Files), QStringList{QStringLiteral("Journal.rec")});

    QVERIFY(prependJournalEntry(journal, QStringLiteral("Исход > 2"), place));
    QCOMPARE(readRecordLines(journal).size(), 4);
}

// Mixes 10000 short lines, one very long label, odd bytes and a NUL in a single file, to show that
// size and damage neither stop the reader nor shift the line positions.
void TestRecords::loadsLargeAndBrokenFiles()
{
    FixtureFolder fixture;
    QByteArray bytes;
    for (int i = 0; i < 10000; ++i)
        bytes += QByteArray("label ") + QByteArray::number(i) + (i % 3 == 0 ? "" : "=T>M>1") + "\r\n";
    bytes += QByteArray(2'000'000, 'x') + "=T>M>1\r\n";
    bytes += "tail=T>M>2\r\n";
    // 0x98 is the one byte CP1251 leaves unassigned. It still has to survive decoding and
    // encoding, as the check after the rewrite shows.
    bytes += QByteArray("\xff\xfe\x01\x7f=\x80>\x98>\r\n");
    // The length 32 keeps the bytes behind the NUL. "after" is still read with its place, while
    // "junk" and the "hidden" line lie beyond the end of the text.
    bytes += QByteArray("after=T>M>3\0junk\r\nhidden=T>M>4\r\n", 32);
    fixture.writeBytes(QStringLiteral("Journal.rec"), bytes);
    const QString journal = fixture.filePath(QStringLiteral("Journal.rec"));

    const QStringList labels = readRecordLabels(journal);
    // 10000 numbered lines, the long one, "tail", the odd bytes and "after" make 10004.
    QCOMPARE(labels.size(), 10004);
    QCOMPARE(labels.at(0), QString());
    QCOMPARE(labels.at(1), QStringLiteral("label 1"));
    QCOMPARE(labels.at(10000).size(), 2'000'000);
    QCOMPARE(labels.at(10001), QStringLiteral("tail"));
    QCOMPARE(labels.at(10003), QStringLiteral("after"));
    QCOMPARE(FindRecordPlace(journal, QStringLiteral("TAIL"), RecordKind::Journal)->partText, QStringLiteral("2"));
    QVERIFY(!FindRecordPlace(journal, QStringLiteral("hidden"), RecordKind::Journal));
    QVERIFY(!FindRecordPlace(journal, QStringLiteral("label 3"), RecordKind::Journal));

    // Rewriting keeps every line the program sees, bytes outside ASCII included.
    QVERIFY(prependJournalEntry(journal, QStringLiteral("new"), {QStringLiteral("T"), QStringLiteral("M"), QStringLiteral("1"), {}}));
    const QByteArray written = fixture.readBytes(QStringLiteral("Journal.rec"));
    // "label 0" returns without an added =, so lines that hold no place are carried over as they
    // are.
    QVERIFY(written.startsWith("new=T>M>1\r\nlabel 0\r\nlabel 1=T>M>1\r\n"));
    QVERIFY(written.contains(QByteArray("\xff\xfe\x01\x7f=\x80>\x98>\r\n")));
    // The journal is already over its limit, so one line goes in and the last one, "after", drops
    // out; the count stays at 10004.
    QCOMPARE(readRecordLabels(journal).size(), 10004);
}

void TestRecords::damagedFileIsKeptBeforeItsFirstRewrite_data()
{
    // Qt Test turns the plain literals streamed into the rows below into QString, which is why the
    // column has that type.
    QTest::addColumn<QString>("change");
    QTest::newRow("journal entry") << "journal";
    QTest::newRow("new bookmark") << "append";
    QTest::newRow("deleted bookmark") << "delete";
}

void TestRecords::damagedFileIsKeptBeforeItsFirstRewrite()
{
    QFETCH(QString, change);
    FixtureFolder fixture;
    MessageRecorder messages;
    static const char bytes[] = "first=T>M>1\r\nsecond\0=T>M>2\r\nlost=T>M>3\r\n";
    // sizeof counts the literal's closing NUL, and taking 1 off drops that one while keeping the
    // NUL after "second". Building the array from the pointer alone would stop there.
    const QByteArray damaged(bytes, sizeof bytes - 1);
    fixture.writeBytes(QStringLiteral("Bkmarks.rec"), damaged);
    // This takes the first backup name, so the copy must go to the next free one, .1.bak.
    fixture.writeBytes(QStringLiteral("Bkmarks.rec.bak"), "an older backup\r\n");
    const QString file = fixture.filePath(QStringLiteral("Bkmarks.rec"));
    // The text has to be empty for the journal, because a journal place with bookmark text is
    // refused and nothing would be written.
    const RecordPlace place{QStringLiteral("T"), QStringLiteral("M"), QStringLiteral("9"),
                            change == "journal" ? QString() : QStringLiteral("x")};

    // A failing QVERIFY in here returns from the lambda only; the test is marked as failed but
    // runs on. Index 5 lies past the two readable lines, so the delete case rewrites the file
    // without removing one.
    const auto changeOnce = [&] {
        if (change == "journal")
            QVERIFY(prependJournalEntry(file, QStringLiteral("new"), place));
        else if (change == "append")
            QVERIFY(AppendBookmark(file, QStringLiteral("new"), place));
        else
            DeleteBookmark(file, 5);
    };
    changeOnce();
    // The program still reads up to the NUL byte; the whole old file is beside it, an older
    // backup untouched, and the user is told where.
    QCOMPARE(fixture.readBytes(QStringLiteral("Bkmarks.rec.1.bak")), damaged);
    QCOMPARE(fixture.readBytes(QStringLiteral("Bkmarks.rec.bak")), QByteArray("an older backup\r\n"));
    // contains() suits the three kinds of change: the journal entry lands before these lines, the
    // appended bookmark after them, and the deletion adds nothing.
    QVERIFY(fixture.readBytes(QStringLiteral("Bkmarks.rec")).contains("first=T>M>1\r\nsecond\r\n"));
    QVERIFY(!fixture.readBytes(QStringLiteral("Bkmarks.rec")).contains("lost"));
    QCOMPARE(messages.texts(), QStringList{DamagedRecordFileMessage.arg(file, fixture.filePath(QStringLiteral("Bkmarks.rec.1.bak")))});

    // Once rewritten the file holds no NUL byte: no further copy, no further message.
    changeOnce();
    QVERIFY(!QFileInfo::exists(fixture.filePath(QStringLiteral("Bkmarks.rec.2.bak"))));
    QCOMPARE(messages.texts().size(), 1);
}

// The guiless main creates a QCoreApplication, so no display is needed. The moc file has to be
// included at the end because a class with Q_OBJECT is defined in this source file and not in a
// header.
QTEST_GUILESS_MAIN(TestRecords)
#include "test_records.moc"
