// SPDX-License-Identifier: GPL-2.0-or-later
#include "fixture_folder.h"
#include "window_session.h"

#include "app/left_pages.h"
#include "app/main_window.h"
#include "common/handler_guard.h"
#include "reader/picture_files.h"
#include "reader/picture_placement.h"
#include "ui/button_page_control.h"
#include "ui/multi_row_tab_strip.h"
#include "ui/rich_text_view.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest>

namespace {

// Drives the reader window with pointer moves and clicks and checks how the text view, the side
// panel with its passage page, and the picture viewer respond. A window test first writes a
// Library to disk and then opens a Reader on that folder, so the library has to be declared first
// and outlive the reader. Reader turns a piece of shown text into a pixel position, sends the
// mouse input there and exposes the window and its recorded messages. Click results arrive through
// the event loop, so the tests poll for the first effect and then check the others directly. Two
// tests, on centring and on picture names, need no window.
const QString Descriptor = QStringLiteral(
    "[Data]\nTitle=Библия\nCanonicalBible=Y\nPictures=Y\n"
    "[0]\nName=Введение\nParts=1\n"
    "[1]\nName=Бытие\nParts=2\nNumber=01\n");

// Six characters repeated 80 times give 480, enough for a paragraph to wrap over several display
// lines at the window width the library sets.
QString filler()
{
    return QStringLiteral("слово ").repeated(80);
}

// Chapter 1 holds the picture links, chapter 2 a long paragraph whose first display line holds
// the verse numbers 9 and 10 and whose later lines hold 11.
QString genesis()
{
    // The `<1>` and `<2>` lines start the chapters. The link keys stand in the same order as the
    // tests' cases need them to be found: by first occurrence of the word, so a key must not
    // appear earlier in the chapter.
    QString text = QStringLiteral(
        "<1>\n1 В начале [!Карта!] земли\n2 Второй стих [!Широкая!] и [!Нет!] [!Пропал!] [!Текст!] "
        "[!Битый!] [!Наружу!] [!Корень!] [!Диск!] [!Ссылка!] [!Чужой!] [!Регистр!]\n3 Третий\n<2>\n");
    // Verses 1 to 8 each get a short line, which leaves 9 to open the long paragraph.
    for (int verse = 1; verse <= 8; ++verse)
        text += QStringLiteral("%1 стих\n").arg(verse);
    // Nine characters and the 480 of the filler come before the 11, which pushes it off the
    // display line that 9 and 10 share while keeping it in their paragraph.
    return text + QStringLiteral("9 и 10 к ") + filler() + QStringLiteral("11 л\n");
}

// Encodes a picture of one colour in memory. BMP keeps pixel values exactly, so a test can compare
// a grabbed pixel with the colour asked for here.
QByteArray bmp(QSize size, QColor colour)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    // The buffer writes straight into `bytes` and must be open before the image is saved to it.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    return bytes;
}

