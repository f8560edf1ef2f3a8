// SPDX-License-Identifier: GPL-2.0-or-later
#include "fixture_folder.h"
#include "window_session.h"

#include "app/main_window.h"
#include "common/handler_guard.h"
#include "common/ini_file.h"
#include "compare/compare_settings.h"
#include "compare/comparison.h"
#include "reader/verse_numbers.h"
#include "ui/multi_row_tab_strip.h"
#include "ui/rich_text_view.h"

#include <QAbstractTextDocumentLayout>
#include <QAccessible>
#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QListWidget>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>

namespace {

// Two canonical Bibles that number their books differently: the second holds Exodus as its
// material 1 and Genesis as 2, and its Genesis has a part 0. The first's Genesis 1 opens with a
// title; the second's writes verse 2 long, verse 3 as its number alone, and ends before verse 5.
const QString FirstDescriptor = QStringLiteral(
    "[Data]\nTitle=Первая\nCanonicalBible=Y\n"
    "[0]\nName=Введение\nParts=1\n"
    "[1]\nName=Бытие\nParts=2\nNumber=01\n");
const QString SecondDescriptor = QStringLiteral(
    "[Data]\nTitle=Вторая\nCanonicalBible=Y\n"
    "[0]\nName=Предисловие\nParts=1\n"
    "[1]\nName=Исход\nParts=1\nNumber=02\n"
    "[2]\nName=Бытие\nParts=2\nZeroPart=Y\nNumber=01\n");

QString longVerse(int verse, int words)
{
    return QString::number(verse) + QStringLiteral(" слово").repeated(words) + QLatin1Char('\n');
}

QString chapterOf(int verses, int words = 3)
{
    QString text;
    for (int n = 1; n <= verses; ++n)
        text += longVerse(n, words);
    return text;
}

const QString FirstGenesis = QStringLiteral("<1>\nПервая книга Моисеева\n") + chapterOf(5) + QStringLiteral("<2>\n")
                             + chapterOf(176, 12);
const QString SecondGenesis = QStringLiteral("<0>\nО книге\n<1>\n") + longVerse(1, 3) + longVerse(2, 60)
                              + QStringLiteral("3\n") + longVerse(4, 3) + QStringLiteral("<2>\n") + chapterOf(176, 8);

class Library final {
public:
    Library()
    {
        fixture.writeCompleteSettings(QSize(900, 640));
        fixture.writeEmptyRecords();
        fixture.writeBookModule(QStringLiteral("first"), FirstDescriptor,
                                {{"00.txt", "<1>\nВступление\n"}, {"01.txt", FirstGenesis}});
        fixture.writeBookModule(QStringLiteral("second"), SecondDescriptor,
                                {{"00.txt", "<1>\nОт издателя\n"},
                                 {"01.txt", "<1>\n1 Исход\n"},
                                 {"02.txt", SecondGenesis}});
    }

    FixtureFolder fixture;
};

void toggle(TGlOkno& window)
{
    window.comparison->toggle->trigger();
}

// The top of the line holding verse n's number, in the view's own window.
int verseTop(const RichTextView* view, int verse)
{
    const int position = firstVerseOccurrences(view->wholeText()).value(verse - 1, -1);
    if (position < 0)
        return -1;
    QTextCursor cursor(view->document());
    cursor.setPosition(position);
    return view->cursorRect(cursor).top();
}

// The next control that Tab stops at.
QWidget* nextTabStop(QWidget* widget)
{
    for (QWidget* next = widget->nextInFocusChain(); next != widget; next = next->nextInFocusChain()) {
        if ((next->focusPolicy() & Qt::TabFocus) && next->isVisible() && next->isEnabled())
            return next;
    }
    return nullptr;
}

} // namespace

class TestCompareWindow final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void showsTheSamePlaceRowByRow();
    void followsChapterVerseAndScrolling();
    void longChapterOpenedAtStart();
    void hidingLeavesTheBookViewAsBefore();
    void restartRestoresTheSecondView();
    void brokenSecondModuleStaysInItsView();
    void namedAndReachedByKeyboard();
};

