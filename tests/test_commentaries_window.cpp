// SPDX-License-Identifier: GPL-2.0-or-later
#include "fixture_folder.h"
#include "settings_samples.h"
#include "view_probe.h"
#include "window_session.h"

#include "app/left_pages.h"
#include "app/main_window.h"
#include "ui/button_page_control.h"
#include "ui/multi_row_tab_strip.h"
#include "ui/rich_text_view.h"

#include <QComboBox>
#include <QScrollBar>
#include <QTextCursor>
#include <QListWidget>
#include <QToolButton>
#include <QtTest>

namespace {

// Drives the real main window over a small library on disk and checks the commentaries page: when
// it may open, which text it shows and what it leaves alone. Library writes the books,
// commentaries and settings, LibraryWindow runs a window on them, and the helpers act through
// buttons and tabs as a user would. A test changes files or settings first, then calls open(),
// then moves between parts, pages and tabs. Results are read from the views, the window state, the
// recorded messages and the journal.
const QString NoCommentaries = QStringLiteral("Комментарии отсутствуют.");
const QString NotCanonical = QStringLiteral("Выбранная книга не является Канонической Библией или ее частью.");
const QString NoBookCommentary = QStringLiteral("Комментарий к этой книге отсутствует.");

// A canonical Bible: an introduction without a book code, Genesis (01, with part "*"), Exodus
// (02, no commentary file), Psalms (19, a commentary file beyond the cap), a material whose
// Number would reach Comment\01.txt if it were used as a path, and one whose Number 00 is no book
// code although a file of that name lies in the commentary module. "nt" has a commentary on its
// material 0; "lower" and "plain" are not canonical. Of the commentary modules, the first two have
// titles that differ only in letter case.
class Library final {
public:
    explicit Library(bool withCommentaries = true);
    FixtureFolder fixture;
};

// The fixture is complete once this returns, and a window can be started on it. Without
// commentaries the Comment folder still holds a loose 01.txt but no module, which is the state
// that gives the NoCommentaries message.
Library::Library(bool withCommentaries)
{
    fixture.writeEmptyRecords();
    fixture.writeCompleteSettings(QSize(800, 600));
    QString settings = fixture.readText(QStringLiteral("Tiveran.ini"));
    // Size 9 and colour 255 replace the sample values so that a view left on the defaults is
    // noticed. 255 has red in its low byte and is expected as QColor(255, 0, 0).
    settings.replace(QLatin1String("CommentariesFontSize=12"), QLatin1String("CommentariesFontSize=9"));
    settings.replace(QLatin1String("CommentariesFontColor=0"), QLatin1String("CommentariesFontColor=255"));
    fixture.writeText(QStringLiteral("Tiveran.ini"), settings + QStringLiteral("[Commentaries]\nSelected=\n"));

    // The section index names the text file and Number the commentary file. Psalms, for example,
    // is section 3 with its text in 03.txt, but its commentary is 19.txt. ZeroPart=Y adds part
    // "*", which is the text after <0>.
    fixture.writeBookModule(QStringLiteral("bible"),
                            QStringLiteral("[Data]\nTitle=Библия\nCanonicalBible=Y\n"
                                           "[0]\nName=Введение\nParts=1\n"
                                           "[1]\nName=Бытие\nParts=3\nZeroPart=Y\nNumber=01\n"
                                           "[2]\nName=Исход\nParts=1\nNumber=02\n"
                                           "[3]\nName=Псалтирь\nParts=2\nNumber=19\n"
                                           "[4]\nName=Странная\nParts=1\nNumber=..\\01\n"
                                           "[5]\nName=Нулевая\nParts=1\nNumber=00\n"),
                            {{QStringLiteral("00.txt"), QStringLiteral("<1>\nВведение в Библию.\n")},
                             {QStringLiteral("01.txt"), QStringLiteral("<0>\nО книге.\n<1>\n1 В начале.\n<2>\n1 Так.\n"
                                                                       "<3>\n1 Змей.\n")},
                             {QStringLiteral("02.txt"), QStringLiteral("<1>\n1 Имена.\n")},
                             {QStringLiteral("03.txt"), QStringLiteral("<1>\n1 Блажен.\n<2>\n1 Зачем.\n")},
                             {QStringLiteral("04.txt"), QStringLiteral("<1>\n1 Странная.\n")},
                             {QStringLiteral("05.txt"), QStringLiteral("<1>\n1 Нулевая.\n")}});
    // Matthew is material 0 here and has Number 40, so the material that a failed choice falls
    // back to has a commentary of its own. Mark has Number 41, for which no commentary file is
    // written.
    fixture.writeBookModule(QStringLiteral("nt"),
                            QStringLiteral("[Data]\nTitle=Новый Завет\nCanonicalBible=Y\n"
                                           "[0]\nName=От Матфея\nParts=2\nNumber=40\n"
                                           "[1]\nName=От Марка\nParts=1\nNumber=41\n"),
                            {{QStringLiteral("00.txt"), QStringLiteral("<1>\n1 Родословие.\n<2>\n1 Волхвы.\n")},
                             {QStringLiteral("01.txt"), QStringLiteral("<1>\n1 Начало.\n")}});
    // The value must be a capital Y for a book to count as canonical. This one differs from it
    // only in letter case.
    fixture.writeBookModule(QStringLiteral("lower"),
                            QStringLiteral("[Data]\nTitle=Строчная\nCanonicalBible=y\n[0]\nName=Одна\nParts=1\n"),
                            {{QStringLiteral("00.txt"), QStringLiteral("<1>\nТекст.\n")}});
    fixture.writeBookModule(QStringLiteral("plain"), QStringLiteral("[Data]\nTitle=Простая\n[0]\nName=Одна\nParts=1\n"),
                            {{QStringLiteral("00.txt"), QStringLiteral("<1>\nТекст.\n")}});

    // From Comment\tolk the Number "..\01" of the fourth material leads here. If this text ever
    // shows up, a Number has been used as a path.
    fixture.writeText(QStringLiteral("Comment/01.txt"), QStringLiteral("<1>\nвне модуля\n"));
    if (!withCommentaries)
        return;
    // The tabs come in the order alt, tolk, zed, so "толкования" is tab 0, "Толкования" tab 1 and
    // "Другие" tab 2. Tests rely on these positions.
    fixture.writeModuleTitle(QStringLiteral("Comment/"), QStringLiteral("alt"), QStringLiteral("толкования"));
    fixture.writeModuleTitle(QStringLiteral("Comment/"), QStringLiteral("tolk"), QStringLiteral("Толкования"));
    fixture.writeModuleTitle(QStringLiteral("Comment/"), QStringLiteral("zed"), QStringLiteral("Другие"));
    fixture.writeText(QStringLiteral("Comment/tolk/01.txt"),
                      QStringLiteral("Предисловие.\n<0>\nВступление к Бытию.\n<1>\nО первой главе.\n<2>\n"
                                     "О второй главе.\n<3>\nО третьей главе, до конца файла.\n"));
    // The file exists on purpose: material "Нулевая" must be turned down for its code 00, not for
    // want of a file.
    fixture.writeText(QStringLiteral("Comment/tolk/00.txt"), QStringLiteral("<1>\nне книга канона\n"));
    fixture.writeText(QStringLiteral("Comment/tolk/40.txt"), QStringLiteral("<1>\nО родословии.\n<2>\nО волхвах.\n"));
    // There is no <0> here, and the texts differ from those of tolk, so a test can tell which
    // module a commentary came from.
    fixture.writeText(QStringLiteral("Comment/alt/01.txt"), QStringLiteral("<1>\nИное о первой главе.\n<2>\nИное.\n<3>\nИное о третьей.\n"));
    // The last part's marker lies before the cap, the file goes on past it.
    QByteArray psalms = "<1>\r\nabout the first\r\n<2>\r\n";
    // Part 2 starts at byte 27 and grows by lines of 100 bytes to 1600027, well past the 1500001
    // bytes that are read. The cut falls 74 characters into a line, so it does not split a \r\n.
    while (psalms.size() < 1600000)
        psalms += QByteArray(98, 'x') + "\r\n";
    fixture.writeBytes(QStringLiteral("Comment/tolk/19.txt"), psalms);
}

// The order of the members matters. library comes first because session_ is built on its fixture,
// and the two references come last because they point into session_. Destruction runs the other
// way, so the window is gone before its folder.
class LibraryWindow final {
public:
    explicit LibraryWindow(bool withCommentaries = true) : library(withCommentaries) {}
    // Start-up happens here and not in the constructor, which lets a test rewrite the settings in
    // between. The result has to be checked before the window is used.
    bool open() { return session_.show(); }