// A library with the Bible above, its picture index and pictures, and an apocryphal book.
class Library final {
public:
    // Writes the whole program folder before a window exists. Both temporary folders are members
    // and therefore ready when this body runs, including for index(), which needs the fixture's
    // path.
    Library()
    {
        fixture.writeCompleteSettings(QSize(900, 640));
        fixture.writeEmptyRecords();
        fixture.writeBookModule(QStringLiteral("bible"), Descriptor,
                                {{"00.txt", "<1>\nВступление\n"}, {"01.txt", genesis()}});
        fixture.writeBookModule(QStringLiteral("zapokrif"),
                                QStringLiteral("[Data]\nTitle=Апокриф\nApocrypha=Y\n[0]\nName=Вступ\nParts=1\n"
                                               "[1]\nName=Товит\nParts=1\n"),
                                {{"00.txt", "<1>\nНачало\n"}, {"01.txt", "<1>\n1 Первый\n2 Второй\n"}});
        // File 01 belongs to the book with Number=01, section 1 to its chapter 1 and key 2 to
        // verse 2. Clicking that verse has to list this passage.
        fixture.writeText(QStringLiteral("Parallel/01.ini"), QStringLiteral("[1]\n2=Мф.1,1\n"));
        fixture.writeText(QStringLiteral("Books/bible/Pictures/Pictures.ini"), index());
        const QString pictures = QStringLiteral("Books/bible/Pictures/");
        fixture.writeBytes(pictures + QStringLiteral("map.bmp"), bmp(QSize(300, 200), Qt::red));
        fixture.writeBytes(pictures + QStringLiteral("wide.bmp"), bmp(QSize(1000, 200), Qt::blue));
        // A size of its own, 30 by 20, lets refusedNames() tell this file from map.bmp, whose name
        // differs only in letter case and folder.
        fixture.writeBytes(pictures + QStringLiteral("Sub/Map.bmp"), bmp(QSize(30, 20), Qt::green));
        // The file exists, so the failure it causes is about its type and not about a missing
        // file.
        fixture.writeText(pictures + QStringLiteral("note.txt"), QStringLiteral("не рисунок"));
        // Exists and has a supported extension, but its content cannot be decoded, which leads to
        // the message about a damaged file.
        fixture.writeBytes(pictures + QStringLiteral("broken.bmp"), QByteArray("BM this is no bitmap at all"));
        // A valid picture inside the library but outside the module's picture folder. Two steps up
        // from Books/bible/Pictures is Books, so `..\..\secret.bmp` names a file that exists, and
        // a refusal cannot be mistaken for a missing file.
        fixture.writeBytes(QStringLiteral("Books/secret.bmp"), bmp(QSize(10, 10), Qt::black));
        // This link leads to a file within the library and is accepted, whereas the one made below
        // leads to a folder outside it and is refused.
        QFile::link(fixture.filePath(QStringLiteral("Books/secret.bmp")), fixture.filePath(pictures + QStringLiteral("link.bmp")));
        const QString stranger = QDir(elsewhere.path()).filePath(QStringLiteral("private.bmp"));
        QFile file(stranger);
        file.open(QIODevice::WriteOnly);
        file.write(bmp(QSize(10, 10), Qt::black));
        file.close();
        QFile::link(stranger, fixture.filePath(pictures + QStringLiteral("stranger.bmp")));
    }

    // Maps the link keys of chapter 1 to file names. The key "Нет" is left out on purpose, since
    // one case needs a link without an entry. "Корень" receives the absolute path of secret.bmp,
    // which is known only at run time.
    QString index() const
    {
        return QStringLiteral("[Data]\nКарта=map.bmp\nШирокая=wide.bmp\nПропал=gone.bmp\nТекст=note.txt\n"
                              "Битый=broken.bmp\nНаружу=..\\..\\secret.bmp\nКорень=%1\nДиск=C:\\secret.bmp\n"
                              "Ссылка=link.bmp\nЧужой=stranger.bmp\nРегистр=SUB\\MAP.BMP\n")
            .arg(fixture.filePath(QStringLiteral("Books/secret.bmp")));
    }

    FixtureFolder fixture;
    QTemporaryDir elsewhere;  // a folder of the user's, outside the library
};

// The window of the library, shown, with chapter 1 of Genesis on screen.
class Reader final {
public:
    explicit Reader(const Library& library) : session_(library.fixture) {}

    // Shows the chapter and confirms that the text begins with a verse number. Both chapters of
    // Genesis start with 1 and the introduction starts with a letter, so staying on the start-up
    // text makes this return false.
    bool open(const QString& part = QStringLiteral("1"))
    {
        if (!session_.showActive())
            return false;
        showPart(window, QStringLiteral("Бытие"), part);
        return window.OblTekKnig->wholeText().startsWith(u'1');
    }

