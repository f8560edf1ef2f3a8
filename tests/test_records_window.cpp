// SPDX-License-Identifier: GPL-2.0-or-later
#include "fixture_folder.h"
#include "window_session.h"

#include "app/main_window.h"
#include "common/handler_guard.h"
#include "ui/multi_row_tab_strip.h"
#include "ui/rich_text_view.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QtTest>

namespace {

// Drives the main window against book modules and record files written into a fixture folder, then
// checks its lists, the files on disk and the messages shown. The helpers write the modules, read
// a record file back as lines and put the window's current place into one comparable string. A
// test writes its files before it shows the window, because the start already reads the journal
// and the bookmarks and may add an entry. After that it acts through clicks, keys and widgets, and
// some tests change files between steps to prove what the window reads again from disk.
struct Material {
    QString name;
    QStringList parts;  // the text of parts 1, 2, ...
};

// Builds one module: a descriptor with a [Data] section and one numbered section per material,
// plus a text file for each material. Numbers start at 0 and the file name repeats them in two
// digits, so the second material is section [1] and file 01.txt, the name later tests use to
// rewrite or remove a text.
void writeBook(const FixtureFolder& fixture, const QString& folder, const QString& title,
               const QList<Material>& materials)
{
    QString descriptor = QStringLiteral("[Data]\nTitle=%1\nCanonicalBible=N\nPictures=N\n").arg(title);
    QMap<QString, QString> texts;
    for (qsizetype i = 0; i < materials.size(); ++i) {
        const Material& material = materials[i];
        descriptor += QStringLiteral("[%1]\nName=%2\nParts=%3\nZeroPart=N\n")
                          .arg(i)
                          .arg(material.name)
                          .arg(material.parts.size());
        QString text;
        // Part marks count from 1, unlike the materials: two parts give "<1>", the first text,
        // "<2>", the second text. Parts= above comes from the same list, so descriptor and text
        // file agree.
        for (qsizetype k = 0; k < material.parts.size(); ++k)
            text += QStringLiteral("<%1>\n").arg(k + 1) + material.parts[k] + QLatin1Char('\n');
        texts.insert(QStringLiteral("%1.txt").arg(i, 2, 10, QLatin1Char('0')), text);
    }
    fixture.writeBookModule(folder, descriptor, texts);
    fixture.writeCompleteSettings(QSize(700, 500));
}

// Two modules: "Библия" with Введение (1 part), Бытие (3 parts), Исход (2 parts), and
// "Новый Завет" with Матфей (2 parts). Each part's text names its place.
void writeLibrary(const FixtureFolder& fixture)
{
    // The order matters: tests expect "Библия" with its first material "Введение" to open when the
    // journal names no usable module.
    writeBook(fixture, QStringLiteral("bible"), QStringLiteral("Библия"),
              {{QStringLiteral("Введение"), {QStringLiteral("Введение, часть 1")}},
               {QStringLiteral("Бытие"),
                {QStringLiteral("Бытие, глава 1: В начале сотворил Бог небо и землю.\nЗемля же была безвидна и пуста."),
                 QStringLiteral("Бытие, глава 2: слово раз, и снова слово."),
                 QStringLiteral("Бытие, глава 3")}},
               {QStringLiteral("Исход"), {QStringLiteral("Исход, глава 1"), QStringLiteral("Исход, глава 2")}}});
    writeBook(fixture, QStringLiteral("nt"), QStringLiteral("Новый Завет"),
              {{QStringLiteral("Матфей"), {QStringLiteral("Матфей, глава 1"), QStringLiteral("Матфей, глава 2")}}});
}

// Splits a record file into lines without their ends. The file must end in CRLF, because the last
// two characters are cut off unseen.
QStringList fileLines(const FixtureFolder& fixture, const QString& name)
{
    QString text = fixture.readText(name);
    text.chop(2);
    // Splitting an empty string would give a list with one empty line, so an empty file is turned
    // into an empty list here.
    return text.isEmpty() ? QStringList() : text.split(QStringLiteral("\r\n"));
}

// Joins module, material and part as the widgets show them, for example "Библия|Исход|2". Reading
// the tab caption and the two boxes checks what the user sees rather than the window's inner
// state.
QString place(const TGlOkno& window)
{
    return window.PerKnig->caption(window.PerKnig->currentIndex()) + QLatin1Char('|') + window.SpisMatKnig->currentText()
           + QLatin1Char('|') + window.SpisCHasMat->currentText();
}

// The window shown with its bookmark page in front.
bool showBookmarkPage(WindowSession& session)
{
    // The result goes back as a bool so that the caller's QVERIFY can end the test; a QVERIFY
    // leaves just the function it is written in.
    if (!session.show())
        return false;
    session.window.ZHurZak->setCurrentWidget(session.window.OblElemUprZak);
    return true;
}

// Selects the first occurrence of the text, matching case. If the text is missing, the check
// records a failure and leaves this helper, but the calling test runs on with the old selection.
void selectText(RichTextView* view, const QString& text)
{
    const int start = int(view->wholeText().indexOf(text));
    QVERIFY2(start >= 0, qPrintable(text));
    view->selectRange(start, int(text.size()));
}

} // namespace

