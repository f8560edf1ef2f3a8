// SPDX-License-Identifier: GPL-2.0-or-later
#include "fixture_folder.h"
#include "view_probe.h"
#include "window_session.h"

#include "app/left_pages.h"
#include "app/main_window.h"
#include "search/search_progress.h"
#include "ui/button_page_control.h"
#include "ui/multi_row_tab_strip.h"
#include "ui/rich_text_view.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTextBlock>
#include <QtTest>

namespace {

// Verses long enough to wrap, so a chapter is several screens high; verse 10 holds the word
// looked for.
QString longChapter()
{
    // Each verse is one line ending in a line break, so the chapter makes 40 separate lines for
    // the search to match. The count matters to a caller: a word that stands in every verse gives
    // 40 results from this chapter, and result 19 counted from zero is verse 20.
    QString text;
    for (int verse = 1; verse <= 40; ++verse) {
        text += QStringLiteral("%1 %2 и было так, как сказано, и слова эти записаны здесь для того, чтобы строка "
                               "переносилась в окне.\n")
                    .arg(verse)
                    .arg(verse == 10 ? QStringLiteral("Светильник золотой,") : QStringLiteral("стих"));
    }
    return text;
}

// "Библия": Введение (searched never), Бытие, Исход (chapter 2 long), Левит, Числа (a picture
// link before a word). "Один": only
// material 0. "Сломанная": Исход's file is missing, Числа's file is a folder, and Левит's Parts
// is no number (last, since opening the module stops at it).
class Library final {
public:
    Library()
    {
        fixture.writeEmptyRecords();
        fixture.writeCompleteSettings(QSize(800, 600));
        // The section number gives the file name, so [2] is read from 02.txt, and a line such as
        // <2> inside a file opens part 2. Expected results follow from this: the line after <2> in
        // 01.txt is listed as "Бытие 2 > 1 Светильник горел.", with the material, the part and
        // then the line itself, verse number included.
        fixture.writeBookModule(
            QStringLiteral("bible"),
            QStringLiteral("[Data]\nTitle=Библия\nCanonicalBible=Y\nPictures=Y\n[0]\nName=Введение\nParts=1\n"
                           "[1]\nName=Бытие\nParts=2\nNumber=01\n[2]\nName=Исход\nParts=2\nNumber=02\n"
                           "[3]\nName=Левит\nParts=1\nNumber=03\n[4]\nName=Числа\nParts=1\nNumber=04\n"),
            {{QStringLiteral("00.txt"), QStringLiteral("<1>\nО светильнике и свете.\n")},
             {QStringLiteral("01.txt"), QStringLiteral("<1>\n1 Да будет свет.\n2 И стал свет.\n<2>\n1 Светильник горел.\n")},
             {QStringLiteral("02.txt"), QStringLiteral("<1>\n1 Исход, глава 1.\n<2>\n") + longChapter()},
             {QStringLiteral("03.txt"), QStringLiteral("<1>\n1 И кто-то пришёл со светильником.\n")},
             {QStringLiteral("04.txt"), QStringLiteral("<1>\n1 Вот [!рис!] лампада.\n")}});
        fixture.writeBookModule(QStringLiteral("one"),
                                QStringLiteral("[Data]\nTitle=Один\n[0]\nName=Единственная\nParts=1\n"),
                                {{QStringLiteral("00.txt"), QStringLiteral("<1>\nсвет\n")}});
        // 02.txt is left out of the list below, while 04.txt stands after both unreadable
        // materials, so a hit there proves that the search went on past them. 05.txt does exist;
        // what cannot be read for that material is its part count in the settings.
        fixture.writeBookModule(
            QStringLiteral("broken"),
            QStringLiteral("[Data]\nTitle=Сломанная\n[0]\nName=Введение\nParts=1\n[1]\nName=Бытие\nParts=1\n"
                           "[2]\nName=Исход\nParts=1\n[3]\nName=Числа\nParts=1\n[4]\nName=Руфь\nParts=1\n"
                           "[5]\nName=Левит\nParts=много\n"),
            {{QStringLiteral("00.txt"), QStringLiteral("<1>\nсвет\n")},
             {QStringLiteral("01.txt"), QStringLiteral("<1>\n1 свет\n")},
             {QStringLiteral("04.txt"), QStringLiteral("<1>\n1 свет\n")},
             {QStringLiteral("05.txt"), QStringLiteral("<1>\n1 свет\n")}});
        // A folder under the name of a text file exists on disk but cannot be read as a file,
        // which is a different failure from the missing 02.txt.
        fixture.makeFolder(QStringLiteral("Books/broken/03.txt"));
    }

