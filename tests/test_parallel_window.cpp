// SPDX-License-Identifier: GPL-2.0-or-later
#include "fixture_folder.h"
#include "window_session.h"

#include "app/left_pages.h"
#include "app/main_window.h"
#include "ui/button_page_control.h"
#include "ui/list_lookup.h"
#include "ui/multi_row_tab_strip.h"
#include "ui/rich_text_view.h"

#include <QComboBox>
#include <QFrame>
#include <QListWidget>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextBlock>
#include <QToolButton>
#include <QtTest>

namespace {

// The tests compare whole message texts, so these three must match the window's wording to the
// last character.
const QString NoParallelFile = QStringLiteral("Файл с параллельными местами отсутствует.");
const QString NoPassages = QStringLiteral("Выбранный стих не имеет параллельных мест.");
const QString BookMissing = QStringLiteral("В текущем модуле эта книга отсутствует.");

// Verses long enough to wrap into several lines, so that a chapter is many screens high.
QString longVerses(int count, const QString& what)
{
    QString text;
    for (int verse = 1; verse <= count; ++verse) {
        // arg() replaces each occurrence of the lowest marker, so the verse number lands both at
        // the start of the line and after "стих", and the next arg() fills %2. Verse 3 becomes "3
        // В начале, стих 3: ...". The number followed by a blank at the start of the line is what
        // verseStart looks for.
        text += QStringLiteral("%1 %2, стих %1: и было так, как сказано, и слова эти записаны здесь "
                               "для того, чтобы строка переносилась в окне.\n")
                    .arg(verse)
                    .arg(what);
    }
    return text;
}

// Builds a book text in which each chapter opens with its number in angle brackets on a line of
// its own. One chapter gets the long wrapping verses and the rest two short ones, which keeps a
// book of 118 chapters small: chapters(5, 5, 12, ...) gives two verses in chapters 1 to 4 and
// twelve in chapter 5.
QString chapters(int count, int longChapter, int longVerseCount, const QString& what)
{
    QString text;
    for (int chapter = 1; chapter <= count; ++chapter) {
        text += QStringLiteral("<%1>\n").arg(chapter);
        text += chapter == longChapter ? longVerses(longVerseCount, what)
                                       : QStringLiteral("1 %1 %2, первый стих.\n2 Второй стих.\n").arg(what).arg(chapter);
    }
    return text;
}

// A program folder with a canonical Bible whose materials are Genesis (01), Exodus (02, no
// parallel file), Psalms (19, 118 chapters, the last with 176 verses) and Matthew (40); then two
// materials whose Number names no book: one that would reach Parallel\01.ini if used as a path,
// one without. A New Testament ("nt": Matthew, John, no section [3]) and a module whose section
// [2] has a Number but no Name ("gap").
class Library final {
public:
    Library();
    FixtureFolder fixture;
};

Library::Library()
{
    fixture.writeEmptyRecords();
    fixture.writeCompleteSettings(QSize(584, 402));

    // The text of section [n] is in the file with that two-digit number, which is independent of
    // the book's Number: Psalms is section [3] and read from 03.txt, while its Number 19 selects
    // Parallel/19.ini. The section number is also the row that the tests select in the list of
    // materials.
    fixture.writeText(QStringLiteral("Books/bible/bible.ini"),
                      QStringLiteral("[Data]\nTitle=Библия\nCanonicalBible=Y\n"
                                     "[0]\nName=Введение\nParts=1\n"
                                     "[1]\nName=Бытие\nParts=2\nNumber=01\n"
                                     "[2]\nName=Исход\nParts=1\nNumber=02\n"
                                     "[3]\nName=Псалтирь\nParts=118\nNumber=19\n"
                                     "[4]\nName=От Матфея\nParts=5\nNumber=40\n"
                                     "[5]\nName=Странная\nParts=1\nNumber=..\\Parallel\\01\n"
                                     "[6]\nName=Без номера\nParts=1\n"));
    fixture.writeText(QStringLiteral("Books/bible/00.txt"), QStringLiteral("<1>\nВведение.\n"));
    // Chapter 1 is long enough to scroll. Chapter 2 is a trap for the verse search: its heading
    // holds 11 and 21, verse 2 mentions 12, and the 4 is glued to its word. verseNumberIsWholeWord
    // relies on these exact lines.
    fixture.writeText(QStringLiteral("Books/bible/01.txt"),
                      QStringLiteral("<1>\n") + longVerses(40, QStringLiteral("В начале"))
                          + QStringLiteral("<2>\nГлава 11 и 21\n1 Первый стих.\n2 Второй стих, в нём 12 слов.\n"
                                           "3 Третий стих.\n4Четвёртый.\n"));
    fixture.writeText(QStringLiteral("Books/bible/02.txt"), QStringLiteral("<1>\n1 Исход.\n2 Второй.\n3 Третий.\n"));
    fixture.writeText(QStringLiteral("Books/bible/03.txt"), chapters(118, 118, 176, QStringLiteral("Псалом")));
    fixture.writeText(QStringLiteral("Books/bible/04.txt"), chapters(5, 5, 12, QStringLiteral("Блаженны")));
    // Both materials have a verse 3, so missingFileSwitchesToDictionaries can pick the same verse
    // in each of its rows.
    for (const char* file : {"Books/bible/05.txt", "Books/bible/06.txt"})
        fixture.writeText(QString::fromUtf8(file), QStringLiteral("<1>\n1 Один.\n2 Два.\n3 Три.\n"));

    fixture.writeText(QStringLiteral("Books/nt/nt.ini"),
                      QStringLiteral("[Data]\nTitle=Новый Завет\nCanonicalBible=Y\n"
                                     "[0]\nName=Введение\nParts=1\n"
                                     "[1]\nName=От Матфея\nParts=5\nNumber=40\n"
                                     "[2]\nName=От Иоанна\nParts=1\nNumber=43\n"));
    fixture.writeText(QStringLiteral("Books/nt/00.txt"), QStringLiteral("<1>\nВведение.\n"));
    fixture.writeText(QStringLiteral("Books/nt/01.txt"), chapters(5, 5, 12, QStringLiteral("Блаженны")));
    fixture.writeText(QStringLiteral("Books/nt/02.txt"), QStringLiteral("<1>\n1 В начале было Слово.\n"));

    // Section [2] carries the Number of Genesis and even has a text file, but without a Name it
    // must not be accepted as the target of a jump.
    fixture.writeText(QStringLiteral("Books/gap/gap.ini"),
                      QStringLiteral("[Data]\nTitle=Отрывок\nCanonicalBible=Y\n"
                                     "[0]\nName=Введение\nParts=1\n"
                                     "[1]\nName=От Матфея\nParts=5\nNumber=40\n"
                                     "[2]\nParts=1\nNumber=01\n"));
    fixture.writeText(QStringLiteral("Books/gap/00.txt"), QStringLiteral("<1>\nВведение.\n"));
    fixture.writeText(QStringLiteral("Books/gap/01.txt"), chapters(5, 5, 12, QStringLiteral("Блаженны")));
    fixture.writeText(QStringLiteral("Books/gap/02.txt"), QStringLiteral("<1>\n1 В начале.\n"));

    // Three kinds of verse in chapter 1: 3 has references, 5 has an empty value and 4 has no key.
    // Chapter 2 has a single reference, which points back to 1,3. There is no file for 19, and
    // followsPassagesFromTheSameList depends on that.
    fixture.writeText(QStringLiteral("Parallel/01.ini"),
                      QStringLiteral("[1]\n3=Пс.118,176; Мф.5,3-10; Быт.2,1\n5=\n[2]\n1=Быт.1,3\n"));
    fixture.writeText(QStringLiteral("Parallel/40.ini"), QStringLiteral("[5]\n3=Быт.1,1; Мф.5,10\n"));
}

// The window started in the library, shown and active.
class LibraryWindow final {
public:
    // Has to succeed before a test uses the window, as the tests then send clicks and check focus,
    // which need a visible, active window.
    bool open() { return windowSession_.showActive(); }