// Qt Test runs these private slots as separate tests and feeds a test from the slot of the same
// name ending in _data. Every test builds its own fixture and session, so none depends on what an
// earlier one left behind.
class TestRecordsWindow final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void startupOpensNewestJournalPlace_data();
    void startupOpensNewestJournalPlace();
    void showingPartsFillsJournal();
    void journalKeepsFiftyEntries();
    void journalReturnLeavesJournalUnchanged();
    void journalListScrollsSideways();
    void placeTheFormatCannotHoldIsNotRecorded();
    void addsBookmarks();
    void bookmarkReturnSelectsFirstOccurrenceAndAddsEntry();
    void bookmarkReturnShowsLongPartTextNearTop();
    void bookmarkReturnWhosePlaceChanged();
    void failedReturnClearsJumpFlags();
    void bookmarkPageSelectsFirstBookmark();
    void deletesSelectedBookmark();
    void failedWriteKeepsListsAndFilesMatching();
    void startsWithLargeAndBrokenRecordFiles();
    void unreadableRecordFileIsReportedAndTheStartGoesOn_data();
    void unreadableRecordFileIsReportedAndTheStartGoesOn();
};

void TestRecordsWindow::startupOpensNewestJournalPlace_data()
{
    QTest::addColumn<QString>("journal");  // empty: no Journal.rec at all
    QTest::addColumn<QString>("opened");
    QTest::addColumn<QStringList>("journalAfter");

    // The place is written in lower case here and still opens "Библия" and "Исход", so names are
    // matched without regard to case. The line stays in the file as it was written.
    QTest::newRow("newest entry, no entry added")
        << QStringLiteral("Исход > 2=библия>исход>2\nМатфей > 1=Новый Завет>Матфей>1\n")
        << QStringLiteral("Библия|Исход|2")
        << QStringList{QStringLiteral("Исход > 2=библия>исход>2"), QStringLiteral("Матфей > 1=Новый Завет>Матфей>1")};
    QTest::newRow("no file: first module, first part, file created") << QString() << QStringLiteral("Библия|Введение|1")
                                                                     << QStringList{QStringLiteral("Введение > 1=Библия>Введение>1")};
    // The fallback counts as a newly shown place: it goes on top and the entry that could not be
    // opened stays below it.
    QTest::newRow("module gone: first module opens and is recorded")
        << QStringLiteral("Деяния > 1=Апостол>Деяния>1\n") << QStringLiteral("Библия|Введение|1")
        << QStringList{QStringLiteral("Введение > 1=Библия>Введение>1"), QStringLiteral("Деяния > 1=Апостол>Деяния>1")};
    // The wanted part is dropped together with the material: "Матфей" does have a part 2, yet part
    // 1 opens. Since the module was found, this still counts as a return and adds no entry.
    QTest::newRow("material gone: the module's first material")
        << QStringLiteral("Левит > 2=Новый Завет>Левит>2\n") << QStringLiteral("Новый Завет|Матфей|1")
        << QStringList{QStringLiteral("Левит > 2=Новый Завет>Левит>2")};
    // "Исход" has two parts, so part 9 falls back to part 1, again without a new entry or a
    // corrected line.
    QTest::newRow("part gone: the material's first part")
        << QStringLiteral("Исход > 9=Библия>Исход>9\n") << QStringLiteral("Библия|Исход|1")
        << QStringList{QStringLiteral("Исход > 9=Библия>Исход>9")};
}

// Runs once per row above. It compares the place opened, the journal file and the list on screen,
// so a start that updates one without the other fails.
void TestRecordsWindow::startupOpensNewestJournalPlace()
{
    QFETCH(QString, journal);
    QFETCH(QString, opened);
    QFETCH(QStringList, journalAfter);

    FixtureFolder fixture;
    writeLibrary(fixture);
    if (!journal.isEmpty())
        fixture.writeText(QStringLiteral("Journal.rec"), journal);
    fixture.writeText(QStringLiteral("Bkmarks.rec"), QStringLiteral("Библия > Начало=Библия>Бытие>1>В начале\n"));
    WindowSession session(fixture);
    QVERIFY(session.show());
    TGlOkno& window = session.window;

    QCOMPARE(session.messages.texts(), QStringList());
    QCOMPARE(place(window), opened);
    QCOMPARE(fileLines(fixture, QStringLiteral("Journal.rec")), journalAfter);
    QStringList labels;
    // A list entry shows the part of its line before the first "=", so the expected labels are cut
    // from the expected file lines: "Исход > 2=библия>исход>2" gives "Исход > 2".
    for (const QString& line : journalAfter)
        labels.append(line.left(line.indexOf(QLatin1Char('='))));
    QCOMPARE(entries(window.SpisZHurZapis), labels);
    QCOMPARE(entries(window.SpisZak), QStringList{QStringLiteral("Библия > Начало")});
    // The start uses the same flag as a return from the journal. Left set, it would keep the next
    // part shown out of the journal.
    QVERIFY(!window.state.JumpPending);
}

// With no journal file the start records "Введение > 1" first, which is why that entry is at the
// bottom of the expected list.
void TestRecordsWindow::showingPartsFillsJournal()
{
    FixtureFolder fixture;
    writeLibrary(fixture);
    WindowSession session(fixture);
    QVERIFY(session.show());
    TGlOkno& window = session.window;

    // Choosing "Бытие" shows its part 1 before part 2 is picked, so this call adds two entries.
    // The repeated call adds one, because the material is already chosen; equal neighbours are
    // kept and not merged.
    showPart(window, QStringLiteral("Бытие"), QStringLiteral("2"));
    showPart(window, QStringLiteral("Бытие"), QStringLiteral("2"));
    openBook(window, QStringLiteral("Новый Завет"));

    const QStringList expected{QStringLiteral("Матфей > 1"), QStringLiteral("Бытие > 2"), QStringLiteral("Бытие > 2"),
                               QStringLiteral("Бытие > 1"), QStringLiteral("Введение > 1")};
    QCOMPARE(entries(window.SpisZHurZapis), expected);
    QCOMPARE(window.SpisZHurZapis->currentRow(), 0);
    // The current row and the selection are separate in a list widget, so both are checked.
    QVERIFY(window.SpisZHurZapis->currentItem()->isSelected());
    QCOMPARE(fileLines(fixture, QStringLiteral("Journal.rec")),
             (QStringList{QStringLiteral("Матфей > 1=Новый Завет>Матфей>1"), QStringLiteral("Бытие > 2=Библия>Бытие>2"),
                          QStringLiteral("Бытие > 2=Библия>Бытие>2"), QStringLiteral("Бытие > 1=Библия>Бытие>1"),
                          QStringLiteral("Введение > 1=Библия>Введение>1")}));
    QCOMPARE(session.messages.texts(), QStringList());
}