    FixtureFolder fixture;
};

// The member order is part of the design, because C++ initialises members in the order they are
// declared. session_ is built from library.fixture, so library must come first, and the two
// references bind to members of session_, so they must come after it. Destruction runs the other
// way round, so the window goes before the files it was opened on.
class SearchWindow final {
public:
    // Returns false if the window could not be shown active; callers wrap this in QVERIFY and stop
    // there, since the focus checks mean nothing in an inactive window.
    bool open()
    {
        if (!session_.showActive())
            return false;
        // The search page has to be the current one before a test clicks or types, as widgets on a
        // hidden page can neither be clicked nor take the focus.
        window.SlovPoiskKomParMes->setCurrentIndex(SearchPage);
        return true;
    }

    Library library;

private:
    WindowSession session_{library.fixture};

public:
    MessageRecorder& messages = session_.messages;
    TGlOkno& window = session_.window;
};

// As the user picks an entry of a drop-down list.
void pick(QComboBox* list, int index)
{
    list->setCurrentIndex(index);
    // QComboBox emits activated only for a choice made by the user, not for setCurrentIndex, so it
    // is emitted by hand. It comes after the index is set, so a handler that reads the list sees
    // the new entry. Tests that call setCurrentIndex alone arrange the lists without this signal.
    Q_EMIT list->activated(index);
}

// Sets all three inputs on every call, so the check boxes never carry over from an earlier search:
// leaving out the flags really means part of a word in either letter case. The search is started
// through a mouse click, so the button's own focus behaviour is exercised too.
void search(TGlOkno& window, const QString& query, bool wholeWords = false, bool matchCase = false)
{
    window.OknoZapPois->setText(query);
    window.SlovaCel->setChecked(wholeWords);
    window.UchetReg->setChecked(matchCase);
    QTest::mouseClick(window.Nayti, Qt::LeftButton);
}

QString countText(const TGlOkno& window)
{
    return window.statusPanels[1]->text();
}

// What a progress bar shows while it lies on the status bar.
struct ProgressSeen {
    // Geometry and limits are taken once, at the moment of showing. The -1 defaults differ from
    // the real minimum of 0, so a record that was never filled in cannot pass for a real one.
    QRect geometry;
    int minimum = -1;
    int maximum = -1;
    // Starts with the value at showing and then grows by one entry for each change; QProgressBar
    // sends no signal when the same value is set again.
    QList<int> values;
    // The value at each paint event. This is separate from the values set, since a value can be
    // set and replaced, or the bar removed, without ever being drawn.
    QList<int> painted;
};

// Watches for a progress bar being shown on the status bar and records what it shows.
class ProgressWatch final : public QObject {
public:
    // The filter sits on the whole application because the bar does not exist yet when the watch
    // is made: the search creates it and removes it again before the test regains control. The
    // watch must therefore be constructed before the search starts.
    explicit ProgressWatch(QStatusBar* bar) : bar_(bar) { qApp->installEventFilter(this); }
    ~ProgressWatch() override { qApp->removeEventFilter(this); }

    QList<ProgressSeen> seen;

protected:
    // Sees the events of every object in the application, so a record is made only for a
    // QProgressBar whose parent is the watched status bar. It always returns false, which lets the
    // event go on to its receiver and keeps the observation from changing what is observed.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* progress = qobject_cast<QProgressBar*>(watched);
        if (event->type() == QEvent::Show && progress != nullptr && progress->parent() == bar_) {
            seen.append({progress->geometry(), progress->minimum(), progress->maximum(), {progress->value()}, {}});
            // The index is captured rather than a reference to the entry, because a later append
            // may move the list's contents. Passing this as the context object ends the connection
            // when the watch is destroyed.
            const qsizetype index = seen.size() - 1;
            connect(progress, &QProgressBar::valueChanged, this, [this, index](int value) { seen[index].values.append(value); });
        }
        if (event->type() == QEvent::Paint && progress != nullptr && progress->parent() == bar_ && !seen.isEmpty())
            seen.back().painted.append(progress->value());
        return false;
    }

private:
    QStatusBar* bar_;
};

