// SPDX-License-Identifier: GPL-2.0-or-later
#include "fixture_folder.h"
#include "window_session.h"

#include "app/main_window.h"
#include "common/cp1251.h"
#include "common/handler_guard.h"
#include "reader/contents_tree.h"
#include "ui/button_page_control.h"
#include "ui/image_list.h"
#include "ui/multi_row_tab_strip.h"
#include "ui/rich_text_view.h"

#include <QComboBox>
#include <QTextBlock>
#include <QTextDocument>
#include <QToolButton>
#include <QTreeWidget>
#include <QLabel>
#include <QPaintEvent>
#include <QScrollArea>
#include <QtTest>

namespace {

// Opens the reader window on generated book modules and checks which module, material and part it
// shows, how the lists and the contents tree follow one another, and how verse numbers and picture
// links are styled. A test fills a Library, opens a Session on it and then acts through lists,
// keys or double clicks. The library must be complete before the session opens, because start-up
// already reads the first module. Bad or absent files are tested for the messages they cause and
// for what stays on screen afterwards.
const QString NotCanonical = QStringLiteral("Выбранная книга не является Канонической Библией или ее частью.");
// The colours by which the checks below recognise a verse number and a picture link in the shown
// text.
const QColor Blue(0, 0, 255);
const QColor Green(0, 128, 0);

// Covers the shapes a material can take: section 0 as an introduction, a plain one with three
// parts, one whose ZeroPart adds a part listed as "*" ahead of 1 and 2, and one without parts.
const QString BibleDescriptor = QStringLiteral(
    "[Data]\nTitle=Библия\nCanonicalBible=Y\nPictures=Y\n"
    "[0]\nName=Введение\nParts=1\n"
    "[1]\nName=Бытие\nParts=3\nNumber=01\n"
    "[2]\nName=Исход\nParts=2\nZeroPart=Y\nNumber=02\n"
    "[3]\nName=Пустая\nParts=0\n");

// A line `<n>` starts part n. The line break before the next marker is not part of the shown text,
// so part 1 ends in "Свет" without one, while the last part keeps its final line break.
const QString Genesis = QStringLiteral(
    "<1>\n1 В начале\n2 Земля\n3 Свет\n<2>\n1 Вторая глава\n2 Конец второй\n<3>\n1 Третья глава\n");
// Part 0 contains the loose digits 1 and 2, which must not turn it into numbered text.
const QString Exodus = QStringLiteral("<0>\nПредисловие 1 2\n<1>\n1 Исход\n2 Путь\n<2>\n1 Вторая\n");

// A program folder with the record files and settings start-up expects.
class Library final {
public:
    Library()
    {
        fixture.writeCompleteSettings(QSize(900, 640));
        fixture.writeEmptyRecords();
    }

    // Writes to disk only, so it works on a constant library. The keys of `texts` are file names:
    // the material's number in two digits.
    void book(const QString& folder, const QString& descriptor, const QMap<QString, QString>& texts) const
    {
        fixture.writeBookModule(folder, descriptor, texts);
    }

    // The standard module. Its 03.txt is empty to match the material with no parts.
    void bible() const
    {
        book(QStringLiteral("bible"), BibleDescriptor,
             {{"00.txt", "<1>\nВступление 1 2 3\n"}, {"01.txt", Genesis}, {"02.txt", Exodus}, {"03.txt", ""}});
    }

    FixtureFolder fixture;
};

// The window of a library: created in its folder, shown, its start-up done.
class Session final {
public:
    explicit Session(const Library& library) : windowSession_(library.fixture) {}

    bool open() { return windowSession_.show(); }

    // The book view in the format whose sizes the tests name.
    void useBookFormat(qreal size)
    {
        // Has to be called before the text to be checked is loaded. Verse numbers are set two
        // points smaller than the format, so a size of 12 makes them 10.
        window.OblTekKnig->setDefaultFormat(QStringLiteral("Times New Roman"), false, false, size, Qt::black);
    }

    QString text() const { return window.OblTekKnig->wholeText(); }

    // Part labels repeat under different materials, so the material is looked up first, among the
    // top-level nodes, and then its children are compared. Without a part the material's own node
    // is returned, and a null pointer if either is absent.
    QTreeWidgetItem* node(const QString& material, const QString& part = QString()) const
    {
        const QList<QTreeWidgetItem*> found = window.DrevPredKnig->findItems(material, Qt::MatchExactly);
        if (found.isEmpty())
            return nullptr;
        if (part.isEmpty())
            return found.front();
        for (int i = 0; i < found.front()->childCount(); ++i) {
            if (found.front()->child(i)->text(0) == part)
                return found.front()->child(i);
        }
        return nullptr;
    }

private:
    // Declared before the references below, which bind to its members and are initialised after
    // it.
    WindowSession windowSession_;

public:
    MessageRecorder& messages = windowSession_.messages;
    TGlOkno& window = windowSession_.window;
};

// Compares every trait that a verse number must have or lack. The underline is passed in because
// only canonical books get it, and the size because it depends on the book's format.
bool looksLikeVerse(const QTextCharFormat& format, bool underlined, qreal size)
{
    return format.foreground().color() == Blue && format.fontUnderline() == underlined && !format.fontItalic()
           && format.fontWeight() == QFont::Normal && !format.fontStrikeOut() && format.fontPointSize() == size;
}

bool isPictureLink(const QTextCharFormat& format)
{
    return format.foreground().color() == Green && format.fontUnderline() && !format.fontItalic()
           && format.fontWeight() == QFont::Normal && !format.fontStrikeOut();
}

// As a mouse does it: the first click selects the node, the second one is the double click.
void doubleClick(QTreeWidget* tree, QTreeWidgetItem* node)
{
    // The rectangle is in viewport coordinates and is valid for a visible row, so a part can be
    // clicked only after its material has been expanded.
    const QPoint at = tree->visualItemRect(node).center();
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, at);
}