// Starts with a full journal of fifty entries and shows one more part, so exactly one old entry
// has to go.
void TestRecordsWindow::journalKeepsFiftyEntries()
{
    FixtureFolder fixture;
    writeLibrary(fixture);
    QString journal;
    for (int i = 0; i < 50; ++i)
        journal += QStringLiteral("Исход > 1=Библия>Исход>1 #%1\n").arg(i);
    // The " #n" endings tell equal lines apart. The newest line loses its ending so that its part
    // number can be read and the start opens "Исход", part 1, without adding an entry.
    journal.replace(QStringLiteral("1=Библия>Исход>1 #0"), QStringLiteral("1=Библия>Исход>1"));
    fixture.writeText(QStringLiteral("Journal.rec"), journal);
    WindowSession session(fixture);
    QVERIFY(session.show());
    TGlOkno& window = session.window;
    QCOMPARE(window.SpisZHurZapis->count(), 50);

    // "Исход" is already open, so just part 2 is recorded.
    showPart(window, QStringLiteral("Исход"), QStringLiteral("2"));

    QCOMPARE(window.SpisZHurZapis->count(), 50);
    QCOMPARE(window.SpisZHurZapis->item(0)->text(), QStringLiteral("Исход > 2"));
    QCOMPARE(window.SpisZHurZapis->currentRow(), 0);
    const QStringList lines = fileLines(fixture, QStringLiteral("Journal.rec"));
    QCOMPARE(lines.size(), 50);
    QCOMPARE(lines.first(), QStringLiteral("Исход > 2=Библия>Исход>2"));
    // The oldest line, #49, has fallen off the end, which leaves #48 last.
    QCOMPARE(lines.last(), QStringLiteral("Исход > 1=Библия>Исход>1 #48"));
}

// Going back through the journal must not itself be recorded, whether by double click or by Enter.
// The third line deliberately repeats the first label with a different place.
void TestRecordsWindow::journalReturnLeavesJournalUnchanged()
{
    FixtureFolder fixture;
    writeLibrary(fixture);
    const QString journal = QStringLiteral("Бытие > 3=Библия>Бытие>3\nМатфей > 2=Новый Завет>Матфей>2\n"
                                           "Бытие > 3=Новый Завет>Матфей>1\nИсход > 1=Библия>Исход>1\n");
    fixture.writeText(QStringLiteral("Journal.rec"), journal);
    WindowSession session(fixture);
    QVERIFY(session.show());
    TGlOkno& window = session.window;
    // Taken as raw bytes after the start, so even a rewrite that changed just the line ends would
    // show.
    const QByteArray before = fixture.readBytes(QStringLiteral("Journal.rec"));
    const QStringList listBefore = entries(window.SpisZHurZapis);

    doubleClickRow(window.SpisZHurZapis, 1);
    QCOMPARE(place(window), QStringLiteral("Новый Завет|Матфей|2"));
    QVERIFY(window.OblTekKnig->wholeText().contains(QStringLiteral("Матфей, глава 2")));

    window.SpisZHurZapis->setCurrentRow(3);
    // Also moves the window away from "Бытие", so that the next return has a visible effect.
    QTest::keyClick(window.SpisZHurZapis, Qt::Key_Return);
    QCOMPARE(place(window), QStringLiteral("Библия|Исход|1"));

    // The lower of two equal labels leads to the upper one's place.
    doubleClickRow(window.SpisZHurZapis, 2);
    QCOMPARE(place(window), QStringLiteral("Библия|Бытие|3"));

    QCOMPARE(fixture.readBytes(QStringLiteral("Journal.rec")), before);
    QCOMPARE(entries(window.SpisZHurZapis), listBefore);
    // The row that was used stays current; the list does not jump to the top as it does when an
    // entry is added.
    QCOMPARE(window.SpisZHurZapis->currentRow(), 2);
    QVERIFY(!window.state.JumpPending);
    QCOMPARE(session.messages.texts(), QStringList());

    // A place whose module is gone changes nothing and says nothing.
    fixture.writeText(QStringLiteral("Journal.rec"), QStringLiteral("Бытие > 3=Апостол>Деяния>1\n"));
    doubleClickRow(window.SpisZHurZapis, 0);
    QCOMPARE(place(window), QStringLiteral("Библия|Бытие|3"));
    QVERIFY(!window.state.JumpPending);
    QCOMPARE(session.messages.texts(), QStringList());
}