    // A point over the character at `position`, on its right half, where the nearest caret
    // position is just after it.
    QPoint pointOver(int position) const
    {
        // Takes the caret rectangles on both sides of the character and goes three quarters of the
        // way across. With edges at 100 and 108 the result is (100 + 324) / 4 = 106, nearer to the
        // right edge. Both positions must lie on one display line, or the two edges do not belong
        // together. The point is in viewport coordinates.
        QTextCursor cursor(window.OblTekKnig->document());
        cursor.setPosition(position);
        const QRect before = window.OblTekKnig->cursorRect(cursor);
        cursor.setPosition(position + 1);
        const QRect after = window.OblTekKnig->cursorRect(cursor);
        return QPoint((before.left() + 3 * after.left()) / 4, before.center().y());
    }

    // Gives the first occurrence, or -1 if there is none. Callers therefore pass enough context to
    // be unambiguous, such as "2 Второй" and not just "2".
    int find(const QString& text) const { return int(window.OblTekKnig->wholeText().indexOf(text)); }

    void click(Qt::MouseButton button, const QString& text, int offset = 0)
    {
        // The viewport, not the view around it, receives mouse input in a scrolling widget, and
        // pointOver() measures in its coordinates. `offset` moves the click from the start of the
        // match to a later character.
        QTest::mouseClick(window.OblTekKnig->viewport(), button, {}, pointOver(find(text) + offset));
        QTest::qWait(20);  // the handler runs once the view has handled the press
    }

    // Calls the handler directly, so the new shape can be read at once without running the event
    // loop.
    Qt::CursorShape pointerAfterMoveTo(QPoint point)
    {
        window.OblTekKnigMouseMove(Qt::NoButton, point);
        return window.OblTekKnig->viewport()->cursor().shape();
    }

private:
    // Has to stay above the two references: members are initialised in the order of declaration,
    // and both bind to parts of this session.
    WindowSession session_;

public:
    MessageRecorder& messages = session_.messages;
    TGlOkno& window = session_.window;
};

// As the error box shows it, with its full stop.
QString loadMessage(const QString& name, const QString& reason)
{
    // Both places are filled in one call, so a percent sign within the name would not be taken for
    // a place to fill.
    return QStringLiteral("Не удалось загрузить рисунок \"%1\": %2.").arg(name, reason);
}

} // namespace

// A slot ending in _data supplies the rows for the slot of the same name without the suffix. Tests
// with a window build their own library and reader, so nothing they change on disk or on screen
// reaches the next test or row.
class TestReaderPointerWindow final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void centring_data();
    void centring();
    void pointerShape_data();
    void pointerShape();
    void pointerMovesFocusAndCaretOnlyWhenNothingIsSelected();
    void verseClickSelectsVerseAndShowsPassages();
    void verseClickOnWrappedLineTakesLargestNumber();
    void verseClickWithHiddenPanelBringsVerseToTop();
    void rightClickDoesNothing();
    void pictureLinkOpensViewerOverText();
    void paintKeepsViewerOverTextAndCentred();
    void closeAndNewChapterBringTextBack();
    void pictureFailures_data();
    void pictureFailures();
    void refusedNames_data();
    void refusedNames();
};

void TestReaderPointerWindow::centring_data()
{
    QTest::addColumn<QSize>("viewer");
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<QPoint>("expected");
    // Half of the free space goes before the picture on each axis: (400 - 300) / 2 = 50 and (600 -
    // 200) / 2 = 200.
    QTest::newRow("smaller both ways") << QSize(400, 600) << QSize(300, 200) << QPoint(50, 200);
    // The free space is 101 by 401, and integer division gives 50 and 200 again.
    QTest::newRow("odd viewer: div drops the half") << QSize(401, 601) << QSize(300, 200) << QPoint(50, 200);
    // The axes are decided separately. The width is 600 too large, so x keeps the 7 it had, while
    // y is still centred at 200.
    QTest::newRow("wider than the viewer keeps its left") << QSize(400, 600) << QSize(1000, 200) << QPoint(7, 200);
    // With no free space at all the old position stays. An axis is centred only when the picture
    // is strictly smaller than the viewer.
    QTest::newRow("as large as the viewer") << QSize(400, 600) << QSize(400, 600) << QPoint(7, 9);
}