// Builds numbered lines and can leave one out: verses(6, 3) gives 1, 2, 4, 5, 6. The default of 0
// skips nothing because counting starts at 1.
QString verses(int count, int missing = 0)
{
    QString text;
    for (int n = 1; n <= count; ++n) {
        if (n != missing)
            text += QStringLiteral("%1 стих\n").arg(n);
    }
    return text;
}

} // namespace

// Slots ending in _data supply rows for the slot named without the suffix. Each test writes its
// own library and opens its own session, so the files a test removes or damages do not affect
// another.
class TestReaderWindow final : public QObject {
    Q_OBJECT

private Q_SLOTS:

    void startupOpensFirstPartOfMaterialZero();
    void materialChangeMovesOpenNode();
    void treeDoubleClickKeepsSelectionPartListMovesIt();
    void failedTreeDoubleClickLeavesTheTreeFollowing();
    void enterAndRightArrowOpenNodes();
    void nonCanonicalModuleOnCommentaryOrParallelPage_data();
    void nonCanonicalModuleOnCommentaryOrParallelPage();
    void marksVerseNumbers_data();
    void marksVerseNumbers();
    void nextPartPaintsOnlyTheTreeRowsThatChange();
    void partListSelectsTheOpenMaterialsNode_data();
    void partListSelectsTheOpenMaterialsNode();
    void marksPictureLinks_data();
    void marksPictureLinks();
    void missingTextFileKeepsPreviousPart();
    void newTextClosesPictureViewer();
    void badPartCountsEndTheHandlers();
    void unwritableContentsFileStillFillsTree();
};

void TestReaderWindow::startupOpensFirstPartOfMaterialZero()
{
    Library library;
    library.bible();
    Session session(library);
    QVERIFY(session.open());
    TGlOkno& window = session.window;

    QCOMPARE(window.state.CurrentBook, QStringLiteral("bible"));
    QCOMPARE(entries(window.SpisMatKnig), (QStringList{"Введение", "Бытие", "Исход", "Пустая"}));
    QCOMPARE(window.SpisMatKnig->currentIndex(), 0);
    // The range lists leave out material 0, so their index 0 is material 1. The range starts out
    // as wide as possible, from the first entry to the third.
    QCOMPARE(entries(window.NachDiapPois), (QStringList{"Бытие", "Исход", "Пустая"}));
    QCOMPARE(window.NachDiapPois->currentIndex(), 0);
    QCOMPARE(window.KonDiapPois->count(), 3);
    QCOMPARE(window.KonDiapPois->currentIndex(), 2);
    QCOMPARE(entries(window.SpisCHasMat), QStringList{"1"});
    QCOMPARE(session.text(), QStringLiteral("Вступление 1 2 3\n"));
    // The introduction is not numbered by verse, even in a canonical Bible, so the button for
    // choosing one is off.
    QVERIFY(!window.VybStih->isEnabled());

    // The contents file holds materials at the margin and parts indented by one space, with CR LF
    // line ends and in the CP1251 encoding. The comparison is by bytes, so each of these counts.
    QCOMPARE(library.fixture.readBytes(QStringLiteral("Tree.tmp")),
             toCp1251(QStringLiteral("Введение\r\n 1\r\nБытие\r\n 1\r\n 2\r\n 3\r\nИсход\r\n *\r\n 1\r\n 2\r\nПустая\r\n")));
    QCOMPARE(window.DrevPredKnig->topLevelItemCount(), 4);
    QTreeWidgetItem* open = session.node(QStringLiteral("Введение"));
    QTreeWidgetItem* genesis = session.node(QStringLiteral("Бытие"));
    QTreeWidgetItem* empty = session.node(QStringLiteral("Пустая"));
    QCOMPARE(genesis->childCount(), 3);
    QCOMPARE(session.node(QStringLiteral("Исход"))->child(0)->text(0), QStringLiteral("*"));
    QCOMPARE(empty->childCount(), 0);
    // An expanded material has the open book image and a collapsed one the closed book. A material
    // without parts gets the same sheet image as a part.
    QVERIFY(open->isExpanded() && !genesis->isExpanded());
    QCOMPARE(imageIndex(open), int(ImageList::BookOpen));
    QCOMPARE(imageIndex(genesis), int(ImageList::BookClosed));
    QCOMPARE(selectedImageIndex(genesis), int(ImageList::BookClosed));
    QCOMPARE(imageIndex(empty), int(ImageList::Sheet));
    QCOMPARE(imageIndex(genesis->child(2)), int(ImageList::Sheet));

    QTreeWidgetItem* current = window.DrevPredKnig->currentItem();
    // Start-up selects the part that is shown, not the material above it.
    QCOMPARE(current, session.node(QStringLiteral("Введение"), QStringLiteral("1")));
    QCOMPARE(selectedImageIndex(current), int(ImageList::Sheet));
    // The index only records which image is meant. Comparing cache keys shows that the node really
    // carries that icon from the image list.
    QCOMPARE(current->icon(0).cacheKey(), window.SpisIkon->icon(ImageList::Sheet).cacheKey());
    QCOMPARE(open->icon(0).cacheKey(), window.SpisIkon->icon(ImageList::BookOpen).cacheKey());
}

