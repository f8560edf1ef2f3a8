// SPDX-License-Identifier: GPL-2.0-or-later
// The study tools in the real window: the reference box, back and forward, the next and previous
// part, copy with the reference, and references in the texts as links.
#include "fixture_folder.h"
#include "window_session.h"

#include "app/left_pages.h"
#include "app/main_window.h"
#include "common/handler_guard.h"
#include "reader/chapter_marking.h"
#include "study/reference_links.h"
#include "ui/button_page_control.h"
#include "ui/multi_row_tab_strip.h"
#include "ui/rich_text_view.h"

#include <QAccessible>
#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QScrollArea>
#include <QTextBlock>
#include <QToolBar>
#include <QToolTip>
#include <QtTest>

namespace {

QString longChapter(int verses, const QString& what)
{
    QString text;
    // The verse number fills both places of %1: the one that opens the line, by which verses are
    // recognised, and the one inside the sentence. Chapters of 30 and 36 such lines leave enough
    // text below verse 16 for it to be scrolled to the top of the view.
    for (int verse = 1; verse <= verses; ++verse)
        text += QStringLiteral("%1 %2, verse %1, long enough to wrap into a second line of the view.\n").arg(verse).arg(what);
    return text;
}

// "Essays" (no Bible, first tab), then the King James Version: Genesis (2 chapters, the first
// citing Exodus), Exodus (6 chapters), John (3 chapters). The dictionary cites Exodus, the
// commentary on Genesis cites John.
class Library final {
public:
    Library()
    {
        fixture.writeEmptyRecords();
        fixture.writeCompleteSettings(QSize(900, 640));
        // Has neither CanonicalBible nor a Number for its materials, unlike the King James Version
        // below. One material's name ends in digits, which the reference box must not take for a
        // chapter.
        fixture.writeBookModule(QStringLiteral("essays"),
                                QStringLiteral("[Data]\nTitle=Essays\n[0]\nName=Preface\nParts=1\n"
                                               "[1]\nName=Letters of 1900\nParts=2\n"),
                                {{"00.txt", "<1>\nWritten long ago; see Ex 6:16-20.\n"},
                                 {"01.txt", "<1>\nFirst letter.\n<2>\nSecond letter.\n"}});
        // Index and book number differ for John, which is material 3 with Number=43, so code that
        // confused the two would not find it. Joshua and Matthew are left out on purpose of the
        // tests that ask for a missing book.
        fixture.writeBookModule(
            QStringLiteral("kjv"),
            QStringLiteral("[Data]\nTitle=King James Version\nCanonicalBible=Y\n[0]\nName=Introduction\nParts=1\n"
                           "[1]\nName=Genesis\nParts=2\nNumber=01\n[2]\nName=Exodus\nParts=6\nNumber=02\n"
                           "[3]\nName=John\nParts=3\nNumber=43\n"),
            {{"00.txt", "<1>\nAbout this Bible.\n"},
             {"01.txt", "<1>\n1 In the beginning God created the heaven and the earth.\n"
                        "2 And the earth was without form; compare Ex 6:3 and Joh 3:16.\n"
                        "3 And God said, Let there be light.\n<2>\n1 Thus the heavens.\n"},
             {"02.txt", "<1>\n1 Exodus one.\n<2>\n1 Two.\n<3>\n1 Three.\n<4>\n1 Four.\n<5>\n1 Five.\n<6>\n"
                            + longChapter(30, QStringLiteral("Levi"))},
             {"03.txt", "<1>\n1 In the beginning was the Word.\n2 The same.\n3 All things were made by him.\n<2>\n1 Cana.\n<3>\n" + longChapter(36, QStringLiteral("Nicodemus"))}});
        fixture.writeModuleTitle(QStringLiteral("Comment/"), QStringLiteral("mhcc"), QStringLiteral("Concise"));
        fixture.writeText(QStringLiteral("Comment/mhcc/01.txt"),
                          QStringLiteral("<1>\nThe Word made all things, Joh 1:3; and the light.\n<2>\nRest.\n"));
        fixture.writeText(QStringLiteral("Comment/mhcc/43.txt"), QStringLiteral("<1>\nThe Word.\n<2>\n<3>\n"));
        fixture.writeModuleTitle(QStringLiteral("Dic/"), QStringLiteral("nave"), QStringLiteral("Topics"));
        fixture.writeText(QStringLiteral("Dic/nave/Words.txt"), QStringLiteral("AARON\n"));
        // One article with three cases: a reference that the Bible here can open, one to Joshua
        // that it cannot, and "I 3", which looks like a reference but is none.
        fixture.writeText(QStringLiteral("Dic/nave/Articles.txt"),
                          QStringLiteral("#AARON\n-> Lineage of Ex 6:16-20; Jos 21:4\nPart I 3 of the list\n"));
    }
    FixtureFolder fixture;
};

// Genesis 1 of the King James Version, from the tab and the material list.
void showGenesis(TGlOkno& window)
{
    // The book comes first, since index 1 of the material list means Genesis only once this book's
    // materials fill it.
    openBook(window, QStringLiteral("King James Version"));
    selectMaterial(window, 1);
}

// Members are built in the order they are declared: the library that the session is given, the
// session, then the two references into it. Moving one of them up would bind it to an object that
// does not exist yet. The session is likewise destroyed before the library.
class LibraryWindow final {
public:
    bool open() { return session_.showActive(); }
    // Returns false instead of failing on its own, so that the QVERIFY around the call ends the
    // test itself. Reading back the material's name shows that the selection took effect.
    bool openOnGenesis()
    {
        if (!open())
            return false;
        showGenesis(window);
        return window.SpisMatKnig->currentText() == QLatin1String("Genesis");
    }
    Library library;

private:
    WindowSession session_{library.fixture};

public:
    MessageRecorder& messages = session_.messages;
    TGlOkno& window = session_.window;
};

void goTo(TGlOkno& window, const QString& typed)
{
    // Sent to the window, not to the box, so the shortcut is exercised too. The text is then set
    // whole, which does not start the completion that typing would, and Return goes to the box.
    QTest::keyClick(&window, Qt::Key_L, Qt::ControlModifier);
    window.referenceBox->setText(typed);
    QTest::keyClick(window.referenceBox, Qt::Key_Return);
}

QString place(const TGlOkno& window)
{
    // Reads what the tab and the three lists show, for instance "King James Version John 3:16".
    // The four values are filled in by one call, so a percent sign in a title could not be taken
    // for a placeholder.
    return QStringLiteral("%1 %2 %3:%4")
        .arg(window.PerKnig->caption(window.PerKnig->currentIndex()), window.SpisMatKnig->currentText(),
             window.SpisCHasMat->currentText(), window.SpisStih->currentText());
}

// The caret stands before the verse's number, and that line is at the top of the view.
bool verseAtTop(const TGlOkno& window, const QString& verse)
{
    const QString text = window.OblTekKnig->toPlainText();
    // The line break before the number and the blank after it keep "verse 16," inside a sentence
    // from matching. A verse that is not found gives -1 + 1 = 0, and 0 counts as false below. A
    // verse that opens the text also gives 0, so this helper suits later verses such as 10 and 16.
    const int start = text.startsWith(verse + u' ') ? 0 : int(text.indexOf(u'\n' + verse + u' ')) + 1;
    const QRect caret = window.OblTekKnig->cursorRect(window.OblTekKnig->textCursor());
    // The caret's rectangle is in viewport coordinates, so a top near 0 means the first visible
    // line. Four pixels are allowed for margins.
    return start > 0 && window.OblTekKnig->textCursor().position() == start && qAbs(caret.top()) <= 4;
}

// The centre of the character, in the view's viewport.
QPoint pointOf(const RichTextView* view, int position)
{
    // A cursor of its own on the same document, so measuring does not move the caret that the
    // tests look at.
    QTextCursor cursor(view->document());
    cursor.setPosition(position);
    const QRect before = view->cursorRect(cursor);
    // The centre lies midway between the left edges before and after the character. This holds
    // while both are on the same visual line, so the position must not be the last one before a
    // wrap, and the character must be scrolled into view to be clicked.
    cursor.setPosition(position + 1);
    const QRect after = view->cursorRect(cursor);
    return QPoint((before.left() + after.left()) / 2, before.center().y());
}

void clickAt(RichTextView* view, int position)
{
    const QPoint at = pointOf(view, position);
    // The pointer is moved there first, so the view sees the hover before the press, as with a
    // real mouse.
    QTest::mouseMove(view->viewport(), at);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
    QTest::qWait(0);  // the view's own click handling runs after the press
}

void showArticle(TGlOkno& window)
{
    // The handler takes no argument, so the word has to be chosen beforehand. Row 0 is AARON, the
    // single word of the dictionary.
    window.SpisSlov->setCurrentRow(0);
    runGuarded([&] { window.SpisSlovDblClick(); });
}

} // namespace