    // Members are constructed in the order of declaration, so the library must stay above
    // windowSession_: its files have to exist before the session starts, and they are removed
    // after the session has gone. The references further down must stay below windowSession_ for
    // the same reason.
    Library library;

private:
    WindowSession windowSession_{library.fixture};

public:
    MessageRecorder& messages = windowSession_.messages;
    TGlOkno& window = windowSession_.window;
};

// The material goes first, because the chapter names a part of the material that is current at
// that moment.
void showChapter(TGlOkno& window, int material, const QString& chapter)
{
    selectMaterial(window, material);
    selectPart(window, chapter);
}

// The chapter with the parallel passages page in front.
void showOnParallelPassagesPage(TGlOkno& window, const QString& module, int material, const QString& chapter)
{
    // The page has to be in front before a verse is chosen: with another page in front a choice
    // only scrolls the text and leaves the list of passages as it is.
    openBook(window, module);
    window.SlovPoiskKomParMes->setCurrentIndex(ParallelPassagesPage);
    showChapter(window, material, chapter);
}

void chooseVerse(TGlOkno& window, const QString& verse)
{
    // Setting an index that is already current emits no change signal, so the handler is called
    // directly. It therefore runs even when the wanted verse is the one already shown.
    window.SpisStih->setCurrentIndex(findEntryIgnoringCase(window.SpisStih, verse));
    window.SpisStihChange();
}

// Where the verse begins: its number at the start of a line of the view's text.
int verseStart(const TGlOkno& window, const QString& verse)
{
    const QString text = window.OblTekKnig->toPlainText();
    if (text.startsWith(verse + QLatin1Char(' ')))
        return 0;
    const qsizetype found = text.indexOf(QLatin1Char('\n') + verse + QLatin1Char(' '));
    return found < 0 ? -1 : int(found + 1);
}

QRect caretRect(const TGlOkno& window)
{
    // The rectangle is relative to the visible part of the text, so a top near 0 means that the
    // caret's line is the first one on the screen, however far the text is scrolled.
    return window.OblTekKnig->cursorRect(window.OblTekKnig->textCursor());
}

// The view cannot scroll further down than its bottom margin. The scroll range is settled once
// the layout has reported the document's size.
bool showsTheEnd(const TGlOkno& window)
{
    QCoreApplication::processEvents();
    const QScrollBar* scroll = window.OblTekKnig->verticalScrollBar();
    return scroll->maximum() - scroll->value() <= int(window.OblTekKnig->document()->documentMargin());
}

// What a jump that changes nothing must leave as it was.
struct Place {
    QString material;
    QString chapter;
    QString verse;
    // The caret and the text catch a jump that was begun and then dropped, which the three list
    // entries alone could miss.
    int caret = 0;
    QString text;
    // The journal is compared too, because a completed jump adds an entry to it.
    QStringList journal;

