// SPDX-License-Identifier: GPL-2.0-or-later
#include "fixture_folder.h"
#include "settings_samples.h"
#include "window_session.h"

#include "app/main_window.h"
#include "app/options/options_dialog.h"
#include "common/handler_guard.h"
#include "common/ini_file.h"
#include "ui/multi_row_tab_strip.h"
#include "ui/rich_text_view.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTextCursor>
#include <QtTest>

namespace {

// The tests use positions in this list as row numbers of the window's word list: "Авраам" is 1,
// "Авр" is 2. The order matters, since "Авр" is the beginning of "Авраам" and comes after it.
const QStringList BibleWords = {"Ад", "Авраам", "Авр", "Бог", "apple"};
// The texts run parallel to BibleWords, row for row. Only the last one ends in a line break,
// because the break before a following marker is dropped and "apple" has no marker after it.
const QStringList BibleArticles = {"Ад\nместо мёртвых", "Авраам\nпраотец", "Авр\nсокращение", "Бог\nТворец",
                                   "apple\nяблоко\n"};

// Writes the three things a dictionary folder needs here: its title, its word list and its
// articles. The articles are written as they are given, so the caller puts in the "#" markers and
// keeps them in step with the words.
void writeDictionary(const FixtureFolder& fixture, const QString& folder, const QString& title,
                     const QStringList& words, const QString& articles)
{
    fixture.writeModuleTitle(QStringLiteral("Dic/"), folder, title);
    // One headword stands on each line. The break after the last one adds no empty headword.
    fixture.writeText(QStringLiteral("Dic/%1/Words.txt").arg(folder), words.join(QLatin1Char('\n')) + QLatin1Char('\n'));
    fixture.writeText(QStringLiteral("Dic/%1/Articles.txt").arg(folder), articles);
}

// "bib" (five headwords, one of them the beginning of another) is the stored dictionary;
// "small" has two headwords.
void writeLibrary(const FixtureFolder& fixture, const QString& casualWord = QStringLiteral("N"))
{
    // The settings are written first and name the dictionary by its title, not by its folder
    // "bib". The stored spelling is in lower case while the title written below has a capital; the
    // tests still expect "bib" to be open at the start.
    writeRecordsAndSettings(fixture, StoredSettings,
                            {{"Dictionaries", "Selected", "библейский"}, {"Dictionaries", "CasualWord", casualWord}});
    writeDictionary(fixture, QStringLiteral("bib"), QStringLiteral("Библейский"), BibleWords,
                    QStringLiteral("#Ад\nместо мёртвых\n#Авраам\nпраотец\n#Авр\nсокращение\n#Бог\nТворец\n"
                                   "#apple\nяблоко\n"));
    writeDictionary(fixture, QStringLiteral("small"), QStringLiteral("Малый"), {"Вера", "Жизнь"},
                    QStringLiteral("#Вера\nупование\n#Жизнь\nбытие\n"));
}

// Gives the text as the view holds it, with "\n" for a line break, which is why the expected
// articles are written that way.
QString article(const TGlOkno& window)
{
    return window.OblSlovStat->wholeText();
}

// Panel 0 of the status bar holds the word count of the dictionary.
QString wordCount(const TGlOkno& window)
{
    return window.statusPanels[0]->text();
}

// As a click on the tab does it.
void clickDictionaryTab(TGlOkno& window, int index)
{
    // Pending events are handled first, so that the tab strip has finished its layout before the
    // position of a tab is read. A click at an outdated position would hit another tab or none.
    QCoreApplication::processEvents();
    QTest::mouseClick(window.PerSlov, Qt::LeftButton, {}, window.PerSlov->tabRect(index).center());
}

void clickRow(QListWidget* list, int row)
{
    // The rectangle of an item is given in coordinates of the viewport. A row scrolled out of view
    // lies outside it, so it has to be brought into view before the click.
    list->scrollToItem(list->item(row));
    // The click goes to the viewport, not to the list itself, because the viewport is the widget
    // that receives the mouse events of an item view.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
}

// A seed whose first draw over `count` headwords is not the first headword, so that the random
// word can be told from the first headword's article.
quint32 seedDrawingPastTheFirst(int count, int& drawn)
{
    for (quint32 seed = 1;; ++seed) {
        drawn = int(QRandomGenerator(seed).bounded(count));
        if (drawn != 0)
            return seed;
    }
}

} // namespace

