// SPDX-License-Identifier: GPL-2.0-or-later
#include "fixture_folder.h"
#include "write_failures.h"

#include "common/cp1251.h"
#include "dictionaries/article_lookup.h"
#include "dictionaries/literal_scan.h"
#include "dictionaries/type_ahead.h"
#include "dictionaries/word_list.h"

#include <QRandomGenerator>
#include <QtTest>

namespace {

// Draws the length first and then one letter for each position, so a seeded generator gives the
// same words in the same order on each run. The alphabet must not be empty once a length above 0
// is drawn.
QString randomWord(QRandomGenerator& random, const QString& alphabet, int maxLength)
{
    QString word;
    // bounded() leaves out its upper limit, hence the + 1: a maxLength of 6 gives lengths 0 to 6,
    // and the empty word is a possible result.
    const int length = random.bounded(maxLength + 1);
    for (int i = 0; i < length; ++i)
        word += alphabet[random.bounded(int(alphabet.size()))];
    return word;
}

// Looks up words[index] the way a word list is used: the article's end is sought with the help of
// the headword that follows in the list. For {"Ад", "Бог"} index 0 passes "Бог" as the next
// headword, while index 1 passes nullopt, which means the last article. The index must lie inside
// the list.
std::optional<QString> lookUp(const QByteArray& text, const QStringList& words, int index)
{
    const std::optional<QString> next =
        index + 1 < words.size() ? std::optional<QString>(words[index + 1]) : std::nullopt;
    return findArticle(text, words[index], next);
}

} // namespace

// Qt Test runs the private slots in the order of their declaration, and a slot with a _data twin
// once for each row of that table. No test leaves state for another: those that need files make
// their own fixture folder.
class TestDictionaries final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void readsWordList_data();
    void readsWordList();
    void unreadableFilesAreCannotOpen();
    void typeAhead_data();
    void typeAhead();
    void typeAheadAgreesWithLiteralScan();
    void findsArticle_data();
    void findsArticle();
    void capAndNulEndTheArticles();
};

void TestDictionaries::readsWordList_data()
{
    // QFETCH finds a column by its name and checks its type, so these names and types must agree
    // with the ones in readsWordList().
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("CR LF, final break adds nothing") << QByteArray("a\r\nb\r\n") << QStringList{"a", "b"};
    QTest::newRow("LF and CR") << QByteArray("a\nb\rc") << QStringList{"a", "b", "c"};
    // Four breaks end four lines, so there are four headwords. What follows the last break is
    // empty and adds no fifth one.
    QTest::newRow("empty lines are empty headwords")
        << QByteArray("a\r\n\r\nb\r\n\r\n") << QStringList{"a", "", "b", ""};
    QTest::newRow("a lone break is one empty headword") << QByteArray("\r\n") << QStringList{""};
    // The length is given because a QByteArray made from a plain literal would stop at the first
    // NUL, and the reader would not meet the text behind it. The nine characters and the literal's
    // own terminator make 10 bytes.
    QTest::newRow("NUL ends the text") << QByteArray("a\r\nb\0c\r\nd", 10) << QStringList{"a", "b"};
    QTest::newRow("CP1251, file order kept")
        << toCp1251(QStringLiteral("Ёж\r\nАвраам\r\napple")) << QStringList{"Ёж", "Авраам", "apple"};
    QTest::newRow("empty file") << QByteArray() << QStringList();
}

void TestDictionaries::readsWordList()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, expected);
    FixtureFolder fixture;
    fixture.writeBytes(QStringLiteral("Words.txt"), bytes);
    QCOMPARE(readWordList(fixture.filePath(QStringLiteral("Words.txt"))), expected);
}

// Both readers are given a path that does not exist and a path that is a folder. The two cases
// must end in the same message, with the path as it was passed and no full stop after it.
void TestDictionaries::unreadableFilesAreCannotOpen()
{
    FixtureFolder fixture;
    fixture.makeFolder(QStringLiteral("folder"));
    for (const QString& name : {QStringLiteral("missing"), QStringLiteral("folder")}) {
        const QString path = fixture.filePath(name);
        const QString expected = QStringLiteral("Cannot open file ") + path;
        QCOMPARE(errorOf([&] { readWordList(path); }), expected);
        QCOMPARE(errorOf([&] { readArticleText(path); }), expected);
    }
}