void TestReaderWindow::materialChangeMovesOpenNode()
{
    Library library;
    library.bible();
    Session session(library);
    QVERIFY(session.open());
    TGlOkno& window = session.window;

    selectMaterial(session.window, 2);
    QCOMPARE(entries(window.SpisCHasMat), (QStringList{"*", "1", "2"}));
    QCOMPARE(window.SpisCHasMat->currentIndex(), 0);
    // No final line break here, because the marker of part 1 follows in the file.
    QCOMPARE(session.text(), QStringLiteral("Предисловие 1 2"));
    QTreeWidgetItem* exodus = session.node(QStringLiteral("Исход"));
    QTreeWidgetItem* intro = session.node(QStringLiteral("Введение"));
    QVERIFY(exodus->isExpanded() && !intro->isExpanded());
    QCOMPARE(imageIndex(exodus), int(ImageList::BookOpen));
    QCOMPARE(imageIndex(intro), int(ImageList::BookClosed));
    QCOMPARE(intro->icon(0).cacheKey(), window.SpisIkon->icon(ImageList::BookClosed).cacheKey());
    // The current node is the part "*", the first child, since choosing a material also opens its
    // first part.
    QCOMPARE(window.DrevPredKnig->currentItem(), exodus->child(0));

    // A material without parts: listed, no parts, and the tree is left where it was. With no
    // part selected nothing is shown, and the verse button has nothing to offer.
    selectMaterial(session.window, 1);
    // Makes sure that there are verses to clear, or the count of 0 checked below would prove
    // nothing.
    QVERIFY(window.SpisStih->count() > 0);
    selectMaterial(session.window, 3);
    QCOMPARE(window.SpisCHasMat->count(), 0);
    QCOMPARE(session.text(), QString());
    QVERIFY(window.VybStih->isEnabled());
    QCOMPARE(window.SpisStih->count(), 0);
    // Material 3 has no part node to move to, so the current node is still part 1 of the material
    // chosen before it.
    QCOMPARE(window.DrevPredKnig->currentItem(), session.node(QStringLiteral("Бытие"), QStringLiteral("1")));
    QVERIFY(session.messages.texts().isEmpty());
}

void TestReaderWindow::failedTreeDoubleClickLeavesTheTreeFollowing()
{
    Library library;
    library.bible();
    Session session(library);
    QVERIFY(session.open());
    TGlOkno& window = session.window;
    QTreeWidgetItem* genesis = session.node(QStringLiteral("Бытие"));
    // Opened while its file still exists, because the part to be clicked next is visible only when
    // this node is expanded.
    doubleClick(window.DrevPredKnig, genesis);
    QVERIFY(QFile::remove(library.fixture.filePath(QStringLiteral("Books/bible/01.txt"))));

    // The part's node is there but its text is gone, so opening it ends in a single error message.
    doubleClick(window.DrevPredKnig, genesis->child(2));
    QCOMPARE(session.messages.texts().size(), 1);

    // The failed jump must not leave the tree detached from the lists: choosing a material
    // afterwards still moves the current node.
    selectMaterial(window, 0);
    QCOMPARE(window.DrevPredKnig->currentItem(), session.node(QStringLiteral("Введение"), QStringLiteral("1")));
}