void TestReaderPointerWindow::centring()
{
    QFETCH(QSize, viewer);
    QFETCH(QSize, picture);
    QFETCH(QPoint, expected);
    // The odd starting point (7, 9) makes an axis that was left alone recognisable, because
    // neither number comes out of centring in these rows.
    QCOMPARE(centredPicturePosition(viewer, picture, QPoint(7, 9)), expected);
}

void TestReaderPointerWindow::pointerShape_data()
{
    QTest::addColumn<QString>("book");
    QTest::addColumn<QString>("text");
    // Counted from the first character of `text`. A negative value asks for a point below the text
    // and makes `text` irrelevant.
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("shape");
    QTest::newRow("verse number of a canonical Bible") << "Библия" << "2 Второй" << 0 << int(Qt::PointingHandCursor);
    QTest::newRow("picture link") << "Библия" << "Карта" << 2 << int(Qt::PointingHandCursor);
    QTest::newRow("plain text") << "Библия" << "начале" << 2 << int(Qt::ArrowCursor);
    // Same search text as the first row, one character further on. The hand must end with the
    // digit, even though the caret position before the blank touches the number.
    QTest::newRow("blank after a verse number") << "Библия" << "2 Второй" << 1 << int(Qt::ArrowCursor);
    // Apocryphal books have numbered verses too, but the pointer offers no click on them.
    QTest::newRow("apocryphal verse number") << "Апокриф" << "2 Второй" << 0 << int(Qt::ArrowCursor);
    QTest::newRow("empty space below the text") << "Библия" << "" << -1 << int(Qt::ArrowCursor);
}

void TestReaderPointerWindow::pointerShape()
{
    QFETCH(QString, book);
    QFETCH(QString, text);
    QFETCH(int, offset);
    QFETCH(int, shape);
    Library library;
    Reader reader(library);
    QVERIFY(reader.open());
    TGlOkno& window = reader.window;
    // open() leaves the window in the Bible, so only the apocryphal row has to change book.
    if (book != u"Библия") {
        openBook(window, book);
        showPart(window, QStringLiteral("Товит"), QStringLiteral("1"));
    }
    // Chapter 1 fills a few lines, so a point 5 pixels above the viewport's lower edge lies under
    // the text.
    const QPoint point = offset < 0 ? QPoint(20, window.OblTekKnig->viewport()->height() - 5)
                                    : reader.pointOver(reader.find(text) + offset);
    QCOMPARE(int(reader.pointerAfterMoveTo(point)), shape);
}