void TestDictionaries::typeAhead_data()
{
    QTest::addColumn<QStringList>("headwords");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("expected");

    // The rows below count positions in this list: Бог 0, Авраам 1, авва 2, Ав 3, Ёж 4, ель 5.
    // Typing "ё" has to give 4 and not 5, so Ё and ё are one letter but е is another.
    const QStringList russian = {"Бог", "Авраам", "авва", "Ав", "Ёж", "ель"};
    QTest::newRow("а finds А or а, first in list order") << russian << "а" << 1;
    QTest::newRow("А finds the same") << russian << "А" << 1;
    QTest::newRow("case of the headword does not count") << russian << "АВВ" << 2;
    QTest::newRow("Ё and ё") << russian << "ё" << 4;
    QTest::newRow("no headword has the prefix") << russian << "Авраамы" << -1;
    // "Ав" is the beginning of the typed "Авр", not the other way round, so row 0 is passed over
    // and the answer is 2.
    QTest::newRow("a shorter headword never matches") << QStringList{"Ав", "рай", "Авр"} << "Авр" << 2;
    // An exact match has no precedence: "ав" equals headword 3 but also begins headword 1, which
    // stands earlier.
    QTest::newRow("whole headword typed") << russian << "ав" << 1;
    QTest::newRow("empty text selects the first") << russian << "" << 0;
    QTest::newRow("empty list") << QStringList() << "" << -1;
    QTest::newRow("empty headword is matched by the empty text only") << QStringList{"", "а"} << "а" << 1;
    QTest::newRow("Latin case") << QStringList{"apple", "Banana", "band"} << "BAND" << 2;
    QTest::newRow("Latin A is not Cyrillic А") << QStringList{"Abba"} << "А" << -1;
    // The typed text ends in a space. "1-й" is too short to hold it, while "1-Й раз" matches: Й
    // equals й, and digit, hyphen and space are compared as they are.
    QTest::newRow("other characters compare exactly") << QStringList{"1-й", "1-Й раз"} << "1-й " << 1;
}

void TestDictionaries::typeAhead()
{
    QFETCH(QStringList, headwords);
    QFETCH(QString, typed);
    QFETCH(int, expected);
    // The expected row is cast because QCOMPARE wants both sides of one type. The same expectation
    // is then put to literalScan, so the table also vouches for the yardstick of the random test
    // below.
    QCOMPARE(TypeAheadIndex(headwords).firstStartingWith(typed), qsizetype(expected));
    QCOMPARE(literalScan(headwords, typed), qsizetype(expected));
}

void TestDictionaries::typeAheadAgreesWithLiteralScan()
{
    // A small alphabet of both cases, so prefixes repeat and collide.
    const QString alphabet = QStringLiteral("aAbBаАбБёЁ-");
    // The fixed seed makes a failure repeatable. There are 200 lists with 30 typed texts for each,
    // 6000 comparisons in all.
    QRandomGenerator random(1207);
    for (int round = 0; round < 200; ++round) {
        QStringList headwords;
        // 0 to 59 headwords, so an empty list may come up too, for which both searches must agree
        // as well.
        const int count = random.bounded(60);
        for (int i = 0; i < count; ++i)
            headwords.append(randomWord(random, alphabet, 6));
        const TypeAheadIndex index(headwords);
        for (int k = 0; k < 30; ++k) {
            QString typed = randomWord(random, alphabet, 4);
            // About half of the typed texts are cut from a real headword, since purely random ones
            // would often match nothing. The isEmpty() test must come first: there is no headword
            // to pick from an empty list. left() gets 0 to 6, from the empty text up to a whole
            // headword.
            if (!headwords.isEmpty() && random.bounded(2) == 0)
                typed = headwords[random.bounded(int(headwords.size()))].left(random.bounded(7));
            QCOMPARE(index.firstStartingWith(typed), literalScan(headwords, typed));
        }
    }
}