void TestCompareWindow::showsTheSamePlaceRowByRow()
{
    Library library;
    WindowSession session(library.fixture);
    QVERIFY(session.show());
    TGlOkno& window = session.window;
    const QByteArray journal = library.fixture.readBytes(QStringLiteral("Journal.rec"));
    showPart(window, QStringLiteral("Бытие"), QStringLiteral("1"));
    toggle(window);

    Comparison& c = *window.comparison;
    QVERIFY(c.view->isVisible());
    // A chapter read from its start is still seen from its first line.
    QApplication::processEvents();
    QCOMPARE(window.OblTekKnig->verticalScrollBar()->value(), 0);
    QCOMPARE(c.view->verticalScrollBar()->value(), 0);
    QCOMPARE(entries(c.modules), QStringList{"Вторая"});
    // Genesis by its book code, not material 1 (Exodus) of the second module.
    QVERIFY(c.view->wholeText().startsWith(QStringLiteral("1 слово")));
    QCOMPARE(verseTop(c.view, 1), verseTop(window.OblTekKnig, 1));
    QCOMPARE(verseTop(c.view, 2), verseTop(window.OblTekKnig, 2));
    // The long verse 2 sets its row's height; the missing verse 5 leaves an empty cell.
    QVERIFY(verseTop(window.OblTekKnig, 3) - verseTop(window.OblTekKnig, 2)
            > 2 * (verseTop(window.OblTekKnig, 5) - verseTop(window.OblTekKnig, 4)));
    QCOMPARE(verseTop(c.view, 3), verseTop(window.OblTekKnig, 3));
    QCOMPARE(verseTop(c.view, 4), verseTop(window.OblTekKnig, 4));
    QCOMPARE(verseTop(c.view, 5), -1);
    QCOMPARE(window.OblTekKnig->document()->documentLayout()->documentSize().height(),
             c.view->document()->documentLayout()->documentSize().height());
    // Verse numbers blue as in the book view.
    QTextCursor number(c.view->document());
    number.setPosition(1);
    QCOMPARE(number.charFormat().foreground().color(), QColor(0, 0, 255));

    // The second view writes no journal entry of its own.
    const QByteArray afterPart = library.fixture.readBytes(QStringLiteral("Journal.rec"));
    QVERIFY(afterPart != journal);
    runGuarded([&] { window.compareModulesChange(); });
    QCOMPARE(library.fixture.readBytes(QStringLiteral("Journal.rec")), afterPart);

    // Material 0 has no book code and meets the second module's material 0.
    showPart(window, QStringLiteral("Введение"), QStringLiteral("1"));
    QCOMPARE(c.view->wholeText(), QStringLiteral("От издателя\n"));
}

void TestCompareWindow::followsChapterVerseAndScrolling()
{
    Library library;
    WindowSession session(library.fixture);
    QVERIFY(session.show());
    TGlOkno& window = session.window;
    toggle(window);
    Comparison& c = *window.comparison;
    showPart(window, QStringLiteral("Бытие"), QStringLiteral("2"));
    QVERIFY(c.view->wholeText().startsWith(QStringLiteral("1 слово слово слово слово слово слово слово слово\n")));

    // A long chapter is laid out in steps; the chosen verse still comes to the top of both.
    window.SpisStih->setCurrentIndex(window.SpisStih->findText(QStringLiteral("105")));
    runGuarded([&] { window.SpisStihChange(); });
    QApplication::processEvents();
    QVERIFY(window.OblTekKnig->verticalScrollBar()->value() > 0);
    QCOMPARE(c.view->verticalScrollBar()->value(), window.OblTekKnig->verticalScrollBar()->value());
    QCOMPARE(verseTop(c.view, 105), verseTop(window.OblTekKnig, 105));
    QVERIFY(qAbs(verseTop(window.OblTekKnig, 105)) < 10);

    c.view->verticalScrollBar()->setValue(c.view->verticalScrollBar()->value() / 2);
    QCOMPARE(window.OblTekKnig->verticalScrollBar()->value(), c.view->verticalScrollBar()->value());

    // Rows further down are lined up as they come into sight, down to the last.
    // Each step lines up further rows once the event loop runs.
    for (int step = 0; step < 20; ++step) {
        c.view->verticalScrollBar()->setValue(c.view->verticalScrollBar()->maximum());
        QApplication::processEvents();
    }
    QVERIFY(c.alignedWhole);
    QCOMPARE(window.OblTekKnig->verticalScrollBar()->maximum(), c.view->verticalScrollBar()->maximum());
    QCOMPARE(window.OblTekKnig->verticalScrollBar()->value(), c.view->verticalScrollBar()->value());
    QCOMPARE(verseTop(c.view, 176), verseTop(window.OblTekKnig, 176));

    // Rows line up again when the views are laid out anew at other widths.
    window.resize(700, 640);
    QApplication::processEvents();
    int seen = 1;
    while (seen < 176 && verseTop(window.OblTekKnig, seen) < 0)
        ++seen;
    QCOMPARE(verseTop(c.view, seen), verseTop(window.OblTekKnig, seen));
    QCOMPARE(verseTop(c.view, seen + 5), verseTop(window.OblTekKnig, seen + 5));
}

