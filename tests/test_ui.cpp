// SPDX-License-Identifier: GPL-2.0-or-later
#include "common/cp1251.h"
#include "common/messages.h"
#include "ui/banded_scroll_bar_style.h"
#include "ui/button_page_control.h"
#include "ui/dialog_seam.h"
#include "ui/event_hooks.h"
#include "ui/hover_tab_widget.h"
#include "ui/lined_tree_widget.h"
#include "ui/list_scroll_extent.h"
#include "ui/message_boxes.h"
#include "ui/multi_row_tab_strip.h"
#include "ui/rich_text_view.h"
#include "ui/tab_accessibility.h"
#include "ui/long_entry_delegate.h"
#include "ui/visible_text_layout.h"
#include "view_probe.h"

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFontDialog>
#include <QFontInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMap>
#include <QMessageBox>
#include <QPainter>
#include <QTimer>
#include <QMenu>
#include <QScopeGuard>
#include <QScrollBar>
#include <QTabBar>
#include <QTextBlock>
#include <QTextLayout>
#include <QSet>
#include <QSignalSpy>
#include <QStyleFactory>
#include <QStyleOptionSlider>
#include <QTest>
#include <QTimer>
#include <functional>

namespace {

// Exercises the program's own Qt widgets, dialogs and painting helpers by showing real windows,
// sending them input and comparing geometry, signals, accessibility data and rendered pixels. Qt
// Test runs the private slots; a slot whose name ends in _data fills a table, and the test it is
// named after runs once per row, reading it with QFETCH. Small helpers build a shown strip or
// tree, record announcements, answer modal dialogs from inside their event loop, and measure
// paints or thread time. The message presenter and the accessibility event sink are global state,
// so the tests that replace them put the former value back through scope guards.
const QStringList ModuleTitles = {
    QStringLiteral("Синодальный перевод"), QStringLiteral("Новый Завет"),
    QStringLiteral("Библия"),              QStringLiteral("Толковый словарь"),
    QStringLiteral("Симфония"),            QString(),
};

// A shown host, so resizing the strip delivers its resize event at once.
class StripHost final {
public:
    // The strip gets its geometry by hand, without a layout, so a width passed here or to setWidth
    // is exactly the width the rows are wrapped to. Tabs are added before the window shows, so
    // signals sent while filling are over before a test attaches its spy.
    explicit StripHost(const QStringList& captions, int width = 2000, int height = 600)
    {
        // Larger than the default strip of 2000 by 600, so the parent does not clip it and there
        // is room to make it wider.
        host_.resize(4000, 700);
        strip_ = new MultiRowTabStrip(&host_);
        strip_->setGeometry(0, 0, width, height);
        for (const QString& text : captions)
            strip_->addTab(text);
        host_.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host_));
    }

    MultiRowTabStrip& strip() { return *strip_; }
    // The height stays as it was, so a changed row count can come from the width alone.
    void setWidth(int width) { strip_->resize(width, strip_->height()); }

private:
    QWidget host_;
    // Owned by host_ as its child widget and deleted with it; the pointer must not be deleted here
    // as well.
    MultiRowTabStrip* strip_ = nullptr;
};

// Renders the widget itself instead of copying the screen, so a window lying over the strip cannot
// change the result. The rectangle is in the strip's own coordinates, as tabRect gives them.
QImage pixelsOf(MultiRowTabStrip& strip, const QRect& rect)
{
    return strip.grab(rect).toImage();
}

}  // namespace

// Qt Test finds the slots through the meta-object and runs them in the order they are declared. A
// new test needs its declaration here under the private slots, and a table needs the test's name
// followed by _data, or it is not picked up.
class TestUi final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void messageBoxHoldsItsCaption();

    void fontDialogKeepsTheStoredFace_data();
    void fontDialogKeepsTheStoredFace();
    void colorDialogConfirmsOnEnter();

    void rowsFollowWidth_data();
    void rowsFollowWidth();
    void rowsWrapAtExactTabWidths();
    void rowCountChangedOnlyOnChange();
    void fontChangeRelayouts();
    void selectedRowTouchesContent();
    void manyRowsScrollWithinAThird();

    void setCurrentIndexFromCode();
    void clickSelectsOtherTabOnly();
    void arrowKeysMoveSelection();
    void hoverHighlightsTab();

    void indexOfCaption_data();
    void indexOfCaption();
    void captionOutOfRange();
    void clearResetsEverything();

    // The tab strip and page control for the keyboard, the eye and assistive technology.
    void ctrlTabGoesRound_data();
    void ctrlTabGoesRound();
    void selectedTabIsRaisedAndJoinedToPage();
    void partOfTheStripPaintsAsTheWhole_data();
    void partOfTheStripPaintsAsTheWhole();
    void stripIsAPageTabList();
    void stripTabPressActsAsClick();
    void stripAnnouncesSelectionAndFocus();
    void pageButtonsArePageTabs();
    void pageButtonsAndPageTabsShowHover();

    // The focus-lost hook and the lined tree.
    void focusLostOnlyWhenFocusLeaves_data();
    void focusLostOnlyWhenFocusLeaves();
    void treeDrawsLinesAndRootLines();
    void treeShowsWholeNamesAndScrollsSideways();
    void treePressOnLinesSelectsWithoutOpening();

    // The rich-text view that every text pane uses.
    void viewPositionsCountDocumentCharacters();
    void viewSelectionIsClamped_data();
    void viewSelectionIsClamped();
    void viewFind_data();
    void viewFind();
    void viewFormatRangeIsClamped_data();
    void viewFormatRangeIsClamped();
    void viewFormatRangesStylesEachRange();
    void viewStylesSelectionAndResetsFormat();
    void viewLines_data();
    void viewLines();
    void viewWrappedLines();
    void lazyViewLaysOutOnlyWhatIsShown();
    void lazyViewEstimatesParagraphsFromTheirText();
    void lazyViewHasItsScrollRangeBeforeTheFirstPaint();
    void lazyViewKeepsTheShapingOfAFewScreensOnly();
    void viewWrapsAnywhereOnlyForLongRuns_data();
    void viewWrapsAnywhereOnlyForLongRuns();
    void entrySizesFollowFontAndIcon();
    void keptEntryImagesLookAsDrawnNow_data();
    void keptEntryImagesLookAsDrawnNow();
    void unchangedScrollExtentPaintsNothing();
    void bandedScrollBarsLookTheSame_data();
    void bandedScrollBarsLookTheSame();
    void bandedScrollBarsStayOnThePaintingThread();
};

// Runs once, before the first test. Widths, colours and pixels are compared throughout, so the
// style is fixed instead of being taken from the desktop. The scroll bar tests rely on it too:
// they ask the application style for its name and create a second instance from it.
void TestUi::initTestCase()
{
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
}

// The same six captions wrap at 200 pixels and fit into one row at 2000, so one test body covers
// both layouts.
void TestUi::rowsFollowWidth_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("severalRows");
    QTest::newRow("narrow") << 200 << true;
    QTest::newRow("wide") << 2000 << false;
}

// Tabs lie at the bottom, 18 high, in whole rows, and never stick out of the strip unless a
// single tab is wider than it.
void TestUi::rowsFollowWidth()
{
    QFETCH(int, width);
    QFETCH(bool, severalRows);
    StripHost host(ModuleTitles, width);
    MultiRowTabStrip& strip = host.strip();

    QCOMPARE(strip.rowCount() > 1, severalRows);
    // Rows are stacked up from the bottom edge. With a height of 600 and three rows of 18, the
    // tabs begin at 600 - 54 = 546, and the permitted tops are 546, 564 and 582.
    const int tabTop = strip.height() - strip.rowCount() * MultiRowTabStrip::TabHeight;
    QSet<int> rowTops;
    for (int i = 0; i < strip.count(); ++i) {
        const QRect r = strip.tabRect(i);
        QCOMPARE(r.height(), MultiRowTabStrip::TabHeight);
        // The minimum width matters for the last caption in the list, which is empty and would
        // otherwise give a tab too narrow to hit. The index is printed so a failure names its tab.
        QVERIFY2(r.width() >= 20, qPrintable(QString::number(i)));
        QVERIFY(r.top() >= tabTop);
        // QRect::bottom() is the last row inside the rectangle, so the lowest row of tabs ends at
        // height - 1 and the comparison is strict.
        QVERIFY(r.bottom() < strip.height());
        QVERIFY((r.top() - tabTop) % MultiRowTabStrip::TabHeight == 0);
        // A tab may reach past the right edge when it begins its row at x = 0: it is then wider
        // than the strip, and wrapping it again would not help.
        QVERIFY(r.right() < strip.width() || r.left() == 0);
        // Comparing with the earlier tabs alone is enough, since overlap is symmetric; each pair
        // is met once.
        for (int j = 0; j < i; ++j)
            QVERIFY(!r.intersects(strip.tabRect(j)));
        rowTops.insert(r.top());
    }
    // The number of distinct tops must equal the reported row count, which rules out a counted row
    // with no tab in it.
    QCOMPARE(rowTops.size(), strip.rowCount());
}

// Equal captions give equal tab widths, so the widths at which a row breaks are exact multiples of
// one measured tab.
void TestUi::rowsWrapAtExactTabWidths()
{
    const QString same = QStringLiteral("Библия");
    StripHost host({same, same, same});
    MultiRowTabStrip& strip = host.strip();
    const int w = strip.tabRect(0).width();

    // If a tab were 60 wide, three would fit at 180, two at 179 and at 120, and one at 119. At 59
    // and at 10 a row cannot hold even one whole tab, yet each tab still gets a row of its own, so
    // the count stays 3. The last pair widens the strip again to show that the rows join up once
    // more.
    const QList<std::pair<int, int>> widthToRows = {
        {3 * w, 1}, {3 * w - 1, 2}, {2 * w, 2}, {2 * w - 1, 3}, {w - 1, 3}, {10, 3}, {3 * w, 1},
    };
    for (const auto& [width, rows] : widthToRows) {
        host.setWidth(width);
        QVERIFY2(strip.rowCount() == rows, qPrintable(QString::number(width)));
    }
}

void TestUi::rowCountChangedOnlyOnChange()
{
    const QString same = QStringLiteral("Новый Завет");
    StripHost host({same, same});
    MultiRowTabStrip& strip = host.strip();
    const int w = strip.tabRect(0).width();
    // Attached after the tabs are in place, so changes reported while the strip was being filled
    // are not counted.
    QSignalSpy spy(&strip, &MultiRowTabStrip::rowCountChanged);

    // Two tabs fit exactly, so there is one row, as at the initial 2000; another 50 pixels change
    // nothing either. One pixel less than 2 * w then makes two rows and gives the first signal,
    // with the new count as its argument.
    host.setWidth(2 * w);
    host.setWidth(2 * w + 50);
    QCOMPARE(spy.count(), 0);
    host.setWidth(2 * w - 1);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toInt(), 2);
    // Narrower still, but one tab fits and two do not, so the count remains 2 and no signal is
    // due.
    host.setWidth(w + 5);
    QCOMPARE(spy.count(), 1);

    // At w + 5 a row holds one tab, so the third tab opens a third row. Adding a tab must report
    // the change just as resizing does.
    strip.addTab(same);
    QCOMPARE(spy.count(), 2);
    QCOMPARE(spy.at(1).at(0).toInt(), 3);
    QCOMPARE(strip.rowCount(), 3);

    strip.setCurrentIndex(2);  // moves rows, keeps their number
    QCOMPARE(spy.count(), 2);
}

