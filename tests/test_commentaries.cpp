// SPDX-License-Identifier: GPL-2.0-or-later
#include "fixture_folder.h"

#include "commentaries/commentary_file.h"
#include "common/cp1251.h"

#include <QtTest>

namespace {

// Checks how a part's commentary is found on disk and cut out of its file, without any window.
// CommentaryFilePath is tested alone, with a root that need not exist, while ReadPartCommentary
// runs on files that each test writes into its own FixtureFolder. Three outcomes are kept apart: a
// text, an empty text when the file is there but the part cannot be cut from it, and no value when
// no file may be used or none is found.
const QString Module = QStringLiteral("tolk");

// "-" in a table stands for "no commentary file".
QString orNone(const std::optional<QByteArray>& text)
{
    // An empty commentary stays an empty string, so a table can tell "file found, nothing to show"
    // from "no file".
    return text ? fromCp1251(*text) : QStringLiteral("-");
}

} // namespace

class TestCommentaries final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void onlyBookCodesNameAFile_data();
    void onlyBookCodesNameAFile();
    void cutsPartsAsTheBookText_data();
    void cutsPartsAsTheBookText();
    void readsUpToTheCommentaryCap_data();
    void readsUpToTheCommentaryCap();
    void nulByteEndsTheText();
    void missingOrForeignFileIsNoCommentary();
};

void TestCommentaries::onlyBookCodesNameAFile_data()
{
    QTest::addColumn<QString>("commentary");
    QTest::addColumn<QString>("bookCode");
    QTest::addColumn<QString>("path");

    QTest::newRow("first book") << Module << "01" << "P/Comment\\tolk\\01.txt";
    QTest::newRow("last book") << Module << "66" << "P/Comment\\tolk\\66.txt";
    // Codes 01 to 66 with exactly two digits give a path. 00 and 67 lie just outside the range,
    // while 1 and 001 have a value inside it but the wrong length.
    QTest::newRow("zero") << Module << "00" << "-";
    QTest::newRow("beyond the canon") << Module << "67" << "-";
    QTest::newRow("one digit") << Module << "1" << "-";
    QTest::newRow("three digits") << Module << "001" << "-";
    QTest::newRow("empty") << Module << "" << "-";
    QTest::newRow("blank before") << Module << " 01" << "-";
    // Used as a path, this code would climb from the module folder to Comment\01.txt.
    QTest::newRow("parent folder") << Module << "..\\01" << "-";
    QTest::newRow("absolute path") << Module << "/etc/passwd" << "-";
    QTest::newRow("no commentary module bound") << "" << "01" << "-";
}

void TestCommentaries::onlyBookCodesNameAFile()
{
    QFETCH(QString, commentary);
    QFETCH(QString, bookCode);
    const std::optional<QString> path = CommentaryFilePath(QStringLiteral("P/"), commentary, bookCode);
    QTEST(path.value_or(QStringLiteral("-")), "path");
}

void TestCommentaries::cutsPartsAsTheBookText_data()
{
    QTest::addColumn<QString>("label");
    QTest::addColumn<bool>("isLast");
    QTest::addColumn<QString>("nextLabel");
    QTest::addColumn<QString>("commentary");

    QTest::newRow("introduction is after <0>") << "*" << false << "1" << "Вступление";
    // writeText stores \n as \r\n, hence the \r\n expected here. The break in front of the next
    // marker is dropped with the marker, the inner one stays.
    QTest::newRow("middle part keeps its inner line breaks") << "1" << false << "2"
                                                             << "О первой главе\r\nещё строка";
    QTest::newRow("part before an empty one") << "2" << false << "3" << "";
    QTest::newRow("last part runs to the end of the file") << "4" << true << "" << "О четвёртой\r\n";
    // With isLast set no end marker is looked for, so <4> comes out as part of the text.
    QTest::newRow("last entry of a shorter part list") << "3" << true << ""
                                                       << "О третьей\r\n<4>\r\nО четвёртой\r\n";
    QTest::newRow("part's own marker missing") << "9" << true << "" << "";
    // Without its end marker a part that is not the last gives an empty text, not the rest of the
    // file.
    QTest::newRow("next part's marker missing") << "1" << false << "7" << "";
    QTest::newRow("no part selected") << "" << true << "" << "";
}