    static Place of(const TGlOkno& window)
    {
        // The values are assigned by position and must keep the order of the members. Most are
        // strings, so two of them changed round would still compile.
        return {window.SpisMatKnig->currentText(), window.SpisCHasMat->currentText(),
                window.SpisStih->currentText(), window.OblTekKnig->textCursor().position(),
                window.OblTekKnig->toPlainText(), entries(window.SpisZHurZapis)};
    }
    bool operator==(const Place&) const = default;
};

// What the list shows for Genesis 1,3: the three references from Parallel/01.ini in file order, an
// empty separator, and the entry for the verse itself. The tests address the rows by number: 0 to
// 2 are references, 3 is the separator and 4 is the origin.
const QStringList GenesisOneThree = {QStringLiteral("Пс.118,176"), QStringLiteral("Мф.5,3-10"),
                                     QStringLiteral("Быт.2,1"), QString(), QStringLiteral("Быт.1,3 (исходный)")};

} // namespace

// The test slots each build their own LibraryWindow, and do so again for each data row, so the
// journal, the lists and the messages never carry over from one run to the next.
class TestParallelWindow final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void versePanelShowsAndHides();
    void bringsVerseLineToTop_data();
    void bringsVerseLineToTop();
    void verseNumberIsWholeWord_data();
    void verseNumberIsWholeWord();
    void listsParallelPassages();
    void verseWithoutPassages();
    void otherPageOnlyScrolls();
    void missingFileSwitchesToDictionaries_data();
    void missingFileSwitchesToDictionaries();
    void followsPassagesFromTheSameList();
    void separatorEntryDoesNothing();
    void bookMissingInModuleChangesNothing_data();
    void bookMissingInModuleChangesNothing();
    void unfollowableEntriesChangeNothing_data();
    void unfollowableEntriesChangeNothing();
    void verseMissingInTargetChapter();
    void pictureViewerClosesForVerse();
};