void TestUi::fontChangeRelayouts()
{
    StripHost host(ModuleTitles);
    MultiRowTabStrip& strip = host.strip();
    int oneRow = 0;
    // The strip is then made exactly as wide as its tabs together. One row has no pixel to spare,
    // so a growth of the tabs has to cause a wrap.
    for (int i = 0; i < strip.count(); ++i)
        oneRow += strip.tabRect(i).width();
    host.setWidth(oneRow);
    QCOMPARE(strip.rowCount(), 1);
    const int before = strip.tabRect(0).width();
    QSignalSpy spy(&strip, &MultiRowTabStrip::rowCountChanged);

    QFont big = strip.font();
    big.setPointSizeF(big.pointSizeF() * 2);
    strip.setFont(big);

    QVERIFY(strip.tabRect(0).width() > before);
    QVERIFY(strip.rowCount() > 1);
    // The switch to the larger font may add several rows, but it is one change of the count and is
    // reported once.
    QCOMPARE(spy.count(), 1);
}

// Rows beyond a third of the strip scroll: only the rows shown have places, the scroll bar and the
// wheel bring the others in, and selecting a tab brings its row back next to the page.
void TestUi::manyRowsScrollWithinAThird()
{
    QStringList captions;
    for (int i = 0; i < 200; ++i)
        captions.append(QStringLiteral("Перевод %1").arg(i));
    StripHost host(captions, 300, 400);
    MultiRowTabStrip& strip = host.strip();
    const int shown = strip.shownRowCount();
    QVERIFY(strip.rowCount() > shown);
    QVERIFY(shown >= 2);
    // With a height of 400 the limit is 133 - 15 = 118 pixels, so at 18 a row at most six rows
    // (108) can be shown; a seventh would need 126.
    QVERIFY(shown * MultiRowTabStrip::TabHeight <= strip.height() / 3 - 15);

    auto* scroller = strip.findChild<QScrollBar*>(QStringLiteral("rowScroller"));
    QVERIFY(scroller && scroller->isVisible());
    // The scroll bar's value is the number of the first row shown. With 40 rows of which 6 are
    // shown, the last useful value is 34, where the bottom row is visible.
    QCOMPARE(scroller->maximum(), strip.rowCount() - shown);
    QCOMPARE(scroller->geometry().right(), strip.width() - 1);
    int drawn = 0;
    for (int i = 0; i < strip.count(); ++i) {
        // A tab whose row is scrolled out has an empty rectangle. Callers have to test for that
        // before they use the rectangle for a click or a position.
        const QRect r = strip.tabRect(i);
        if (r.isEmpty())
            continue;
        ++drawn;
        QVERIFY(r.top() >= strip.height() - shown * MultiRowTabStrip::TabHeight);
        // The tabs wrap to the width left beside the scroll bar, so none of them lies beneath it.
        QVERIFY(r.right() < scroller->geometry().left());
    }
    // Guards the loop before it: some tabs must have been checked, and some must have been skipped
    // as out of view.
    QVERIFY(drawn > 0 && drawn < strip.count());
    const int last = strip.count() - 1;
    QVERIFY(strip.tabRect(last).isEmpty());

    // Moving the bar must move the rows. At the maximum the last row sits on the strip's bottom
    // edge and the first tab has lost its place.
    scroller->setValue(scroller->maximum());
    QCOMPARE(strip.firstShownRow(), strip.rowCount() - shown);
    QCOMPARE(strip.tabRect(last).bottom(), strip.height() - 1);
    QVERIFY(strip.tabRect(0).isEmpty());

    // One wheel notch is 120 units, and a positive value means away from the user. It scrolls back
    // by a single row, and the bar must follow so that bar and rows do not drift apart.
    QWheelEvent up(QPointF(10, strip.height() - 5), strip.mapToGlobal(QPointF(10, strip.height() - 5)), {},
                   {0, 120}, Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&strip, &up);
    QCOMPARE(strip.firstShownRow(), strip.rowCount() - shown - 1);
    QCOMPARE(scroller->value(), strip.firstShownRow());

    // That notch put the last row out of view again, so the search goes backwards to the highest
    // tab that still has a place and can be clicked.
    int far = last;
    while (strip.tabRect(far).isEmpty())
        --far;
    // Makes sure the tab comes from well below the first rows. Otherwise the later check that the
    // strip jumps back to row 0 would prove little.
    QVERIFY(far > drawn);
    QTest::mouseClick(&strip, Qt::LeftButton, {}, strip.tabRect(far).center());
    QCOMPARE(strip.currentIndex(), far);
    // Selecting moves the tab's row to the front of the rows, next to the page, and scrolls there.
    // The tab therefore ends in the topmost shown row although it was clicked near the bottom.
    QCOMPARE(strip.firstShownRow(), 0);
    QCOMPARE(strip.tabRect(far).top(), strip.height() - shown * MultiRowTabStrip::TabHeight);

    // An empty strip still reports one shown row, and the scroll bar goes away with the rows that
    // needed it.
    strip.clear();
    QCOMPARE(strip.shownRowCount(), 1);
    QVERIFY(!scroller->isVisible());
}

// The page lies above the tabs, so the row that touches it is the top one. Without a selection
// that is the first row; once a tab in a lower row is selected, its row takes that place and the
// row of tab 0 moves down.
void TestUi::selectedRowTouchesContent()
{
    StripHost host(ModuleTitles, 200);
    MultiRowTabStrip& strip = host.strip();
    QVERIFY(strip.rowCount() > 1);
    const int tabTop = strip.height() - strip.rowCount() * MultiRowTabStrip::TabHeight;
    const int last = strip.count() - 1;
    QVERIFY(strip.tabRect(last).top() > tabTop);
    QCOMPARE(strip.tabRect(0).top(), tabTop);

    strip.setCurrentIndex(last);
    QCOMPARE(strip.tabRect(last).top(), tabTop);
    QVERIFY(strip.tabRect(0).top() > tabTop);
}

// From code, -1 removes the selection, while an index of count() or more, or one below -1, leaves
// it as it was. None of these calls may emit tabChangedByUser, which is kept for input from the
// user. Adding a tab does not select it.
void TestUi::setCurrentIndexFromCode()
{
    StripHost host(ModuleTitles);
    MultiRowTabStrip& strip = host.strip();
    QSignalSpy spy(&strip, &MultiRowTabStrip::tabChangedByUser);
    QCOMPARE(strip.currentIndex(), -1);

    strip.setCurrentIndex(3);
    QCOMPARE(strip.currentIndex(), 3);
    strip.setCurrentIndex(strip.count());
    QCOMPARE(strip.currentIndex(), 3);
    strip.setCurrentIndex(-2);
    QCOMPARE(strip.currentIndex(), 3);
    strip.setCurrentIndex(-1);
    QCOMPARE(strip.currentIndex(), -1);
    strip.addTab(QStringLiteral("Апокрифы"));
    QCOMPARE(strip.currentIndex(), -1);
    QCOMPARE(spy.count(), 0);
}

void TestUi::clickSelectsOtherTabOnly()
{
    StripHost host(ModuleTitles, 200);
    MultiRowTabStrip& strip = host.strip();
    QSignalSpy spy(&strip, &MultiRowTabStrip::tabChangedByUser);
    const int empty = strip.count() - 1;  // the tab without a caption, in a lower row
    // Starts from another tab, so that the first click is a real change and has to be reported.
    strip.setCurrentIndex(0);

    QTest::mouseClick(&strip, Qt::LeftButton, {}, strip.tabRect(empty).center());
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toInt(), empty);
    QCOMPARE(strip.currentIndex(), empty);

    // Three clicks that must do nothing: on the tab already selected, on the page area above the
    // tabs, and with the right button. The signal count taken after them covers all three.
    QTest::mouseClick(&strip, Qt::LeftButton, {}, strip.tabRect(empty).center());
    QTest::mouseClick(&strip, Qt::LeftButton, {}, QPoint(5, 5));  // above the tabs
    QTest::mouseClick(&strip, Qt::RightButton, {}, strip.tabRect(0).center());
    QCOMPARE(spy.count(), 1);
    QCOMPARE(strip.currentIndex(), empty);

    // The rectangle is asked for again at the moment of the click, because the selection made
    // earlier has moved the rows. A position stored before it could belong to another tab.
    QTest::mouseClick(&strip, Qt::LeftButton, {}, strip.tabRect(1).center());
    QCOMPARE(spy.count(), 2);
    QCOMPARE(spy.at(1).at(0).toInt(), 1);
}

// With nothing selected the first Right goes from -1 to tab 0 and the second to tab 1. There is no
// wrapping here, unlike with Ctrl+Tab.
void TestUi::arrowKeysMoveSelection()
{
    StripHost host({QStringLiteral("Библия"), QStringLiteral("Симфония")});
    MultiRowTabStrip& strip = host.strip();
    QSignalSpy spy(&strip, &MultiRowTabStrip::tabChangedByUser);

    QTest::keyClick(&strip, Qt::Key_Right);
    QTest::keyClick(&strip, Qt::Key_Right);
    QTest::keyClick(&strip, Qt::Key_Right);  // already at the last tab
    QCOMPARE(strip.currentIndex(), 1);
    QTest::keyClick(&strip, Qt::Key_Left);
    QTest::keyClick(&strip, Qt::Key_Left);
    QCOMPARE(strip.currentIndex(), 0);

    // Five keys give three signals: Right to 0, Right to 1 and Left to 0. The third Right and the
    // second Left meet an end and stay silent.
    const QList<int> emitted = {0, 1, 0};
    QCOMPARE(spy.count(), emitted.size());
    for (int i = 0; i < emitted.size(); ++i)
        QCOMPARE(spy.at(i).at(0).toInt(), emitted[i]);
}

// Checks the highlight by its pixels. Moving to another spot in the strip and leaving the strip
// altogether are separate cases, and after either one the tab must look exactly as it did before.
void TestUi::hoverHighlightsTab()
{
    StripHost host(ModuleTitles);
    MultiRowTabStrip& strip = host.strip();
    const QRect tab = strip.tabRect(1);
    const QImage plain = pixelsOf(strip, tab);

    QTest::mouseMove(&strip, tab.center());
    QVERIFY(pixelsOf(strip, tab) != plain);

    QTest::mouseMove(&strip, QPoint(5, 5));
    QCOMPARE(pixelsOf(strip, tab), plain);

    QTest::mouseMove(&strip, tab.center());
    // The Leave event is sent by hand while the pointer still rests on the tab, so it alone has to
    // remove the highlight.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&strip, &leave);
    QCOMPARE(pixelsOf(strip, tab), plain);
}

// A caption is found by its whole text without regard to case, Cyrillic included. Part of a
// caption, an extra trailing space, or the letter "е" in place of "ё" does not match, and a failed
// search gives -1.
void TestUi::indexOfCaption_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("index");
    QTest::newRow("cyrillic lower") << QStringLiteral("библия") << 0;
    QTest::newRow("yo upper") << QStringLiteral("ЁЖ") << 1;
    QTest::newRow("latin upper") << QStringLiteral("GENESIS") << 2;
    QTest::newRow("exact") << QStringLiteral("Genesis") << 2;
    QTest::newRow("ye is not yo") << QStringLiteral("еж") << -1;
    QTest::newRow("prefix only") << QStringLiteral("Библ") << -1;
    QTest::newRow("longer") << QStringLiteral("Библия ") << -1;
    QTest::newRow("empty") << QString() << -1;
}

void TestUi::indexOfCaption()
{
    QFETCH(QString, text);
    QFETCH(int, index);
    // "БИБЛИЯ" equals the first caption apart from case. The row that expects 0 for "библия"
    // therefore also fixes that the first match wins over a later one.
    StripHost host({QStringLiteral("Библия"), QStringLiteral("ёж"), QStringLiteral("Genesis"),
                    QStringLiteral("БИБЛИЯ")});
    QCOMPARE(host.strip().indexOfCaption(text), index);
}