void TestReaderWindow::treeDoubleClickKeepsSelectionPartListMovesIt()
{
    Library library;
    library.bible();
    Session session(library);
    QVERIFY(session.open());
    TGlOkno& window = session.window;
    QTreeWidget* tree = window.DrevPredKnig;

    QTreeWidgetItem* genesis = session.node(QStringLiteral("Бытие"));
    // Opening a material from the tree sets the material list, collapses the material that was
    // open and moves the current node on to the first part.
    doubleClick(tree, genesis);
    QCOMPARE(window.SpisMatKnig->currentIndex(), 1);
    QVERIFY(genesis->isExpanded());
    QVERIFY(!session.node(QStringLiteral("Введение"))->isExpanded());
    QCOMPARE(session.text(), QStringLiteral("1 В начале\n2 Земля\n3 Свет"));
    QCOMPARE(tree->currentItem(), genesis->child(0));
    // The flag is checked after the handler has ended, for a material here and for a part further
    // down. If it stayed set, the next change made from the lists could be taken for one coming
    // from the tree.
    QVERIFY(!window.state.TreeJump);

    QTreeWidgetItem* third = genesis->child(2);
    // A part opened from the tree is already current and must remain so, while the part list
    // catches up with it.
    doubleClick(tree, third);
    QCOMPARE(window.SpisCHasMat->currentText(), QStringLiteral("3"));
    QCOMPARE(session.text(), QStringLiteral("1 Третья глава\n"));
    QCOMPARE(tree->currentItem(), third);
    QVERIFY(!window.state.TreeJump);

    selectPart(session.window, QStringLiteral("2"));
    QCOMPARE(session.text(), QStringLiteral("1 Вторая глава\n2 Конец второй"));
    // Nothing of the styling of the part shown before carries over to the new text.
    QVERIFY(formatAt(window.OblTekKnig, 2).foreground().color() != Blue);
    QVERIFY(!formatAt(window.OblTekKnig, 2).fontUnderline());
    QCOMPARE(tree->currentItem(), genesis->child(1));
    QCOMPARE(selectedImageIndex(genesis->child(1)), int(ImageList::Sheet));
}

void TestReaderWindow::enterAndRightArrowOpenNodes()
{
    Library library;
    library.bible();
    Session session(library);
    QVERIFY(session.open());
    TGlOkno& window = session.window;
    QTreeWidget* tree = window.DrevPredKnig;

    QTreeWidgetItem* exodus = session.node(QStringLiteral("Исход"));
    // Making a node current does not open it; the key press that follows does.
    tree->setCurrentItem(exodus);
    QTest::keyClick(tree, Qt::Key_Return);
    QCOMPARE(window.SpisMatKnig->currentText(), QStringLiteral("Исход"));
    QVERIFY(exodus->isExpanded());
    QCOMPARE(session.text(), QStringLiteral("Предисловие 1 2"));
    QCOMPARE(tree->currentItem(), exodus->child(0));

    // Child 2 is the part "2", because "*" takes the first place.
    tree->setCurrentItem(exodus->child(2));
    QTest::keyClick(tree, Qt::Key_Right);
    QCOMPARE(window.SpisCHasMat->currentText(), QStringLiteral("2"));
    QCOMPARE(session.text(), QStringLiteral("1 Вторая\n"));
    QCOMPARE(tree->currentItem(), exodus->child(2));

    QTreeWidgetItem* genesis = session.node(QStringLiteral("Бытие"));
    tree->setCurrentItem(genesis);
    // On a collapsed material the right arrow does more than expand: it opens the material in the
    // reader, so the list changes and the other material collapses.
    QTest::keyClick(tree, Qt::Key_Right);
    QCOMPARE(window.SpisMatKnig->currentText(), QStringLiteral("Бытие"));
    QVERIFY(genesis->isExpanded() && !exodus->isExpanded());
    QCOMPARE(tree->currentItem(), genesis->child(0));

    // Other keys open nothing.
    tree->setCurrentItem(exodus);
    QTest::keyClick(tree, Qt::Key_Space);
    QCOMPARE(window.SpisMatKnig->currentText(), QStringLiteral("Бытие"));
    QVERIFY(session.messages.texts().isEmpty());
}

void TestReaderWindow::nonCanonicalModuleOnCommentaryOrParallelPage_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("tab");
    QTest::addColumn<bool>("warned");
    // Pages 2 and 3 depend on a canonical Bible. Page 1 does not, so it gives no warning even with
    // the other module. Tab 0 is the Bible and tab 1 the essays.
    QTest::newRow("commentaries, not canonical") << 2 << 1 << true;
    QTest::newRow("parallel passages, not canonical") << 3 << 1 << true;
    QTest::newRow("commentaries, canonical") << 2 << 0 << false;
    QTest::newRow("search page, not canonical") << 1 << 1 << false;
}

void TestReaderWindow::nonCanonicalModuleOnCommentaryOrParallelPage()
{
    QFETCH(int, page);
    QFETCH(int, tab);
    QFETCH(bool, warned);
    Library library;
    library.bible();
    // The lower-case "y" does not count as set: this module is expected to cause the warning for
    // books that are not canonical.
    library.book(QStringLiteral("essays"),
                 QStringLiteral("[Data]\nTitle=Очерки\nCanonicalBible=y\n[0]\nName=О чтении\nParts=1\n"),
                 {{"00.txt", "<1>\nТекст 1 2\n"}});
    Session session(library);
    QVERIFY(session.open());
    TGlOkno& window = session.window;
    // Start-up messages are dropped so that the one checked below stems from opening the book.
    session.messages.clear();

    // The page has to be in front before the module is opened, since opening is the moment at
    // which the two are checked against each other.
    window.SlovPoiskKomParMes->setCurrentIndex(page);
    openBookAt(session.window, tab);
    QCOMPARE(int(session.messages.texts().count(NotCanonical)), warned ? 1 : 0);
    if (warned)
        QCOMPARE(session.messages.messages().front().kind, MessageKind::Information);
    // The warning does not stop the module from opening. It turns the panel to page 0, and the new
    // book becomes current all the same.
    QCOMPARE(window.SlovPoiskKomParMes->currentIndex(), warned ? 0 : page);
    QCOMPARE(window.SpisMatKnig->currentIndex(), 0);
    QCOMPARE(window.state.CurrentBook, tab == 0 ? QStringLiteral("bible") : QStringLiteral("essays"));
}