// The top of the line that starts at `position`, in the view's own coordinates.
int lineTop(const RichTextView* view, int position)
{
    QTextCursor cursor(view->document());
    cursor.setPosition(position);
    return view->cursorRect(cursor).top();
}

// Where the result line starts in the area's text, as the user reads it: every result line is
// followed by one empty line.
int resultLineStart(const TGlOkno& window, int resultLine)
{
    const QStringList lines = window.OblRezPois->toPlainText().split(QStringLiteral("\n\n"));
    int start = 0;
    for (int i = 0; i < resultLine; ++i)
        start += int(lines[i].size()) + 2;
    return start;
}

} // namespace

// Qt Test runs the private slots in the order declared here, and a slot ending in _data supplies
// the rows for the slot of the same name without the ending. Nearly all tests build their own
// SearchWindow, once per row, so files, results and range settings do not pass from one test to
// the next.
class TestSearchWindow final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void rangeListsKeepTheirOrder_data();
    void rangeListsKeepTheirOrder();
    void searchListsFoundLinesAndCount();
    void enterInTheQueryBoxSearches();
    void searchingAgainLeavesTheQueryBoxAlone();
    void emptyQueryLeavesResults();
    void nextResultsKeepNothingOfTheLast();
    void progressBarCoversTheCountPanel_data();
    void progressBarCoversTheCountPanel();
    void progressIsDrawnAtTheMaterialsDone_data();
    void progressIsDrawnAtTheMaterialsDone();
    void resultLineLeadsBack_data();
    void resultLineLeadsBack();
    void jumpFromAnEmptyLineDoesNothing();
    void materialsThatCannotBeSearchedAreNamed();
    void moduleWithMaterialZeroOnlySearchesNothing();
};

void TestSearchWindow::rangeListsKeepTheirOrder_data()
{
    QTest::addColumn<bool>("pickFirst");  // else the last material is picked
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("last");
    QTest::addColumn<int>("picked");
    QTest::addColumn<int>("expectedFirst");
    QTest::addColumn<int>("expectedLast");

    // The numbers are positions in the lists, which leave out material 0, so 0 is Бытие and 3 is
    // Числа. Here the range 0 to 1 gets a new first of 3; the last cannot stay at 1 and follows to
    // 3. When the two do not cross, the list that was not picked keeps its entry.
    QTest::newRow("first after the last moves the last") << true << 0 << 1 << 3 << 3 << 3;
    // The border case: first and last may be equal, which gives a range of one material.
    QTest::newRow("first up to the last stays apart") << true << 0 << 2 << 2 << 2 << 2;
    QTest::newRow("first before the last") << true << 2 << 3 << 1 << 1 << 3;
    QTest::newRow("last before the first moves the first") << false << 2 << 3 << 0 << 0 << 0;
    QTest::newRow("last after the first") << false << 1 << 1 << 3 << 1 << 3;
}

void TestSearchWindow::rangeListsKeepTheirOrder()
{
    QFETCH(bool, pickFirst);
    QFETCH(int, first);
    QFETCH(int, last);
    QFETCH(int, picked);
    QFETCH(int, expectedFirst);
    QFETCH(int, expectedLast);
    SearchWindow session;
    QVERIFY(session.open());
    TGlOkno& window = session.window;
    openBook(window, QStringLiteral("Библия"));
    QCOMPARE(entries(window.NachDiapPois),
             (QStringList{QStringLiteral("Бытие"), QStringLiteral("Исход"), QStringLiteral("Левит"), QStringLiteral("Числа")}));
    // The starting range is set without the activated signal, so only the pick below counts as a
    // user's choice.
    window.NachDiapPois->setCurrentIndex(first);
    window.KonDiapPois->setCurrentIndex(last);

    pick(pickFirst ? window.NachDiapPois : window.KonDiapPois, picked);

    QCOMPARE(window.NachDiapPois->currentIndex(), expectedFirst);
    QCOMPARE(window.KonDiapPois->currentIndex(), expectedLast);
}