// Each test writes a library into a fixture folder, opens the real window over it through
// WindowSession, and works it with clicks and keys. The results are read from the word list, the
// article view, the status panel and the collected messages. The files have to be there before the
// session starts. The fixture is declared before the session, so the session is destroyed while
// its folder still exists.
class TestDictionariesWindow final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void changingDictionaryShowsListArticleAndCount();
    void twoFoldersWithOneTitleLoadTheFirst();
    void typingSelectsFirstMatch_data();
    void typingSelectsFirstMatch();
    void enterAndDoubleClickOpenTheSelectedArticle();
    void randomWordReachesEveryHeadword();
    void casualWordAtStartUp_data();
    void casualWordAtStartUp();
    void brokenDictionaryShowsNothing_data();
    void brokenDictionaryShowsNothing();
    void brokenDictionaryAtStartUpStillOpensTheBook();
    void settingsOkShowsTheSelectedArticleAgain();
};

void TestDictionariesWindow::changingDictionaryShowsListArticleAndCount()
{
    FixtureFolder fixture;
    writeLibrary(fixture);
    WindowSession session(fixture);
    QVERIFY(session.show());
    TGlOkno& window = session.window;

    // The state keeps the name of the folder, not the title shown on the tab.
    QCOMPARE(window.state.CurrentDictionary, QStringLiteral("bib"));
    QCOMPARE(entries(window.SpisSlov), BibleWords);
    // The first headword is selected and its article shown without anything done by the user.
    QCOMPARE(window.SpisSlov->currentRow(), 0);
    QCOMPARE(article(window), BibleArticles[0]);
    QCOMPARE(wordCount(window), QStringLiteral("Кол. слов: 5"));

    // The tab is sought by its caption, so the test does not depend on where the strip puts it.
    clickDictionaryTab(window, window.PerSlov->indexOfCaption(QStringLiteral("Малый")));
    QCOMPARE(window.state.CurrentDictionary, QStringLiteral("small"));
    QCOMPARE(entries(window.SpisSlov), (QStringList{"Вера", "Жизнь"}));
    QCOMPARE(window.SpisSlov->currentRow(), 0);
    QCOMPARE(article(window), QStringLiteral("Вера\nупование"));
    QCOMPARE(wordCount(window), QStringLiteral("Кол. слов: 2"));
    // The change must not have brought up a message.
    QCOMPARE(session.messages.texts(), QStringList());
}

void TestDictionariesWindow::twoFoldersWithOneTitleLoadTheFirst()
{
    FixtureFolder fixture;
    writeRecordsAndSettings(fixture, StoredSettings);
    writeDictionary(fixture, QStringLiteral("alpha"), QStringLiteral("Словарь"), {"Альфа"}, QStringLiteral("#Альфа\nа\n"));
    writeDictionary(fixture, QStringLiteral("beta"), QStringLiteral("Словарь"), {"Бета"}, QStringLiteral("#Бета\nб\n"));
    // A title that differs in letter case only is a title of its own.
    writeDictionary(fixture, QStringLiteral("gamma"), QStringLiteral("словарь"), {"Гамма"}, QStringLiteral("#Гамма\nг\n"));
    WindowSession session(fixture);
    QVERIFY(session.show());
    TGlOkno& window = session.window;
    QCOMPARE(window.state.DictionaryFolders, QStringLiteral("alpha;beta;gamma;"));

    // The folders are listed as alpha, beta, gamma. The second tab is clicked, yet alpha must be
    // loaded: the title it bears fits two folders, and the first of them wins.
    clickDictionaryTab(window, 1);
    QCOMPARE(window.state.CurrentDictionary, QStringLiteral("alpha"));
    QCOMPARE(entries(window.SpisSlov), QStringList{"Альфа"});
    // The only headword is also the last one, so its article keeps the final break.
    QCOMPARE(article(window), QStringLiteral("Альфа\nа\n"));

    // Were letter case ignored in titles, this tab would lead to alpha like the one before it.
    clickDictionaryTab(window, 2);
    QCOMPARE(window.state.CurrentDictionary, QStringLiteral("gamma"));
    QCOMPARE(entries(window.SpisSlov), QStringList{"Гамма"});
}