void TestParallelWindow::versePanelShowsAndHides()
{
    LibraryWindow session;
    QVERIFY(session.open());
    TGlOkno& window = session.window;
    openBook(window, QStringLiteral("Библия"));
    showChapter(window, 1, QStringLiteral("2"));
    QVERIFY(window.VybStih->isEnabled());

    QTest::mouseClick(window.VybStih, Qt::LeftButton);
    QVERIFY(window.PanVybStih->isVisible());
    // The panel's position is relative to its parent, so the corner of the navigation bar is
    // converted to the coordinates of PravPan before the two are compared.
    const QPoint navigation = window.PanNavig->mapTo(window.PravPan, QPoint(0, 0));
    QCOMPARE(window.PanVybStih->y(), navigation.y() + window.PanNavig->height());
    // The left edge of the panel lies 71 pixels to the left of the navigation bar's right edge.
    QCOMPARE(window.PanVybStih->x(), navigation.x() + window.PanNavig->width() - 57 - 14);
    // The focus may arrive only after further events have been handled, so the test waits for it
    // instead of checking once.
    QTRY_VERIFY(window.SpisStih->hasFocus());
    QTest::mouseClick(window.VybStih, Qt::LeftButton);
    QVERIFY(!window.PanVybStih->isVisible());

    QTest::mouseClick(window.VybStih, Qt::LeftButton);
    QTRY_VERIFY(window.SpisStih->hasFocus());
    QTest::keyClick(window.SpisStih, Qt::Key_Escape);
    QVERIFY(!window.PanVybStih->isVisible());

    // Picking a verse gives the text the focus, and losing the focus closes the panel.
    QTest::mouseClick(window.VybStih, Qt::LeftButton);
    QTRY_VERIFY(window.SpisStih->hasFocus());
    // A real key press goes through the widget's own signals, which chooseVerse bypasses by
    // calling the handler itself. This is the check that the list is connected to the handler at
    // all.
    QTest::keyClick(window.SpisStih, Qt::Key_Down);
    QCOMPARE(window.SpisStih->currentText(), QStringLiteral("2"));
    QTRY_VERIFY(window.OblTekKnig->hasFocus());
    QVERIFY(!window.PanVybStih->isVisible());
    QCOMPARE(window.OblTekKnig->textCursor().position(), verseStart(window, QStringLiteral("2")));
    QVERIFY(session.messages.texts().isEmpty());
}

// atEnd marks verses so close to the end of the chapter that the view reaches its limit before
// their line gets to the top. For these the test accepts any visible position of the line.
void TestParallelWindow::bringsVerseLineToTop_data()
{
    QTest::addColumn<int>("material");
    QTest::addColumn<QString>("chapter");
    QTest::addColumn<QString>("verse");
    QTest::addColumn<bool>("atEnd");

    QTest::newRow("verse 1 after the view was scrolled away") << 1 << "1" << "1" << false;
    QTest::newRow("a verse in the middle") << 1 << "1" << "20" << false;
    QTest::newRow("a far verse of a long chapter") << 3 << "118" << "100" << false;
    QTest::newRow("the last verse") << 1 << "1" << "40" << true;
    QTest::newRow("the last verse of a long chapter") << 3 << "118" << "176" << true;
}

void TestParallelWindow::bringsVerseLineToTop()
{
    QFETCH(int, material);
    QFETCH(QString, chapter);
    QFETCH(QString, verse);
    QFETCH(bool, atEnd);
    LibraryWindow session;
    QVERIFY(session.open());
    TGlOkno& window = session.window;
    openBook(window, QStringLiteral("Библия"));
    showChapter(window, material, chapter);
    QScrollBar* scroll = window.OblTekKnig->verticalScrollBar();
    // A freshly opened chapter would already show verse 1 at the top and the test would pass
    // without any scrolling. Going to verse 30 first, and checking that the view did move, makes
    // the way back count.
    if (verse == QStringLiteral("1")) {
        chooseVerse(window, QStringLiteral("30"));
        QVERIFY(scroll->value() > 0);
    }

    chooseVerse(window, verse);

    const int start = verseStart(window, verse);
    QVERIFY(start >= 0);
    QCOMPARE(window.OblTekKnig->textCursor().position(), start);
    QVERIFY(!window.OblTekKnig->textCursor().hasSelection());
    QVERIFY(window.OblTekKnig->hasFocus());
    const QRect caret = caretRect(window);
    if (atEnd) {
        // The view must be scrolled as far as it goes, and the verse's line must lie within the
        // visible height.
        QVERIFY(showsTheEnd(window));
        QVERIFY(caret.top() >= 0 && caret.top() < window.OblTekKnig->viewport()->height());
    } else {
        // The top of the line may be off by up to 4 pixels in either direction.
        QVERIFY2(qAbs(caret.top()) <= 4, qPrintable(QString::number(caret.top())));
        // A view stopped by its lower limit could put the line near the top by chance; this makes
        // sure that the verse was reached before that limit.
        QVERIFY(!showsTheEnd(window));
    }
    QVERIFY(session.messages.texts().isEmpty());
}

void TestParallelWindow::verseNumberIsWholeWord_data()
{
    QTest::addColumn<QString>("verse");
    QTest::addColumn<bool>("found");
    QTest::newRow("1 is not taken from 11") << "1" << true;
    QTest::newRow("2 is not taken from 21 or 12") << "2" << true;
    // The list offers 4, but in the text "4Четвёртый." has no blank after the number, so the
    // search finds nothing and the caret goes to position 0.
    QTest::newRow("a number glued to its word leaves the chapter at its start") << "4" << false;
}