void TestSearchWindow::searchListsFoundLinesAndCount()
{
    SearchWindow session;
    QVERIFY(session.open());
    TGlOkno& window = session.window;
    openBook(window, QStringLiteral("Библия"));

    // The query in small letters has to find "Светильник" and also "светильником", where it is
    // only the beginning of the word. Введение contains "светильнике", which would match in the
    // same way, so the exact text below also shows that material 0 is left out.
    search(window, QStringLiteral("светильник"));

    QCOMPARE(window.OblRezPois->toPlainText(),
             QStringLiteral("Бытие 2 > 1 Светильник горел.\n\nИсход 2 > 10 Светильник золотой, и было так, как сказано, "
                            "и слова эти записаны здесь для того, чтобы строка переносилась в окне.\n\n"
                            "Левит 1 > 1 И кто-то пришёл со светильником.\n\n"));
    QCOMPARE(countText(window), QStringLiteral("Найд. мест: 3"));
    QVERIFY(window.OknoZapPois->hasFocus());
    QCOMPARE(window.OknoZapPois->selectedText(), QStringLiteral("светильник"));
    QVERIFY(window.OblRezPois->isReadOnly());
    QCOMPARE(window.OblRezPois->font().family(), QStringLiteral("Times New Roman"));
    QCOMPARE(window.OblRezPois->font().pixelSize(), 16);
    QVERIFY(session.messages.texts().isEmpty());

    // Whole words and letter case, over a narrower range.
    window.NachDiapPois->setCurrentIndex(0);
    // Both lists now stand on Бытие, so the range is one material, and the search has to take it
    // from the lists as they stand at the click.
    window.KonDiapPois->setCurrentIndex(0);
    search(window, QStringLiteral("свет"), true, true);
    QCOMPARE(window.OblRezPois->toPlainText(), QStringLiteral("Бытие 1 > 1 Да будет свет.\n\nБытие 1 > 2 И стал свет.\n\n"));
    QCOMPARE(countText(window), QStringLiteral("Найд. мест: 2"));
    // Needs both flags to find nothing. Without whole words "Светильник" in chapter 2 would match,
    // and without letter case the two lines with "свет" would. An empty outcome also clears the
    // earlier results and sets the count to 0.
    search(window, QStringLiteral("Свет"), true, true);
    QCOMPARE(window.OblRezPois->toPlainText(), QString());
    QCOMPARE(countText(window), QStringLiteral("Найд. мест: 0"));
}

void TestSearchWindow::enterInTheQueryBoxSearches()
{
    SearchWindow session;
    QVERIFY(session.open());
    TGlOkno& window = session.window;
    openBook(window, QStringLiteral("Библия"));
    window.OknoZapPois->setFocus();
    typeText(window.OknoZapPois, QStringLiteral("кто-то"));

    QTest::keyClick(window.OknoZapPois, Qt::Key_Return);

    QCOMPARE(window.OblRezPois->toPlainText(), QStringLiteral("Левит 1 > 1 И кто-то пришёл со светильником.\n\n"));
    QCOMPARE(countText(window), QStringLiteral("Найд. мест: 1"));
    // The query is selected, so typing replaces it.
    typeText(window.OknoZapPois, QStringLiteral("свет"));
    QCOMPARE(window.OknoZapPois->text(), QStringLiteral("свет"));
}