// Each test, and each row of the first one, builds its own library and window, so places, journal
// and history start afresh. The tooltip and the clipboard belong to the whole application and can
// outlast a test.
class TestStudyWindow final : public QObject {
    Q_OBJECT

private slots:
    void referenceBoxGoesOrSaysWhy_data();
    void referenceBoxGoesOrSaysWhy();
    void backAndForwardRetraceThePlaces();
    void keysMoveByPartAcrossMaterials();
    void copiesTheVerseWithItsReference();
    void referencesInAnArticleAreLinks();
    void referencesInTheCommentaryAreLinks();
    void previewOfAnUnreadableTextSaysSo();
    void linksInTheBookTextKeepTheVerseNumbers();
    void linkFromANonBibleOpensTheBible();
    void toolsAreNamedForScreenReaders();
    void keyboardListFollowsTheLinks();
    void keyboardListHoldsOnlyTheMarkedLinks();
};

void TestStudyWindow::referenceBoxGoesOrSaysWhy_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");  // empty: the place stays as it was
    QTest::addColumn<QString>("said");   // the line under the box
    // Several spellings lead to this one place. A row with both a place and a line of text, such
    // as "John 3:99", expects the move and the explanation together.
    const QString john316 = QStringLiteral("King James Version John 3:16");
    QTest::newRow("English name") << "John 3:16" << john316 << "";
    QTest::newRow("Russian, stop and comma") << "Ин.3,16" << john316 << "";
    QTest::newRow("Russian full name") << "Иоанна 3:16" << john316 << "";
    QTest::newRow("abbreviation") << "Jn 3:16" << john316 << "";
    // Without a verse the chapter opens at its first one, hence 6:1.
    QTest::newRow("chapter only") << "Исх 6" << "King James Version Exodus 6:1" << "";
    QTest::newRow("material name") << "exodus 5" << "King James Version Exodus 5:1" << "";
    // Without a name the numbers apply to the material on screen, which is Genesis as each row
    // starts there.
    QTest::newRow("numbers alone: the material on screen") << "2:1" << "King James Version Genesis 2:1" << "";
    QTest::newRow("verse beyond: the chapter") << "John 3:99" << "King James Version John 3:1"
                                               << "В этой главе нет стиха 99.";
    QTest::newRow("unknown book") << "Enoch 1:1" << "" << "В текущей книге нет «Enoch».";
    QTest::newRow("book the module lacks") << "Mt 5:3" << "" << "В текущей книге нет «Mt».";
    QTest::newRow("chapter beyond") << "Gen 51" << "" << "В «Genesis» нет главы 51.";
    // The module has John but not the third letter of John. The leading 3 belongs to the name and
    // must not be dropped to reach the Gospel.
    QTest::newRow("no numbers") << "3 John" << "" << "В текущей книге нет «3 John».";
}