void TestParallelWindow::verseNumberIsWholeWord()
{
    QFETCH(QString, verse);
    LibraryWindow session;
    QVERIFY(session.open());
    TGlOkno& window = session.window;
    openBook(window, QStringLiteral("Библия"));
    showChapter(window, 1, QStringLiteral("2"));
    QVERIFY(window.OblTekKnig->toPlainText().startsWith(QStringLiteral("Глава 11 и 21\n")));

    QFETCH(bool, found);
    // Moves away from the start first. Without this step the row for verse 4, which expects
    // position 0, could not tell a return to the start from a choice that did nothing.
    chooseVerse(window, QStringLiteral("3"));
    QCOMPARE(window.SpisStih->currentText(), QStringLiteral("3"));

    chooseVerse(window, verse);
    QCOMPARE(window.SpisStih->currentText(), verse);
    // A plain text search would stop in the heading: for "1" at position 6, in 11, and for "2" at
    // position 11, in 21. The right places are the starts of the verse lines below it.
    QCOMPARE(window.OblTekKnig->textCursor().position(), found ? verseStart(window, verse) : 0);
}

void TestParallelWindow::listsParallelPassages()
{
    LibraryWindow session;
    QVERIFY(session.open());
    TGlOkno& window = session.window;
    showOnParallelPassagesPage(window, QStringLiteral("Библия"), 1, QStringLiteral("1"));

    chooseVerse(window, QStringLiteral("3"));
    // The first row is made current and selected as soon as the list is filled, so Enter or a
    // double click has an entry to act on.
    QCOMPARE(entries(window.SpisParMest), GenesisOneThree);
    QCOMPARE(window.SpisParMest->currentRow(), 0);
    QVERIFY(window.SpisParMest->item(0)->isSelected());
    QCOMPARE(window.SlovPoiskKomParMes->currentIndex(), ParallelPassagesPage);
    QVERIFY(session.messages.texts().isEmpty());

    // Another chapter keeps the list; the next verse refills it.
    showChapter(window, 1, QStringLiteral("2"));
    QCOMPARE(entries(window.SpisParMest), GenesisOneThree);
    chooseVerse(window, QStringLiteral("1"));
    // One reference, the separator and the origin entry: the row count depends on the verse, so
    // the separator is not at a fixed row.
    QCOMPARE(entries(window.SpisParMest),
             (QStringList{QStringLiteral("Быт.1,3"), QString(), QStringLiteral("Быт.2,1 (исходный)")}));
    QCOMPARE(window.SpisParMest->currentRow(), 0);
}

void TestParallelWindow::verseWithoutPassages()
{
    LibraryWindow session;
    QVERIFY(session.open());
    TGlOkno& window = session.window;
    showOnParallelPassagesPage(window, QStringLiteral("Библия"), 1, QStringLiteral("1"));

    for (const char* verse : {"5", "4"}) {  // an empty value, a missing key
        // Fills the list first, with three references, the separator and the origin, so that the
        // empty list afterwards is the work of the verse under test.
        chooseVerse(window, QStringLiteral("3"));
        QCOMPARE(window.SpisParMest->count(), 5);
        // Clears the message of the previous round too; otherwise the second verse would be
        // compared with two messages.
        session.messages.clear();

        chooseVerse(window, QString::fromLatin1(verse));
        QCOMPARE(session.messages.texts(), QStringList{NoPassages});
        QCOMPARE(session.messages.messages().front().kind, MessageKind::Information);
        QCOMPARE(window.SpisParMest->count(), 0);
        // The page stays in front, unlike when the book has no parallel file at all. The text
        // still goes to the chosen verse in both cases.
        QCOMPARE(window.SlovPoiskKomParMes->currentIndex(), ParallelPassagesPage);
        QCOMPARE(window.OblTekKnig->textCursor().position(), verseStart(window, QString::fromLatin1(verse)));
    }
}

void TestParallelWindow::otherPageOnlyScrolls()
{
    LibraryWindow session;
    QVERIFY(session.open());
    TGlOkno& window = session.window;
    openBook(window, QStringLiteral("Библия"));
    window.SlovPoiskKomParMes->setCurrentIndex(SearchPage);
    // Two entries that no file supplies, with the second one current. Verse 3 has five rows of its
    // own, so a refill would show at once in the contents and in the current row.
    window.SpisParMest->addItems({QStringLiteral("Мф.1,1"), QStringLiteral("Ин.1,1")});
    window.SpisParMest->setCurrentRow(1);
    showChapter(window, 1, QStringLiteral("1"));

    chooseVerse(window, QStringLiteral("3"));
    QCOMPARE(window.OblTekKnig->textCursor().position(), verseStart(window, QStringLiteral("3")));
    QCOMPARE(entries(window.SpisParMest), (QStringList{QStringLiteral("Мф.1,1"), QStringLiteral("Ин.1,1")}));
    QCOMPARE(window.SpisParMest->currentRow(), 1);
    QCOMPARE(window.SlovPoiskKomParMes->currentIndex(), 1);
    QVERIFY(session.messages.texts().isEmpty());
}