// Checks that the sideways scroll range fits the widest label. The wide entry comes second,
// because the first one is the place opened at the start.
void TestRecordsWindow::journalListScrollsSideways()
{
    FixtureFolder fixture;
    writeLibrary(fixture);
    const QString wide = QStringLiteral("Очень длинная запись журнала, шире самого списка");
    fixture.writeText(QStringLiteral("Journal.rec"),
                      QStringLiteral("Исход > 1=Библия>Исход>1\n") + wide + QStringLiteral("=x>y>z\n"));
    WindowSession session(fixture);
    QVERIFY(session.show());
    TGlOkno& window = session.window;
    QListWidget* list = window.SpisZHurZapis;
    QScrollBar* bar = list->horizontalScrollBar();
    // The widest label plus a margin of 10 pixels. It is worked out at every call, so the
    // comparison follows the font the list has at that time.
    const auto extent = [&] { return list->fontMetrics().horizontalAdvance(wide) + 10; };

    // Set at start-up, where the return made no entry.
    QVERIFY(extent() > list->viewport()->width());
    // The scroll bar gets its range when the list is laid out, which may happen after the start,
    // so the check is repeated until it holds or times out.
    QTRY_COMPARE(bar->maximum(), extent() - list->viewport()->width());
    bar->setValue(bar->maximum());
    QCOMPARE(bar->value(), extent() - list->viewport()->width());

    // It holds through a new entry and a resize.
    showPart(window, QStringLiteral("Исход"), QStringLiteral("2"));
    window.resize(window.width() + 120, window.height());
    // The wider window may leave room for the whole label, and then the difference would be
    // negative while the bar's lowest maximum is 0.
    QTRY_COMPARE(bar->maximum(), qMax(0, extent() - list->viewport()->width()));

    // Narrow entries only: no sideways scrolling.
    while (list->count() > 1)
        delete list->takeItem(1);
    // The rows were removed behind the window's back, so it has to be told to measure the labels
    // again.
    window.updateJournalListWidth();
    QTRY_COMPARE(bar->maximum(), 0);
    QCOMPARE(session.messages.texts(), QStringList());
}

// In a record line ">" separates module, material and part. "Библия>Царств 1>2>1" would read back
// as material "Царств 1", part 2, so such a place is refused with a message instead of being
// written.
void TestRecordsWindow::placeTheFormatCannotHoldIsNotRecorded()
{
    FixtureFolder fixture;
    writeBook(fixture, QStringLiteral("bible"), QStringLiteral("Библия"),
              {{QStringLiteral("Введение"), {QStringLiteral("Введение")}},
               {QStringLiteral("Царств 1>2"), {QStringLiteral("Текст главы")}},
               {QStringLiteral("Судей = 1"), {QStringLiteral("Другой текст")}}});
    WindowSession session(fixture);
    QVERIFY(session.show());
    TGlOkno& window = session.window;
    // Holds the entry the start made for "Введение"; the refused place must leave it byte for byte
    // the same.
    const QByteArray journal = fixture.readBytes(QStringLiteral("Journal.rec"));

    const QString notRecorded = QStringLiteral("Это место нельзя записать в журнал: в названии книги или раздела есть знак «>».");
    showPart(window, QStringLiteral("Царств 1>2"), QStringLiteral("1"));
    QCOMPARE(entries(window.SpisZHurZapis), QStringList{QStringLiteral("Введение > 1")});
    QCOMPARE(fixture.readBytes(QStringLiteral("Journal.rec")), journal);
    QCOMPARE(session.messages.texts(), QStringList{notRecorded});
    // Once a run: stepping on through the module says nothing more.
    showPart(window, QStringLiteral("Введение"), QStringLiteral("1"));
    showPart(window, QStringLiteral("Царств 1>2"), QStringLiteral("1"));
    QCOMPARE(session.messages.texts(), QStringList{notRecorded});
    session.messages.clear();

    selectText(window.OblTekKnig, QStringLiteral("Текст"));
    runGuarded([&] { window.SozZakClick(); });
    QCOMPARE(session.messages.texts(),
             QStringList{QStringLiteral("Закладку нельзя сохранить: в названии книги или раздела есть знак «>».")});
    QCOMPARE(window.SpisZak->count(), 0);
    // There was no bookmark file before, and a refused bookmark must not create an empty one.
    QVERIFY(!QFile::exists(fixture.filePath(QStringLiteral("Bkmarks.rec"))));

    // "=" can stand in the place; the label shows it as "-" so that it reads back the same.
    showPart(window, QStringLiteral("Судей = 1"), QStringLiteral("1"));
    QCOMPARE(window.SpisZHurZapis->item(0)->text(), QStringLiteral("Судей - 1 > 1"));
    // The label ends at the first "=", so a "=" inside it would cut it short. With "-" in its
    // place the line splits into "Судей - 1 > 1" and "Библия>Судей = 1>1", and the place keeps the
    // real name.
    QCOMPARE(fileLines(fixture, QStringLiteral("Journal.rec")).first(), QStringLiteral("Судей - 1 > 1=Библия>Судей = 1>1"));
    showPart(window, QStringLiteral("Введение"), QStringLiteral("1"));
    // The entry has moved down since "Введение" was shown, so its row is looked up instead of
    // assumed.
    const QList<QListWidgetItem*> judges = window.SpisZHurZapis->findItems(QStringLiteral("Судей - 1 > 1"), Qt::MatchExactly);
    QVERIFY(!judges.isEmpty());
    doubleClickRow(window.SpisZHurZapis, window.SpisZHurZapis->row(judges.first()));
    QCOMPARE(place(window), QStringLiteral("Библия|Судей = 1|1"));
}