    Library library;

private:
    WindowSession session_{library.fixture};

public:
    MessageRecorder& messages = session_.messages;
    TGlOkno& window = session_.window;
};

// As a click on the page's button does it.
void enterPage(TGlOkno& window, int page)
{
    // If no button has the caption, nothing is clicked and nothing is reported, so callers check
    // the current page or its effects afterwards.
    for (QToolButton* button : window.SlovPoiskKomParMes->findChildren<QToolButton*>()) {
        if (button->text() == window.SlovPoiskKomParMes->caption(page))
            button->click();
    }
}

void clickCommentaryTab(TGlOkno& window, const QString& caption)
{
    // Pending layout has to be carried out first, or tabRect could give a position that is out of
    // date.
    QCoreApplication::processEvents();
    const int index = [&] {
        for (int i = 0; i < window.PerKom->count(); ++i) {
            // The comparison must respect letter case, because two of the captions differ in
            // nothing else.
            if (window.PerKom->caption(i) == caption)
                return i;
        }
        return -1;
    }();
    QTest::mouseClick(window.PerKom, Qt::LeftButton, {}, window.PerKom->tabRect(index).center());
}

// Line breaks come back as \n although the files hold \r\n, so expected texts are written with \n.
QString commentary(const TGlOkno& window)
{
    return window.OblKom->wholeText();
}

// Genesis chapter 1 with the commentaries page open on "Толкования".
bool openOnGenesis(LibraryWindow& lib)
{
    if (!lib.open())
        return false;
    // The part is chosen while the page is still closed. Entering the page then binds tab 0, which
    // is alt, and only the click after it changes to tolk.
    showPart(lib.window, QStringLiteral("Бытие"), QStringLiteral("1"));
    enterPage(lib.window, CommentariesPage);
    clickCommentaryTab(lib.window, QStringLiteral("Толкования"));
    // Both halves are checked, since the helpers themselves do not report failure.
    // CurrentCommentary holds the folder name of the module, not its title.
    return lib.window.SlovPoiskKomParMes->currentIndex() == CommentariesPage
           && lib.window.state.CurrentCommentary == QLatin1String("tolk");
}

} // namespace