// An index outside the tabs gives an empty caption or a null rectangle, on both sides of the
// range, so callers may ask without checking first.
void TestUi::captionOutOfRange()
{
    StripHost host({QStringLiteral("Библия")});
    MultiRowTabStrip& strip = host.strip();
    QCOMPARE(strip.caption(0), QStringLiteral("Библия"));
    QVERIFY(strip.caption(1).isEmpty());
    QVERIFY(strip.caption(-1).isEmpty());
    QVERIFY(strip.tabRect(1).isNull());
}

void TestUi::clearResetsEverything()
{
    StripHost host(ModuleTitles, 200);
    MultiRowTabStrip& strip = host.strip();
    strip.setCurrentIndex(2);
    QVERIFY(strip.rowCount() > 1);
    QSignalSpy rows(&strip, &MultiRowTabStrip::rowCountChanged);
    QSignalSpy user(&strip, &MultiRowTabStrip::tabChangedByUser);
    // Remembered before clearing, because afterwards there is no rectangle to ask for. It lets the
    // test click where a tab used to be.
    const QPoint formerTab = strip.tabRect(3).center();

    strip.clear();
    QCOMPARE(strip.count(), 0);
    QCOMPARE(strip.currentIndex(), -1);
    // An empty strip counts as having one row. Several rows therefore shrink to 1, and that is
    // reported by a single signal carrying 1.
    QCOMPARE(strip.rowCount(), 1);
    QCOMPARE(rows.count(), 1);
    QCOMPARE(rows.at(0).at(0).toInt(), 1);
    QVERIFY(strip.tabRect(0).isNull());

    QTest::mouseClick(&strip, Qt::LeftButton, {}, formerTab);
    QTest::keyClick(&strip, Qt::Key_Right);
    QCOMPARE(user.count(), 0);

    // The earlier selection must not come back: the new tab has index 0, and the strip still has
    // nothing selected.
    strip.addTab(QStringLiteral("Библия"));
    QCOMPARE(strip.currentIndex(), -1);
    QCOMPARE(strip.rowCount(), 1);
}

// With three tabs, forward from 1 visits 2, goes round to 0 and returns to 1; backward it is 0, 2,
// 1. From no selection, forward begins at the first tab and backward at the last.
void TestUi::ctrlTabGoesRound_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<bool>("back");
    QTest::addColumn<QList<int>>("visited");

    QTest::newRow("forward, round past the last") << 1 << false << QList<int>{2, 0, 1};
    QTest::newRow("back, round past the first") << 1 << true << QList<int>{0, 2, 1};
    QTest::newRow("forward from no selection") << -1 << false << QList<int>{0, 1};
    QTest::newRow("back from no selection") << -1 << true << QList<int>{2, 1};
}

void TestUi::ctrlTabGoesRound()
{
    QFETCH(int, start);
    QFETCH(bool, back);
    QFETCH(QList<int>, visited);
    StripHost host({QStringLiteral("Библия"), QStringLiteral("Симфония"), QStringLiteral("Словарь")});
    MultiRowTabStrip& strip = host.strip();
    strip.setCurrentIndex(start);
    QSignalSpy spy(&strip, &MultiRowTabStrip::tabChangedByUser);

    for (int expected : visited) {
        // Qt delivers Shift+Tab as Key_Backtab, so the backward case sends that key with both
        // modifiers, as a keyboard would.
        if (back)
            QTest::keyClick(&strip, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
        else
            QTest::keyClick(&strip, Qt::Key_Tab, Qt::ControlModifier);
        QCOMPARE(strip.currentIndex(), expected);
        // takeFirst removes the signal it checks. The spy is then empty at the end only if each
        // key press emitted exactly one.
        QCOMPARE(spy.takeFirst().at(0).toInt(), expected);
    }
    QCOMPARE(spy.count(), 0);
}

// The selected tab shares the page's face and covers the page's lower edge; the others are
// darker and lie behind that edge.
void TestUi::selectedTabIsRaisedAndJoinedToPage()
{
    StripHost host({QStringLiteral("Библия"), QStringLiteral("Симфония")}, 400, 100);
    MultiRowTabStrip& strip = host.strip();
    strip.setCurrentIndex(0);
    const QImage image = strip.grab().toImage();
    const QColor page = strip.palette().color(QPalette::Window);
    // With a height of 100 and tabs of 18 the tabs begin at 82, and the page's lowest row is 81.
    // The selected tab paints over it in the page's colour, so no edge is seen between them; over
    // the other tab the edge remains.
    const int edge = strip.height() - MultiRowTabStrip::TabHeight - 1;  // the page's lowest row

    const QRect selected = strip.tabRect(0);
    const QRect other = strip.tabRect(1);
    QCOMPARE(image.pixelColor(selected.center().x(), edge), page);
    QVERIFY(image.pixelColor(other.center().x(), edge) != page);
    // Three pixels in from the corner lies on the tab's face, clear of its border and of the
    // caption in the middle.
    QCOMPARE(image.pixelColor(selected.left() + 3, selected.top() + 3), page);
    const QColor recessed = image.pixelColor(other.left() + 3, other.top() + 3);
    QVERIFY(recessed.lightness() < page.lightness());
}

// Painting only a part of the strip, as when a widget on its page is painted, gives there the
// pixels of the whole strip painted: the tabs that reach into the part are all drawn.
void TestUi::partOfTheStripPaintsAsTheWhole_data()
{
    // The offsets are relative to the tab's top left corner. In a strip 100 high the tabs begin at
    // y = 82, so "above the selected tab" covers rows 80 and 81, and "on the page" covers rows 52
    // to 71, clear of the tabs. An x of -1 is a mark, replaced in the test by the first column
    // right of the tab, since the tab's width is not known here.
    QTest::addColumn<int>("tab");  // the part lies against this tab: 1 is the selected one
    QTest::addColumn<QPoint>("corner");  // of the part, from the tab's top left
    QTest::addColumn<QSize>("size");

    QTest::newRow("above the selected tab") << 1 << QPoint(0, -2) << QSize(40, 2);
    QTest::newRow("right of the selected tab") << 1 << QPoint(-1, 5) << QSize(2, 3);
    QTest::newRow("left of the selected tab") << 1 << QPoint(-2, 5) << QSize(2, 3);
    QTest::newRow("bottom of another tab") << 0 << QPoint(10, MultiRowTabStrip::TabHeight - 3) << QSize(20, 3);
    QTest::newRow("on the page") << 0 << QPoint(10, -30) << QSize(50, 20);
}

void TestUi::partOfTheStripPaintsAsTheWhole()
{
    QFETCH(int, tab);
    QFETCH(QPoint, corner);
    QFETCH(QSize, size);
    StripHost host({QStringLiteral("Библия"), QStringLiteral("Симфония"), QStringLiteral("Толкования")}, 400, 100);
    MultiRowTabStrip& strip = host.strip();
    strip.setCurrentIndex(1);
    strip.clearFocus();
    // The offset passed to render is the region's own top left corner, so pixels land at the same
    // coordinates whether a part or the whole is painted. Magenta marks what was not painted,
    // which makes a gap visible in the comparison.
    const auto paint = [&strip](const QRegion& region) {
        QImage image(strip.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::magenta);
        strip.render(&image, region.boundingRect().topLeft(), region);
        return image;
    };
    QRect part(strip.tabRect(tab).topLeft() + corner, size);
    // Resolves the -1 mark. QRect::right() is the last column inside the tab, so + 1 is the first
    // one beyond it.
    if (tab == 1 && corner.x() == -1)
        part.moveLeft(strip.tabRect(1).right() + 1);
    QCOMPARE(paint(QRegion(part)).copy(part), paint(QRegion(strip.rect())).copy(part));
}

void TestUi::stripIsAPageTabList()
{
    StripHost host(ModuleTitles, 200);
    MultiRowTabStrip& strip = host.strip();
    strip.setCurrentIndex(2);
    strip.clearFocus();
    // A view placed above the tabs, as the window places its pages' views.
    auto* view = new QLabel(QStringLiteral("Текст"), &strip);
    // In the top left corner of a strip 600 high, far from the tabs at the bottom, so a hit test
    // at its centre cannot meet a tab.
    view->setGeometry(0, 0, 150, 40);
    view->show();
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(&strip);
    QVERIFY(list);
    QCOMPARE(list->role(), QAccessible::PageTabList);
    // The accessible children are the tabs first, in index order, and then the child widgets. Six
    // tabs and one label make seven.
    QCOMPARE(list->childCount(), strip.count() + 1);
    for (int i = 0; i < strip.count(); ++i) {
        QAccessibleInterface* tab = list->child(i);
        QVERIFY(tab && tab->isValid());
        QCOMPARE(tab->role(), QAccessible::PageTab);
        QCOMPARE(tab->text(QAccessible::Name), ModuleTitles[i]);
        // The state's fields are single bits, so the value is turned into a bool before it is
        // compared.
        QCOMPARE(bool(tab->state().selected), i == 2);
        QVERIFY(!tab->state().focused);
        QCOMPARE(tab->parent(), list);
        // The same interface has to come back each time a tab is asked for: the lookup by index,
        // the index of a child and the hit test are compared by pointer.
        QCOMPARE(list->indexOfChild(tab), i);
        // Accessible rectangles are in screen coordinates, while tabRect is relative to the strip,
        // hence the mapping.
        QCOMPARE(tab->rect(), QRect(strip.mapToGlobal(strip.tabRect(i).topLeft()), strip.tabRect(i).size()));
        QCOMPARE(list->childAt(tab->rect().center().x(), tab->rect().center().y()), tab);
    }
    QAccessibleInterface* viewInterface = QAccessible::queryAccessibleInterface(view);
    QCOMPARE(list->child(strip.count()), viewInterface);
    QCOMPARE(list->indexOfChild(viewInterface), strip.count());
    QCOMPARE(viewInterface->parent(), list);
    const QPoint viewCentre = view->mapToGlobal(view->rect().center());
    QCOMPARE(list->childAt(viewCentre.x(), viewCentre.y()), viewInterface);
    QVERIFY(!list->child(strip.count() + 1));

    // A widget gets the keyboard focus only in an active window, so activation is awaited first.
    // From then on the selected tab is the one reported as focused, though the focus belongs to
    // the strip.
    strip.window()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(strip.window()));
    strip.setFocus();
    QTRY_VERIFY(strip.hasFocus());
    QVERIFY(list->child(2)->state().focused);
    QCOMPARE(list->focusChild(), list->child(2));

    // Taken before clearing and still asked afterwards. A client may keep an interface after its
    // tab is gone, and the interface must then answer that it is no longer valid. The label, which
    // was child 6, moves up to index 0.
    QAccessibleInterface* last = list->child(strip.count() - 1);
    strip.clear();
    QCOMPARE(list->childCount(), 1);
    QCOMPARE(list->indexOfChild(viewInterface), 0);
    QVERIFY(!last->isValid());
}

// Pressing through the accessible action counts as user input: it selects the tab and also emits
// tabChangedByUser, which setCurrentIndex does not.
void TestUi::stripTabPressActsAsClick()
{
    StripHost host(ModuleTitles);
    MultiRowTabStrip& strip = host.strip();
    strip.setCurrentIndex(0);
    QSignalSpy spy(&strip, &MultiRowTabStrip::tabChangedByUser);
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(&strip);
    QAccessibleActionInterface* press = list->child(3)->actionInterface();
    QVERIFY(press);
    QCOMPARE(press->actionNames(), QStringList{QAccessibleActionInterface::pressAction()});

    press->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(strip.currentIndex(), 3);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toInt(), 3);
    QVERIFY(list->child(3)->state().selected);
    QVERIFY(!list->child(0)->state().selected);

    press->doAction(QAccessibleActionInterface::pressAction());  // already selected, as a second click
    QCOMPARE(spy.count(), 1);
}