void TestStudyWindow::referenceBoxGoesOrSaysWhy()
{
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(QString, said);
    LibraryWindow session;
    QVERIFY(session.openOnGenesis());
    TGlOkno& window = session.window;
    // The place and the length of the journal are noted beforehand, as a refused reference must
    // leave both untouched.
    const QString before = place(window);
    const int journal = window.SpisZHurZapis->count();
    // A tip left over from the row before would otherwise be taken for this row's answer.
    QToolTip::hideText();

    goTo(window, typed);

    if (shown.isEmpty()) {
        QCOMPARE(place(window), before);
        QCOMPARE(window.SpisZHurZapis->count(), journal);
    } else {
        QCOMPARE(place(window), shown);
        // Exactly one entry per move, placed at row 0, so the newest stands first. It names
        // material and chapter without the verse, as in "John > 3".
        QCOMPARE(window.SpisZHurZapis->count(), journal + 1);
        QCOMPARE(window.SpisZHurZapis->item(0)->text(),
                 window.SpisMatKnig->currentText() + QStringLiteral(" > ") + window.SpisCHasMat->currentText());
    }
    // The rows for verse 16 must also scroll: the lists could show the right verse while the text
    // still stood at its beginning.
    if (shown.endsWith(QLatin1String(":16")))
        QVERIFY(verseAtTop(window, QStringLiteral("16")));
    if (said.isEmpty()) {
        QVERIFY(!QToolTip::isVisible());
    } else {
        // Waits for the tip instead of checking at once, since it need not be up when the key
        // press returns.
        QTRY_VERIFY(QToolTip::isVisible());
        QCOMPARE(QToolTip::text(), said);
    }
    // Refusals belong in the line under the box, so the recorder must have caught no message.
    QVERIFY(session.messages.texts().isEmpty());
}