class TestCommentariesWindow final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void startUpChoosesTabButBindsNothing_data();
    void startUpChoosesTabButBindsNothing();
    void enteringThePageShowsThePartsCommentary();
    void commentaryFollowsThePart_data();
    void commentaryFollowsThePart();
    void nextCommentaryKeepsNothingOfTheLast();
    void otherTabRedisplaysWithoutJournalEntry();
    void failedRedisplayLeavesNextBookTabWhole();
    void pageIsRefused_data();
    void pageIsRefused();
    void parallelPassagesPageIsClearedWhenCanonical();
    void hiddenPageReadsNothingAndCatchesUp();
    void missingCommentaryReturnsOnce_data();
    void missingCommentaryReturnsOnce();
};

void TestCommentariesWindow::startUpChoosesTabButBindsNothing_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("tab");
    QTest::newRow("empty") << "" << 0;
    QTest::newRow("unknown title") << "Нет такого" << 0;
    QTest::newRow("other letter case") << "ДРУГИЕ" << 2;
    // The exact title is on tab 1, but tab 0 already matches when case is ignored, and the first
    // match wins.
    QTest::newRow("first caption equal ignoring case") << "Толкования" << 0;
}

void TestCommentariesWindow::startUpChoosesTabButBindsNothing()
{
    QFETCH(QString, stored);
    LibraryWindow lib;
    // Has to come before open(), which is when the stored title is read.
    writeRecordsAndSettings(lib.library.fixture, lib.library.fixture.readText(QStringLiteral("Tiveran.ini")),
                            {{"Commentaries", "Selected", stored}});
    QVERIFY(lib.open());
    QTEST(lib.window.PerKom->currentIndex(), "tab");
    // A tab is selected but no module is bound yet, and nothing is read until the page is entered.
    QVERIFY(lib.window.state.CurrentCommentary.isEmpty());
    QVERIFY(commentary(lib.window).isEmpty());
}

void TestCommentariesWindow::enteringThePageShowsThePartsCommentary()
{
    LibraryWindow lib;
    QVERIFY(lib.open());
    TGlOkno& window = lib.window;
    showPart(window, QStringLiteral("Бытие"), QStringLiteral("2"));
    enterPage(window, CommentariesPage);

    QCOMPARE(window.SlovPoiskKomParMes->currentIndex(), CommentariesPage);
    // Entering the page binds the tab that start-up selected, here tab 0.
    QCOMPARE(window.state.CurrentCommentary, QStringLiteral("alt"));
    // Part 2 ends in front of <3>, so its line break is gone.
    QCOMPARE(commentary(window), QStringLiteral("Иное."));
    QCOMPARE(window.OblTekKnig->wholeText(), QStringLiteral("1 Так."));
    // Showing the commentary must not leave a jump under way that would affect the next change of
    // place.
    QVERIFY(!window.state.JumpPending);
    QVERIFY(lib.messages.texts().isEmpty());
    const QTextCharFormat format = formatAt(window.OblKom, 0);
    QCOMPARE(format.fontPointSize(), 9.0);
    QCOMPARE(format.foreground().color(), QColor(255, 0, 0));
}