void TestReaderWindow::marksVerseNumbers_data()
{
    QTest::addColumn<QString>("flags");
    QTest::addColumn<int>("material");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("expectedVerses");  // -1: not numbered
    QTest::addColumn<bool>("underlined");

    // The 12 inside the second line is there to be passed over: the number has to open a line, so
    // the text counts three verses.
    const QString three = QStringLiteral("1 один\n2 два 12\n3 три\n");
    QTest::newRow("canonical") << "CanonicalBible=Y" << 1 << "1" << three << 3 << true;
    // Verses of an apocryphal book are numbered and coloured but not underlined.
    QTest::newRow("apocrypha") << "Apocrypha=Y" << 1 << "1" << three << 3 << false;
    QTest::newRow("neither") << "CanonicalBible=N" << 1 << "1" << three << -1 << false;
    QTest::newRow("material 0") << "CanonicalBible=Y" << 0 << "1" << three << -1 << false;
    QTest::newRow("part 0") << "CanonicalBible=Y" << 1 << "*" << three << -1 << false;
    // Numbering ends at 176, so the last four lines, 177 to 180, stay plain.
    QTest::newRow("180 verses") << "CanonicalBible=Y" << 1 << "1" << verses(180) << 176 << true;
    // The lines run 1, 2, 4, 5, 6. The search for verse 3 fails and ends the numbering, which
    // leaves two verses.
    QTest::newRow("verse 3 missing") << "CanonicalBible=Y" << 1 << "1" << verses(6, 3) << 2 << true;
    // An empty part of a numbered book counts as numbered with no verses: the button is on and the
    // list empty. This differs from -1, where the list is not touched.
    QTest::newRow("empty part") << "CanonicalBible=Y" << 1 << "1" << QString() << 0 << true;
}

void TestReaderWindow::marksVerseNumbers()
{
    QFETCH(QString, flags);
    QFETCH(int, material);
    QFETCH(QString, label);
    QFETCH(QString, text);
    QFETCH(int, expectedVerses);
    QFETCH(bool, underlined);
    Library library;
    // Material 0, part 0 and part 1 receive the same text, so the rows differ in the place the
    // text stands and not in what it says.
    library.book(QStringLiteral("book"),
                 QStringLiteral("[Data]\nTitle=Книга\n%1\n[0]\nName=Вступление\nParts=1\n"
                                "[1]\nName=Глава\nParts=1\nZeroPart=Y\n")
                     .arg(flags),
                 {{"00.txt", "<1>\n" + text}, {"01.txt", "<0>\n" + text + "\n<1>\n" + text}});
    Session session(library);
    QVERIFY(session.open());
    TGlOkno& window = session.window;
    session.useBookFormat(12);
    // A stale entry shows whether the verse list was rebuilt. It must survive in text that is not
    // numbered and be gone in text that is.
    window.SpisStih->addItem(QStringLiteral("старый"));
    selectMaterial(session.window, material);
    selectPart(session.window, label);

    const RichTextView* view = window.OblTekKnig;
    const QString shown = session.text();
    QVERIFY(shown.startsWith(text.left(3)));
    QCOMPARE(view->caretPosition(), 0);
    QCOMPARE(view->selectionLength(), 0);
    QCOMPARE(window.VybStih->isEnabled(), expectedVerses >= 0);
    // For text without numbering it is enough that the stale entry is still first and that no
    // character is blue, including the digits that look like verses.
    if (expectedVerses < 0) {
        QCOMPARE(window.SpisStih->itemText(0), QStringLiteral("старый"));
        for (int i = 0; i < view->textLength(); ++i)
            QVERIFY(formatAt(view, i).foreground().color() != Blue);
        return;
    }
    QCOMPARE(window.SpisStih->count(), expectedVerses);
    QCOMPARE(window.SpisStih->currentIndex(), expectedVerses > 0 ? 0 : -1);
    for (int n = 1; n <= expectedVerses; ++n) {
        QCOMPARE(window.SpisStih->itemText(n - 1), QString::number(n));
        const int at = int(shown.indexOf(QString::number(n)));
        // Looks at each digit, so a number of two or three digits that is styled only in part is
        // noticed. The size 10 is the 12 set above less two points.
        for (qsizetype k = 0; k < QString::number(n).size(); ++k)
            QVERIFY2(looksLikeVerse(formatAt(view, at + int(k)), underlined, 10), qPrintable(QString::number(n)));
    }
    // The line after the last numbered verse starts unmarked (verse 177, or the verse after a gap).
    const QStringList lines = shown.split(u'\n');
    // Lines count from 0, so the index `expectedVerses` is the line after the last verse: with 176
    // verses it is "177 стих", and with the gap "4 стих". In the three-line text that line is
    // empty and is skipped.
    if (expectedVerses > 0 && expectedVerses < lines.size() && !lines[expectedVerses].isEmpty()) {
        const int start = int(shown.indexOf(QLatin1Char('\n') + lines[expectedVerses])) + 1;
        QVERIFY(formatAt(view, start).foreground().color() != Blue);
    }
    // The word occurs only in the rows built by verses(). Its letters keep the size 12 and no
    // underline, so the styling of the numbers does not spill over.
    const int word = int(shown.indexOf(QStringLiteral("стих")));
    if (word >= 0) {
        QCOMPARE(formatAt(view, word).fontPointSize(), 12.0);
        QVERIFY(!formatAt(view, word).fontUnderline());
    }
}