namespace {

// The values are copied out because the event object belongs to whoever sends it and cannot be
// kept after the handler returns. Here child is the index of the tab the event is about.
struct AnnouncedEvent {
    QAccessible::Event type;
    int child;
};

// Filled by a free function that has no object to keep it in, hence its place outside the test. It
// is emptied before each stage whose events are examined.
QList<AnnouncedEvent> announced;

// Events about other objects, such as the window being activated, are dropped, so the list holds
// what concerns a tab strip.
void recordAnnouncement(QAccessibleEvent* event)
{
    if (qobject_cast<MultiRowTabStrip*>(event->object()))
        announced.append({event->type(), event->child()});
}

}  // namespace

void TestUi::stripAnnouncesSelectionAndFocus()
{
    StripHost host(ModuleTitles);
    MultiRowTabStrip& strip = host.strip();
    // Selection and focus are settled before the sink is installed, so the setup leaves no events
    // behind.
    strip.setCurrentIndex(0);
    strip.clearFocus();
    announced.clear();
    const AccessibilityEventSink before = setAccessibilityEventSink(recordAnnouncement);
    const auto restore = qScopeGuard([before] { setAccessibilityEventSink(before); });
    // Looks for an event anywhere in the list. The tests thus do not depend on the order of the
    // announcements or on extra ones between them.
    const auto seen = [](QAccessible::Event type, int child) {
        return std::any_of(announced.begin(), announced.end(),
                           [&](const AnnouncedEvent& e) { return e.type == type && e.child == child; });
    };

    strip.setCurrentIndex(1);  // from code, without the focus
    // Both ends of a change are announced: tab 0 lost its selection and tab 1 gained it. Focus is
    // not mentioned while the strip does not have it.
    QVERIFY(seen(QAccessible::StateChanged, 0));
    QVERIFY(seen(QAccessible::StateChanged, 1));
    QVERIFY(!seen(QAccessible::Focus, 1));

    strip.window()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(strip.window()));
    strip.setFocus();
    QTRY_VERIFY(strip.hasFocus());
    QVERIFY(seen(QAccessible::Focus, 1));
    // Emptied again, so that the next checks cannot be met by events from the time the strip
    // gained the focus.
    announced.clear();
    QTest::keyClick(&strip, Qt::Key_Right);
    QVERIFY(seen(QAccessible::StateChanged, 2));
    QVERIFY(seen(QAccessible::Focus, 2));

    // Tabs that come and go are children that come and go.
    announced.clear();
    // Read before clearing, since the count is 0 afterwards. There must be one destroyed event for
    // each former index.
    const int tabs = strip.count();
    strip.clear();
    for (int i = 0; i < tabs; ++i)
        QVERIFY(seen(QAccessible::ObjectDestroyed, i));
    strip.addTab(QStringLiteral("Новая"));
    QVERIFY(seen(QAccessible::ObjectCreated, 0));
}

void TestUi::pageButtonsArePageTabs()
{
    ButtonPageControl control;
    const QStringList captions = {QStringLiteral("Словари"), QStringLiteral("Поиск"), QStringLiteral("Комментарии")};
    for (const QString& caption : captions)
        control.addPage(new QWidget, QIcon(), caption);
    control.resize(208, 300);
    control.show();
    QVERIFY(QTest::qWaitForWindowExposed(&control));
    QSignalSpy spy(&control, &ButtonPageControl::pageChangedByUser);

    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(&control);
    QCOMPARE(list->role(), QAccessible::PageTabList);
    QList<QAccessibleInterface*> tabs;
    // The control's accessible children may include widgets other than its buttons, so the tabs
    // are picked out by their role and must then match the captions in order.
    for (int i = 0; i < list->childCount(); ++i) {
        if (list->child(i)->role() == QAccessible::PageTab)
            tabs.append(list->child(i));
    }
    QCOMPARE(tabs.size(), captions.size());
    for (int i = 0; i < tabs.size(); ++i) {
        QCOMPARE(tabs[i]->text(QAccessible::Name), captions[i]);
        // The first page is current without having been selected by the test.
        QCOMPARE(bool(tabs[i]->state().selected), i == 0);
        QCOMPARE(tabs[i]->actionInterface()->actionNames(), QStringList{QAccessibleActionInterface::pressAction()});
    }

    tabs[2]->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(control.currentIndex(), 2);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toInt(), 2);
    QVERIFY(tabs[2]->state().selected);
    QVERIFY(!tabs[0]->state().selected);

    // Pressing the button of the current page must not release it or emit again, so exactly one
    // button stays selected and the count stays at 1.
    tabs[2]->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(control.currentIndex(), 2);
    QVERIFY(tabs[2]->state().selected);
    QCOMPARE(spy.count(), 1);
}

// Page buttons and the tabs of a page control light up under the pointer and go back after.
void TestUi::pageButtonsAndPageTabsShowHover()
{
    QWidget host;
    auto* control = new ButtonPageControl(&host);
    control->addPage(new QWidget, QIcon(), QStringLiteral("Словари"));
    control->addPage(new QWidget, QIcon(), QStringLiteral("Поиск"));
    control->setGeometry(0, 0, 208, 150);
    auto* pages = new HoverTabWidget(&host);
    pages->addTab(new QWidget, QStringLiteral("Журнал"));
    pages->addTab(new QWidget, QStringLiteral("Закладки"));
    pages->setGeometry(0, 160, 200, 150);
    host.resize(400, 400);
    host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host));

    const QTabBar* bar = pages->tabBar();
    // Both areas are expressed in the host's coordinates, because the host is what is grabbed and
    // what the pointer is moved over. One is the second page button, the other the second tab of
    // the tab widget.
    const QRect areas[] = {
        QRect(control->button(1)->mapTo(&host, QPoint(0, 0)), control->button(1)->size()),
        QRect(bar->mapTo(&host, bar->tabRect(1).topLeft()), bar->tabRect(1).size()),
    };
    // Outside both controls: the button control ends at 208 by 150 and the tab widget at 200 by
    // 310, in a host of 400 by 400.
    const QPoint away(390, 390);
    for (const QRect& area : areas) {
        QTest::mouseMove(&host, away);
        const QImage plain = host.grab(area).toImage();
        QTest::mouseMove(&host, area.center());
        // Hover repaints may come a little after the move, so the comparison is repeated until it
        // holds or times out.
        QTRY_VERIFY(host.grab(area).toImage() != plain);
        QTest::mouseMove(&host, away);
        QTRY_COMPARE(host.grab(area).toImage(), plain);
    }
}

void TestUi::focusLostOnlyWhenFocusLeaves_data()
{
    // The number selects the branch of the switch in the test. Rows 0, 1 and 4 keep the focus
    // within the control's own doings or beneath a menu. Row 2 really leaves, though with the
    // pop-up reason, so the reason alone cannot decide.
    QTest::addColumn<int>("move");
    QTest::addColumn<bool>("lost");

    // The first pop-up of a run may come with a reason other than the pop-up one.
    QTest::newRow("into its own pop-up, first time") << 0 << false;
    QTest::newRow("into its own pop-up") << 1 << false;
    QTest::newRow("to another control, pop-up reason") << 2 << true;
    QTest::newRow("to another control by Tab") << 3 << true;
    QTest::newRow("a menu opens over it") << 4 << false;
}

void TestUi::focusLostOnlyWhenFocusLeaves()
{
    QFETCH(int, move);
    QFETCH(bool, lost);
    QWidget host;
    auto* list = new QComboBox(&host);
    list->addItems({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")});
    auto* other = new QLineEdit(&host);
    other->move(0, 40);
    int losses = 0;
    EventHook::onFocusLost(list, [&] { ++losses; });
    host.show();
    host.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&host));
    list->setFocus();
    QTRY_VERIFY(list->hasFocus());

    // Created for each row, also those that do not open it, so the clean-up at the end is the same
    // for all of them.
    QMenu menu;
    menu.addAction(QStringLiteral("Копировать"));
    switch (move) {
    case 0: {
        list->showPopup();
        // Sends the control a focus loss with a reason other than the pop-up one while its list is
        // open. The hook has to notice the open list and not count a loss.
        QFocusEvent firstPopup(QEvent::FocusOut, Qt::OtherFocusReason);
        QApplication::sendEvent(list, &firstPopup);
        break;
    }
    case 1:
        list->showPopup();
        break;
    case 2:
        other->setFocus(Qt::PopupFocusReason);
        break;
    case 3:
        QTest::keyClick(list, Qt::Key_Tab);
        break;
    case 4:
        menu.popup(host.mapToGlobal(QPoint(10, 10)));
        QVERIFY(QTest::qWaitForWindowExposed(&menu));
        break;
    }
    // A loss has to be reported exactly once; a second call for the same departure would fail here
    // too.
    QCOMPARE(losses, lost ? 1 : 0);
    // Closes whatever was opened, so no pop-up keeps hold of the input when the next row runs.
    list->hidePopup();
    menu.close();
}

namespace {

// A tree with two materials (the first open with two parts) and a third without parts, shown
// at a size that leaves room to the right of the names.
struct TreeHost {
    TreeHost()
    {
        tree.setHeaderHidden(true);
        // Fixed, so the positions of the lines can be worked out: level 0 has its line at x = 9
        // and level 1 at 19 + 9 = 28.
        tree.setIndentation(19);
        for (const char* name : {"Бытие", "Исход", "Руфь"})
            tree.addTopLevelItem(new QTreeWidgetItem(QStringList{QString::fromUtf8(name)}));
        for (const char* part : {"1", "2"})
            tree.topLevelItem(0)->addChild(new QTreeWidgetItem(QStringList{QString::fromUtf8(part)}));
        tree.topLevelItem(1)->addChild(new QTreeWidgetItem(QStringList{QStringLiteral("1")}));
        tree.topLevelItem(0)->setExpanded(true);
        tree.resize(200, 200);
        tree.show();
    }

    // The row of an item's elbow, and the x of the line of a level (0 for the materials).
    int middle(QTreeWidgetItem* item) const
    {
        const QRect row = tree.visualItemRect(item);
        return row.top() + row.height() / 2;
    }
    // Half an indentation into the level's own column. Integer division rounds down, so 19 gives
    // 9.
    int lineX(int level) const { return level * tree.indentation() + tree.indentation() / 2; }
    // A dotted line through the two-by-two block at x, y has a dot in it.
    bool dotted(const QImage& image, int x, int y) const
    {
        const QColor base = tree.palette().color(QPalette::Base);
        // The dots leave gaps, and a line may begin with either a dot or a gap, so one pixel would
        // not be enough. All four points must lie inside the image: outside it pixelColor gives an
        // invalid colour, which differs from the base colour and would count as a dot.
        for (const QPoint& p : {QPoint(x, y), QPoint(x + 1, y), QPoint(x, y + 1), QPoint(x + 1, y + 1)}) {
            if (image.pixelColor(p) != base)
                return true;
        }
        return false;
    }

    LinedTreeWidget tree;
};

}  // namespace

void TestUi::treeDrawsLinesAndRootLines()
{
    TreeHost host;
    QVERIFY(QTest::qWaitForWindowExposed(&host.tree));
    // Grabs the viewport and not the tree, since visualItemRect is relative to the viewport and
    // the tree's frame would shift the pixels.
    const QImage image = host.tree.viewport()->grab().toImage();
    QTreeWidgetItem* first = host.tree.topLevelItem(0);
    QTreeWidgetItem* last = host.tree.topLevelItem(2);
    QTreeWidgetItem* lastPart = first->child(1);

    // The root line runs from the first material down to the last, past the open one's parts.
    for (int y = host.middle(first); y < host.middle(last); ++y)
        QVERIFY2(host.dotted(image, host.lineX(0), y), qPrintable(QString::number(y)));
    // Four pixels past either end nothing may be drawn: the line starts at the first material's
    // elbow and stops at the last one's.
    QVERIFY(!host.dotted(image, host.lineX(0), host.middle(first) - 4));
    QVERIFY(!host.dotted(image, host.lineX(0), host.middle(last) + 4));
    // Each node has its elbow: a stub from its line to the node.
    for (QTreeWidgetItem* item : {first, last})
        QVERIFY(host.dotted(image, host.tree.indentation() - 3, host.middle(item)));
    // Each level's column is 19 wide, so the stubs are sought at x = 16 for the materials and x =
    // 35 for the parts, just before the place where the item itself begins.
    QVERIFY(host.dotted(image, 2 * host.tree.indentation() - 3, host.middle(lastPart)));
    // The parts' line joins them to their material and ends at the last part.
    QVERIFY(host.dotted(image, host.lineX(1), host.tree.visualItemRect(first->child(0)).top()));
    // Below the last part's elbow the column is empty, although the root line beside it goes on to
    // the third material.
    QVERIFY(!host.dotted(image, host.lineX(1), host.middle(lastPart) + 4));
}