void TestCommentaries::cutsPartsAsTheBookText()
{
    QFETCH(QString, label);
    QFETCH(bool, isLast);
    QFETCH(QString, nextLabel);
    FixtureFolder folder;
    folder.writeText(QStringLiteral("Comment/tolk/40.txt"),
                     QStringLiteral("Предисловие, не входящее ни в одну главу\n<0>\nВступление\n<1>\n"
                                    "О первой главе\nещё строка\n<2>\n<3>\nО третьей\n<4>\nО четвёртой\n"));
    const std::optional<QByteArray> text =
        ReadPartCommentary(folder.path(), Module, QStringLiteral("40"), label, isLast, nextLabel);
    QTEST(orNone(text), "commentary");
}

// Part 1 fills the file past the book text cap, part 2 starts before the commentary cap and
// part 3 lies beyond it.
void TestCommentaries::readsUpToTheCommentaryCap_data()
{
    QTest::addColumn<QString>("label");
    QTest::addColumn<bool>("isLast");
    QTest::addColumn<QString>("nextLabel");
    // The column type has to be that of text->size(), because QTEST fetches the expected value as
    // the type of the actual one.
    QTest::addColumn<qsizetype>("size");
    QTest::addColumn<QByteArray>("start");

    QTest::newRow("next marker past the book text cap") << "1" << false << "2" << qsizetype(1200000)
                                                        << QByteArray("xxxx");
    // 1500001 bytes are read and part 2 starts at 1200012, which leaves 299989 of its 299998 y's.
    QTest::newRow("last part cut at the cap") << "2" << true << "" << qsizetype(1500001 - 1200012)
                                              << QByteArray("yyyy");
    QTest::newRow("next marker beyond the cap") << "2" << false << "3" << qsizetype(0) << QByteArray();
}

void TestCommentaries::readsUpToTheCommentaryCap()
{
    QFETCH(QString, label);
    QFETCH(bool, isLast);
    QFETCH(QString, nextLabel);
    FixtureFolder folder;
    QByteArray file = "<1>\r\n" + QByteArray(1200000, 'x') + "\r\n<2>\r\n";  // part 2 starts at 1200012
    // The y's end at offset 1500010, so after the line break <3> starts at 1500012, behind the
    // last byte read.
    file += QByteArray(1500010 - file.size(), 'y') + "\r\n<3>\r\nzzzz";
    folder.writeBytes(QStringLiteral("Comment/tolk/19.txt"), file);

    const std::optional<QByteArray> text =
        ReadPartCommentary(folder.path(), Module, QStringLiteral("19"), label, isLast, nextLabel);
    // Even the part whose end marker is out of reach must give a value, of size 0, since the file
    // exists.
    QVERIFY(text);
    QTEST(text->size(), "size");
    QFETCH(QByteArray, start);
    QVERIFY(text->startsWith(start));
    QVERIFY(!text->contains('z'));
}

void TestCommentaries::nulByteEndsTheText()
{
    FixtureFolder folder;
    // The size is given because the array would otherwise end at the NUL: 5 bytes of marker line,
    // 5 of text, 7 up to the end of the <2> line and 2 for "ef" make 19.
    folder.writeBytes(QStringLiteral("Comment/tolk/01.txt"), QByteArray("<1>\r\nab\0cd\r\n<2>\r\nef", 19));
    const auto read = [&](bool isLast) {
        return orNone(ReadPartCommentary(folder.path(), Module, QStringLiteral("01"), QStringLiteral("1"), isLast,
                                         QStringLiteral("2")));
    };
    QCOMPARE(read(true), QStringLiteral("ab"));
    // <2> stands behind the NUL and so does not count as found, which leaves the part empty.
    QCOMPARE(read(false), QString());
}

void TestCommentaries::missingOrForeignFileIsNoCommentary()
{
    FixtureFolder folder;
    // Lies beside the module folder: "..\01" would reach it, and plain "01" must not fall back to
    // it.
    folder.writeText(QStringLiteral("Comment/01.txt"), QStringLiteral("<1>\nне из модуля\n"));
    // Folder and extension differ in letter case from the path that is asked for, and the file
    // must still be found.
    folder.writeText(QStringLiteral("Comment/TOLK/02.TXT"), QStringLiteral("<1>\nиз модуля\n"));
    const auto read = [&](const QString& bookCode) {
        return orNone(ReadPartCommentary(folder.path(), Module, bookCode, QStringLiteral("1"), true, QString()));
    };
    QCOMPARE(read(QStringLiteral("03")), QStringLiteral("-"));
    QCOMPARE(read(QStringLiteral("..\\01")), QStringLiteral("-"));
    QCOMPARE(read(QStringLiteral("01")), QStringLiteral("-"));
    QCOMPARE(read(QStringLiteral("02")), QStringLiteral("из модуля\r\n"));
}

QTEST_GUILESS_MAIN(TestCommentaries)
#include "test_commentaries.moc"