namespace {

// An event filter that adds up the regions a widget is asked to repaint. It returns false, so the
// widget still receives the event and paints as usual.
class PaintedArea final : public QObject {
public:
    QRegion painted;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        // The cast is valid only because the type has been checked first.
        if (event->type() == QEvent::Paint)
            painted += static_cast<QPaintEvent*>(event)->region();
        return false;
    }
};

} // namespace

// A step to the next chapter repaints the two tree rows whose selection and image change, not
// the whole tree.
void TestReaderWindow::nextPartPaintsOnlyTheTreeRowsThatChange()
{
    Library library;
    QString chapters;
    // Forty parts make the tree much taller than two rows, so a full repaint stands out clearly.
    for (int part = 1; part <= 40; ++part)
        chapters += QStringLiteral("<%1>\n1 стих\n").arg(part);
    library.book(QStringLiteral("book"),
                 QStringLiteral("[Data]\nTitle=Книга\nCanonicalBible=Y\n[0]\nName=Вступление\nParts=1\n"
                                "[1]\nName=Глава\nParts=40\n"),
                 {{"00.txt", "<1>\nвступление\n"}, {"01.txt", chapters}});
    Session session(library);
    QVERIFY(session.open());
    TGlOkno& window = session.window;
    selectMaterial(window, 1);
    selectPart(window, QStringLiteral("3"));
    // Lets the repaints caused by opening the material and part 3 finish before counting begins.
    QTest::qWait(50);
    QTreeWidgetItem* third = window.DrevPredKnig->currentItem();
    QVERIFY(third != nullptr && third->text(0) == QStringLiteral("3"));
    const int rowHeight = window.DrevPredKnig->visualItemRect(third).height();

    // Declared after the session and therefore destroyed before it; Qt drops the filter when its
    // object goes.
    PaintedArea area;
    window.DrevPredKnig->viewport()->installEventFilter(&area);
    // Parts 3 and 4 are neighbours. The check below measures the bounding rectangle, which would
    // also take in the rows between two distant ones.
    selectPart(window, QStringLiteral("4"));
    QTest::qWait(50);
    QCOMPARE(window.DrevPredKnig->currentItem()->text(0), QStringLiteral("4"));
    // Guards against a pass without a repaint, since an empty region would satisfy the height
    // limit too.
    QVERIFY(!area.painted.isEmpty());
    QVERIFY2(area.painted.boundingRect().height() <= 2 * rowHeight,
             qPrintable(QString::number(area.painted.boundingRect().height())));
}

void TestReaderWindow::partListSelectsTheOpenMaterialsNode_data()
{
    QTest::addColumn<int>("material");
    QTest::addColumn<QString>("label");
    QTest::newRow("first of three") << 1 << QStringLiteral("2");
    // The middle material has a node of the same label both before and after the right one, so a
    // search that stops too early or runs too far is caught.
    QTest::newRow("middle") << 2 << QStringLiteral("3");
    QTest::newRow("last") << 3 << QStringLiteral("1");
}

// Every material holds parts of the same labels; the one under the open material is selected,
// neither an earlier nor a later one.
void TestReaderWindow::partListSelectsTheOpenMaterialsNode()
{
    QFETCH(int, material);
    QFETCH(QString, label);
    Library library;
    QString descriptor = QStringLiteral("[Data]\nTitle=Книга\nCanonicalBible=Y\n[0]\nName=Вступление\nParts=1\n");
    QMap<QString, QString> files{{QStringLiteral("00.txt"), QStringLiteral("<1>\nвступление\n")}};
    for (int i = 1; i <= 3; ++i) {
        // One argument fills both places, so section 2 is named "Книга 2" and can be recognised by
        // its name later.
        descriptor += QStringLiteral("[%1]\nName=Книга %1\nParts=3\n").arg(i);
        // Pads the number to two digits, as the file names require: 1 becomes 01.txt.
        files.insert(QStringLiteral("%1.txt").arg(i, 2, 10, QLatin1Char('0')),
                     QStringLiteral("<1>\n1 a\n<2>\n1 b\n<3>\n1 c\n"));
    }
    library.book(QStringLiteral("book"), descriptor, files);
    Session session(library);
    QVERIFY(session.open());
    TGlOkno& window = session.window;
    selectMaterial(window, material);
    selectPart(window, label);
    const QTreeWidgetItem* node = window.DrevPredKnig->currentItem();
    // A part has a parent and a material has none, so this also rules out that the material's node
    // was selected.
    QVERIFY(node != nullptr && node->parent() != nullptr);
    QCOMPARE(node->text(0), label);
    // The label alone would fit three nodes; the parent's name settles which one was chosen.
    QCOMPARE(node->parent()->text(0), QStringLiteral("Книга %1").arg(material));
}