void TestUi::treeShowsWholeNamesAndScrollsSideways()
{
    TreeHost host;
    const QString name = QStringLiteral("THE GOSPEL ACCORDING TO SAINT MATTHEW");
    auto* gospel = new QTreeWidgetItem(QStringList{name});
    host.tree.addTopLevelItem(gospel);
    // Too narrow for the long name, so the column has to grow beyond the view instead of cutting
    // the name short.
    host.tree.resize(120, 200);
    QVERIFY(QTest::qWaitForWindowExposed(&host.tree));

    // The scroll range is set when the tree lays itself out after the resize, so it is waited for.
    QTRY_VERIFY(host.tree.horizontalScrollBar()->maximum() > 0);
    QVERIFY(host.tree.visualItemRect(gospel).width() >= host.tree.fontMetrics().horizontalAdvance(name));
    host.tree.horizontalScrollBar()->setValue(host.tree.horizontalScrollBar()->maximum());
    QVERIFY(host.tree.visualItemRect(gospel).right() <= host.tree.viewport()->width());
}

// Where a button would open the node, a press only selects it; opening is for the double click
// and the keyboard.
void TestUi::treePressOnLinesSelectsWithoutOpening()
{
    TreeHost host;
    QVERIFY(QTest::qWaitForWindowExposed(&host.tree));
    QTreeWidgetItem* closed = host.tree.topLevelItem(1);
    QSignalSpy expanded(&host.tree, &QTreeWidget::itemExpanded);
    // In the row of the second material, at the x of the root line, which is where a style would
    // normally have its expand button.
    const QPoint onLines(host.lineX(0), host.middle(closed));

    QTest::mouseClick(host.tree.viewport(), Qt::LeftButton, {}, onLines);
    QCOMPARE(host.tree.currentItem(), closed);
    QVERIFY(!closed->isExpanded());
    QCOMPARE(expanded.count(), 0);

    host.tree.setFocus();
    // The same node then opens by keyboard. That shows it had parts to open, and that the press
    // left it closed on purpose.
    QTest::keyClick(&host.tree, Qt::Key_Right);
    QVERIFY(closed->isExpanded());
}

void TestUi::viewPositionsCountDocumentCharacters()
{
    RichTextView view;
    // The literal is split after \xA0 because a hexadecimal escape takes as many hex digits as
    // follow, and the letter e is one. In CP1251 that byte is a no-break space.
    view.replaceText(fromCp1251("ab\r\ncd\xA0" "e\r\nf"));
    QCOMPARE(view.wholeText(), fromCp1251("ab\ncd\xA0" "e\nf"));
    // Nine characters: two letters, a break, c, d, the no-break space, e, a break and f. Each \r\n
    // counts as one position, and the no-break space is not turned into a plain one.
    QCOMPARE(view.textLength(), 9);
    // The arguments are a start and a length, not two ends: four characters from position 3 are c,
    // d, the no-break space and e.
    view.selectRange(3, 4);
    QCOMPARE(view.selectedText(), fromCp1251("cd\xA0" "e"));
    QCOMPARE(view.selectionStart(), 3);
    view.setReadOnly(false);
    // Removes "ab" and its line break, which joins nothing else: the text then begins with the
    // former second line, and later positions shift down by 3.
    view.selectRange(0, 3);
    view.deleteSelection();
    view.setReadOnly(true);
    QCOMPARE(view.wholeText(), fromCp1251("cd\xA0" "e\nf"));
    view.setCaret(2);
    QCOMPARE(view.caretPosition(), 2);
    QCOMPARE(view.selectionLength(), 0);

    // A line separator reads as a line break too; the characters about it stay.
    view.replaceText(QStringLiteral("a\u2028b\u2027c\u202Ad\u2029e"));
    // U+2028 and U+2029 read as line breaks, while U+2027 and U+202A, the characters on either
    // side of that pair, must come through unchanged.
    QCOMPARE(view.wholeText(), QStringLiteral("a\nb\u2027c\u202Ad\ne"));
}

void TestUi::viewSelectionIsClamped_data()
{
    // The text is "abcd\nef", 7 characters long. The end is worked out from the start as given and
    // then both are clamped: -5 with a length of 7 ends at 2 and selects "ab", not seven
    // characters from 0. Beyond the text, both ends meet at 7 and nothing is selected.
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("length");
    QTest::addColumn<QString>("selected");

    QTest::newRow("inside") << 1 << 2 << "bc";
    QTest::newRow("past the end") << 3 << 100 << "d\nef";
    QTest::newRow("before the start") << -5 << 7 << "ab";
    QTest::newRow("wholly past the end") << 50 << 3 << "";
    QTest::newRow("across the line break") << 3 << 3 << "d\ne";
}

void TestUi::viewSelectionIsClamped()
{
    QFETCH(int, start);
    QFETCH(int, length);
    QFETCH(QString, selected);
    RichTextView view;
    view.replaceText(QStringLiteral("abcd\nef"));
    view.selectRange(start, length);
    // Line breaks in the selection come back as \n. QTextCursor itself would give U+2029 there.
    QCOMPARE(view.selectedText(), selected);
}

void TestUi::viewFind_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("query");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");  // -1: the end of the text
    QTest::addColumn<bool>("matchCase");
    QTest::addColumn<int>("found");

    // Positions used by the rows: "Свет" at 0, "СВЕТ" at 7 to 10, the line break at 11, "свет" at
    // 12 and "[!" at 17.
    const QString light = QStringLiteral("Свет и СВЕТ\nсвет [!");
    QTest::newRow("Cyrillic case folded") << light << "свет" << 0 << -1 << false << 0;
    QTest::newRow("case kept") << light << "свет" << 0 << -1 << true << 12;
    QTest::newRow("from skips the first") << light << "свет" << 1 << -1 << false << 7;
    // From 1 the next match is at 7 and ends before 11. The limit is exclusive, so 10 is too small
    // and 11 is enough, as the following row shows.
    QTest::newRow("match must end before to") << light << "свет" << 1 << 10 << false << -1;
    QTest::newRow("match ending at to") << light << "свет" << 1 << 11 << false << 7;
    QTest::newRow("marker characters") << light << "[!" << 12 << -1 << true << 17;
    QTest::newRow("never across a line break") << light << "Т\nс" << 0 << -1 << false << -1;
    QTest::newRow("no match") << light << "x" << 0 << -1 << false << -1;
    QTest::newRow("Latin case folded") << "Lord LORD" << "lord" << 1 << -1 << false << 5;
    QTest::newRow("Ё and ё") << "ЁЛКА и ёлка" << "ёлка" << 0 << -1 << false << 0;
    // Searching from 6 starts inside the first "два" of the second line, which begins at 5, so the
    // one at 9 is found. Positions run on over line breaks.
    QTest::newRow("second line") << "один\nдва два" << "ДВА" << 6 << -1 << false << 9;
}

void TestUi::viewFind()
{
    QFETCH(QString, text);
    QFETCH(QString, query);
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(bool, matchCase);
    QFETCH(int, found);
    RichTextView view;
    view.replaceText(text);
    // A limit of -1 in the table is replaced by the text's length, which is known only after the
    // text has been set.
    QCOMPARE(view.find(query, from, to < 0 ? view.textLength() : to, matchCase), found);
}

void TestUi::viewFormatRangeIsClamped_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("length");
    QTest::addColumn<QString>("styled");  // 'x' where the character turned blue

    // The text has eight characters. A start of -3 with a length of 5 ends at 2 and colours
    // positions 0 and 1; a start of 6 with a length of 10 is cut at 8 and colours 6 and 7.
    QTest::newRow("inside") << 2 << 3 << "..xxx...";
    QTest::newRow("before the start") << -3 << 5 << "xx......";
    QTest::newRow("past the end") << 6 << 10 << "......xx";
    QTest::newRow("wholly outside") << 20 << 4 << "........";
    QTest::newRow("empty") << 3 << 0 << "........";
}

void TestUi::viewFormatRangeIsClamped()
{
    QFETCH(int, start);
    QFETCH(int, length);
    QFETCH(QString, styled);
    RichTextView view;
    view.replaceText(QStringLiteral("abcdefgh"));
    const QColor blue(0, 0, 255);
    // Only the colour is given. The empty size and style mean that those properties are left
    // alone.
    view.editAtOnce([&] { view.formatRange(start, length, CharacterFormat{.pointSize = {}, .colour = blue, .style = {}}); });
    // Builds a picture of the result, one mark per character, so a failure shows which positions
    // were coloured and not merely that some were wrong.
    QString seen;
    for (int i = 0; i < view.textLength(); ++i)
        seen += formatAt(&view, i).foreground().color() == blue ? QLatin1Char('x') : QLatin1Char('.');
    QCOMPARE(seen, styled);
}

// One call over several ranges styles each of them, overlapping or out of order, and no other
// character; the characters' other properties stay.
void TestUi::viewFormatRangesStylesEachRange()
{
    RichTextView view;
    view.replaceText(QStringLiteral("abcdefghij"));
    const QColor blue(0, 0, 255);
    // Gives the text a size first, so the second call can be seen to change the colour without
    // disturbing it.
    view.editAtOnce([&] { view.formatRange(0, 10, CharacterFormat{.pointSize = 20, .colour = {}, .style = {}}); });
    view.editAtOnce([&] {
        // In a text of ten characters, {8, 5} is cut to 8 and 9, {1, 2} and {2, 2} overlap and
        // cover 1 to 3, {6, 0} is empty, and {-2, 3} ends at 1 and covers 0. Together that is 0 to
        // 3 and 8 to 9.
        view.formatRanges({{8, 5}, {1, 2}, {2, 2}, {6, 0}, {-2, 3}},
                          CharacterFormat{.pointSize = {}, .colour = blue, .style = {}});
    });
    QString seen;
    for (int i = 0; i < view.textLength(); ++i) {
        const QTextCharFormat format = formatAt(&view, i);
        QCOMPARE(format.fontPointSize(), 20.0);
        seen += format.foreground().color() == blue ? QLatin1Char('x') : QLatin1Char('.');
    }
    QCOMPARE(seen, QStringLiteral("xxxx....xx"));
}

void TestUi::viewStylesSelectionAndResetsFormat()
{
    const QColor blue(0, 0, 255);
    RichTextView view;
    // Italic by default and not bold, so the styling further down has to turn one off and the
    // other on.
    view.setDefaultFormat(QStringLiteral("Times New Roman"), false, true, 14, QColor(10, 20, 30));
    QCOMPARE(view.defaultSize(), 14.0);
    view.replaceText(QStringLiteral("один два"));
    view.selectRange(0, 4);
    view.setSelectionSize(9);
    view.setSelectionColour(blue);
    view.setSelectionStyle({.bold = true, .italic = false, .underline = true, .strikeOut = true});
    const QTextCharFormat styled = formatAt(&view, 1);
    QCOMPARE(styled.fontPointSize(), 9.0);
    QCOMPARE(styled.foreground().color(), blue);
    QCOMPARE(styled.fontWeight(), int(QFont::Bold));
    QVERIFY(!styled.fontItalic() && styled.fontUnderline() && styled.fontStrikeOut());
    // Position 6 lies in the second word, outside the selected first four characters, and must not
    // have picked up the underline.
    QVERIFY(!formatAt(&view, 6).fontUnderline());

    // Without the default format re-applied the next text would take the styling at the caret.
    view.clear();
    view.applyDefaultFormat();
    view.replaceText(QStringLiteral("три"));
    const QTextCharFormat plain = formatAt(&view, 0);
    QCOMPARE(plain.fontPointSize(), 14.0);
    QCOMPARE(plain.foreground().color(), QColor(10, 20, 30));
    QVERIFY(plain.fontItalic() && !plain.fontUnderline() && !plain.fontStrikeOut());
    QCOMPARE(plain.fontWeight(), int(QFont::Normal));
}