void TestDictionariesWindow::typingSelectsFirstMatch_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("selected");

    QTest::newRow("а: the first headword beginning with а or А") << "а" << 0;
    QTest::newRow("capitals find the same") << "АВ" << 1;
    // "авр" is the whole of headword 2, but it also begins "Авраам" at row 1, and the first match
    // in list order counts.
    QTest::newRow("the longer headword comes first in the list") << "авр" << 1;
    // The text is typed letter by letter. Up to "авраам" row 1 matches; the last letter fits no
    // headword, and the selection must stay where it was instead of being lost.
    QTest::newRow("typing on past every headword keeps the last match") << "авраамы" << 1;
    QTest::newRow("Latin letters in either case") << "APP" << 4;
    QTest::newRow("no headword begins so: the selection stays") << "я" << 0;
}

void TestDictionariesWindow::typingSelectsFirstMatch()
{
    QFETCH(QString, typed);
    QFETCH(int, selected);
    FixtureFolder fixture;
    writeLibrary(fixture);
    WindowSession session(fixture);
    QVERIFY(session.show());
    TGlOkno& window = session.window;

    typeText(window.OknoZapSlov, typed);
    QCOMPARE(window.OknoZapSlov->text(), typed);
    QCOMPARE(window.SpisSlov->currentRow(), selected);
    // Typing shows no article.
    QCOMPARE(article(window), BibleArticles[0]);

    // The selection is moved away by hand first, since in several rows it already stands at 0 and
    // the next check would prove nothing. Emptying the box then has to select the first headword
    // again, because the empty text matches it.
    window.SpisSlov->setCurrentRow(3);
    window.OknoZapSlov->clear();
    QCOMPARE(window.SpisSlov->currentRow(), 0);
}

void TestDictionariesWindow::enterAndDoubleClickOpenTheSelectedArticle()
{
    FixtureFolder fixture;
    writeLibrary(fixture);
    WindowSession session(fixture);
    QVERIFY(session.show());
    TGlOkno& window = session.window;

    // "бо" selects row 3. Typing alone leaves the article view as it was, so only Enter can have
    // brought up the article checked below.
    typeText(window.OknoZapSlov, QStringLiteral("бо"));
    QTest::keyClick(window.OknoZapSlov, Qt::Key_Return);
    QCOMPARE(article(window), BibleArticles[3]);
    // The typed text is selected, so the next typing replaces it.
    QCOMPARE(window.OknoZapSlov->selectedText(), QStringLiteral("бо"));

    // The selection moved with the mouse to a headword that does not begin with the typed text:
    // Enter in the word box shows nothing and leaves the text as it is.
    window.OknoZapSlov->clear();
    typeText(window.OknoZapSlov, QStringLiteral("ав"));
    // "ав" had selected row 1. The click moves the selection to "Ад", which does not begin with
    // "ав", so the box and the list now disagree.
    clickRow(window.SpisSlov, 0);
    QCOMPARE(window.SpisSlov->currentRow(), 0);
    QTest::keyClick(window.OknoZapSlov, Qt::Key_Return);
    // The article of row 3 is still the one from the first Enter, and no text in the box is
    // selected: neither half of what Enter does has happened.
    QCOMPARE(article(window), BibleArticles[3]);
    QCOMPARE(window.OknoZapSlov->selectedText(), QString());
    // Moved to another headword that does begin with it: Enter shows that one.
    clickRow(window.SpisSlov, 2);
    // This is the Enter key of the number pad, which Qt reports as another key than Return. Both
    // must work.
    QTest::keyClick(window.OknoZapSlov, Qt::Key_Enter);
    QCOMPARE(article(window), BibleArticles[2]);

    clickRow(window.SpisSlov, 0);
    // Enter in the list goes by the selected row alone. The box still holds "ав", which does not
    // fit "Ад", and the article is shown all the same.
    QTest::keyClick(window.SpisSlov, Qt::Key_Return);
    QCOMPARE(article(window), BibleArticles[0]);
    doubleClickRow(window.SpisSlov, 4);
    QCOMPARE(article(window), BibleArticles[4]);
    QCOMPARE(session.messages.texts(), QStringList());
}

void TestDictionariesWindow::randomWordReachesEveryHeadword()
{
    FixtureFolder fixture;
    writeLibrary(fixture);
    WindowSession session(fixture);
    QVERIFY(session.show());
    TGlOkno& window = session.window;

    // Counts how often each row was drawn. With 100 fixed seeds over five headwords the outcome is
    // the same on each run, and a row left at 0 means that the draw cannot reach it.
    QList<int> drawn(BibleWords.size(), 0);
    for (quint32 seed = 0; seed < 100; ++seed) {
        window.randomWords.seed(seed);
        runGuarded([&] { window.showRandomWord(); });
        const int row = window.SpisSlov->currentRow();
        QVERIFY(row >= 0 && row < BibleWords.size());
        // The random word must move the selection and the article view together.
        QCOMPARE(article(window), BibleArticles[row]);
        ++drawn[row];
    }
    // A failure prints the headword that was not reached.
    for (int row = 0; row < drawn.size(); ++row)
        QVERIFY2(drawn[row] > 0, qPrintable(BibleWords[row]));
}