// Adds bookmarks by Enter and by button, after a first try with nothing selected. The journal
// entry makes the start open "Бытие", part 1, where the texts to select are.
void TestRecordsWindow::addsBookmarks()
{
    FixtureFolder fixture;
    writeLibrary(fixture);
    fixture.writeText(QStringLiteral("Journal.rec"), QStringLiteral("Бытие > 1=Библия>Бытие>1\n"));
    // The line has no end on purpose: the first added bookmark must start a line of its own and
    // not run on after "x".
    fixture.writeBytes(QStringLiteral("Bkmarks.rec"), QByteArray("old=T>M>1>x"));
    WindowSession session(fixture);
    QVERIFY(showBookmarkPage(session));
    TGlOkno& window = session.window;

    // Nothing selected: the message, and the typed name stays.
    window.OknoVvImenZak->setText(QStringLiteral("Начало"));
    QTest::mouseClick(window.SozZak, Qt::LeftButton);
    QCOMPARE(session.messages.texts(), QStringList{QStringLiteral("Чтобы создать закладку, необходимо выделить часть текста.")});
    QCOMPARE(window.OknoVvImenZak->text(), QStringLiteral("Начало"));
    QCOMPARE(window.SpisZak->count(), 1);
    session.messages.clear();

    // A typed name, confirmed with Enter in the name box; the box takes 25 characters at most.
    selectText(window.OblTekKnig, QStringLiteral("В начале сотворил Бог небо и землю."));
    window.OknoVvImenZak->clear();
    // 26 characters are typed, so the last one, "?", does not fit.
    typeText(window.OknoVvImenZak, QStringLiteral("Сотворение мира, начало!!?"));
    QCOMPARE(window.OknoVvImenZak->text(), QStringLiteral("Сотворение мира, начало!!"));
    QTest::keyClick(window.OknoVvImenZak, Qt::Key_Return);

    // No name, a selection over two lines: only its first line counts, the label cut to 25.
    selectText(window.OblTekKnig, QStringLiteral(" сотворил Бог небо и землю.\nЗемля же"));
    QTest::mouseClick(window.SozZak, Qt::LeftButton);

    QCOMPARE(entries(window.SpisZak), (QStringList{QStringLiteral("old"), QStringLiteral("Библия > Сотворение мира, начало!!"),
                                                   QStringLiteral("Библия > сотворил Бог небо и земл")}));
    // New bookmarks go to the end of the list and the file, while new journal entries go on top.
    QCOMPARE(window.SpisZak->currentRow(), 2);
    QVERIFY(window.SpisZak->hasFocus());
    // The name box is emptied once the bookmark is saved; after the refusal above it kept its
    // text.
    QVERIFY(window.OknoVvImenZak->text().isEmpty());
    QCOMPARE(fileLines(fixture, QStringLiteral("Bkmarks.rec")),
             (QStringList{QStringLiteral("old=T>M>1>x"),
                          QStringLiteral("Библия > Сотворение мира, начало!!=Библия>Бытие>1>В начале сотворил Бог небо и землю."),
                          QStringLiteral("Библия > сотворил Бог небо и земл=Библия>Бытие>1>сотворил Бог небо и землю.")}));
    QCOMPARE(session.messages.texts(), QStringList());
}

// A bookmark stores its text but no position. The second "слово" is marked, and the return is
// expected to select the first one it finds.
void TestRecordsWindow::bookmarkReturnSelectsFirstOccurrenceAndAddsEntry()
{
    FixtureFolder fixture;
    writeLibrary(fixture);
    fixture.writeText(QStringLiteral("Journal.rec"), QStringLiteral("Матфей > 1=Новый Завет>Матфей>1\n"));
    WindowSession session(fixture);
    QVERIFY(showBookmarkPage(session));
    TGlOkno& window = session.window;

    openBook(window, QStringLiteral("Библия"));
    showPart(window, QStringLiteral("Бытие"), QStringLiteral("2"));
    const QString text = window.OblTekKnig->wholeText();
    // The last occurrence is chosen so that a remembered position would differ from the first
    // match.
    const int second = int(text.lastIndexOf(QStringLiteral("слово")));
    QVERIFY(second > text.indexOf(QStringLiteral("слово")));
    window.OblTekKnig->selectRange(second, 5);
    QTest::mouseClick(window.SozZak, Qt::LeftButton);
    // A word written in another case is not the bookmark's text.
    fixture.writeText(QStringLiteral("Books/bible/01.txt"),
                      QStringLiteral("<1>\nглава 1\n<2>\nБытие, глава 2: Слово раз, и снова слово, и слово.\n<3>\n3\n"));

    // Leaves the module, so the return has to open the book again and reads the changed text.
    openBook(window, QStringLiteral("Новый Завет"));
    const QStringList journalBefore = entries(window.SpisZHurZapis);

    doubleClickRow(window.SpisZak, 0);

    QCOMPARE(place(window), QStringLiteral("Библия|Бытие|2"));
    const QString shown = window.OblTekKnig->wholeText();
    QCOMPARE(window.OblTekKnig->selectionStart(), int(shown.indexOf(QStringLiteral("слово"))));
    QCOMPARE(window.OblTekKnig->selectedText(), QStringLiteral("слово"));
    QVERIFY(window.OblTekKnig->hasFocus());
    // Unlike a return through the journal, this one is recorded, and as one entry: no "Введение >
    // 1" or "Бытие > 1" from passing through the module appears.
    QCOMPARE(entries(window.SpisZHurZapis), QStringList{QStringLiteral("Бытие > 2")} + journalBefore);
    QCOMPARE(fileLines(fixture, QStringLiteral("Journal.rec")).first(), QStringLiteral("Бытие > 2=Библия>Бытие>2"));
    QVERIFY(!window.state.BookmarkJump);
    QCOMPARE(session.messages.texts(), QStringList());
}