void TestUi::viewLines_data()
{
    // The text has nine characters, so 9 is the position after the last one. Position 1 is the
    // line break that ends the first line and still belongs to it. A position past the end counts
    // as the last line.
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("line");

    // In "a\nbb\n\nccc" the lines start at 0, 2, 5 and 6.
    QTest::newRow("first character") << 0 << 0;
    QTest::newRow("end of the first line") << 1 << 0;
    QTest::newRow("inside the second") << 3 << 1;
    QTest::newRow("empty line") << 5 << 2;
    QTest::newRow("last line") << 8 << 3;
    QTest::newRow("end of the text") << 9 << 3;
    QTest::newRow("past the end") << 40 << 3;
}

void TestUi::viewLines()
{
    QFETCH(int, position);
    QFETCH(int, line);
    RichTextView view;
    // Wide enough for these short lines not to wrap, so the line numbers follow from the breaks in
    // the text alone.
    view.resize(400, 300);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    view.replaceText(QStringLiteral("a\nbb\n\nccc"));
    QCOMPARE(view.lineCount(), 4);
    QCOMPARE((QList<int>{view.lineStart(0), view.lineStart(1), view.lineStart(2), view.lineStart(3)}),
             (QList<int>{0, 2, 5, 6}));
    // A line number past the last gives -1, while lineOfPosition clamps its argument. The two
    // functions treat excess differently.
    QCOMPARE(view.lineStart(4), -1);
    QCOMPARE(view.lineOfPosition(position), line);
}

void TestUi::viewWrappedLines()
{
    RichTextView view;
    view.resize(80, 300);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    view.replaceText(QStringLiteral("слово слово слово слово слово слово\nконец"));
    QVERIFY(view.lineCount() > 2);
    const int last = view.lineCount() - 1;
    // The last line belongs to the second paragraph, so its start is measured in the whole text,
    // with the first paragraph and its break counted.
    QCOMPARE(view.lineStart(last), int(view.wholeText().indexOf(QStringLiteral("конец"))));
    QCOMPARE(view.lineOfPosition(view.textLength()), last);
    // Every wrapped line starts where the one before it ends, and each position lies in its line.
    for (int line = 1; line < last; ++line) {
        const int start = view.lineStart(line);
        QVERIFY(start > view.lineStart(line - 1));
        // Where a line wraps inside a paragraph, the boundary position belongs to the line that
        // starts there, and the one before it to the previous line. The loop stops short of the
        // last line and so stays within the first paragraph.
        QCOMPARE(view.lineOfPosition(start), line);
        QCOMPARE(view.lineOfPosition(start - 1), line - 1);
    }
}

namespace {

// A narrow view, on screen, that lays out only the paragraphs it shows.
bool showLazyView(RichTextView& view)
{
    // Chosen before the text is set and before the first show, so no full layout of the document
    // takes place beforehand.
    view.layOutOnlyWhatIsShown();
    view.resize(200, 150);
    view.show();
    return QTest::qWaitForWindowExposed(&view);
}

// Lines "1 words", "2 words" and on, each a paragraph.
QString numberedLines(int count, const QString& words)
{
    // The text ends with a line break, so a document made from it has count + 1 paragraphs, the
    // last one empty.
    QString text;
    for (int line = 1; line <= count; ++line)
        text += QString::number(line) + u' ' + words + u'\n';
    return text;
}

} // namespace

void TestUi::lazyViewLaysOutOnlyWhatIsShown()
{
    RichTextView view;
    QVERIFY(showLazyView(view));
    const QString text = numberedLines(2000, QStringLiteral("строка, которая в узком окне переносится"));
    view.replaceText(text);
    // Leaves time for painting and for work put off to the event loop, so layout that happened
    // later than the first paint would be noticed too.
    QTest::qWait(100);
    QTextDocument* document = view.document();
    QVERIFY(document->firstBlock().layout()->lineCount() > 1);
    // A block that has not been laid out has no lines in its layout. The tests use a line count of
    // 0 as the sign of that.
    QCOMPARE(document->findBlockByNumber(1500).layout()->lineCount(), 0);
    // The first block below the view is not laid out either.
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        if (block.layout()->lineCount() > 0)
            QVERIFY(block.layout()->position().y() < view.viewport()->height());
    }
    QCOMPARE(view.wholeText(), text);

    // Far down, a position and the point it is drawn at lead to each other.
    const int far = int(text.indexOf(QStringLiteral("1990 строка")));
    view.setCaret(far);
    view.scrollCaretIntoView();
    QVERIFY(view.verticalScrollBar()->value() > 0);
    // The first digit, the last digit of the number and a letter within the word: three places in
    // the same visible line.
    for (const int position : {far, far + 3, far + 8}) {
        QTextCursor cursor(document);
        cursor.setPosition(position);
        const QRect drawn = view.cursorRect(cursor);
        QVERIFY(view.viewport()->rect().contains(drawn.center()));
        // One pixel to the right of the caret's centre, so the hit falls just inside the character
        // that follows and not on the border between two.
        QCOMPARE(view.cursorForPosition(drawn.center() + QPoint(1, 0)).position(), position);
    }
    // Once every line is laid out, the scroll range is exact: the last line ends the document.
    QVERIFY(view.lineCount() > 4000);
    // Lets the new document height reach the scroll bar before its maximum is read.
    QCoreApplication::processEvents();
    view.verticalScrollBar()->setValue(view.verticalScrollBar()->maximum());
    QTextCursor end(document);
    end.movePosition(QTextCursor::End);
    // A few pixels of difference are accepted, for the space that follows the last line, such as
    // the document's margin.
    QVERIFY(qAbs(view.cursorRect(end).bottom() - view.viewport()->height()) <= 6);
}

// Before any paragraph is laid out, its height is told from its text: a line, and one more for
// each line separator in it, wherever it stands.
void TestUi::lazyViewEstimatesParagraphsFromTheirText()
{
    QTextDocument document;
    document.setPageSize(QSizeF(400, 1000));
    // Installed before the text is set, so the estimate is made by this layout. Nothing shows the
    // document or asks for its lines, and so the height comes from the text alone.
    document.setDocumentLayout(new VisibleTextLayout(&document));
    // Four paragraphs: a letter between two separators (3 lines), an empty one (1), two separators
    // alone (3) and a single letter (1), which makes 8.
    document.setPlainText(QStringLiteral("\u2028а\u2028\n\n\u2028\u2028\nб"));
    // The document's height includes a margin above and below. Without the two margins, dividing
    // by the line spacing gives the number of lines estimated.
    const qreal lines = (document.documentLayout()->documentSize().height() - 2 * document.documentMargin())
                        / QFontMetricsF(document.defaultFont()).lineSpacing();
    QCOMPARE(lines, 8.0);
}

// Results and commentaries are shown with the scroll range of what is laid out for the first
// paint, so the scroll bar is not painted a second time to correct it.
void TestUi::lazyViewHasItsScrollRangeBeforeTheFirstPaint()
{
    RichTextView view;
    QVERIFY(showLazyView(view));
    // Wide letters only: each paragraph takes more lines than its length alone suggests.
    view.replaceText(numberedLines(300, QStringLiteral("ЖМШЩ ШЖМЩ МЩЖШ ЩШМЖ ЖЖММ ШШЩЩ МЖШЩ ЖМШЩ")));
    view.layOutForFirstPaint();
    // Read before control goes back to the event loop, so before the paint that the new text asked
    // for. After the wait the same value must still stand.
    const int range = view.verticalScrollBar()->maximum();
    QVERIFY(range > 0);
    QTest::qWait(100);
    QCOMPARE(view.verticalScrollBar()->maximum(), range);
}

// Painting reuses the shaping of a laid-out paragraph; a long scroll does not keep all of it.
void TestUi::lazyViewKeepsTheShapingOfAFewScreensOnly()
{
    RichTextView view;
    QVERIFY(showLazyView(view));
    view.replaceText(numberedLines(6000, QStringLiteral("строка, которая в узком окне переносится")));
    // A precondition of the test: were the text shorter than the limit, everything could be kept
    // and the bound would show nothing.
    QVERIFY(view.document()->characterCount() > 2 * VisibleTextLayout::KeptLengthLimit);
    // Adds up the lengths of the blocks that have lines at the moment. Looking at the line count
    // does not itself cause a layout, so the measuring does not change what is measured.
    const auto keptLength = [&view] {
        qsizetype kept = 0;
        for (QTextBlock block = view.document()->begin(); block.isValid(); block = block.next())
            kept += block.layout()->lineCount() > 0 ? block.length() : 0;
        return kept;
    };
    const int lines = view.lineCount();  // lays out every paragraph in turn
    QVERIFY(keptLength() > 1000);
    // Both bounds matter: something has to stay for painting to reuse, and the total has to stay
    // within the limit although every paragraph was laid out on the way.
    QVERIFY(keptLength() <= VisibleTextLayout::KeptLengthLimit);
    // The count must come out the same although the layouts of many paragraphs have been dropped
    // since it was first taken.
    QCOMPARE(view.lineCount(), lines);
    // At a new width what was kept at the old one is not kept beside what is laid out anew.
    view.resize(600, 150);
    // The page width follows the resize of the viewport, which may come later, so the test waits
    // for it before it asks for lines at the new width.
    QTRY_VERIFY(view.document()->pageSize().width() > 500);
    // Lays out almost as much text as may be kept, at the new width. Were paragraphs from the old
    // width still kept beside it, the sum would pass the limit.
    view.lineOfPosition(int(VisibleTextLayout::KeptLengthLimit) - 1000);
    QVERIFY(keptLength() <= VisibleTextLayout::KeptLengthLimit);
    QVERIFY(view.lineCount() < lines);
    QCoreApplication::processEvents();
    view.verticalScrollBar()->setValue(view.verticalScrollBar()->maximum());
    QTextCursor end(view.document());
    end.movePosition(QTextCursor::End);
    QVERIFY(qAbs(view.cursorRect(end).bottom() - view.viewport()->height()) <= 6);
}