void TestStudyWindow::backAndForwardRetraceThePlaces()
{
    LibraryWindow session;
    QVERIFY(session.open());
    TGlOkno& window = session.window;
    openBook(window, QStringLiteral("King James Version"));
    selectMaterial(window, 1);  // Genesis 1, from the lists
    goTo(window, QStringLiteral("Exodus 6:10"));
    showArticle(window);
    // The article cites Joshua, which this library does not contain, so the click below has
    // nowhere to go.
    const int link = int(window.OblSlovStat->toPlainText().indexOf(QLatin1String("Jos 21:4")));
    QVERIFY(link > 0);
    // A place the Bible lacks is opened by nothing and so is not remembered.
    clickAt(window.OblSlovStat, link + 1);
    QCOMPARE(place(window), QStringLiteral("King James Version Exodus 6:10"));
    // Leaves the Bible for another book. Had the failed click been stored, the first step back
    // from here would not land on Exodus 6:10.
    openBook(window, QStringLiteral("Essays"));

    QVERIFY(window.goBack->isEnabled());
    QVERIFY(!window.goForward->isEnabled());
    QTest::keyClick(&window, Qt::Key_Left, Qt::AltModifier);
    QCOMPARE(place(window), QStringLiteral("King James Version Exodus 6:10"));
    // Going back restores the verse in the text as well as in the lists.
    QVERIFY(verseAtTop(window, QStringLiteral("10")));
    QTest::keyClick(&window, Qt::Key_Left, Qt::AltModifier);
    QCOMPARE(place(window), QStringLiteral("King James Version Genesis 1:1"));
    QVERIFY(window.goForward->isEnabled());
    // The steps back used Alt+Left; this one goes through the toolbar's action, so both routes are
    // covered.
    window.goForward->trigger();
    QCOMPARE(place(window), QStringLiteral("King James Version Exodus 6:10"));

    // A new place drops the ones ahead.
    selectPart(window, QStringLiteral("2"));
    QVERIFY(!window.goForward->isEnabled());
    window.goBack->trigger();
    // The place returned to is the one that was open before Exodus 2 was chosen, with its verse
    // 10, and Essays is gone from the history.
    QCOMPARE(place(window), QStringLiteral("King James Version Exodus 6:10"));
    QVERIFY(session.messages.texts().isEmpty());
}

void TestStudyWindow::keysMoveByPartAcrossMaterials()
{
    LibraryWindow session;
    QVERIFY(session.openOnGenesis());
    TGlOkno& window = session.window;
    const int journal = window.SpisZHurZapis->count();

    // Genesis has two parts, so the first press stays within it and the second crosses to Exodus
    // 1. The way back must enter Genesis at its last part, 2, and not at its first.
    QTest::keyClick(&window, Qt::Key_PageDown, Qt::ControlModifier);
    QCOMPARE(place(window), QStringLiteral("King James Version Genesis 2:1"));
    QTest::keyClick(&window, Qt::Key_PageDown, Qt::ControlModifier);
    QCOMPARE(place(window), QStringLiteral("King James Version Exodus 1:1"));
    QTest::keyClick(&window, Qt::Key_PageUp, Qt::ControlModifier);
    QCOMPARE(place(window), QStringLiteral("King James Version Genesis 2:1"));
    // Moving by key is recorded like other moves, the return to Genesis 2 included.
    QCOMPARE(window.SpisZHurZapis->count(), journal + 3);

    goTo(window, QStringLiteral("John 3"));
    // John is the last material and 3 its last part, so the key has to leave the place as it is
    // instead of starting again at the front.
    QTest::keyClick(&window, Qt::Key_PageDown, Qt::ControlModifier);  // the last part of all
    QCOMPARE(place(window), QStringLiteral("King James Version John 3:1"));
    // Introduction is the first material and has one part, so there is nothing before it.
    selectMaterial(window, 0);
    QTest::keyClick(&window, Qt::Key_PageUp, Qt::ControlModifier);  // the first part of all
    QCOMPARE(window.SpisMatKnig->currentText(), QStringLiteral("Introduction"));
    QVERIFY(session.messages.texts().isEmpty());
}