void TestReaderWindow::marksPictureLinks_data()
{
    QTest::addColumn<QString>("pictures");
    QTest::addColumn<QString>("expected");
    QTest::newRow("pictures on") << "Y" << QStringLiteral("1 Смотри карта здесь, схема.\n2 Конец [!без конца\n");
    QTest::newRow("pictures off") << "N" << QStringLiteral("1 Смотри [!карта!] здесь, [!схема!].\n2 Конец [!без конца\n");
}

void TestReaderWindow::marksPictureLinks()
{
    QFETCH(QString, pictures);
    QFETCH(QString, expected);
    const QString part = QStringLiteral("1 Смотри [!карта!] здесь, [!схема!].\n2 Конец [!без конца\n");
    Library library;
    library.book(QStringLiteral("atlas"),
                 QStringLiteral("[Data]\nTitle=Атлас\nCanonicalBible=Y\nPictures=%1\n[0]\nName=Вступление\nParts=1\n"
                                "[1]\nName=Карты\nParts=1\n")
                     .arg(pictures),
                 {{"00.txt", "<1>\n"}, {"01.txt", "<1>\n" + part}});
    Session session(library);
    QVERIFY(session.open());
    selectMaterial(session.window, 1);

    // Positions below are looked up in `expected`, which is valid once the shown text has been
    // found equal to it.
    const RichTextView* view = session.window.OblTekKnig;
    QCOMPARE(session.text(), expected);
    QCOMPARE(view->caretPosition(), 0);
    QCOMPARE(view->selectionLength(), 0);
    const int key = int(expected.indexOf(QStringLiteral("карта")));
    const int second = int(expected.indexOf(QStringLiteral("схема")));
    const bool on = pictures == QLatin1String("Y");
    if (on) {
        // One link stands before this word, and it loses two characters at each end, hence the
        // shift by 4.
        QCOMPARE(expected.indexOf(QStringLiteral("здесь")), part.indexOf(QStringLiteral("здесь")) - 4);
    }
    // Both keys have five letters, and each letter is checked. With pictures off the same letters
    // must carry no link styling.
    for (int i = 0; i < 5; ++i) {
        QCOMPARE(isPictureLink(formatAt(view, key + i)), on);
        QCOMPARE(isPictureLink(formatAt(view, second + i)), on);
    }
    QVERIFY(!isPictureLink(formatAt(view, int(expected.indexOf(QStringLiteral("здесь"))))));
    QVERIFY(!isPictureLink(formatAt(view, int(expected.indexOf(QStringLiteral("без"))))));
    // Verse numbers were marked before the marks went.
    QVERIFY(looksLikeVerse(formatAt(view, int(expected.indexOf(QStringLiteral("2 Конец")))), true,
                           view->defaultSize() - 2));
}

void TestReaderWindow::missingTextFileKeepsPreviousPart()
{
    Library library;
    // The descriptor lists materials 2 and 3, but their text files are not written, so choosing
    // material 2 cannot succeed.
    library.book(QStringLiteral("bible"), BibleDescriptor, {{"00.txt", "<1>\nВступление\n"}, {"01.txt", Genesis}});
    Session session(library);
    QVERIFY(session.open());
    TGlOkno& window = session.window;
    selectMaterial(session.window, 1);
    session.messages.clear();

    selectMaterial(session.window, 2);
    QCOMPARE(session.messages.texts(),
             QStringList{QStringLiteral("Cannot open file ") + library.fixture.path() + QStringLiteral("Books/bible/02.txt.")});
    QCOMPARE(session.messages.messages().front().kind, MessageKind::Error);
    // The view still holds part 1 of the previous material while the part list already shows the
    // new one: the list is filled before the text file is read.
    QCOMPARE(session.text(), QStringLiteral("1 В начале\n2 Земля\n3 Свет"));
    QCOMPARE(entries(window.SpisCHasMat), (QStringList{"*", "1", "2"}));
}