// Enter pressed again on the same query neither repaints the query box nor moves its selection.
void TestSearchWindow::searchingAgainLeavesTheQueryBoxAlone()
{
    SearchWindow session;
    QVERIFY(session.open());
    TGlOkno& window = session.window;
    openBook(window, QStringLiteral("Библия"));
    window.OknoZapPois->setFocus();
    typeText(window.OknoZapPois, QStringLiteral("свет"));
    QTest::keyClick(window.OknoZapPois, Qt::Key_Return);
    QCOMPARE(window.OknoZapPois->selectedText(), QStringLiteral("свет"));
    // Paints still pending from the first search are delivered now, before the filter is
    // installed; otherwise they would be counted against the second one.
    QCoreApplication::processEvents();

    // The caret's blinking repaints only the caret; the whole box is repainted for a change.
    struct WholeBoxPaints final : QObject {
        int count = 0;
        // Installed on the query box alone, so watched is certain to be a widget and a Paint event
        // to be a QPaintEvent, which makes the static casts valid. A paint of a smaller area, such
        // as the caret's, does not equal the full rectangle and is not counted.
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            if (event->type() == QEvent::Paint
                && static_cast<QPaintEvent*>(event)->rect() == static_cast<QWidget*>(watched)->rect())
                ++count;
            return false;
        }
    } paints;
    window.OknoZapPois->installEventFilter(&paints);
    QTest::keyClick(window.OknoZapPois, Qt::Key_Return);
    // A repaint is normally queued, so the event loop has to run for a while before a count of 0
    // means anything.
    QTest::qWait(50);
    QCOMPARE(paints.count, 0);
    // Five lines match as part of a word: two with "свет" and one with "Светильник" in Бытие,
    // verse 10 in Исход, and "светильником" in Левит. The count shows that the search did run
    // although the box was not redrawn.
    QCOMPARE(countText(window), QStringLiteral("Найд. мест: 5"));
    QCOMPARE(window.OknoZapPois->selectedText(), QStringLiteral("свет"));
    QCOMPARE(window.OknoZapPois->cursorPosition(), 4);

    // A click on the button leaves the focus in the box, so the box is not drawn again either;
    // the keyboard still reaches the button.
    QTest::mouseClick(window.Nayti, Qt::LeftButton);
    QTest::qWait(50);
    QCOMPARE(paints.count, 0);
    QCOMPARE(QApplication::focusWidget(), window.OknoZapPois);
    QCOMPARE(window.OknoZapPois->selectedText(), QStringLiteral("свет"));
    QVERIFY(window.Nayti->focusPolicy() & Qt::TabFocus);

    // A query selected from its end to its start is selected again the usual way.
    window.OknoZapPois->setSelection(4, -4);
    QTest::keyClick(window.OknoZapPois, Qt::Key_Return);
    QCOMPARE(window.OknoZapPois->cursorPosition(), 4);
    QCOMPARE(window.OknoZapPois->selectedText(), QStringLiteral("свет"));
}

// The results of the next search start at their top, unselected and in the view's own format,
// whatever was done to the last ones.
void TestSearchWindow::nextResultsKeepNothingOfTheLast()
{
    SearchWindow session;
    QVERIFY(session.open());
    TGlOkno& window = session.window;
    openBook(window, QStringLiteral("Библия"));
    RichTextView* view = window.OblRezPois;
    // Low enough that the results do not fit, so there is something to scroll.
    view->setFixedHeight(60);
    search(window, QStringLiteral("светильник"));
    // Taken before the restyling, as the sample of the view's own format that both later
    // comparisons use.
    const QTextCharFormat plain = formatAt(view, 0);
    restyleScrollAndSelect(view);
    // Checks the check itself: the helper must notice the changes made here, or its empty answer
    // after the next search would prove nothing.
    QVERIFY(!leftoversOfTheLastText(view, plain).isEmpty());

    search(window, QStringLiteral("свет"), true);
    QCOMPARE(view->toPlainText(), QStringLiteral("Бытие 1 > 1 Да будет свет.\n\nБытие 1 > 2 И стал свет.\n\n"));
    QCOMPARE(leftoversOfTheLastText(view, plain), QString());
}

void TestSearchWindow::emptyQueryLeavesResults()
{
    SearchWindow session;
    QVERIFY(session.open());
    TGlOkno& window = session.window;
    openBook(window, QStringLiteral("Библия"));
    search(window, QStringLiteral("свет"), true);
    const QString results = window.OblRezPois->toPlainText();
    QCOMPARE(countText(window), QStringLiteral("Найд. мест: 2"));

    // An empty query is tried by the button and then by Enter, as both can start a search. Neither
    // may clear the list or set the count to 0, unlike a real query that finds nothing.
    search(window, QString());
    window.OknoZapPois->setFocus();
    QTest::keyClick(window.OknoZapPois, Qt::Key_Return);

    QCOMPARE(window.OblRezPois->toPlainText(), results);
    QCOMPARE(countText(window), QStringLiteral("Найд. мест: 2"));
}

void TestSearchWindow::progressBarCoversTheCountPanel_data()
{
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("last");

    QTest::newRow("one material") << 2 << 2;
    QTest::newRow("the whole range") << 0 << 3;
}