void TestReaderPointerWindow::pointerMovesFocusAndCaretOnlyWhenNothingIsSelected()
{
    Library library;
    Reader reader(library);
    QVERIFY(reader.open());
    TGlOkno& window = reader.window;
    RichTextView* view = window.OblTekKnig;
    // The chapter opens with "1 В начале", which puts this word at position 4.
    const int word = reader.find(QStringLiteral("начале"));

    // Through the window's own binding: the caret follows the pointer, the focus goes to the tree.
    view->setFocus();
    QTRY_VERIFY(view->hasFocus());
    // A real event sent to the viewport tests the connection from the view to the handler as well.
    // The later steps call the handler directly.
    QMouseEvent move(QEvent::MouseMove, reader.pointOver(word + 2), view->viewport()->mapToGlobal(reader.pointOver(word + 2)),
                     Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(view->viewport(), &move);
    // The pointer is on the right half of character word + 2, so the nearest caret position is the
    // one after it: 4 + 3 = 7.
    QCOMPARE(view->caretPosition(), word + 3);
    QTRY_VERIFY(window.DrevPredKnig->hasFocus());

    // A selection stays, and so does the focus.
    view->setFocus();
    QTRY_VERIFY(view->hasFocus());
    // Followed by a move to the start of the text, which would drop this selection if the handler
    // set the caret.
    view->selectRange(word, 4);
    window.OblTekKnigMouseMove(Qt::NoButton, reader.pointOver(0));
    QCOMPARE(view->selectionStart(), word);
    QCOMPARE(view->selectionLength(), 4);
    QVERIFY(view->hasFocus());

    // While the left button is held, a selection is being made: neither caret nor focus moves.
    view->setCaret(word);
    // The point over character 0 would give caret position 1, so a caret still at `word` proves
    // that the held button kept the handler from acting.
    window.OblTekKnigMouseMove(Qt::LeftButton, reader.pointOver(0));
    QCOMPARE(view->caretPosition(), word);
    QVERIFY(view->hasFocus());
}

void TestReaderPointerWindow::verseClickSelectsVerseAndShowsPassages()
{
    Library library;
    Reader reader(library);
    QVERIFY(reader.open());
    TGlOkno& window = reader.window;
    // Hiding the panel and confirming the dictionaries page gives the click two visible things to
    // change, so the checks below cannot pass on the initial state.
    window.LevPan->hide();
    QCOMPARE(window.SlovPoiskKomParMes->currentIndex(), int(DictionariesPage));

    reader.click(Qt::LeftButton, QStringLiteral("2 Второй"));
    QTRY_COMPARE(window.SpisStih->currentText(), QStringLiteral("2"));
    QVERIFY(window.LevPan->isVisible());
    QCOMPARE(window.SlovPoiskKomParMes->currentIndex(), int(ParallelPassagesPage));
    QCOMPARE(entries(window.SpisParMest).first(), QStringLiteral("Мф.1,1"));
    // The caret lands in front of the verse number, although the click was nearer to the position
    // after it.
    QCOMPARE(window.OblTekKnig->caretPosition(), reader.find(QStringLiteral("2 Второй")));
    QVERIFY(reader.messages.texts().isEmpty());
}

void TestReaderPointerWindow::verseClickOnWrappedLineTakesLargestNumber()
{
    Library library;
    Reader reader(library);
    QVERIFY(reader.open(QStringLiteral("2")));
    RichTextView* view = reader.window.OblTekKnig;
    const int nine = reader.find(QStringLiteral("9 и"));
    const int ten = reader.find(QStringLiteral("10 к"));
    const int eleven = reader.find(QStringLiteral("11 л"));
    // Checks the layout this test depends on. With 9 and 10 on one display line and 11 on a later
    // one, the result shows that the display line counts, not the paragraph.
    QCOMPARE(view->lineOfPosition(nine), view->lineOfPosition(ten));
    QVERIFY(view->lineOfPosition(eleven) > view->lineOfPosition(ten));  // same paragraph, a later line

    // The click is on the 9, but the greatest number on that line is 10. Neither the number under
    // the pointer nor the paragraph's 11 is chosen.
    reader.click(Qt::LeftButton, QStringLiteral("9 и"));
    QTRY_COMPARE(reader.window.SpisStih->currentText(), QStringLiteral("10"));
    QCOMPARE(view->caretPosition(), ten);
}

void TestReaderPointerWindow::verseClickWithHiddenPanelBringsVerseToTop()
{
    Library library;
    // Long verses, so that the narrower text wraps into more lines above the clicked one.
    QString chapter = QStringLiteral("<1>\n");
    for (int verse = 1; verse <= 30; ++verse)
        chapter += QStringLiteral("%1 %2\n").arg(verse).arg(filler());
    // Replaces the Bible module that the Library constructor wrote. This has to happen before the
    // reader opens the folder.
    library.fixture.writeBookModule(QStringLiteral("bible"), QStringLiteral("[Data]\nTitle=Библия\nCanonicalBible=Y\n"
                                                                             "[0]\nName=Введение\nParts=1\n"
                                                                             "[1]\nName=Бытие\nParts=1\nNumber=01\n"),
                                    {{"00.txt", "<1>\nВступление\n"}, {"01.txt", chapter}});
    Reader reader(library);
    QVERIFY(reader.open());
    TGlOkno& window = reader.window;
    window.LevPan->hide();
    QTRY_VERIFY(!window.LevPan->isVisible());

    // The leading line break ties the search to the start of verse 12, and the offset of 1 steps
    // over it to the first digit.
    reader.click(Qt::LeftButton, QStringLiteral("\n12 "), 1);
    QTRY_COMPARE(window.SpisStih->currentText(), QStringLiteral("12"));
    QVERIFY(window.LevPan->isVisible());
    // Showing the panel narrows the text and wraps it anew, so the position is measured after the
    // layout has had time to settle.
    QTest::qWait(50);
    RichTextView* view = window.OblTekKnig;
    QTextCursor verse(view->document());
    verse.setPosition(reader.find(QStringLiteral("\n12 ")) + 1);
    const int top = view->cursorRect(verse).top();
    // The verse may begin a little below the upper edge, but by less than one line height, so that
    // no complete line stands above it.
    QVERIFY2(top >= 0 && top < view->cursorRect(verse).height(), qPrintable(QString::number(top)));
}

void TestReaderPointerWindow::rightClickDoesNothing()
{
    Library library;
    Reader reader(library);
    QVERIFY(reader.open());
    TGlOkno& window = reader.window;
    // The panel is hidden and verse 1 chosen so that a reaction to the first click would show in
    // either of them. The second click would bring up the viewer.
    window.LevPan->hide();
    window.SpisStih->setCurrentIndex(0);

    reader.click(Qt::RightButton, QStringLiteral("2 Второй"));
    reader.click(Qt::RightButton, QStringLiteral("Карта"), 2);
    QVERIFY(window.OblProkIzob->isHidden());
    QVERIFY(window.OblTekKnig->isVisible());
    QVERIFY(window.LevPan->isHidden());
    QCOMPARE(window.SlovPoiskKomParMes->currentIndex(), int(DictionariesPage));
    QCOMPARE(window.SpisStih->currentText(), QStringLiteral("1"));
    QVERIFY(reader.messages.texts().isEmpty());
}

void TestReaderPointerWindow::pictureLinkOpensViewerOverText()
{
    Library library;
    Reader reader(library);
    QVERIFY(reader.open());
    TGlOkno& window = reader.window;

    reader.click(Qt::LeftButton, QStringLiteral("Карта"), 2);
    QTRY_VERIFY(window.OblProkIzob->isVisible());
    QVERIFY(window.OblTekKnig->isHidden());
    QVERIFY(reader.messages.texts().isEmpty());
    QCOMPARE(window.OblProkIzob->geometry(), window.OblTekKnig->geometry());
    QCOMPARE(window.OblTekKnig->selectionLength(), 0);
    const QSize viewer = window.OblProkIzob->size();
    // The picture map.bmp measures 300 by 200 and is smaller than the viewer both ways, so it is
    // centred and keeps its size.
    QCOMPARE(window.OblPokIzob->geometry(),
             QRect(QPoint((viewer.width() - 300) / 2, (viewer.height() - 200) / 2), QSize(300, 200)));

    // Grey around the picture, the picture itself, the close button in the corner.
    const QImage shown = window.OblProkIzob->grab().toImage();
    QCOMPARE(shown.pixelColor(window.OblProkIzob->viewport()->geometry().topLeft() + QPoint(3, 3)), QColor(128, 128, 128));
    // The picture's geometry is relative to the viewport and the grabbed image to the viewer, so
    // the centre point is mapped from one to the other first.
    QCOMPARE(shown.pixelColor(window.OblProkIzob->viewport()->mapTo(window.OblProkIzob, window.OblPokIzob->geometry().center())),
             QColor(Qt::red));
    const QRect visible = window.OblProkIzob->viewport()->geometry();
    // The right and bottom edges follow the same QRect convention on both sides, so the gaps are
    // exactly 12 and 11 pixels.
    QCOMPARE(window.ZakIzob->geometry().right(), visible.right() - 12);
    QCOMPARE(window.ZakIzob->geometry().bottom(), visible.bottom() - 11);
    QVERIFY(window.ZakIzob->isVisible());

    // A picture wider than the viewer starts at its left edge and scrolls.
    window.ZakIzobClick();
    reader.click(Qt::LeftButton, QStringLiteral("Широкая"), 2);
    QTRY_COMPARE(window.OblPokIzob->size(), QSize(1000, 200));
    // Too wide, so x is 0 and the rest is reached by scrolling; the height of 200 still fits and
    // is centred.
    QCOMPARE(window.OblPokIzob->pos(), QPoint(0, (window.OblProkIzob->height() - 200) / 2));
    QTRY_VERIFY(window.OblProkIzob->horizontalScrollBar()->maximum() > 0);
    QCOMPARE(window.OblProkIzob->verticalScrollBar()->maximum(), 0);
}

void TestReaderPointerWindow::paintKeepsViewerOverTextAndCentred()
{
    Library library;
    Reader reader(library);
    QVERIFY(reader.open());
    TGlOkno& window = reader.window;
    reader.click(Qt::LeftButton, QStringLiteral("Карта"), 2);
    QTRY_VERIFY(window.OblProkIzob->isVisible());

    // Growing by uneven amounts changes both the viewer's size and the corner the button keeps to.
    // Viewer, picture and button must all follow without another click.
    window.resize(window.width() + 101, window.height() + 77);
    QTRY_COMPARE(window.OblProkIzob->geometry(), window.OblTekKnig->geometry());
    const QSize viewer = window.OblProkIzob->size();
    QCOMPARE(window.OblPokIzob->pos(), QPoint((viewer.width() - 300) / 2, (viewer.height() - 200) / 2));
    const QRect visible = window.OblProkIzob->viewport()->geometry();
    QCOMPARE(window.ZakIzob->geometry().bottomRight(), visible.bottomRight() - QPoint(12, 11));
}

void TestReaderPointerWindow::closeAndNewChapterBringTextBack()
{
    Library library;
    Reader reader(library);
    QVERIFY(reader.open());
    TGlOkno& window = reader.window;
    const QString text = window.OblTekKnig->wholeText();

    reader.click(Qt::LeftButton, QStringLiteral("Карта"), 2);
    QTRY_VERIFY(window.OblProkIzob->isVisible());
    QTest::mouseClick(window.ZakIzob, Qt::LeftButton);
    QVERIFY(window.OblProkIzob->isHidden());
    QVERIFY(window.OblTekKnig->isVisible());
    QCOMPARE(window.OblTekKnig->wholeText(), text);
    // Closing shrinks the picture label to one pixel, so no scroll range of the old picture
    // remains.
    QCOMPARE(window.OblPokIzob->size(), QSize(1, 1));

    // Opening the same link again shows that closing left the view usable; this time a change of
    // chapter has to end the viewer.
    reader.click(Qt::LeftButton, QStringLiteral("Карта"), 2);
    QTRY_VERIFY(window.OblProkIzob->isVisible());
    selectPart(window, QStringLiteral("2"));
    QVERIFY(window.OblProkIzob->isHidden());
    QVERIFY(window.OblTekKnig->isVisible());
}

void TestReaderPointerWindow::pictureFailures_data()
{
    QTest::addColumn<QString>("link");
    QTest::addColumn<QString>("message");
    const QString missing = QStringLiteral("файл не найден или не читается");
    const QString outside = QStringLiteral("файл лежит вне папки рисунков модуля");
    // Without an index entry the message names the link's key. In the rows below it names the file
    // as the index spells it, backslashes included.
    QTest::newRow("key not in the index") << "Нет" << loadMessage("Нет", missing);
    QTest::newRow("missing file") << "Пропал" << loadMessage("gone.bmp", missing);
    QTest::newRow("not a picture type") << "Текст" << loadMessage("note.txt", "рисунки такого типа не поддерживаются");
    QTest::newRow("broken file") << "Битый" << loadMessage("broken.bmp", "файл повреждён");
    QTest::newRow("climbs out") << "Наружу" << loadMessage("..\\..\\secret.bmp", outside);
    QTest::newRow("drive letter") << "Диск" << loadMessage("C:\\secret.bmp", outside);
    QTest::newRow("link out of the library") << "Чужой" << loadMessage("stranger.bmp", outside);
}

void TestReaderPointerWindow::pictureFailures()
{
    QFETCH(QString, link);
    QFETCH(QString, message);
    Library library;
    Reader reader(library);
    QVERIFY(reader.open());
    TGlOkno& window = reader.window;

    // Shows the wide picture first so that there is a scroll range which the failed picture could
    // inherit.
    reader.click(Qt::LeftButton, QStringLiteral("Широкая"), 2);
    QTRY_VERIFY(window.OblProkIzob->horizontalScrollBar()->maximum() > 0);
    window.ZakIzobClick();

    reader.click(Qt::LeftButton, link, 1);
    // Comparing the whole list also proves that the failure is reported exactly once.
    QTRY_COMPARE(reader.messages.texts(), QStringList{message});
    // The viewer stays, empty and with nothing left of the panorama, until it is closed.
    QVERIFY(window.OblProkIzob->isVisible());
    QVERIFY(window.OblTekKnig->isHidden());
    QCOMPARE(window.OblPokIzob->size(), QSize(1, 1));
    QVERIFY(window.OblPokIzob->pixmap().isNull());
    QCOMPARE(window.OblProkIzob->horizontalScrollBar()->maximum(), 0);
    // The scroll bar disappears with a later layout pass, after its range has already dropped to
    // 0.
    QTRY_VERIFY(!window.OblProkIzob->horizontalScrollBar()->isVisible());
    window.ZakIzobClick();
    QVERIFY(window.OblTekKnig->isVisible());
}

void TestReaderPointerWindow::refusedNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("refused");
    QTest::newRow("plain") << "map.bmp" << false;
    QTest::newRow("other letter case in a subfolder") << "SUB\\MAP.BMP" << false;
    // Only the form and place of a name are judged at this stage, so an absent file still yields a
    // path.
    QTest::newRow("missing, for the loader to report") << "gone.bmp" << false;
    QTest::newRow("parent folder") << "..\\secret.bmp" << true;
    QTest::newRow("parent folder with slashes") << "../secret.bmp" << true;
    // One folder down and two up ends above the picture folder, although the name begins
    // harmlessly.
    QTest::newRow("down and back out") << "Sub\\..\\..\\secret.bmp" << true;
    // Refused even though it would stay inside the folder: a dot component is not accepted in a
    // name.
    QTest::newRow("current folder") << ".\\map.bmp" << true;
    QTest::newRow("absolute") << "/etc/hostname" << true;
    QTest::newRow("root of the drive") << "\\secret.bmp" << true;
    // A drive letter is enough for refusal, with or without a backslash after it.
    QTest::newRow("drive letter") << "C:secret.bmp" << true;
    QTest::newRow("link out of the library") << "stranger.bmp" << true;
    // Links are judged by where they lead, and the limit for that is the library and not the
    // picture folder.
    QTest::newRow("link within the library") << "link.bmp" << false;
}

void TestReaderPointerWindow::refusedNames()
{
    QFETCH(QString, name);
    QFETCH(bool, refused);
    Library library;
    const std::optional<QString> path = picturePath(library.fixture.path(), QStringLiteral("bible"), name);
    QCOMPARE(!path.has_value(), refused);
    // The comparison above ends the test on a mismatch, so the path holds a value here. The size
    // 30 by 20 proves that the differently spelled name led to Sub/Map.bmp.
    if (name == u"SUB\\MAP.BMP")
        QCOMPARE(QImage(*path).size(), QSize(30, 20));
}

// Provides main() with an application object. The generated include must follow because the
// Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestReaderPointerWindow)
#include "test_reader_pointer_window.moc"