void TestDictionariesWindow::casualWordAtStartUp_data()
{
    QTest::addColumn<QString>("casualWord");
    QTest::addColumn<bool>("random");
    QTest::newRow("Y") << "Y" << true;
    QTest::newRow("y is not Y") << "y" << false;
    QTest::newRow("N") << "N" << false;
    QTest::newRow("empty") << "" << false;
}

void TestDictionariesWindow::casualWordAtStartUp()
{
    QFETCH(QString, casualWord);
    QFETCH(bool, random);
    FixtureFolder fixture;
    writeLibrary(fixture, casualWord);
    WindowSession session(fixture);
    int drawn = 0;
    // The generator is seeded between the construction of the session and show(), because the word
    // is drawn as the window starts up. The seed is picked so that its first draw is not row 0;
    // otherwise a random start could not be told from an ordinary one.
    session.window.randomWords.seed(seedDrawingPastTheFirst(int(BibleWords.size()), drawn));
    QVERIFY(session.show());

    // Any value other than a capital "Y" counts as no in these rows, and the start then shows row
    // 0.
    const int expected = random ? drawn : 0;
    QCOMPARE(session.window.SpisSlov->currentRow(), expected);
    QCOMPARE(article(session.window), BibleArticles[expected]);
}

void TestDictionariesWindow::brokenDictionaryShowsNothing_data()
{
    QTest::addColumn<QString>("broken");  // the file of "broken" that is missing or a folder
    QTest::addColumn<bool>("folder");
    QTest::addColumn<QString>("words");
    QTest::addColumn<QStringList>("listed");
    QTest::addColumn<bool>("reported");

    // Only trouble with Words.txt is reported. Without Articles.txt the list still fills and the
    // view just stays empty; an empty Words.txt is a valid dictionary with no headwords.
    QTest::newRow("Words.txt missing") << "Words.txt" << false << "Ад\n" << QStringList() << true;
    QTest::newRow("folder in place of Words.txt") << "Words.txt" << true << "Ад\n" << QStringList() << true;
    QTest::newRow("empty Words.txt") << "" << false << "" << QStringList() << false;
    QTest::newRow("Articles.txt missing") << "Articles.txt" << false << "Ад\n" << QStringList{"Ад"} << false;
    QTest::newRow("folder in place of Articles.txt")
        << "Articles.txt" << true << "Ад\n" << QStringList{"Ад"} << false;
    QTest::newRow("first headword without a marker: not the text from the start")
        << "" << false << "Нет\n" << QStringList{"Нет"} << false;
}

// Each broken dictionary is chosen after a sound one, so its article view must be emptied.
void TestDictionariesWindow::brokenDictionaryShowsNothing()
{
    QFETCH(QString, broken);
    QFETCH(bool, folder);
    QFETCH(QString, words);
    QFETCH(QStringList, listed);
    QFETCH(bool, reported);
    FixtureFolder fixture;
    writeLibrary(fixture);
    fixture.writeModuleTitle(QStringLiteral("Dic/"), QStringLiteral("broken"), QStringLiteral("Сломанный"));
    fixture.writeText(QStringLiteral("Dic/broken/Words.txt"), words);
    fixture.writeText(QStringLiteral("Dic/broken/Articles.txt"), QStringLiteral("#Ад\nместо\n"));
    if (!broken.isEmpty()) {
        // The sound files are written first and the named one is taken away afterwards. For the
        // folder rows it must be gone before a folder of the same name can take its place.
        QVERIFY(QFile::remove(fixture.filePath(QStringLiteral("Dic/broken/") + broken)));
        if (folder)
            fixture.makeFolder(QStringLiteral("Dic/broken/") + broken);
    }
    WindowSession session(fixture);
    QVERIFY(session.show());
    TGlOkno& window = session.window;
    // Makes sure that the view holds text before the change, so that the empty view checked later
    // was really emptied.
    QCOMPARE(article(window), BibleArticles[0]);

    clickDictionaryTab(window, window.PerSlov->indexOfCaption(QStringLiteral("Сломанный")));
    QCOMPARE(window.state.CurrentDictionary, QStringLiteral("broken"));
    QCOMPARE(entries(window.SpisSlov), listed);
    QCOMPARE(wordCount(window), QStringLiteral("Кол. слов: %1").arg(listed.size()));
    QCOMPARE(article(window), QString());
    // The message shows the path with the separators of the platform and ends in a full stop,
    // which the error text of the file readers does not have.
    const QStringList expectedMessages =
        reported ? QStringList{QStringLiteral("Cannot open file %1.")
                                   .arg(QDir::toNativeSeparators(fixture.filePath(QStringLiteral("Dic/broken/Words.txt"))))}
                 : QStringList();
    QCOMPARE(session.messages.texts(), expectedMessages);

    // Nothing to show stays nothing, whichever way the user asks.
    typeText(window.OknoZapSlov, QStringLiteral("ад"));
    QTest::keyClick(window.OknoZapSlov, Qt::Key_Return);
    QTest::keyClick(window.SpisSlov, Qt::Key_Return);
    runGuarded([&] { window.showRandomWord(); });
    QCOMPARE(article(window), QString());
    // Comparing with the same list again shows that these attempts added no further message.
    QCOMPARE(session.messages.texts(), expectedMessages);
}