void TestReaderWindow::newTextClosesPictureViewer()
{
    Library library;
    library.book(QStringLiteral("bible"), BibleDescriptor, {{"00.txt", "<1>\nВступление\n"}, {"01.txt", Genesis}});
    Session session(library);
    QVERIFY(session.open());
    TGlOkno& window = session.window;
    // Puts the viewer in front by hand, without a picture link, to test just what loading a new
    // text does to it.
    window.OblTekKnig->hide();
    window.OblProkIzob->show();

    selectMaterial(session.window, 1);
    QVERIFY(window.OblProkIzob->isHidden());
    QVERIFY(window.OblTekKnig->isVisible());
    QCOMPARE(window.OblPokIzob->size(), QSize(1, 1));
    QCOMPARE(session.text(), QStringLiteral("1 В начале\n2 Земля\n3 Свет"));
}

void TestReaderWindow::badPartCountsEndTheHandlers()
{
    Library library;
    // Three modules, reached by tab 0, 1 and 2: a sound one, one with a part count that is no
    // number, and one with no materials.
    library.book(QStringLiteral("alpha"), QStringLiteral("[Data]\nTitle=Альфа\n[0]\nName=Первая\nParts=1\n[1]\nName=Вторая\nParts=2\n"),
                 {{"00.txt", "<1>\nальфа\n"}, {"01.txt", "<1>\nодин\n<2>\nдва\n"}});
    library.book(QStringLiteral("beta"),
                 QStringLiteral("[Data]\nTitle=Бета\n[0]\nName=Ноль\nParts=1\n[1]\nName=Плохая\nParts=abc\n"
                                "[2]\nName=Дальше\nParts=1\n"),
                 {});
    library.book(QStringLiteral("gamma"), QStringLiteral("[Data]\nTitle=Гамма\n"), {});
    Session session(library);
    QVERIFY(session.open());
    TGlOkno& window = session.window;
    session.messages.clear();

    openBookAt(session.window, 1);
    // The error ends the opening midway. The material's name is added before its count is read, so
    // "Плохая" is in both lists and "Дальше" in neither, while the tree and the text are still
    // those of the first module.
    QCOMPARE(session.messages.texts(), QStringList{"'abc' is not a valid integer value."});
    QCOMPARE(window.state.CurrentBook, QStringLiteral("beta"));
    QCOMPARE(entries(window.SpisMatKnig), (QStringList{"Ноль", "Плохая"}));
    QCOMPARE(entries(window.KonDiapPois), QStringList{"Плохая"});
    QCOMPARE(window.DrevPredKnig->topLevelItem(0)->text(0), QStringLiteral("Первая"));
    QCOMPARE(session.text(), QStringLiteral("альфа\n"));

    // A module without materials reaches the material change with no section to read.
    session.messages.clear();
    openBookAt(session.window, 2);
    // An absent count reads as an empty string, which is no number either. By this time the tree
    // has been emptied.
    QCOMPARE(session.messages.texts(), QStringList{"'' is not a valid integer value."});
    QCOMPARE(window.SpisMatKnig->count(), 0);
    QCOMPARE(window.DrevPredKnig->topLevelItemCount(), 0);

    // A part count spoilt after the module was opened: the part list is emptied, then the error.
    session.messages.clear();
    openBookAt(session.window, 0);
    // The descriptor changes on disk while the module is open. The error that follows shows that
    // the count is read again when a material is chosen, not remembered from opening.
    library.fixture.writeText(QStringLiteral("Books/alpha/alpha.ini"),
                              QStringLiteral("[Data]\nTitle=Альфа\n[0]\nName=Первая\nParts=1\n[1]\nName=Вторая\nParts=2x\n"));
    selectMaterial(session.window, 1);
    QCOMPARE(session.messages.texts(), QStringList{"'2x' is not a valid integer value."});
    // The part list is cleared before the count is converted, so it stays empty, and the text is
    // not touched.
    QCOMPARE(window.SpisCHasMat->count(), 0);
    QCOMPARE(session.text(), QStringLiteral("альфа\n"));
}

void TestReaderWindow::unwritableContentsFileStillFillsTree()
{
    Library library;
    library.bible();
    // A folder under this name keeps the contents file from being created. It has to be in place
    // before start-up, which is when the file would be written.
    library.fixture.makeFolder(QStringLiteral("Tree.tmp"));
    Session session(library);
    QVERIFY(session.open());
    TGlOkno& window = session.window;
    // The folder is still there, so the tree checked below was filled without a contents file.
    QVERIFY(QFileInfo(library.fixture.filePath(QStringLiteral("Tree.tmp"))).isDir());
    QCOMPARE(window.DrevPredKnig->topLevelItemCount(), 4);
    QCOMPARE(session.node(QStringLiteral("Бытие"))->childCount(), 3);
    QCOMPARE(session.text(), QStringLiteral("Вступление 1 2 3\n"));
    // Other messages are allowed here; the failed write itself must not reach the user.
    for (const QString& text : session.messages.texts())
        QVERIFY2(!text.contains(QStringLiteral("Tree.tmp")), qPrintable(text));
}

// Supplies main() for this test program, and the generated include below it holds the meta-object
// code for the class defined here.
QTEST_MAIN(TestReaderWindow)
#include "test_reader_window.moc"