void TestSearchWindow::progressBarCoversTheCountPanel()
{
    QFETCH(int, first);
    QFETCH(int, last);
    SearchWindow session;
    QVERIFY(session.open());
    TGlOkno& window = session.window;
    openBook(window, QStringLiteral("Библия"));
    window.NachDiapPois->setCurrentIndex(first);
    window.KonDiapPois->setCurrentIndex(last);
    ProgressWatch watch(window.StrSos);

    search(window, QStringLiteral("свет"));

    QCOMPARE(watch.seen.size(), 1);
    const ProgressSeen& seen = watch.seen.front();
    const QLabel* panel = window.statusPanels[1];
    // The bar takes the panel's left edge and width, but starts 2 pixels below the top of the
    // status bar and reaches its bottom edge.
    QCOMPARE(seen.geometry, QRect(panel->x(), 2, panel->width(), window.StrSos->height() - 2));
    QCOMPARE(seen.minimum, 0);
    // Both ends of the range are included: positions 2 to 2 give a maximum of 1, and 0 to 3 give
    // 4.
    QCOMPARE(seen.maximum, last - first + 1);
    // These small files are read quickly, so only the starting 0 and the final value appear. The
    // steps between are skipped when materials take little time, as the rows of the next test
    // show.
    QCOMPARE(seen.values, QList<int>({0, last - first + 1}));
    QVERIFY(window.StrSos->findChildren<QProgressBar*>().isEmpty());
}

void TestSearchWindow::progressIsDrawnAtTheMaterialsDone_data()
{
    QTest::addColumn<int>("pauseMs");
    QTest::addColumn<QList<int>>("values");
    QTest::addColumn<QList<int>>("painted");

    // With no pause the value goes from 0 straight to 3 and nothing is painted. With 60 ms per
    // material every step is both set and painted. The starting 0 is not painted in either row.
    QTest::newRow("quick materials: only the end is set") << 0 << QList<int>{0, 3} << QList<int>{};
    QTest::newRow("slow materials: each is drawn") << 60 << QList<int>{0, 1, 2, 3} << QList<int>{1, 2, 3};
}

void TestSearchWindow::progressIsDrawnAtTheMaterialsDone()
{
    QFETCH(int, pauseMs);
    QFETCH(QList<int>, values);
    QFETCH(QList<int>, painted);
    QWidget window;
    auto* bar = new QStatusBar(&window);
    auto* panel = new QLabel(QStringLiteral("Найд. мест: 0"), bar);
    bar->addWidget(panel);
    window.resize(400, 60);
    // A plain QWidget does not lay out a status bar as a main window would, so it is placed by
    // hand.
    bar->setGeometry(0, 30, 400, 30);
    window.show();
    // A widget that is not on the screen is not painted, so the painted list would stay empty for
    // the wrong reason.
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    ProgressWatch watch(bar);
    {
        SearchProgress progress(bar, panel, 3);
        for (int material = 0; material < 3; ++material) {
            // qSleep blocks without running the event loop. Any paint recorded here must therefore
            // have been made during advance() itself, just as a real search keeps the thread busy
            // between materials.
            QTest::qSleep(pauseMs);
            progress.advance();
        }
    }
    QCOMPARE(watch.seen.size(), 1);
    QCOMPARE(watch.seen.front().values, values);
    QCOMPARE(watch.seen.front().painted, painted);
}

void TestSearchWindow::resultLineLeadsBack_data()
{
    // resultLine counts results from zero. An empty selected means that the part opens with no
    // text selected, and an empty changedFile means that no file is rewritten.
    QTest::addColumn<QString>("query");
    QTest::addColumn<bool>("wholeWords");
    QTest::addColumn<int>("resultLine");
    QTest::addColumn<bool>("byEnter");
    QTest::addColumn<bool>("fromOtherBook");
    QTest::addColumn<QString>("material");
    QTest::addColumn<QString>("part");
    QTest::addColumn<QString>("selected");
    QTest::addColumn<QString>("changedFile");  // rewritten after the search
    QTest::addColumn<QString>("changedText");

    QTest::newRow("double click") << "светильник" << false << 1 << false << false << "Исход" << "2" << "Светильник"
                                  << "" << "";
    QTest::newRow("Enter") << "светильник" << false << 1 << true << false << "Исход" << "2" << "Светильник" << ""
                           << "";
    // Laid out only once it is scrolled to.
    QTest::newRow("a result far down the list") << "переносилась" << false << 19 << false << false << "Исход"
                                                 << "2" << "переносилась" << "" << "";
    QTest::newRow("after another book was opened")
        << "светильник" << false << 0 << false << true << "Бытие" << "2" << "Светильник" << "" << "";
    // The hyphen does not count when whole words are compared: "ктото" finds "кто-то", and the
    // selection must cover all six characters as they stand in the book, not the five of the
    // query.
    QTest::newRow("a whole word across punctuation")
        << "ктото" << true << 0 << false << false << "Левит" << "1" << "кто-то" << "" << "";
    // The selection must still fall exactly on the word although a link stands before it in the
    // same line.
    QTest::newRow("a picture link before the query")
        << "лампада" << false << 0 << false << false << "Числа" << "1" << "лампада" << "" << "";
    // The part is opened all the same, at its top, with nothing selected.
    QTest::newRow("a result on the chapter-marker line")
        << "<2>" << false << 0 << false << false << "Бытие" << "2" << "" << "" << "";
    // The result was the first line of chapter 2, where "1 Во тьме." now stands. The word has
    // moved one line down, but it is not looked for there: the part opens at its top with nothing
    // selected.
    QTest::newRow("a file changed after the search")
        << "светильник" << false << 0 << false << false << "Бытие" << "2" << "" << "Books/bible/01.txt"
        << "<1>\n1 Да будет свет.\n<2>\n1 Во тьме.\n2 Светильник горел.\n3 Конец главы.\n";
}