void TestParallelWindow::missingFileSwitchesToDictionaries_data()
{
    QTest::addColumn<int>("material");
    QTest::newRow("book without a file") << 2;
    // Put into a path as it stands, this Number would lead to Parallel\01.ini, which does have
    // references for 1,3. The expected message shows that it is refused before a file is read.
    QTest::newRow("Number that is a path") << 5;
    QTest::newRow("no Number") << 6;
}

void TestParallelWindow::missingFileSwitchesToDictionaries()
{
    QFETCH(int, material);
    LibraryWindow session;
    QVERIFY(session.open());
    TGlOkno& window = session.window;
    showOnParallelPassagesPage(window, QStringLiteral("Библия"), 1, QStringLiteral("1"));
    // Leaves five rows in the list, so the empty list expected below shows that the old passages
    // were removed and not that none were ever there.
    chooseVerse(window, QStringLiteral("3"));
    showChapter(window, material, QStringLiteral("1"));
    session.messages.clear();

    chooseVerse(window, QStringLiteral("3"));
    QCOMPARE(session.messages.texts(), QStringList{NoParallelFile});
    QCOMPARE(session.messages.messages().front().kind, MessageKind::Information);
    // The window leaves the passages page for the first page, yet the text is still brought to the
    // verse.
    QCOMPARE(window.SlovPoiskKomParMes->currentIndex(), 0);
    QCOMPARE(window.SpisParMest->count(), 0);
    QCOMPARE(window.OblTekKnig->textCursor().position(), verseStart(window, QStringLiteral("3")));
}

// Follows three entries of one list in turn, by double click, by Enter and by calling the handler.
// The list has to outlive each jump, although a verse chosen by hand would refill it.
void TestParallelWindow::followsPassagesFromTheSameList()
{
    LibraryWindow session;
    QVERIFY(session.open());
    TGlOkno& window = session.window;
    showOnParallelPassagesPage(window, QStringLiteral("Библия"), 1, QStringLiteral("1"));
    chooseVerse(window, QStringLiteral("3"));
    QCOMPARE(entries(window.SpisParMest), GenesisOneThree);
    const QStringList journal = entries(window.SpisZHurZapis);
    QCOMPARE(journal.value(0), QStringLiteral("Бытие > 1"));

    // A double click on the first reference.
    QListWidget* list = window.SpisParMest;
    // The click goes to the viewport, because visualItemRect gives viewport coordinates and an
    // item view takes its mouse events there.
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0)).center());
    // "Пс.118,176" is read as book 19, chapter 118 and verse 176. The row is 3 because the
    // material is found by its Number, not by using 19 as a position.
    QCOMPARE(window.SpisMatKnig->currentIndex(), 3);
    QCOMPARE(window.SpisCHasMat->currentText(), QStringLiteral("118"));
    QCOMPARE(window.SpisStih->currentText(), QStringLiteral("176"));
    QCOMPARE(window.OblTekKnig->textCursor().position(), verseStart(window, QStringLiteral("176")));
    QVERIFY(showsTheEnd(window));
    // The library has no parallel file for Psalms. Had the jump been handled like a choice by
    // hand, the list would now be empty, a message shown and the page changed.
    QCOMPARE(entries(list), GenesisOneThree);
    QCOMPARE(list->currentRow(), 0);
    // Both flags must be down again once the jump is complete, since the same window goes on to
    // the next entry.
    QVERIFY(!window.state.ParallelJump);
    QVERIFY(!window.state.JumpPending);
    // The jump adds a single entry, at the top, and leaves the older ones in their order.
    QCOMPARE(entries(window.SpisZHurZapis), QStringList{QStringLiteral("Псалтирь > 118")} + journal);

    // Enter on the next one.
    list->setCurrentRow(1);
    QTest::keyClick(list, Qt::Key_Return);
    QCOMPARE(window.SpisMatKnig->currentText(), QStringLiteral("От Матфея"));
    QCOMPARE(window.SpisCHasMat->currentText(), QStringLiteral("5"));
    // The entry is "Мф.5,3-10"; of a range the first verse is the one that is opened.
    QCOMPARE(window.SpisStih->currentText(), QStringLiteral("3"));
    QCOMPARE(window.OblTekKnig->textCursor().position(), verseStart(window, QStringLiteral("3")));
    QVERIFY(qAbs(caretRect(window).top()) <= 4);
    // Matthew 5,3 has references of its own in Parallel/40.ini, so a refill would have replaced
    // the Genesis list here without any message.
    QCOMPARE(entries(list), GenesisOneThree);
    QCOMPARE(list->currentRow(), 1);
    QCOMPARE(window.SpisZHurZapis->count(), journal.size() + 2);
    QCOMPARE(window.SpisZHurZapis->item(0)->text(), QStringLiteral("От Матфея > 5"));

    // The origin entry leads back.
    list->setCurrentRow(4);
    window.SpisParMestDblClick();
    QCOMPARE(window.SpisMatKnig->currentText(), QStringLiteral("Бытие"));
    QCOMPARE(window.SpisCHasMat->currentText(), QStringLiteral("1"));
    QCOMPARE(window.SpisStih->currentText(), QStringLiteral("3"));
    QCOMPARE(window.OblTekKnig->textCursor().position(), verseStart(window, QStringLiteral("3")));
    QCOMPARE(entries(list), GenesisOneThree);
    QCOMPARE(list->currentRow(), 4);
    QCOMPARE(window.SpisZHurZapis->count(), journal.size() + 3);
    QCOMPARE(window.SpisZHurZapis->item(0)->text(), QStringLiteral("Бытие > 1"));
    // The journal file holds one line for each entry and is already up to date while the window is
    // still open.
    QCOMPARE(session.library.fixture.readText(QStringLiteral("Journal.rec")).count(QLatin1Char('\n')), journal.size() + 3);
    QCOMPARE(window.SlovPoiskKomParMes->currentIndex(), ParallelPassagesPage);
    QVERIFY(session.messages.texts().isEmpty());
}