void TestStudyWindow::copiesTheVerseWithItsReference()
{
    LibraryWindow session;
    QVERIFY(session.openOnGenesis());
    TGlOkno& window = session.window;
    RichTextView* view = window.OblTekKnig;
    const QString text = view->toPlainText();
    // The keys below are sent to the view, which should hold the focus as it does for a user
    // copying from it.
    view->setFocus();

    // A caret without a selection, in the middle of verse 1: the whole verse is copied, number
    // included.
    view->setCaret(int(text.indexOf(QLatin1String("beginning"))));
    QTest::keyClick(view, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(),
             QStringLiteral("Genesis 1:1 (King James Version)\n1 In the beginning God created the heaven and the earth."));

    // The selection starts inside verse 2 and stops just before "Let there" in verse 3. Both
    // verses must be copied whole, so the text ends with words that were not selected.
    const int from = int(text.indexOf(QLatin1String("earth was")));
    // The second argument is a length, not an end position.
    view->selectRange(from, int(text.indexOf(QLatin1String("Let there"))) - from);
    QTest::keyClick(view, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    QVERIFY(QGuiApplication::clipboard()->text().startsWith(
        QStringLiteral("Genesis 1:2-3 (King James Version)\n2 And the earth was without form")));
    QVERIFY(QGuiApplication::clipboard()->text().endsWith(QStringLiteral("\n3 And God said, Let there be light.")));

    // Ctrl+C keeps copying the selection alone.
    QTest::keyClick(view, Qt::Key_C, Qt::ControlModifier);
    // Starts in mid-verse, without the reference line. It also shows that copying with the
    // reference left the selection as it was.
    QVERIFY(QGuiApplication::clipboard()->text().startsWith(QStringLiteral("earth was without form")));
}

void TestStudyWindow::referencesInAnArticleAreLinks()
{
    LibraryWindow session;
    QVERIFY(session.open());
    TGlOkno& window = session.window;
    openBook(window, QStringLiteral("King James Version"));
    showArticle(window);
    RichTextView* article = window.OblSlovStat;
    const QString text = article->toPlainText();
    const int link = int(text.indexOf(QLatin1String("Ex 6:16-20")));
    // "Ex 6:16-20" has ten characters, and the whole range must be marked, not just the part up to
    // the first verse.
    for (int i = 0; i < 10; ++i)
        QVERIFY(isReferenceLinkFormat(formatAt(article, link + i)));
    // Checks the first character of each: an ordinary word, the "I 3" that only resembles a
    // reference, and the semicolon that must part the two links.
    for (const char* plain : {"Lineage", "I 3", "; Jos"})
        QVERIFY2(!formatAt(article, int(text.indexOf(QLatin1String(plain)))).fontUnderline(), plain);

    const QPoint over = pointOf(article, link + 4);
    // The tooltip event is sent directly, so the test does not depend on how long the pointer must
    // rest. Offset 4 is the colon of "Ex 6:16-20", well inside the link.
    QHelpEvent tip(QEvent::ToolTip, over, article->viewport()->mapToGlobal(over));
    QCoreApplication::sendEvent(article->viewport(), &tip);
    QTRY_VERIFY(QToolTip::isVisible());
    // The preview begins with verse 16, the start of the range, and may have 300 characters plus
    // the ellipsis.
    QVERIFY2(QToolTip::text().startsWith(QStringLiteral("16 Levi, verse 16, long enough")), qPrintable(QToolTip::text()));
    QVERIFY(QToolTip::text().size() <= 301);

    QTest::mouseMove(article->viewport(), over);
    QCOMPARE(article->viewport()->cursor().shape(), Qt::PointingHandCursor);
    clickAt(article, link + 4);
    // A link to a range opens its first verse.
    QCOMPARE(place(window), QStringLiteral("King James Version Exodus 6:16"));
    QVERIFY(verseAtTop(window, QStringLiteral("16")));
    QVERIFY(session.messages.texts().isEmpty());
}

void TestStudyWindow::referencesInTheCommentaryAreLinks()
{
    LibraryWindow session;
    QVERIFY(session.openOnGenesis());
    TGlOkno& window = session.window;
    // The page and the commentary's tab are chosen first; the change handler is then called
    // directly, so it runs even if the tab was already the current one.
    window.SlovPoiskKomParMes->setCurrentIndex(CommentariesPage);
    window.PerKom->setCurrentIndex(0);
    runGuarded([&] { window.PerKomChange(); });
    RichTextView* commentary = window.OblKom;
    const int link = int(commentary->toPlainText().indexOf(QLatin1String("Joh 1:3")));
    QVERIFY(link > 0);
    // "Joh 1:3" covers offsets 0 to 6. Offset 7 is the semicolon after it, which must stay plain
    // text.
    QVERIFY(isReferenceLinkFormat(formatAt(commentary, link + 6)));
    QVERIFY(!isReferenceLinkFormat(formatAt(commentary, link + 7)));

    clickAt(commentary, link + 2);

    QCOMPARE(place(window), QStringLiteral("King James Version John 1:3"));
    QVERIFY(session.messages.texts().isEmpty());
}

void TestStudyWindow::previewOfAnUnreadableTextSaysSo()
{
    LibraryWindow session;
    QVERIFY(session.open());
    TGlOkno& window = session.window;
    openBook(window, QStringLiteral("King James Version"));
    showArticle(window);
    // Exodus is removed after the article is on screen, so its links are already there and the
    // trouble first shows when the preview needs the text.
    QVERIFY(QFile::remove(session.library.fixture.filePath(QStringLiteral("Books/kjv/02.txt"))));
    RichTextView* article = window.OblSlovStat;
    const QPoint over = pointOf(article, int(article->toPlainText().indexOf(QLatin1String("Ex 6:16"))) + 1);

    QHelpEvent tip(QEvent::ToolTip, over, article->viewport()->mapToGlobal(over));
    QCoreApplication::sendEvent(article->viewport(), &tip);

    QTRY_VERIFY(QToolTip::isVisible());
    // The tip carries the reason itself. Merely resting the pointer on a link must not bring up a
    // message, which the recorder checks below.
    QVERIFY2(QToolTip::text().startsWith(QStringLiteral("Cannot open file")), qPrintable(QToolTip::text()));
    QVERIFY(session.messages.texts().isEmpty());
}

void TestStudyWindow::linksInTheBookTextKeepTheVerseNumbers()
{
    LibraryWindow session;
    QVERIFY(session.openOnGenesis());
    TGlOkno& window = session.window;
    RichTextView* view = window.OblTekKnig;
    const QString text = view->toPlainText();
    // "Ex 6:3": its 3 is the first 3 of the chapter, verse 3's number, and stays one.
    const int verseNumberInside = int(text.indexOf(QLatin1String("Ex 6:3")));
    // Offset 5 in "Ex 6:3" is the 3. As it keeps the colour of a verse number, the reference
    // around it is not marked at all, which the check at its first letter shows.
    QCOMPARE(formatAt(view, verseNumberInside + 5).foreground().color(), VerseNumberColour);
    QVERIFY(!isReferenceLinkFormat(formatAt(view, verseNumberInside)));
    const int link = int(text.indexOf(QLatin1String("Joh 3:16")));
    QVERIFY(isReferenceLinkFormat(formatAt(view, link)));
    const QColor linkColour = formatAt(view, link).foreground().color();
    // The three kinds of clickable text need different colours, or a link could pass for a verse
    // number or a picture.
    QVERIFY(linkColour != VerseNumberColour && linkColour != PictureLinkColour);
    // Sets a known page beforehand, so that a switch caused by the click would show.
    window.SlovPoiskKomParMes->setCurrentIndex(DictionariesPage);

    clickAt(view, link + 1);

    // Not taken for a verse number: the parallel passages page does not come up.
    QCOMPARE(window.SlovPoiskKomParMes->currentIndex(), int(DictionariesPage));
    QVERIFY(window.OblProkIzob->isHidden());
    QCOMPARE(place(window), QStringLiteral("King James Version John 3:16"));
    QVERIFY(verseAtTop(window, QStringLiteral("16")));
}

void TestStudyWindow::linkFromANonBibleOpensTheBible()
{
    LibraryWindow session;
    QVERIFY(session.open());
    TGlOkno& window = session.window;
    openBook(window, QStringLiteral("Essays"));
    RichTextView* view = window.OblTekKnig;
    // Essays is not a Bible and has no Exodus of its own, so the link has to lead out of the
    // current book.
    const int link = int(view->toPlainText().indexOf(QLatin1String("Ex 6:16-20")));
    QVERIFY(isReferenceLinkFormat(formatAt(view, link)));

    clickAt(view, link + 1);

    QCOMPARE(place(window), QStringLiteral("King James Version Exodus 6:16"));
    // A typed name is looked for in the current book, now the Bible, although Essays does have
    // this material. Nothing moves.
    goTo(window, QStringLiteral("Letters of 1900 2"));
    QCOMPARE(place(window), QStringLiteral("King James Version Exodus 6:16"));  // a Bible has no such material
    openBook(window, QStringLiteral("Essays"));
    window.referenceBox->clear();
    window.referenceBox->setFocus();
    // Real key presses are needed here: completion follows typing, not text set by the program.
    QTest::keyClicks(window.referenceBox, QStringLiteral("Let"));
    QCOMPARE(window.referenceBox->text(), QStringLiteral("Letters of 1900"));  // completed
    // The name keeps its own digits and the last number is the part: "letters of 1900" and 2. The
    // verse is left out of the check, as this text has no numbered verses.
    goTo(window, QStringLiteral("letters of 1900 2"));
    QCOMPARE(window.SpisMatKnig->currentText() + u' ' + window.SpisCHasMat->currentText(),
             QStringLiteral("Letters of 1900 2"));
}

void TestStudyWindow::toolsAreNamedForScreenReaders()
{
    LibraryWindow session;
    QVERIFY(session.open());
    TGlOkno& window = session.window;
    QAccessibleInterface* box = QAccessible::queryAccessibleInterface(window.referenceBox);
    QVERIFY(box);
    QCOMPARE(box->text(QAccessible::Name), QStringLiteral("Перейти к месту"));
    QStringList buttons;
    for (QAction* action : {window.goBack, window.goForward}) {
        // An action has no accessible object of its own; the button the toolbar made for it is
        // what a screen reader meets.
        QWidget* button = window.PanIns->widgetForAction(action);
        QVERIFY(button);
        buttons.append(QAccessible::queryAccessibleInterface(button)->text(QAccessible::Name));
    }
    QCOMPARE(buttons, (QStringList{QStringLiteral("Назад"), QStringLiteral("Вперёд")}));
    QTest::keyClick(&window, Qt::Key_L, Qt::ControlModifier);
    // The shortcut must bring the focus to the box, so that typing can start at once.
    QVERIFY(window.referenceBox->hasFocus());
}

void TestStudyWindow::keyboardListFollowsTheLinks()
{
    LibraryWindow session;
    QVERIFY(session.open());
    TGlOkno& window = session.window;
    openBook(window, QStringLiteral("King James Version"));
    showArticle(window);
    RichTextView* article = window.OblSlovStat;
    article->setFocus();
    const QString before = place(window);
    const int journal = window.SpisZHurZapis->count();
    // Gives null if no popup came up or if it is not a menu, so the callers check it before use.
    // The key press has to return while the menu is still open, or the test could not go on to
    // steer it.
    const auto openList = [&]() -> QMenu* {
        QTest::keyClick(article, Qt::Key_L, Qt::ControlModifier | Qt::ShiftModifier);
        return qobject_cast<QMenu*>(QApplication::activePopupWidget());
    };

    QMenu* list = openList();
    QVERIFY(list);
    QCOMPARE(QAccessible::queryAccessibleInterface(list)->text(QAccessible::Name), QStringLiteral("Ссылки в тексте"));
    const QList<QAction*> entries = list->actions();
    QCOMPARE(entries.size(), 2);  // "I 3" is no reference
    QVERIFY2(entries[0]->text().startsWith(QStringLiteral("Ex 6:16-20 — 16 Levi, verse 16")), qPrintable(entries[0]->text()));
    // An entry has to fit on one line of a menu, so its preview is much shorter than the tip's 300
    // characters.
    QVERIFY(entries[0]->text().size() < 80);
    // A place the library lacks still gets an entry, with the reason where the preview would be.
    QCOMPARE(entries[1]->text(), QStringLiteral("Jos 21:4 — Этого места нет в установленных Библиях."));
    QCOMPARE(list->activeAction(), entries[0]);

    // Leaving the list with Escape must change neither place nor journal and must give the focus
    // back to the article, so reading can go on by keyboard.
    QTest::keyClick(list, Qt::Key_Escape);
    QTRY_VERIFY(!QApplication::activePopupWidget());
    QCOMPARE(place(window), before);
    QCOMPARE(window.SpisZHurZapis->count(), journal);
    QVERIFY(article->hasFocus());

    // A place the Bibles lack says so, as a click on its link does.
    list = openList();
    QVERIFY(list);
    // The first entry is active when the list opens, so one step down reaches Joshua.
    QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Return);
    QTRY_VERIFY(QToolTip::isVisible());
    QCOMPARE(QToolTip::text(), QStringLiteral("Этого места нет в установленных Библиях."));
    QCOMPARE(place(window), before);

    list = openList();
    QVERIFY(list);
    // Down and up again come back to the first entry, Exodus, which Return then opens.
    QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Up);
    QTest::keyClick(list, Qt::Key_Return);
    QCOMPARE(place(window), QStringLiteral("King James Version Exodus 6:16"));
    QVERIFY(verseAtTop(window, QStringLiteral("16")));
    // The count was taken before the list was first opened, so one more entry also proves that
    // Escape and the missing place added none.
    QCOMPARE(window.SpisZHurZapis->count(), journal + 1);
    QCOMPARE(window.SpisZHurZapis->item(0)->text(), QStringLiteral("Exodus > 6"));
    QVERIFY(session.messages.texts().isEmpty());
}