void TestRecordsWindow::bookmarkReturnShowsLongPartTextNearTop()
{
    FixtureFolder fixture;
    QStringList lines;
    for (int i = 1; i <= 300; ++i)
        lines.append(QStringLiteral("Строка номер %1 длинной главы.").arg(i));
    writeBook(fixture, QStringLiteral("bible"), QStringLiteral("Библия"),
              {{QStringLiteral("Введение"), {QStringLiteral("Введение")}},
               {QStringLiteral("Бытие"), {lines.join(QLatin1Char('\n'))}}});
    fixture.writeText(QStringLiteral("Bkmarks.rec"),
                      QStringLiteral("Библия > Середина=Библия>Бытие>1>Строка номер 150 длинной главы.\n"));
    WindowSession session(fixture);
    QVERIFY(showBookmarkPage(session));
    TGlOkno& window = session.window;

    window.SpisZak->setCurrentRow(0);
    QTest::keyClick(window.SpisZak, Qt::Key_Return);

    RichTextView* view = window.OblTekKnig;
    QCOMPARE(view->selectedText(), QStringLiteral("Строка номер 150 длинной главы."));
    // textCursor() returns a copy, so moving it to the start of the selection measures that spot
    // without changing the selection.
    QTextCursor start = view->textCursor();
    start.setPosition(view->selectionStart());
    const int top = view->cursorRect(start).top();
    const int lineHeight = view->fontMetrics().lineSpacing();
    QVERIFY(view->verticalScrollBar()->value() > 0);
    // The rectangle is relative to the visible area: 0 is its upper edge, and the text has to
    // begin within the first three line heights.
    QVERIFY2(top >= 0 && top < 3 * lineHeight, qPrintable(QString::number(top)));
    QCOMPARE(session.messages.texts(), QStringList());
}

// The three bookmarks point to a text that is gone, a module that is gone and an empty text, in
// that order.
void TestRecordsWindow::bookmarkReturnWhosePlaceChanged()
{
    FixtureFolder fixture;
    writeLibrary(fixture);
    fixture.writeText(QStringLiteral("Journal.rec"), QStringLiteral("Исход > 2=Библия>Исход>2\n"));
    fixture.writeText(QStringLiteral("Bkmarks.rec"), QStringLiteral("Библия > текст=Библия>Бытие>3>Этого текста уже нет\n"
                                                                    "Апостол > x=Апостол>Деяния>1>x\n"
                                                                    "Библия > пусто=Библия>Бытие>2>\n"));
    WindowSession session(fixture);
    QVERIFY(showBookmarkPage(session));
    TGlOkno& window = session.window;

    // The text is gone: the part opens at its start and the user is told.
    doubleClickRow(window.SpisZak, 0);
    QCOMPARE(place(window), QStringLiteral("Библия|Бытие|3"));
    QCOMPARE(window.OblTekKnig->caretPosition(), 0);
    QCOMPARE(window.OblTekKnig->selectionLength(), 0);
    QCOMPARE(session.messages.texts(), QStringList{QStringLiteral("Текст закладки в этой главе не найден.")});
    session.messages.clear();

    // The module is gone: nothing changes, nothing is said.
    const QStringList journal = entries(window.SpisZHurZapis);
    doubleClickRow(window.SpisZak, 1);
    QCOMPARE(place(window), QStringLiteral("Библия|Бытие|3"));
    QCOMPARE(entries(window.SpisZHurZapis), journal);

    // An empty bookmark text is found at the start.
    doubleClickRow(window.SpisZak, 2);
    QCOMPARE(place(window), QStringLiteral("Библия|Бытие|2"));
    QCOMPARE(window.OblTekKnig->caretPosition(), 0);
    QCOMPARE(session.messages.texts(), QStringList());
    QVERIFY(!window.state.BookmarkJump);
}

// A return raises a flag before it opens the place. If opening fails, the flag must come down
// again, or the next part the user opens would be taken for the target of that return.
void TestRecordsWindow::failedReturnClearsJumpFlags()
{
    FixtureFolder fixture;
    writeLibrary(fixture);
    fixture.writeText(QStringLiteral("Journal.rec"), QStringLiteral("Исход > 2=Библия>Исход>2\n"));
    fixture.writeText(QStringLiteral("Bkmarks.rec"), QStringLiteral("Н > 1=Новый Завет>Матфей>1>глава\n"));
    WindowSession session(fixture);
    QVERIFY(session.show());
    TGlOkno& window = session.window;
    // Removes the text file but not the descriptor, so "Новый Завет" can still be found and the
    // failure comes later, when its text is read.
    QVERIFY(QFile::remove(fixture.filePath(QStringLiteral("Books/nt/00.txt"))));
    // Keeps the label "Исход > 2" that the list shows and swaps the place behind it, so a double
    // click on row 0 now leads to the missing file.
    fixture.writeText(QStringLiteral("Journal.rec"), QStringLiteral("Исход > 2=Новый Завет>Матфей>1\n"));
    const QString missing =
        QStringLiteral("Cannot open file %1.").arg(QDir::toNativeSeparators(fixture.filePath(QStringLiteral("Books/nt/00.txt"))));

    doubleClickRow(window.SpisZHurZapis, 0);
    QVERIFY(!window.state.JumpPending);
    window.ZHurZak->setCurrentWidget(window.OblElemUprZak);
    doubleClickRow(window.SpisZak, 0);
    QVERIFY(!window.state.BookmarkJump);
    // One message for each of the two returns, first from the journal and then from the bookmark.
    QCOMPARE(session.messages.texts(), (QStringList{missing, missing}));

    // The next part shown is recorded again.
    openBook(window, QStringLiteral("Библия"));
    QCOMPARE(window.SpisZHurZapis->item(0)->text(), QStringLiteral("Введение > 1"));
}