void TestCommentariesWindow::commentaryFollowsThePart_data()
{
    QTest::addColumn<QString>("material");
    QTest::addColumn<QString>("part");
    QTest::addColumn<QString>("expected");
    QTest::newRow("part \"*\" is after <0>") << "Бытие" << "*" << "Вступление к Бытию.";
    QTest::newRow("middle part") << "Бытие" << "2" << "О второй главе.";
    QTest::newRow("last part to the end of the file") << "Бытие" << "3" << "О третьей главе, до конца файла.\n";
    // "cap" is no text but a sign for the test to work out the expectation from the file, as it is
    // about 1.5 million characters long.
    QTest::newRow("last part to the cap") << "Псалтирь" << "2" << "cap";
}

void TestCommentariesWindow::commentaryFollowsThePart()
{
    QFETCH(QString, material);
    QFETCH(QString, part);
    QFETCH(QString, expected);
    LibraryWindow lib;
    QVERIFY(openOnGenesis(lib));
    // The page is already open, so the change of part alone has to bring the new commentary.
    showPart(lib.window, material, part);

    if (expected == QLatin1String("cap")) {
        const QByteArray file = lib.library.fixture.readBytes(QStringLiteral("Comment/tolk/19.txt"));
        const qsizetype start = file.indexOf("<2>\r\n") + 5;
        // The cap counts from the start of the file, not of the part: with part 2 starting at 27,
        // 1499974 bytes remain. The breaks are changed to \n to match the view.
        expected = QString::fromLatin1(file.mid(start, 1500001 - start)).replace(QLatin1String("\r\n"), QLatin1String("\n"));
    }
    QCOMPARE(commentary(lib.window), expected);
    QVERIFY(lib.messages.texts().isEmpty());
}

// The commentary on the next part starts at its top, unselected and in the view's own format,
// whatever was done to the last one.
void TestCommentariesWindow::nextCommentaryKeepsNothingOfTheLast()
{
    LibraryWindow lib;
    QVERIFY(openOnGenesis(lib));
    RichTextView* view = lib.window.OblKom;
    // A long text is needed, because a commentary of one line could not be scrolled.
    showPart(lib.window, QStringLiteral("Псалтирь"), QStringLiteral("2"));
    // Taken before the restyling, as the standard that the next text is measured against.
    const QTextCharFormat plain = formatAt(view, 0);
    restyleScrollAndSelect(view);
    // Proves that the restyling, scrolling and selecting took effect. Otherwise the last
    // comparison would pass without testing anything.
    QVERIFY(!leftoversOfTheLastText(view, plain).isEmpty());

    showPart(lib.window, QStringLiteral("Бытие"), QStringLiteral("1"));
    QCOMPARE(commentary(lib.window), QStringLiteral("О первой главе."));
    QCOMPARE(leftoversOfTheLastText(view, plain), QString());
}

void TestCommentariesWindow::otherTabRedisplaysWithoutJournalEntry()
{
    LibraryWindow lib;
    QVERIFY(openOnGenesis(lib));
    TGlOkno& window = lib.window;
    QCOMPARE(commentary(window), QStringLiteral("О первой главе."));
    const QStringList journal = entries(window.SpisZHurZapis);
    const QByteArray journalFile = lib.library.fixture.readBytes(QStringLiteral("Journal.rec"));
    // Overwrites the book text so that its return below proves that the tab click displays the
    // whole place again, not just the commentary.
    window.OblTekKnig->replaceText(QStringLiteral("затёрто"));

    clickCommentaryTab(window, QStringLiteral("толкования"));
    QCOMPARE(window.state.CurrentCommentary, QStringLiteral("alt"));
    QCOMPARE(commentary(window), QStringLiteral("Иное о первой главе."));
    QCOMPARE(window.OblTekKnig->wholeText(), QStringLiteral("1 В начале."));
    // The place has not changed, so neither the list nor the journal file may gain an entry.
    QCOMPARE(entries(window.SpisZHurZapis), journal);
    QCOMPARE(lib.library.fixture.readBytes(QStringLiteral("Journal.rec")), journalFile);
    QVERIFY(!window.state.JumpPending);

    // The next part is an ordinary change of place again.
    showPart(window, QStringLiteral("Бытие"), QStringLiteral("2"));
    // Shows that the journal was held back for the one redisplay only.
    QCOMPARE(window.SpisZHurZapis->count(), journal.size() + 1);

    clickCommentaryTab(window, QStringLiteral("Толкования"));
    QVERIFY(window.close());
    // What is stored on closing is the title of the tab, not the folder name tolk.
    QCOMPARE(storedValue(lib.library.fixture, "Commentaries", "Selected"), QStringLiteral("Толкования"));
}