// The journal's place is shown before the window has its size, and then laid out anew at it.
void TestCompareWindow::longChapterOpenedAtStart()
{
    Library library;
    library.fixture.writeText(QStringLiteral("Journal.rec"), QStringLiteral("Бытие > 2=Первая>Бытие>2\n"));
    iniWrite(library.fixture.filePath(QStringLiteral("Tiveran.ini")), CompareKey::Section, CompareKey::Visible,
             QStringLiteral("Y"));
    WindowSession session(library.fixture);
    QVERIFY(session.show());
    TGlOkno& window = session.window;
    window.resize(1000, 700);
    QApplication::processEvents();
    const RichTextView* second = window.comparison->view;
    QVERIFY(second->isVisible());

    window.SpisStih->setCurrentIndex(window.SpisStih->findText(QStringLiteral("105")));
    runGuarded([&] { window.SpisStihChange(); });
    QApplication::processEvents();
    QVERIFY(qAbs(verseTop(window.OblTekKnig, 105)) < 10);
    QCOMPARE(verseTop(second, 105), verseTop(window.OblTekKnig, 105));
}

void TestCompareWindow::hidingLeavesTheBookViewAsBefore()
{
    Library library;
    WindowSession session(library.fixture);
    QVERIFY(session.show());
    TGlOkno& window = session.window;
    showPart(window, QStringLiteral("Бытие"), QStringLiteral("1"));
    const QRect alone = window.OblTekKnig->geometry();
    const int gapAlone = verseTop(window.OblTekKnig, 3) - verseTop(window.OblTekKnig, 2);

    toggle(window);
    QVERIFY(window.OblTekKnig->width() < alone.width() / 2 + 10);
    QVERIFY(verseTop(window.OblTekKnig, 3) - verseTop(window.OblTekKnig, 2) > gapAlone);

    toggle(window);
    QVERIFY(!window.comparison->view->isVisible());
    QCOMPARE(window.OblTekKnig->geometry(), alone);
    QCOMPARE(verseTop(window.OblTekKnig, 3) - verseTop(window.OblTekKnig, 2), gapAlone);
    for (QTextBlock block = window.OblTekKnig->document()->begin(); block.isValid(); block = block.next())
        QCOMPARE(block.blockFormat().topMargin(), 0.0);
}