void TestSearchWindow::resultLineLeadsBack()
{
    QFETCH(QString, query);
    QFETCH(bool, wholeWords);
    QFETCH(int, resultLine);
    QFETCH(bool, byEnter);
    QFETCH(bool, fromOtherBook);
    QFETCH(QString, material);
    QFETCH(QString, part);
    QFETCH(QString, selected);
    QFETCH(QString, changedFile);
    QFETCH(QString, changedText);
    SearchWindow session;
    QVERIFY(session.open());
    TGlOkno& window = session.window;
    openBook(window, QStringLiteral("Библия"));
    search(window, query, wholeWords);
    const QString results = window.OblRezPois->toPlainText();
    // The order matters: the file is changed and the other book opened only after the search, so
    // the results on screen describe the earlier state and the jump has to cope with the
    // difference.
    if (!changedFile.isEmpty())
        session.library.fixture.writeText(changedFile, changedText);
    if (fromOtherBook)
        openBook(window, QStringLiteral("Один"));
    const QStringList journal = entries(window.SpisZHurZapis);

    QTextCursor onLine(window.OblRezPois->document());
    // Three characters into the line, so the click lands on its text and not on the border with
    // the empty line before it.
    onLine.setPosition(resultLineStart(window, resultLine) + 3);
    window.OblRezPois->setTextCursor(onLine);
    // Must come before the point is computed. cursorRect is relative to the visible area, so for a
    // result far down the list the point would otherwise lie outside the viewport and the click
    // would miss.
    window.OblRezPois->scrollCaretIntoView();
    const QPoint point = window.OblRezPois->cursorRect(onLine).center();
    if (byEnter) {
        QTest::mouseClick(window.OblRezPois->viewport(), Qt::LeftButton, {}, point);
        QTest::keyClick(window.OblRezPois, Qt::Key_Return);
    } else {
        // As with a real mouse, the first press of the double click puts the caret there.
        QTest::mouseClick(window.OblRezPois->viewport(), Qt::LeftButton, {}, point);
        QTest::mouseDClick(window.OblRezPois->viewport(), Qt::LeftButton, {}, point);
    }

    QCOMPARE(window.PerKnig->caption(window.PerKnig->currentIndex()), QStringLiteral("Библия"));
    QCOMPARE(window.SpisMatKnig->currentText(), material);
    QCOMPARE(window.SpisCHasMat->currentText(), part);
    QCOMPARE(window.OblTekKnig->selectedText(), selected);
    // With nothing selected this is simply the caret's position, so the same check covers the rows
    // that open a part at its top.
    const int start = window.OblTekKnig->textCursor().selectionStart();
    const QTextBlock line = window.OblTekKnig->document()->findBlock(start);
    // The line has to be at the top of the view, give or take 4 pixels, and not merely visible. On
    // failure the measured distance is printed.
    QVERIFY2(qAbs(lineTop(window.OblTekKnig, line.position())) <= 4,
             qPrintable(QString::number(lineTop(window.OblTekKnig, line.position()))));
    // The jump adds exactly one entry, at the front, such as "Исход > 2", and keeps the older ones
    // in order. The journal was read after the other book was opened, so an entry from that step
    // would not be mistaken for this one.
    QCOMPARE(entries(window.SpisZHurZapis), QStringList{material + QStringLiteral(" > ") + part} + journal);
    QCOMPARE(window.OblRezPois->toPlainText(), results);
    QVERIFY(session.messages.texts().isEmpty());
}