void TestCommentariesWindow::failedRedisplayLeavesNextBookTabWhole()
{
    LibraryWindow lib;
    QVERIFY(openOnGenesis(lib));
    TGlOkno& window = lib.window;
    const QString genesis = QStringLiteral("Books/bible/01.txt");
    // The book text goes while its part is on display, so the redisplay caused by the tab click
    // cannot open it.
    QVERIFY(QFile::remove(lib.library.fixture.filePath(genesis)));
    // Gives alt a commentary on Matthew. Without it the step to the next book would bring a second
    // message and hide what is tested.
    lib.library.fixture.writeText(QStringLiteral("Comment/alt/40.txt"), QStringLiteral("<1>\nИное о родословии.\n<2>\n"));
    const int journal = window.SpisZHurZapis->count();

    clickCommentaryTab(window, QStringLiteral("толкования"));
    QCOMPARE(lib.messages.texts(),
             QStringList(QStringLiteral("Cannot open file %1.")
                             .arg(QDir::toNativeSeparators(lib.library.fixture.filePath(genesis)))));
    // The new module stays bound although the display failed, and the commentary on the next book
    // must therefore come from alt.
    QCOMPARE(window.state.CurrentCommentary, QStringLiteral("alt"));

    // The next tab is an ordinary change of place: its first part, its commentary, a journal entry.
    openBook(window, QStringLiteral("Новый Завет"));
    QCOMPARE(window.SpisMatKnig->currentIndex(), 0);
    QCOMPARE(window.OblTekKnig->wholeText(), QStringLiteral("1 Родословие."));
    QCOMPARE(commentary(window), QStringLiteral("Иное о родословии."));
    // Anything left over from the failed redisplay would show here as an absent entry, or above as
    // a wrong part.
    QCOMPARE(window.SpisZHurZapis->count(), journal + 1);
    QCOMPARE(lib.messages.texts().size(), 1);
}

void TestCommentariesWindow::pageIsRefused_data()
{
    QTest::addColumn<bool>("withCommentaries");
    QTest::addColumn<QString>("book");
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("message");
    QTest::newRow("no commentary module") << false << "Библия" << int(CommentariesPage) << NoCommentaries;
    // Both reasons apply here, and the absence of modules is reported first.
    QTest::newRow("no module, not canonical either") << false << "Простая" << int(CommentariesPage) << NoCommentaries;
    QTest::newRow("lower-case y") << true << "Строчная" << int(CommentariesPage) << NotCanonical;
    QTest::newRow("no CanonicalBible key") << true << "Простая" << int(CommentariesPage) << NotCanonical;
    QTest::newRow("parallel passages, lower-case y") << true << "Строчная" << int(ParallelPassagesPage) << NotCanonical;
    // Parallel passages need no commentary module, so the book is the only reason given even when
    // there is none.
    QTest::newRow("parallel passages, no key") << false << "Простая" << int(ParallelPassagesPage) << NotCanonical;
}

void TestCommentariesWindow::pageIsRefused()
{
    QFETCH(bool, withCommentaries);
    QFETCH(QString, book);
    QFETCH(int, page);
    QFETCH(QString, message);
    LibraryWindow lib(withCommentaries);
    QVERIFY(lib.open());
    TGlOkno& window = lib.window;
    openBook(window, book);
    window.SpisParMest->addItem(QStringLiteral("Быт.1,1"));

    enterPage(window, page);
    // Exactly one message, whichever page was asked for.
    QCOMPARE(lib.messages.texts(), QStringList{message});
    QCOMPARE(window.SlovPoiskKomParMes->currentIndex(), int(DictionariesPage));
    QVERIFY(window.state.CurrentCommentary.isEmpty());
    QVERIFY(commentary(window).isEmpty());
    QCOMPARE(window.SpisParMest->count(), 1);
}