void TestParallelWindow::separatorEntryDoesNothing()
{
    LibraryWindow session;
    QVERIFY(session.open());
    TGlOkno& window = session.window;
    showOnParallelPassagesPage(window, QStringLiteral("Библия"), 1, QStringLiteral("1"));
    chooseVerse(window, QStringLiteral("3"));
    // Taken after the verse is chosen and before anything is activated, so each later difference
    // comes from the entry under test.
    const Place before = Place::of(window);

    QListWidget* list = window.SpisParMest;
    // Row 3 is the empty separator between the references and the origin entry. Enter and the
    // double click are tried one after the other, as either can start a jump.
    list->setCurrentRow(3);
    QTest::keyClick(list, Qt::Key_Return);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(3)).center());
    QVERIFY(Place::of(window) == before);
    QCOMPARE(entries(list), GenesisOneThree);
    QCOMPARE(list->currentRow(), 3);

    // With an empty list there is no current item, and the handler must return without touching
    // one. It is called directly because there is no row left to click.
    list->clear();
    window.SpisParMestDblClick();
    QVERIFY(Place::of(window) == before);
    QVERIFY(session.messages.texts().isEmpty());
}

void TestParallelWindow::bookMissingInModuleChangesNothing_data()
{
    QTest::addColumn<QString>("module");
    QTest::newRow("New Testament only") << "Новый Завет";
    QTest::newRow("section with a Number but no Name") << "Отрывок";
}

void TestParallelWindow::bookMissingInModuleChangesNothing()
{
    QFETCH(QString, module);
    LibraryWindow session;
    QVERIFY(session.open());
    TGlOkno& window = session.window;
    showOnParallelPassagesPage(window, module, 1, QStringLiteral("5"));
    chooseVerse(window, QStringLiteral("3"));
    const QStringList listed = {QStringLiteral("Быт.1,1"), QStringLiteral("Мф.5,10"), QString(),
                                QStringLiteral("Мф.5,3 (исходный)")};
    QCOMPARE(entries(window.SpisParMest), listed);
    const Place before = Place::of(window);

    // The current row is 0, "Быт.1,1". The first module has no section with Number 01, and the
    // second has one without a Name; both must end in the same message.
    window.SpisParMestDblClick();
    QCOMPARE(session.messages.texts(), QStringList{BookMissing});
    QCOMPARE(session.messages.messages().front().kind, MessageKind::Information);
    // The book is looked up before anything is changed, so the chapter, the caret, the text and
    // the journal stay as they were.
    QVERIFY(Place::of(window) == before);
    QCOMPARE(entries(window.SpisParMest), listed);
    QCOMPARE(window.SpisParMest->currentRow(), 0);
    // A jump left pending here would outlast the failed attempt, so the flag must be down on this
    // path as well.
    QVERIFY(!window.state.JumpPending);
}