void TestCompareWindow::restartRestoresTheSecondView()
{
    Library library;
    const QString settings = QStringLiteral("Tiveran.ini");
    {
        WindowSession session(library.fixture);
        QVERIFY(session.show());
        session.window.close();
    }
    // A file that never held the section is left without it.
    QVERIFY(!library.fixture.readText(settings).contains(QStringLiteral("SecondTranslation")));
    {
        WindowSession session(library.fixture);
        QVERIFY(session.show());
        toggle(session.window);
        session.window.comparison->stored.share = 30;
        session.window.close();
    }
    QVERIFY(library.fixture.readText(settings).contains(
        QStringLiteral("[SecondTranslation]\r\nVisible=Y\r\nTitle=Вторая\r\nShare=30\r\n")));
    {
        WindowSession session(library.fixture);
        QVERIFY(session.show());
        TGlOkno& window = session.window;
        QVERIFY(window.comparison->toggle->isChecked());
        QVERIFY(window.comparison->view->isVisible());
        QCOMPARE(window.comparison->modules->currentText(), QStringLiteral("Вторая"));
        QCOMPARE(window.comparison->view->wholeText(), QStringLiteral("От издателя\n"));
        QVERIFY(window.OblTekKnig->width() < window.comparison->view->width());
    }
}

void TestCompareWindow::brokenSecondModuleStaysInItsView()
{
    Library library;
    library.fixture.writeText(QStringLiteral("Books/second/second.ini"),
                              SecondDescriptor + QStringLiteral("[3]\nName=Исход\nParts=x\nNumber=02\n"));
    QFile::remove(library.fixture.filePath(QStringLiteral("Books/second/02.txt")));
    WindowSession session(library.fixture);
    QVERIFY(session.show());
    TGlOkno& window = session.window;
    toggle(window);
    showPart(window, QStringLiteral("Бытие"), QStringLiteral("1"));

    // The book view's own steps all ran: its part is shown and its journal entry made.
    QCOMPARE(session.messages.texts(), QStringList());
    QVERIFY(window.OblTekKnig->wholeText().startsWith(QStringLiteral("Первая книга")));
    QCOMPARE(window.SpisZHurZapis->item(0)->text(), QStringLiteral("Бытие > 1"));
    QVERIFY(window.comparison->view->wholeText().startsWith(QStringLiteral("Cannot open file")));
}

void TestCompareWindow::namedAndReachedByKeyboard()
{
    Library library;
    WindowSession session(library.fixture);
    QVERIFY(session.showActive());
    TGlOkno& window = session.window;
    showPart(window, QStringLiteral("Бытие"), QStringLiteral("1"));
    QTest::keyClick(&window, Qt::Key_P, Qt::ControlModifier | Qt::ShiftModifier);
    Comparison& c = *window.comparison;
    QVERIFY(c.view->isVisible());
    QApplication::processEvents();  // the tool bar lays its drop-down out

    for (QWidget* widget : {static_cast<QWidget*>(c.view), static_cast<QWidget*>(c.modules)}) {
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
        QVERIFY(accessible);
        QVERIFY(!accessible->text(QAccessible::Name).isEmpty());
    }
    // A drop-down is announced by its entry; what it is for comes first in its description.
    QVERIFY(QAccessible::queryAccessibleInterface(c.modules)
                ->text(QAccessible::Description)
                .startsWith(QStringLiteral("Второй перевод")));

    QCOMPARE(nextTabStop(window.OblTekKnig), c.modules);
    QCOMPARE(nextTabStop(c.modules), c.view);
    window.OblTekKnig->setFocus();
    QTest::keyClick(window.OblTekKnig, Qt::Key_F6);
    QVERIFY(c.view->hasFocus());
    QTest::keyClick(c.view, Qt::Key_F6);
    QVERIFY(window.OblTekKnig->hasFocus());

    // Copying from the second view.
    c.view->setFocus();
    c.view->selectRange(2, 5);
    runGuarded([&] { window.KonMenKopClick(); });
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("слово"));

    // A screen reader toggles the tool bar button without clicking it.
    QAccessibleInterface* button = QAccessible::queryAccessibleInterface(window.PanIns->widgetForAction(c.toggle));
    QVERIFY(button && button->actionInterface());
    button->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    QVERIFY(!c.view->isVisible());
    QVERIFY(!c.stored.visible);
    button->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    QVERIFY(c.view->isVisible());
    QVERIFY(c.view->wholeText().startsWith(QStringLiteral("1 слово")));
}

QTEST_MAIN(TestCompareWindow)
#include "test_compare_window.moc"