void TestDictionariesWindow::brokenDictionaryAtStartUpStillOpensTheBook()
{
    FixtureFolder fixture;
    writeRecordsAndSettings(fixture, StoredSettings);
    // Only the title is written, neither Words.txt nor Articles.txt. As the only dictionary this
    // is the one loaded at the start.
    fixture.writeModuleTitle(QStringLiteral("Dic/"), QStringLiteral("broken"), QStringLiteral("Сломанный"));
    fixture.writeBookModule(QStringLiteral("book"), QStringLiteral("[Data]\nTitle=Книга\n[0]\nName=Одна\nParts=1\n"),
                            {{QStringLiteral("00.txt"), QStringLiteral("<1>\nТекст части.\n")}});
    WindowSession session(fixture);
    QVERIFY(session.show());

    // Exactly one message is expected. The failure must not stop the rest of the start, so the
    // book checked next has to be open with the text of its first part, without the marker line.
    QCOMPARE(session.messages.texts(),
             QStringList{QStringLiteral("Cannot open file %1.")
                             .arg(QDir::toNativeSeparators(fixture.filePath(QStringLiteral("Dic/broken/Words.txt"))))});
    QCOMPARE(session.window.state.CurrentBook, QStringLiteral("book"));
    QCOMPARE(session.window.OblTekKnig->wholeText(), QStringLiteral("Текст части.\n"));
}

void TestDictionariesWindow::settingsOkShowsTheSelectedArticleAgain()
{
    FixtureFolder fixture;
    writeLibrary(fixture);
    WindowSession session(fixture);
    QVERIFY(session.show());
    TGlOkno& window = session.window;
    clickRow(window.SpisSlov, 3);
    QTest::keyClick(window.SpisSlov, Qt::Key_Return);
    QCOMPARE(article(window), BibleArticles[3]);

    // What OK shows is looked up again, in the format it has just applied.
    fixture.writeText(QStringLiteral("Dic/bib/Articles.txt"), QStringLiteral("#Бог\nВседержитель\n#apple\nяблоко\n"));
    // The setting is changed in the file behind the program's back. FormShow comes before OKClick
    // as it would for a user, and the size checked at the end shows that the new value arrived.
    fixture.writeBytes(SettingsFileName, iniWithValue(fixture.readBytes(SettingsFileName), QStringLiteral("Format"),
                                                      QStringLiteral("DictionariesFontSize"), QStringLiteral("9")));
    runGuarded([&] {
        session.options->FormShow();
        session.options->OKClick();
    });
    QCOMPARE(session.messages.texts(), QStringList());
    QCOMPARE(article(window), QStringLiteral("Бог\nВседержитель"));
    QCOMPARE(window.SpisSlov->currentRow(), 3);
    QTextCursor first(window.OblSlovStat->document());
    // A text cursor reports the format of the character before it, so position 1 asks for the
    // first character of the article.
    first.setPosition(1);
    QCOMPARE(first.charFormat().font().pointSize(), 9);
}

// The tests open real widgets, so this main sets up a QApplication.
QTEST_MAIN(TestDictionariesWindow)
#include "test_dictionaries_window.moc"