void TestSearchWindow::jumpFromAnEmptyLineDoesNothing()
{
    SearchWindow session;
    QVERIFY(session.open());
    TGlOkno& window = session.window;
    openBook(window, QStringLiteral("Библия"));
    search(window, QStringLiteral("светильник"));
    const QString shown = window.OblTekKnig->toPlainText();
    const QStringList journal = entries(window.SpisZHurZapis);

    QTextCursor between(window.OblRezPois->document());
    // One position before result 1 is the empty line that follows result 0.
    between.setPosition(resultLineStart(window, 1) - 1);
    const QPoint point = window.OblRezPois->cursorRect(between).center();
    QTest::mouseClick(window.OblRezPois->viewport(), Qt::LeftButton, {}, point);
    QTest::mouseDClick(window.OblRezPois->viewport(), Qt::LeftButton, {}, point);

    QCOMPARE(window.OblTekKnig->toPlainText(), shown);
    QCOMPARE(entries(window.SpisZHurZapis), journal);
}

// Our choice: what can be read is searched, and the materials that cannot are named after.
void TestSearchWindow::materialsThatCannotBeSearchedAreNamed()
{
    SearchWindow session;
    QVERIFY(session.open());
    TGlOkno& window = session.window;
    openBook(window, QStringLiteral("Сломанная"));
    QCOMPARE(window.KonDiapPois->currentText(), QStringLiteral("Левит"));
    // Drops whatever was reported while the module was opened, so the single message counted below
    // comes from the search.
    session.messages.clear();

    search(window, QStringLiteral("свет"));

    QCOMPARE(window.OblRezPois->toPlainText(), QStringLiteral("Бытие 1 > 1 свет\n\nРуфь 1 > 1 свет\n\n"));
    QCOMPARE(countText(window), QStringLiteral("Найд. мест: 2"));
    QCOMPARE(session.messages.messages().size(), 1);
    const ShownMessage& message = session.messages.messages().front();
    QCOMPARE(message.kind, MessageKind::Error);
    const QStringList lines = message.text.split(u'\n');
    QCOMPARE(lines.size(), 3);
    for (int i = 0; i < 2; ++i) {
        // Errors are listed in material order: i = 0 stands for 02.txt and i = 1 for 03.txt. Only
        // the beginning and the end are compared, because the folder in between depends on where
        // the fixture lies.
        QVERIFY2(lines[i].startsWith(QStringLiteral("Cannot open file "))
                     && lines[i].endsWith(QStringLiteral("/Books/broken/0%1.txt").arg(i + 2)),
                 qPrintable(lines[i]));
    }
    QCOMPARE(lines[2], QStringLiteral("'много' is not a valid integer value."));
    // The bar has to be removed after a search with failures too.
    QVERIFY(window.StrSos->findChildren<QProgressBar*>().isEmpty());
}

// Our choice: with no material but material 0 the range is empty and nothing is searched.
void TestSearchWindow::moduleWithMaterialZeroOnlySearchesNothing()
{
    SearchWindow session;
    QVERIFY(session.open());
    TGlOkno& window = session.window;
    openBook(window, QStringLiteral("Библия"));
    // Fills the list first, so that the later search can be seen to clear it.
    search(window, QStringLiteral("свет"));
    QVERIFY(!window.OblRezPois->toPlainText().isEmpty());
    openBook(window, QStringLiteral("Один"));
    QCOMPARE(window.NachDiapPois->count(), 0);
    QCOMPARE(window.KonDiapPois->count(), 0);
    QCOMPARE(window.OblRezPois->toPlainText().isEmpty(), false);  // a change of module leaves the results

    // An empty range still counts as a search: it clears the old results and shows 0, with no
    // message, whereas an empty query leaves everything as it was.
    search(window, QStringLiteral("свет"));

    QCOMPARE(window.OblRezPois->toPlainText(), QString());
    QCOMPARE(countText(window), QStringLiteral("Найд. мест: 0"));
    QVERIFY(session.messages.texts().isEmpty());
}

// Supplies main() with a QApplication, which the widgets need. The moc file is included below
// because the class with Q_OBJECT is declared in this source file and not in a header.
QTEST_MAIN(TestSearchWindow)
#include "test_search_window.moc"