void TestRecordsWindow::bookmarkPageSelectsFirstBookmark()
{
    FixtureFolder fixture;
    writeLibrary(fixture);
    const QString wide = QStringLiteral("Библия > закладка с очень длинным именем, шире списка");
    fixture.writeText(QStringLiteral("Bkmarks.rec"), QStringLiteral("a=Библия>Бытие>1>В\nb=Библия>Бытие>1>В\n") + wide
                                                         + QStringLiteral("=Библия>Бытие>1>В\n"));
    WindowSession session(fixture);
    QVERIFY(session.show());
    TGlOkno& window = session.window;
    QListWidget* list = window.SpisZak;
    // Puts the current row away from the top, so that the move to row 0 can be seen when the page
    // opens.
    list->setCurrentRow(2);

    QTabBar* tabs = window.ZHurZak->tabBar();
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
    QCOMPARE(window.ZHurZak->currentWidget(), window.OblElemUprZak);
    QCOMPARE(list->currentRow(), 0);
    // The bookmark list follows the same width rule as the journal list: widest label plus 10
    // pixels.
    QTRY_COMPARE(list->horizontalScrollBar()->maximum(),
                 list->fontMetrics().horizontalAdvance(wide) + 10 - list->viewport()->width());

    // The journal page leaves the bookmarks alone.
    list->setCurrentRow(1);
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(0).center());
    QCOMPARE(list->currentRow(), 1);
    QCOMPARE(session.messages.texts(), QStringList());
}

void TestRecordsWindow::deletesSelectedBookmark()
{
    FixtureFolder fixture;
    writeLibrary(fixture);
    fixture.writeText(QStringLiteral("Bkmarks.rec"), QStringLiteral("a=T>M>1>x\nb=T>M>2>y\nc=T>M>3>z\n"));
    WindowSession session(fixture);
    QVERIFY(showBookmarkPage(session));
    TGlOkno& window = session.window;

    // The middle bookmark is deleted, so removing the wrong line would show at either end of the
    // file.
    window.SpisZak->setCurrentRow(1);
    QTest::mouseClick(window.UdalZak, Qt::LeftButton);
    QCOMPARE(entries(window.SpisZak), (QStringList{QStringLiteral("a"), QStringLiteral("c")}));
    QCOMPARE(fileLines(fixture, QStringLiteral("Bkmarks.rec")), (QStringList{QStringLiteral("a=T>M>1>x"), QStringLiteral("c=T>M>3>z")}));
    QCOMPARE(window.SpisZak->currentRow(), 0);

    // Nothing selected: nothing goes.
    window.SpisZak->clearSelection();
    // Clearing the selection leaves row 0 current, so deleting has to go by the selection and not
    // by the current row.
    QTest::mouseClick(window.UdalZak, Qt::LeftButton);
    QCOMPARE(window.SpisZak->count(), 2);
    QCOMPARE(fileLines(fixture, QStringLiteral("Bkmarks.rec")).size(), 2);

    window.SpisZak->setCurrentRow(1);
    QTest::mouseClick(window.UdalZak, Qt::LeftButton);
    window.SpisZak->setCurrentRow(0);
    QTest::mouseClick(window.UdalZak, Qt::LeftButton);
    QCOMPARE(window.SpisZak->count(), 0);
    // Deleting the last bookmark leaves a file without a single byte, not one with a lone line
    // end.
    QCOMPARE(fixture.readBytes(QStringLiteral("Bkmarks.rec")), QByteArray());
    QCOMPARE(session.messages.texts(), QStringList());
}

// A change has to reach the file before the list shows it. With writing made impossible, adding an
// entry, adding a bookmark and deleting one must all leave the lists as they were.
void TestRecordsWindow::failedWriteKeepsListsAndFilesMatching()
{
    FixtureFolder fixture;
    writeLibrary(fixture);
    fixture.writeText(QStringLiteral("Journal.rec"), QStringLiteral("Бытие > 1=Библия>Бытие>1\n"));
    fixture.writeText(QStringLiteral("Bkmarks.rec"), QStringLiteral("old=Библия>Бытие>1>В\n"));
    WindowSession session(fixture);
    QVERIFY(showBookmarkPage(session));
    TGlOkno& window = session.window;

    // Both record files are replaced by folders holding a file of their own.
    for (const QString& name : {QStringLiteral("Journal.rec"), QStringLiteral("Bkmarks.rec")}) {
        // The file has to go first, since a folder of the same name cannot be created beside it.
        // Opening a folder for writing fails without any need to change access rights.
        QVERIFY(QFile::remove(fixture.filePath(name)));
        fixture.writeText(name + QStringLiteral("/kept.txt"), QStringLiteral("kept\n"));
    }
    const auto cannotOpen = [&](const QString& name) {
        return QStringLiteral("Cannot open file %1.").arg(QDir::toNativeSeparators(fixture.filePath(name)));
    };

    showPart(window, QStringLiteral("Бытие"), QStringLiteral("2"));
    selectText(window.OblTekKnig, QStringLiteral("слово"));
    window.OknoVvImenZak->setText(QStringLiteral("Имя"));
    QTest::mouseClick(window.SozZak, Qt::LeftButton);
    window.SpisZak->setCurrentRow(0);
    QTest::mouseClick(window.UdalZak, Qt::LeftButton);

    // One message per failed action, in the order taken: journal entry, new bookmark, deletion.
    QCOMPARE(session.messages.texts(), (QStringList{cannotOpen(QStringLiteral("Journal.rec")), cannotOpen(QStringLiteral("Bkmarks.rec")),
                                            cannotOpen(QStringLiteral("Bkmarks.rec"))}));
    QCOMPARE(entries(window.SpisZHurZapis), QStringList{QStringLiteral("Бытие > 1")});
    QCOMPARE(entries(window.SpisZak), QStringList{QStringLiteral("old")});
    // The typed name stays, so the user can try again without typing it anew.
    QCOMPARE(window.OknoVvImenZak->text(), QStringLiteral("Имя"));
    QCOMPARE(fixture.readText(QStringLiteral("Journal.rec/kept.txt")), QStringLiteral("kept\r\n"));
    QCOMPARE(fixture.readText(QStringLiteral("Bkmarks.rec/kept.txt")), QStringLiteral("kept\r\n"));
}