// The shown column separates two outcomes: an entry that cannot be resolved to a place is passed
// over in silence, whereas a readable book that the module lacks is reported.
void TestParallelWindow::unfollowableEntriesChangeNothing_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QStringList>("shown");
    QTest::newRow("no book code") << "к.6,20" << QStringList{};
    QTest::newRow("no chapter") << "Мф.5" << QStringList{};
    // This entry parses without trouble, as 150 is within the parser's limit. It fails because the
    // material has 118 chapters, which has to be noticed before the window switches to Psalms.
    QTest::newRow("a chapter the material lacks") << "Пс.150,1" << QStringList{};
    // Luke is 42 and has no section here. The search passes section [6], which has no Number, and
    // has to treat that as no match and not as an error.
    QTest::newRow("a book after a section without Number") << "Лк.6,20" << QStringList{BookMissing};
}

void TestParallelWindow::unfollowableEntriesChangeNothing()
{
    QFETCH(QString, entry);
    LibraryWindow session;
    QVERIFY(session.open());
    TGlOkno& window = session.window;
    openBook(window, QStringLiteral("Библия"));
    showChapter(window, 1, QStringLiteral("1"));
    // Verse 20 puts the caret well away from the start of the chapter, so even a reload of the
    // same chapter would show up as a difference in Place.
    chooseVerse(window, QStringLiteral("20"));
    // The entry is added by hand, so no parallel file has to contain it.
    window.SpisParMest->addItem(entry);
    window.SpisParMest->setCurrentRow(0);
    const Place before = Place::of(window);

    window.SpisParMestDblClick();
    QTEST(session.messages.texts(), "shown");
    QVERIFY(Place::of(window) == before);
    QCOMPARE(window.SpisMatKnig->currentIndex(), 1);
    QVERIFY(!window.state.JumpPending);
    QVERIFY(!window.state.ParallelJump);
}

// The chapter is shown from its start; no verse is chosen.
void TestParallelWindow::verseMissingInTargetChapter()
{
    LibraryWindow session;
    QVERIFY(session.open());
    TGlOkno& window = session.window;
    showOnParallelPassagesPage(window, QStringLiteral("Библия"), 1, QStringLiteral("1"));
    chooseVerse(window, QStringLiteral("3"));
    // The handler works from the text of the current row, so changing the text is enough to
    // redirect the jump. Chapter 5 has twelve verses, so book and chapter are found and 99 is not.
    window.SpisParMest->item(1)->setText(QStringLiteral("Мф.5,99"));
    window.SpisParMest->setCurrentRow(1);

    window.SpisParMestDblClick();
    QCOMPARE(window.SpisMatKnig->currentText(), QStringLiteral("От Матфея"));
    QCOMPARE(window.SpisCHasMat->currentText(), QStringLiteral("5"));
    // An index of -1 means that no entry is current; the verse chosen before the jump must not
    // remain in the list.
    QCOMPARE(window.SpisStih->currentIndex(), -1);
    QCOMPARE(window.OblTekKnig->textCursor().position(), 0);
    // The start may be scrolled by as much as the document's margin and still counts as the top.
    QVERIFY(window.OblTekKnig->verticalScrollBar()->value() <= int(window.OblTekKnig->document()->documentMargin()));
    // The flag has to be lowered on this path too, although the jump never arrived at a verse.
    QVERIFY(!window.state.ParallelJump);
    QCOMPARE(window.SpisParMest->count(), 5);
    QCOMPARE(window.SpisParMest->currentRow(), 1);
    QVERIFY(session.messages.texts().isEmpty());
}

void TestParallelWindow::pictureViewerClosesForVerse()
{
    LibraryWindow session;
    QVERIFY(session.open());
    TGlOkno& window = session.window;
    openBook(window, QStringLiteral("Библия"));
    showChapter(window, 1, QStringLiteral("1"));
    // Recreates the state in which the picture viewer stands in place of the text, without having
    // to open a picture.
    const auto coverText = [&window] {
        window.OblTekKnig->hide();
        window.OblProkIzob->show();
    };
    coverText();

    chooseVerse(window, QStringLiteral("20"));
    // The text has to be shown again before it can take the focus, because a hidden widget does
    // not receive it. The checks below cover visibility, focus and caret together.
    QVERIFY(window.OblProkIzob->isHidden());
    QVERIFY(window.OblTekKnig->isVisible());
    QVERIFY(window.OblTekKnig->hasFocus());
    QCOMPARE(window.OblTekKnig->textCursor().position(), verseStart(window, QStringLiteral("20")));
}

// These tests create real widgets, so they need a full application object, unlike tests that work
// on strings and files alone.
QTEST_MAIN(TestParallelWindow)
#include "test_parallel_window.moc"