void TestCommentariesWindow::parallelPassagesPageIsClearedWhenCanonical()
{
    LibraryWindow lib;
    QVERIFY(lib.open());
    // No book is opened here because the canonical Bible is already current after start-up. The
    // entry is there to be cleared.
    lib.window.SpisParMest->addItem(QStringLiteral("Быт.1,1"));
    enterPage(lib.window, ParallelPassagesPage);
    QCOMPARE(lib.window.SlovPoiskKomParMes->currentIndex(), int(ParallelPassagesPage));
    QCOMPARE(lib.window.SpisParMest->count(), 0);
    QVERIFY(lib.messages.texts().isEmpty());
}

void TestCommentariesWindow::hiddenPageReadsNothingAndCatchesUp()
{
    LibraryWindow lib;
    QVERIFY(openOnGenesis(lib));
    TGlOkno& window = lib.window;
    // From here on the commentary view is hidden but keeps its text.
    enterPage(window, SearchPage);

    // A book without a commentary file would bring a message if its commentary were looked for.
    showPart(window, QStringLiteral("Исход"), QStringLiteral("1"));
    showPart(window, QStringLiteral("Бытие"), QStringLiteral("3"));
    QCOMPARE(window.OblTekKnig->wholeText(), QStringLiteral("1 Змей.\n"));
    // Still the text for chapter 1, two changes of part later.
    QCOMPARE(commentary(window), QStringLiteral("О первой главе."));
    QVERIFY(lib.messages.texts().isEmpty());

    // Entering the page reads the commentary on the part that is current now, chapter 3, without a
    // tab click.
    enterPage(window, CommentariesPage);
    QCOMPARE(commentary(window), QStringLiteral("О третьей главе, до конца файла.\n"));
    QCOMPARE(window.OblTekKnig->wholeText(), QStringLiteral("1 Змей.\n"));
}

void TestCommentariesWindow::missingCommentaryReturnsOnce_data()
{
    QTest::addColumn<QString>("book");
    QTest::addColumn<QString>("material");
    QTest::addColumn<QString>("firstText");
    QTest::addColumn<QString>("firstCommentary");
    // The introduction that is returned to has no Number, so it has no commentary either, and this
    // must not bring a second message. Its only part is also its last and keeps the final line
    // break.
    QTest::newRow("material 0 has none either") << "Библия" << "Исход" << "Введение в Библию.\n" << "";
    QTest::newRow("Number leading out of the module") << "Библия" << "Странная" << "Введение в Библию.\n" << "";
    QTest::newRow("Number that is no book code") << "Библия" << "Нулевая" << "Введение в Библию.\n" << "";
    // Part 1 of 2 ends in front of a marker, so both texts come without the final line break.
    QTest::newRow("material 0 has one") << "Новый Завет" << "От Марка" << "1 Родословие." << "О родословии.";
}

void TestCommentariesWindow::missingCommentaryReturnsOnce()
{
    QFETCH(QString, book);
    QFETCH(QString, material);
    LibraryWindow lib;
    QVERIFY(openOnGenesis(lib));
    TGlOkno& window = lib.window;
    openBook(window, book);
    // Opening the book may already have brought messages, and the counts below start from zero.
    lib.messages.clear();

    // The second round shows that the return works again after it has been used, and is not spent
    // by the first.
    for (int time = 0; time < 2; ++time) {
        // An old text in the view proves that it is replaced or emptied, even where the expected
        // commentary is empty.
        window.OblKom->replaceText(QStringLiteral("прежний"));
        selectMaterial(window, window.SpisMatKnig->findText(material));
        // Messages add up over the rounds: one after the first and two after the second, so each
        // failed choice brings exactly one.
        QCOMPARE(lib.messages.texts(), QStringList(time + 1, NoBookCommentary));
        QCOMPARE(window.SpisMatKnig->currentIndex(), 0);
        QCOMPARE(window.SpisCHasMat->currentText(), QStringLiteral("1"));
        QTEST(window.OblTekKnig->wholeText(), "firstText");
        QTEST(commentary(window), "firstCommentary");
        // The return changes the material but does not leave the commentaries page.
        QCOMPARE(window.SlovPoiskKomParMes->currentIndex(), int(CommentariesPage));
    }
}

// These tests create widgets and need the full application object, not the GUI-less one.
QTEST_MAIN(TestCommentariesWindow)
#include "test_commentaries_window.moc"