void TestDictionaries::findsArticle_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("words");
    QTest::addColumn<int>("index");
    QTest::addColumn<bool>("found");
    QTest::addColumn<QString>("expected");

    const QString two = QStringLiteral("#Ад\r\nтекст один\r\n#Бог\r\nтекст два\r\n");
    const QStringList adBog = {"Ад", "Бог"};
    QTest::newRow("headword first, CR LF before the next marker dropped")
        << two << adBog << 0 << true << "Ад\r\nтекст один";
    QTest::newRow("last headword keeps the final break") << two << adBog << 1 << true << "Бог\r\nтекст два\r\n";
    QTest::newRow("text before the first marker belongs to no article")
        << "Словарь\r\n" + two << adBog << 0 << true << "Ад\r\nтекст один";
    QTest::newRow("last marker at the very end") << QStringLiteral("#Ад\r\nx\r\n#Бог") << adBog << 1 << true
                                                 << "Бог";
    // With single-character breaks only one character is dropped before the next marker; dropping
    // two here would cost the article its "x".
    QTest::newRow("LF lines") << QStringLiteral("#Ад\nx\n#Бог\ny") << adBog << 0 << true << "Ад\nx";
    QTest::newRow("CR lines") << QStringLiteral("#Ад\rx\r#Бог\ry") << adBog << 0 << true << "Ад\rx";

    const QString abraham = QStringLiteral("#Авраам\r\nотец\r\n#Авр\r\nсокращение\r\n");
    const QStringList abrahamFirst = {"Авраам", "Авр"};
    QTest::newRow("Авраам before Авр: Авраам ends at Авр's own marker")
        << abraham << abrahamFirst << 0 << true << "Авраам\r\nотец";
    // "#Авр" also occurs at offset 0, as the beginning of "#Авраам". The occurrence that fills its
    // whole line must win over the earlier one.
    QTest::newRow("Авраам before Авр: Авр finds its own marker")
        << abraham << abrahamFirst << 1 << true << "Авр\r\nсокращение\r\n";
    const QString abr = QStringLiteral("#Авр\r\nсокращение\r\n#Авраам\r\nотец\r\n");
    const QStringList abrFirst = {"Авр", "Авраам"};
    QTest::newRow("Авр before Авраам: Авр") << abr << abrFirst << 0 << true << "Авр\r\nсокращение";
    QTest::newRow("Авр before Авраам: Авраам") << abr << abrFirst << 1 << true << "Авраам\r\nотец\r\n";
    // No line consists of "#Авр" alone here, so the search falls back to the first place where the
    // characters occur, which is inside "#Авраам". As the last headword it then runs to the end of
    // the text.
    QTest::newRow("without a marker of its own the first occurrence counts")
        << QStringLiteral("#Авраам\r\nотец\r\n#Авр. см. выше\r\n") << abrahamFirst << 1 << true
        << "Авраам\r\nотец\r\n#Авр. см. выше\r\n";
    QTest::newRow("next headword quoted inside the article is passed over")
        << QStringLiteral("#Ад\r\nсм. #Бога\r\nещё\r\n#Бог\r\nb") << adBog << 0 << true << "Ад\r\nсм. #Бога\r\nещё";
    // No line is exactly "#Бог", so the occurrence inside "#Бога" ends the article. The two
    // characters before it are taken off as if they were CR LF; here they are the full stop and
    // the space, which leaves "см".
    QTest::newRow("next marker only inside a line: two characters dropped before it")
        << QStringLiteral("#Ад\r\nсм. #Бога\r\n") << adBog << 0 << true << "Ад\r\nсм";

    QTest::newRow("marker absent: no article, not the start of the file")
        << two << QStringList{"Век", "Бог"} << 0 << false << "";
    QTest::newRow("letter case of the marker counts") << two << QStringList{"ад"} << 0 << false << "";
    QTest::newRow("next marker absent: ends before the next article")
        << QStringLiteral("#Ад\r\nx\r\n#Век\r\nz\r\n") << QStringList{"Ад", "Бог", "Век"} << 0 << true << "Ад\r\nx";
    QTest::newRow("next marker absent and no later article: to the end")
        << QStringLiteral("#Ад\r\nx\r\n") << adBog << 0 << true << "Ад\r\nx\r\n";
    QTest::newRow("next marker before the article: ends before the next article")
        << QStringLiteral("#Бог\r\ny\r\n#Ад\r\nx\r\n#Век\r\n") << adBog << 0 << true << "Ад\r\nx";
    // The next headword equals the one looked up, so its marker has to be sought behind the
    // article's own marker. Found at the same place, it would leave no article at all.
    QTest::newRow("a repeated headword ends at its twin")
        << QStringLiteral("#Ад\r\nx\r\n#Ад\r\ny\r\n#Бог\r\n") << QStringList{"Ад", "Ад", "Бог"} << 0 << true
        << "Ад\r\nx";
    QTest::newRow("adjacent markers give the headword alone")
        << QStringLiteral("#Ад\r\n#Бог\r\ny") << adBog << 0 << true << "Ад";
}