void TestStudyWindow::keyboardListHoldsOnlyTheMarkedLinks()
{
    LibraryWindow session;
    QVERIFY(session.openOnGenesis());
    TGlOkno& window = session.window;
    RichTextView* view = window.OblTekKnig;
    view->setFocus();

    // "Ex 6:3" holds verse 3's number and so is no link.
    QTest::keyClick(view, Qt::Key_L, Qt::ControlModifier | Qt::ShiftModifier);
    auto* list = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    QVERIFY(list);
    // The chapter's text cites two places, but the list must agree with what is marked as a link,
    // so just the one in John remains.
    QCOMPARE(list->actions().size(), 1);
    QVERIFY2(list->actions()[0]->text().startsWith(QStringLiteral("Joh 3:16 — 16 Nicodemus")),
             qPrintable(list->actions()[0]->text()));
    QTest::keyClick(list, Qt::Key_Escape);
    QTRY_VERIFY(!QApplication::activePopupWidget());

    // Clears the way for the check below, which must see a new tip and not an older one.
    QToolTip::hideText();
    // Genesis 2 is the single line "1 Thus the heavens.", which cites nothing. The key then
    // answers with a tip instead of an empty menu.
    selectPart(window, QStringLiteral("2"));
    view->setFocus();
    QTest::keyClick(view, Qt::Key_L, Qt::ControlModifier | Qt::ShiftModifier);
    QVERIFY(!QApplication::activePopupWidget());
    QTRY_VERIFY(QToolTip::isVisible());
    QCOMPARE(QToolTip::text(), QStringLiteral("В этом тексте нет ссылок на места Библии."));
    QCOMPARE(place(window), QStringLiteral("King James Version Genesis 2:1"));
    QVERIFY(session.messages.texts().isEmpty());
}

// Unlike the tests of the pure logic, these need a full application with widgets, clipboard and
// focus.
QTEST_MAIN(TestStudyWindow)
#include "test_study_window.moc"