void TestUi::viewWrapsAnywhereOnlyForLongRuns_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("anywhere");
    // Each eighth letter becomes a space, so the text is long but its runs are seven letters.
    // Length alone must not change the wrapping.
    QTest::newRow("words") << QString(20000, QChar(u'ж')).replace(QStringLiteral("жжжжжжжж"), QStringLiteral("жжжжжжж "))
                           << false;
    QTest::newRow("run of 1000") << QString(1000, QChar(u'ж')) + QStringLiteral(" слово") << false;
    QTest::newRow("1000 letters alone") << QString(1000, QChar(u'ж')) << false;
    // The limit lies between 1000 and 1001: a run of 1000 still wraps at words, and one character
    // more switches to wrapping anywhere.
    QTest::newRow("run of 1001 first") << QString(1001, QChar(u'ж')) + QStringLiteral(" слово") << true;
    // The long run is the last thing in the text, with no space after it. It must be noticed when
    // the text ends and not only when a space closes it.
    QTest::newRow("run of 1001 last, after runs of 999")
        << (QString(999, QChar(u'ж')) + u' ').repeated(3) + QString(1001, QChar(u'ж')) << true;
    // A line break ends a run as a space does. Otherwise the 1000 letters and the 999 of the next
    // repeat would add up to 1999.
    QTest::newRow("runs of 999 and 1000 in turn") << (QString(999, QChar(u'ж')) + u' ' + QString(1000, QChar(u'ж')) + u'\n').repeated(3) << false;
    QTest::newRow("run of 1001 after words") << QStringLiteral("слово ") + QString(1001, QChar(u'ж')) << true;
    QTest::newRow("a megabyte without a space") << QString(1'000'000, QChar(u'ж')) << true;
    // Other Unicode spaces end a run too, among them the no-break space and U+0085. If one of them
    // did not, the two halves would count as a run of 2001.
    for (const char16_t space : {u'\u00a0', u'\u0085', u'\u1680', u'\u2003', u'\u3000'}) {
        QTest::addRow("runs of 1000 between U+%04X", unsigned(space))
            << QString(1000, QChar(u'ж')) + QChar(space) + QString(1000, QChar(u'ж')) << false;
    }
    // The letter's code lies above that of some spaces, so a test by code range alone would take
    // it for a space and miss the run.
    QTest::newRow("run of 1001 with a letter past U+1680") << QString(1001, QChar(u'\u3042')) << true;
}

// Laid out with word wrapping, a megabyte without a space takes minutes; wrapped anywhere, well
// under a second (bench/long_input_bench measures it).
void TestUi::viewWrapsAnywhereOnlyForLongRuns()
{
    QFETCH(QString, text);
    QFETCH(bool, anywhere);
    RichTextView view;
    view.replaceText(text);
    // The mode is chosen again each time the text is replaced. The short text set afterwards must
    // bring word wrapping back, whatever the view held before.
    QCOMPARE(view.wordWrapMode(), anywhere ? QTextOption::WrapAnywhere : QTextOption::WrapAtWordBoundaryOrAnywhere);
    view.replaceText(QStringLiteral("короткий текст"));
    QCOMPARE(view.wordWrapMode(), QTextOption::WrapAtWordBoundaryOrAnywhere);
}

void TestUi::messageBoxHoldsItsCaption()
{
    // The setter returns the presenter it replaces, which the scope guard hands back at the end,
    // also when a check fails and the function returns early.
    const MessagePresenter previous = setMessagePresenter({});
    const auto restore = qScopeGuard([&] { setMessagePresenter(previous); });
    installMessageBoxPresenter();
    int width = 0;
    QString caption;
    // showErrorBox does not return until the box is closed, so the timer is set beforehand and
    // fires inside the box's own event loop. It measures the box and then accepts it, which lets
    // the call return.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr)
            return;
        width = box->width();
        caption = box->windowTitle();
        box->accept();
    });
    showErrorBox(QStringLiteral("x"));

    QCOMPARE(caption, ApplicationTitle);
    QFont bold = QApplication::font();
    bold.setBold(true);
    // The caption is measured in bold, the wider form, and 120 pixels are added beyond the text. A
    // message of one letter would leave the box much narrower by itself.
    const int needed = QFontMetrics(bold).horizontalAdvance(ApplicationTitle) + 120;
    QVERIFY2(width >= needed, qPrintable(QStringLiteral("%1 < %2").arg(width).arg(needed)));
}

namespace {

// Runs `answer` once the real modal dialog is up with the focus in it, as a user would act on
// it; a dialog the answer left open is closed after a while, so the test fails instead of
// waiting for ever.
class ModalAnswer final {
public:
    // Has to be created before the blocking call that opens the dialog and must live until that
    // call returns, since the timer does its work inside the dialog's event loop.
    explicit ModalAnswer(std::function<void(QDialog* modal, QWidget* focus)> answer) : answer_(std::move(answer))
    {
        // Looks every 20 milliseconds until the dialog is active and the focus lies in its window.
        // Keys sent earlier could go to no widget, or to one behind the dialog.
        timer_.setInterval(20);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            QWidget* focus = QApplication::focusWidget();
            if (!modal || !focus || focus->window() != modal)
                return;
            // Stopped before the answer runs, because the answer may itself process events, and a
            // further tick would then answer a second time.
            timer_.stop();
            answer_(modal, focus);
            // The dialog is the timer's context object, so if it is destroyed within the three
            // seconds the call is dropped and does not reach a dead pointer.
            QTimer::singleShot(3000, modal, [modal] { modal->reject(); });
        });
        timer_.start();
    }

private:
    std::function<void(QDialog*, QWidget*)> answer_;
    // A member, so it stops when the answer goes out of scope and the captured this cannot outlive
    // the object.
    QTimer timer_;
};

}  // namespace

// The real font dialog: it opens on the face the text is drawn with, Enter in it confirms, and
// confirming without a choice keeps a stored face the system lacks.
void TestUi::fontDialogKeepsTheStoredFace_data()
{
    // The rows depend on the machine's fonts: the first two need "Times New Roman" to be absent
    // and "Liberation Mono" present, the third needs "DejaVu Sans" installed.
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("picked");  // empty: Enter at once
    QTest::addColumn<QString>("expected");
    QTest::newRow("a missing face, no choice") << "Times New Roman" << "" << "Times New Roman";
    QTest::newRow("a missing face, another picked") << "Times New Roman" << "Liberation Mono" << "Liberation Mono";
    QTest::newRow("an installed face, no choice") << "DejaVu Sans" << "" << "DejaVu Sans";
}

void TestUi::fontDialogKeepsTheStoredFace()
{
    QFETCH(QString, stored);
    QFETCH(QString, picked);
    QFETCH(QString, expected);

    FontDialog dialog(QStringLiteral("DialSHrKnig"));
    const QFont font(stored, 13);
    dialog.setCurrent({font, Qt::darkBlue});
    QString opened;
    const ModalAnswer answer([&](QDialog* modal, QWidget*) {
        auto* fonts = modal->findChild<QFontDialog*>();
        // Noted before a face is picked, so it shows what the dialog opened on.
        opened = fonts->currentFont().family();
        if (!picked.isEmpty()) {
            auto* families = fonts->findChild<QListView*>();
            QAbstractItemModel* model = families->model();
            // The match gives an empty list when the face is not installed. value(0) then yields
            // an invalid index instead of failing on the access.
            families->setCurrentIndex(model->match(model->index(0, 0), Qt::DisplayRole, picked).value(0));
        }
        // In the family box, where the focus sits when the dialog opens on a screen.
        auto* familyBox = fonts->findChild<QLineEdit*>();
        // The focus is set explicitly, so Enter goes to the family box whichever widget has the
        // focus at that moment.
        familyBox->setFocus();
        QTest::keyClick(familyBox, Qt::Key_Return);
    });

    QVERIFY(dialog.execute(nullptr));
    // QFontInfo tells which face is really used to draw the font. For a missing face that is a
    // substitute, so the dialog opens on the substitute while the stored name is what comes back
    // after a plain Enter.
    QCOMPARE(opened, QFontInfo(font).family());
    QCOMPARE(dialog.current().font.family(), expected);
    QCOMPARE(dialog.current().font.pointSize(), 13);
    QCOMPARE(dialog.current().font.bold(), false);
    QCOMPARE(dialog.current().font.italic(), false);
    // The colour was passed in with the font, and confirming the dialog must not lose it.
    QCOMPARE(dialog.current().color, QColor(Qt::darkBlue));
}

void TestUi::colorDialogConfirmsOnEnter()
{
    ColorDialog dialog(QStringLiteral("DialFonKnig"));
    dialog.setCurrent(QColor(252, 242, 235));
    // The key goes to whichever widget has the focus, so Enter has to confirm from there without a
    // button being sought out.
    const ModalAnswer answer([](QDialog*, QWidget* focus) { QTest::keyClick(focus, Qt::Key_Return); });

    QVERIFY(dialog.execute(nullptr));
    QCOMPARE(dialog.current(), QColor(252, 242, 235));
}


namespace {

// An event filter that counts and does not interfere: it adds 1 for a paint event and 0 for
// others, and returning false lets the event go on to the widget.
class PaintCounter final : public QObject {
public:
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        paints += event->type() == QEvent::Paint;
        return false;
    }
};

} // namespace

// An entry's size, kept from before, is the size the list's style gives it now: in its own font,
// cut to the characters shown, and with an icon beside the text when it has one.
void TestUi::entrySizesFollowFontAndIcon()
{
    QListWidget list;
    auto* delegate = new LongEntryDelegate(&list);
    list.setItemDelegate(delegate);
    // Rows 0 and 1 have the same text, so the icon given to row 1 is their only difference. Row 2
    // is twice as long as what is shown, and row 3 is empty.
    list.addItems({QStringLiteral("Бытие > 1"), QStringLiteral("Бытие > 1"), QString(2 * ShownEntryLength, QChar(u'ж')),
                   QString()});
    QPixmap icon(16, 16);
    icon.fill(Qt::red);
    list.item(1)->setIcon(QIcon(icon));
    // The options a list view gives its delegate.
    const auto viewOption = [&list] {
        QStyleOptionViewItem option;
        option.initFrom(&list);
        option.widget = &list;
        option.font = list.font();
        option.decorationSize = QSize(16, 16);
        return option;
    };
    const auto sizes = [&](const QStyledItemDelegate& by) {
        QList<QSize> all;
        for (int row = 0; row < list.count(); ++row)
            all.append(by.sizeHint(viewOption(), list.model()->index(row, 0)));
        return all;
    };
    const QList<QSize> first = sizes(*delegate);
    // Asking a second time may be answered from kept sizes, and the answer must be identical to
    // the first.
    QCOMPARE(sizes(*delegate), first);
    QVERIFY(first[1].width() > first[0].width());
    // The full text would need more room than this, so the size has to come from the part that is
    // shown.
    QVERIFY(first[2].width() < QFontMetrics(list.font()).horizontalAdvance(QString(2 * ShownEntryLength, QChar(u'ж'))));
    const QStyledItemDelegate reference;
    // For a short entry the plain Qt delegate gives the expected size; keeping sizes must not
    // alter it.
    QCOMPARE(first[0], reference.sizeHint(viewOption(), list.model()->index(0, 0)));

    // The same delegate, with the old sizes already kept, now gets options with a font twice as
    // large. Sizes kept for the former font must not be given out for it.
    QFont larger = list.font();
    larger.setPointSizeF(larger.pointSizeF() * 2);
    list.setFont(larger);
    const QList<QSize> second = sizes(*delegate);
    QVERIFY(second[0].height() > first[0].height());
    QVERIFY(second[0].width() > first[0].width());
}

void TestUi::keptEntryImagesLookAsDrawnNow_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<QString>("change");
    // Two target formats, one with alpha and one opaque, times seven changes make fourteen rows.
    // An image kept from one drawing has to suit the surface it is later drawn on.
    for (const auto format : {QImage::Format_ARGB32_Premultiplied, QImage::Format_RGB32}) {
        const QString name = format == QImage::Format_RGB32 ? QStringLiteral("opaque, ") : QStringLiteral("alpha, ");
        for (const char* change : {"none", "entry put on top", "other entry current", "list inactive",
                                   "other text colour", "other base colour", "italic font"})
            QTest::newRow(qPrintable(name + QLatin1String(change))) << int(format) << QString::fromLatin1(change);
    }
}