void TestRecordsWindow::startsWithLargeAndBrokenRecordFiles()
{
    FixtureFolder fixture;
    writeLibrary(fixture);
    QByteArray journal = "\xc8\xf1\xf5\xee\xe4 > 2=\xc1\xe8\xe1\xeb\xe8\xff>\xc8\xf1\xf5\xee\xe4>2\r\n";
    // Half of these lines have no "=" and the others hold no usable place; they end in CRLF and in
    // a bare LF by turns.
    for (int i = 0; i < 10000; ++i)
        journal += i % 2 == 0 ? QByteArray("no separator ") + QByteArray::number(i) + "\r\n" : QByteArray("x=y\n");
    journal += QByteArray(1'000'000, 'w') + "=T>M>1\r\nlast\0hidden=T>M>1\r\n";
    fixture.writeBytes(QStringLiteral("Journal.rec"), journal);
    QByteArray bookmarks;
    // Here a lone CR ends the line, the third kind of line end the reader has to accept.
    for (int i = 0; i < 10000; ++i)
        bookmarks += QByteArray("b") + QByteArray::number(i) + "=T>M>1>" + QByteArray(200, 't') + "\r";
    fixture.writeBytes(QStringLiteral("Bkmarks.rec"), bookmarks);
    WindowSession session(fixture);
    QVERIFY(session.show());
    TGlOkno& window = session.window;

    QCOMPARE(place(window), QStringLiteral("Библия|Исход|2"));
    // 1 usable line, 10000 from the loop and 2 at the end: a broken line keeps its row instead of
    // being skipped.
    QCOMPARE(window.SpisZHurZapis->count(), 10003);
    QCOMPARE(window.SpisZHurZapis->item(10001)->text().size(), 1'000'000);
    QCOMPARE(window.SpisZHurZapis->item(10002)->text(), QString());
    QCOMPARE(window.SpisZak->count(), 10000);
    window.ZHurZak->setCurrentWidget(window.OblElemUprZak);
    QCOMPARE(window.SpisZak->currentRow(), 0);

    showPart(window, QStringLiteral("Исход"), QStringLiteral("1"));
    // One entry comes in and one drops off. A journal that is already longer than fifty is not cut
    // down to fifty.
    QCOMPARE(window.SpisZHurZapis->count(), 10003);
    QCOMPARE(window.SpisZHurZapis->item(0)->text(), QStringLiteral("Исход > 1"));
    QCOMPARE(session.messages.texts(), QStringList());
}

void TestRecordsWindow::unreadableRecordFileIsReportedAndTheStartGoesOn_data()
{
    QTest::addColumn<QString>("file");
    QTest::newRow("journal") << "Journal.rec";
    QTest::newRow("bookmarks") << "Bkmarks.rec";
}

// A folder in place of one record file makes it unreadable while the other stays an empty,
// readable file. The start must report it once and still open the first module.
void TestRecordsWindow::unreadableRecordFileIsReportedAndTheStartGoesOn()
{
    QFETCH(QString, file);
    FixtureFolder fixture;
    writeLibrary(fixture);
    fixture.writeEmptyRecords();
    QFile::remove(fixture.filePath(file));
    fixture.writeText(file + QStringLiteral("/inside.txt"), QStringLiteral("kept\n"));
    WindowSession session(fixture);
    QVERIFY(session.show());
    TGlOkno& window = session.window;

    QCOMPARE(session.messages.texts(),
             QStringList{QStringLiteral("Cannot open file %1.").arg(fixture.filePath(file))});
    QCOMPARE(window.PerKnig->count(), 2);
    QCOMPARE(place(window), QStringLiteral("Библия|Введение|1"));

    // The next parts are shown without a word; the folder in the record file's place stays.
    session.messages.clear();
    showPart(window, QStringLiteral("Бытие"), QStringLiteral("2"));
    QCOMPARE(session.messages.texts(), QStringList());
    QVERIFY(window.OblTekKnig->wholeText().startsWith(QStringLiteral("Бытие, глава 2")));
    // After a failed read the journal takes no entries for the rest of the run. In the bookmark
    // case it works as usual and holds three: "Введение > 1" from the start, then "Бытие > 1" and
    // "Бытие > 2".
    QCOMPARE(window.SpisZHurZapis->count(), file == QLatin1String("Journal.rec") ? 0 : 3);
    QCOMPARE(fixture.readText(file + QStringLiteral("/inside.txt")), QStringLiteral("kept\r\n"));
}

// Supplies main() and runs the test slots. The class is declared in a .cpp file, so the generated
// moc code has to be included here, after the declaration.
QTEST_MAIN(TestRecordsWindow)
#include "test_records_window.moc"