void TestDictionaries::findsArticle()
{
    QFETCH(QString, text);
    QFETCH(QStringList, words);
    QFETCH(int, index);
    QFETCH(bool, found);
    QFETCH(QString, expected);
    const std::optional<QString> article = lookUp(toCp1251(text), words, index);
    QCOMPARE(article.has_value(), found);
    // Rows without an article hold an empty expected text, which is not compared; reading the
    // empty optional would be undefined.
    if (found)
        QCOMPARE(*article, expected);
}

void TestDictionaries::capAndNulEndTheArticles()
{
    FixtureFolder fixture;
    // Ад at the start; Бог's article runs up to the cap, which cuts Век's marker; Дом lies
    // beyond it.
    QByteArray big = toCp1251(QStringLiteral("#Ад\r\nпервая\r\n#Бог\r\n"));
    // The text so far is 19 bytes long, so ArticlesCap - 23 letters b bring it to ArticlesCap - 4.
    // The four bytes left under the cap are CR, LF, "#" and "В".
    big.append(QByteArray(ArticlesCap - 4 - big.size(), 'b'));
    big.append(toCp1251(QStringLiteral("\r\n#Век\r\nz\r\n#Дом\r\nd\r\n")));
    fixture.writeBytes(QStringLiteral("Articles.txt"), big);
    const QByteArray text = readArticleText(fixture.filePath(QStringLiteral("Articles.txt")));
    QCOMPARE(text.size(), qsizetype(ArticlesCap));

    const QStringList words = {"Ад", "Бог", "Век", "Дом"};
    QCOMPARE(lookUp(text, words, 0), std::optional<QString>(QStringLiteral("Ад\r\nпервая")));
    const std::optional<QString> bog = lookUp(text, words, 1);
    QVERIFY(bog.has_value());
    // Five bytes for "Бог" and its CR LF plus ArticlesCap - 23 letters b make ArticlesCap - 18.
    // The cut "#В" is not the marker of "Век", yet it still ends this article as the beginning of
    // a later one.
    QCOMPARE(bog->size(), qsizetype(ArticlesCap - 18));
    QVERIFY(bog->startsWith(QStringLiteral("Бог\r\nbbb")) && bog->endsWith(QStringLiteral("bbb")));
    QCOMPARE(lookUp(text, words, 2), std::nullopt);
    QCOMPARE(lookUp(text, words, 3), std::nullopt);
    // With no next headword the article runs to the end of the text read. The last four bytes now
    // belong to it, which gives ArticlesCap - 14.
    const std::optional<QString> lastBog = lookUp(text, {"Ад", "Бог"}, 1);
    QVERIFY(lastBog.has_value());
    QCOMPARE(lastBog->size(), qsizetype(ArticlesCap - 14));
    QVERIFY(lastBog->endsWith(QStringLiteral("b\r\n#В")));

    fixture.writeBytes(QStringLiteral("nul.txt"), toCp1251(QStringLiteral("#Ад\r\nx")) + QByteArray(1, '\0') +
                                                     toCp1251(QStringLiteral("\r\n#Бог\r\ny")));
    const QByteArray cut = readArticleText(fixture.filePath(QStringLiteral("nul.txt")));
    QCOMPARE(lookUp(cut, {"Ад", "Бог"}, 0), std::optional<QString>(QStringLiteral("Ад\r\nx")));
    // Бог's marker is in the file but behind the NUL, so it does not exist for the lookup.
    QCOMPARE(lookUp(cut, {"Ад", "Бог"}, 1), std::nullopt);
}

// These tests need no window, so the macro sets up a QCoreApplication and no display is required.
// The moc output is included below because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestDictionaries)
#include "test_dictionaries.moc"