// Entries drawn again from the images kept of them look as the style draws them now, whatever
// changed since: the entry that moved, the current entry, the window's state, the colours, the font.
void TestUi::keptEntryImagesLookAsDrawnNow()
{
    QFETCH(int, format);
    QFETCH(QString, change);
    const QStringList entries = {QStringLiteral("Бытие > 1"), QStringLiteral("Genesis 1:1"),
                                 QStringLiteral("Исход > 20, длинная запись, которая не помещается в список целиком"),
                                 QString(), QStringLiteral("Псалтирь > 118")};
    // Two lists alike in all but their delegate. The plain Qt delegate draws afresh each time and
    // so gives the expected picture at each stage.
    QListWidget kept, reference;
    kept.setItemDelegate(new LongEntryDelegate(&kept));
    reference.setItemDelegate(new QStyledItemDelegate(&reference));
    for (QListWidget* list : {&kept, &reference}) {
        list->addItems(entries);
        list->setCurrentRow(1);
        list->resize(170, 120);
        list->show();
    }
    QVERIFY(QTest::qWaitForWindowExposed(&kept) && QTest::qWaitForWindowExposed(&reference));
    const auto drawn = [format](QListWidget& list) {
        // Pending layout and style changes are carried out first, so both lists are rendered in
        // their settled state. Magenta then shows up where a list left pixels unpainted.
        QCoreApplication::processEvents();
        QImage image(list.size(), QImage::Format(format));
        image.fill(Qt::magenta);
        list.render(&image);
        return image;
    };
    // Checks the first drawing and also gives the delegate the chance to keep its images, which
    // the second drawing can then reuse.
    QCOMPARE(drawn(kept), drawn(reference));

    for (QListWidget* list : {&kept, &reference}) {
        if (change == QLatin1String("entry put on top")) {
            // Moves each older entry down by one row. Images remembered by row number alone would
            // now appear beside the wrong text.
            list->insertItem(0, QStringLiteral("Левит > 3"));
            list->setCurrentRow(0);
        } else if (change == QLatin1String("other entry current")) {
            list->setCurrentRow(2);
        } else if (change == QLatin1String("list inactive")) {
            QPalette colours = list->palette();
            // Draws the list as in a window that is not active. The highlight gets a colour of its
            // own there, so a current entry kept from the active state would stand out.
            colours.setCurrentColorGroup(QPalette::Inactive);
            colours.setColor(QPalette::Inactive, QPalette::Highlight, Qt::darkGreen);
            list->setPalette(colours);
        } else if (change == QLatin1String("other text colour")) {
            QPalette colours = list->palette();
            colours.setColor(QPalette::Text, Qt::darkRed);
            list->setPalette(colours);
        } else if (change == QLatin1String("other base colour")) {
            QPalette colours = list->palette();
            colours.setColor(QPalette::Base, QColor(255, 250, 220));
            list->setPalette(colours);
        } else if (change == QLatin1String("italic font")) {
            QFont italic = list->font();
            italic.setItalic(true);
            list->setFont(italic);
        }
    }
    // For the change "none" no branch applied, so this compares a repeated drawing of unchanged
    // lists.
    QCOMPARE(drawn(kept), drawn(reference));
}

// The journal's extent is fitted after every chapter change; when no entry got wider, the list is
// not laid out and painted again.
void TestUi::unchangedScrollExtentPaintsNothing()
{
    QListWidget list;
    list.resize(140, 130);
    list.addItems({QStringLiteral("Псалтирь > 118"), QStringLiteral("Псалтирь > 119"), QStringLiteral("Бытие > 1")});
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    fitScrollExtentToEntries(&list);
    const QSize grid = list.gridSize();
    QVERIFY(grid.width() > QFontMetrics(list.font()).horizontalAdvance(QStringLiteral("Псалтирь > 118")));
    // The first fit causes painting of its own. Waiting here lets it finish before the counter is
    // attached.
    QTest::qWait(50);

    PaintCounter counter;
    // Item views paint their entries on the viewport, so that is where paint events arrive; a
    // filter on the list itself would miss them.
    list.viewport()->installEventFilter(&counter);
    fitScrollExtentToEntries(&list);
    QTest::qWait(50);
    QCOMPARE(list.gridSize(), grid);
    // The wait before this gives a delayed layout the time to show itself. Fitting again with the
    // same entries must set nothing that leads to a repaint.
    QCOMPARE(counter.paints, 0);

    list.addItem(QStringLiteral("Второзаконие > 34 (длиннее прочих)"));
    fitScrollExtentToEntries(&list);
    QVERIFY(list.gridSize().width() > grid.width());

    // Widths measured before count only in their own font.
    QFont larger = list.font();
    larger.setPointSizeF(larger.pointSizeF() * 2);
    list.setFont(larger);
    fitScrollExtentToEntries(&list);
    // The exact width: the longest entry measured in the new font, plus 10. A width kept from the
    // smaller font would fall short of it.
    QCOMPARE(list.gridSize().width(),
             QFontMetrics(larger).horizontalAdvance(QStringLiteral("Второзаконие > 34 (длиннее прочих)")) + 10);
}

namespace {

QImage paintScrollBar(const QStyle& style, const QStyleOptionSlider& option, QSize size)
{
    // Filled with magenta first, so pixels that one style leaves unpainted and the other paints do
    // not compare equal by accident.
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::magenta);
    QPainter painter(&image);
    style.drawComplexControl(QStyle::CC_ScrollBar, &option, &painter);
    return image;
}

// Builds by hand what a scroll bar widget would tell its style, so both styles get exactly the
// same input and no widget takes part.
QStyleOptionSlider scrollBarOption(Qt::Orientation orientation, QRect rect, int value, QStyle::SubControl active)
{
    QStyleOptionSlider option;
    option.palette = QApplication::palette();
    option.rect = rect;
    option.orientation = orientation;
    // Styles read the direction from this state flag as well as from the orientation field, so the
    // two have to agree.
    if (orientation == Qt::Horizontal)
        option.state |= QStyle::State_Horizontal;
    option.state |= QStyle::State_Enabled;
    option.minimum = 0;
    option.maximum = 9500;
    option.pageStep = 540;
    option.singleStep = 20;
    option.sliderPosition = option.sliderValue = value;
    option.subControls = QStyle::SC_All;
    option.activeSubControls = active;
    // An active part is drawn as held down with the pointer over it. With SC_None the bar is drawn
    // at rest.
    if (active != QStyle::SC_None)
        option.state |= QStyle::State_Sunken | QStyle::State_MouseOver;
    return option;
}

// CPU nanoseconds so far of each thread that Qt's thread pool started, once none of them is still
// finishing a task.
QMap<QString, qint64> pooledThreadTimes()
{
    // Reads Linux's per-thread files: comm holds the thread's name, and the first field of
    // schedstat is its time on the CPU in nanoseconds. The result is keyed by thread id. Without
    // these files the map is empty, and the test that uses it then skips itself.
    const auto read = [] {
        QMap<QString, qint64> times;
        const QDir tasks(QStringLiteral("/proc/self/task"));
        for (const QString& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            QFile name(tasks.filePath(task + QStringLiteral("/comm")));
            QFile stat(tasks.filePath(task + QStringLiteral("/schedstat")));
            if (name.open(QIODevice::ReadOnly) && name.readAll().startsWith("Thread (pooled)") &&
                stat.open(QIODevice::ReadOnly))
                times.insert(task, stat.readAll().split(' ').value(0).toLongLong());
        }
        return times;
    };
    QMap<QString, qint64> times = read();
    // Repeats until two readings 20 milliseconds apart agree, which means the pool has gone quiet.
    // It gives up after 50 rounds, about a second, and returns the latest reading.
    for (int i = 0; i < 50; ++i) {
        QTest::qWait(20);
        const QMap<QString, qint64> again = read();
        if (again == times)
            break;
        times = again;
    }
    return times;
}

} // namespace

void TestUi::bandedScrollBarsLookTheSame_data()
{
    // The orientation and the active part are stored as int and turned back into their enums in
    // the test.
    QTest::addColumn<int>("orientation");
    QTest::addColumn<QRect>("rect");
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("active");
    QTest::newRow("tall, at the top") << int(Qt::Vertical) << QRect(0, 0, 14, 540) << 0 << int(QStyle::SC_None);
    QTest::newRow("tall, in the middle, slider held")
        << int(Qt::Vertical) << QRect(0, 0, 14, 540) << 4700 << int(QStyle::SC_ScrollBarSlider);
    QTest::newRow("tall, at the end, arrow held")
        << int(Qt::Vertical) << QRect(0, 0, 16, 1001) << 9500 << int(QStyle::SC_ScrollBarAddLine);
    QTest::newRow("shorter, page held")
        << int(Qt::Vertical) << QRect(0, 0, 14, 97) << 3000 << int(QStyle::SC_ScrollBarSubPage);
    // Eight whole bands and a ninth of five lines, which falls inside the arrow at the lower end.
    // A part of the bar is then split between two bands.
    QTest::newRow("last band within the arrow")
        << int(Qt::Vertical) << QRect(0, 0, 14, 8 * BandedScrollBarStyle::BandLines + 5) << 2000 << int(QStyle::SC_None);
    // Exactly the height of a single band, the boundary between a bar drawn in one piece and one
    // that has to be divided.
    QTest::newRow("one band") << int(Qt::Vertical) << QRect(0, 0, 14, BandedScrollBarStyle::BandLines) << 0
                              << int(QStyle::SC_None);
    QTest::newRow("horizontal") << int(Qt::Horizontal) << QRect(0, 0, 700, 14) << 2000 << int(QStyle::SC_None);
}

// Drawn in bands, every pixel of a scroll bar is what the style draws at once.
void TestUi::bandedScrollBarsLookTheSame()
{
    QFETCH(int, orientation);
    QFETCH(QRect, rect);
    QFETCH(int, value);
    QFETCH(int, active);
    const QStyleOptionSlider option =
        scrollBarOption(Qt::Orientation(orientation), rect, value, QStyle::SubControl(active));
    // The image ends where the scroll bar does, as a scroll bar widget's own bounds clip it.
    const QSize size = rect.size();
    QStyle* base = QApplication::style();
    // Wraps a new instance of the same style and leaves the application's own alone, since that
    // one serves as the reference in the same comparison.
    const BandedScrollBarStyle banded(QStyleFactory::create(base->name()));
    const QImage expected = paintScrollBar(*base, option, size);
    const QImage drawn = paintScrollBar(banded, option, size);
    QCOMPARE(drawn, expected);
}

void TestUi::bandedScrollBarsStayOnThePaintingThread()
{
    const QStyleOptionSlider option = scrollBarOption(Qt::Vertical, QRect(0, 0, 14, 900), 100, QStyle::SC_None);
    QStyle* base = QApplication::style();
    // First tries the plain style with the same bar. If the pool threads gain no time from that,
    // drawing in bands could not be told apart from drawing at once, and the test is skipped.
    QMap<QString, qint64> before = pooledThreadTimes();
    // Repeated twenty times, so that work handed to other threads adds up to a clear difference in
    // their times.
    for (int i = 0; i < 20; ++i)
        paintScrollBar(*base, option, QSize(14, 900));
    if (pooledThreadTimes() == before)
        QSKIP("This Qt draws a tall scroll bar on the painting thread anyway");

    const BandedScrollBarStyle banded(QStyleFactory::create(base->name()));
    // Taken again, because the plain drawings have just raised the times of the pool threads.
    before = pooledThreadTimes();
    for (int i = 0; i < 20; ++i)
        paintScrollBar(banded, option, QSize(14, 900));
    // Goes through the threads alive now. One that ran has a larger time than before, and one that
    // is new is looked up with the default -1, which no real time equals, so both cases fail. A
    // thread that has ended is not visited.
    const QMap<QString, qint64> after = pooledThreadTimes();
    // A thread may end while idle; none may start or run.
    for (auto thread = after.cbegin(); thread != after.cend(); ++thread)
        QCOMPARE(thread.value(), before.value(thread.key(), -1));
}

// Supplies main, with the application object and the run of the slots. The moc output is included
// after it because the class with Q_OBJECT is defined in a source file and not in a header.
QTEST_MAIN(TestUi)
#include "test_ui.moc"
