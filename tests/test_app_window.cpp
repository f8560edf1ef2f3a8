// SPDX-License-Identifier: GPL-2.0-or-later
#include "fixture_folder.h"
#include "settings_samples.h"
#include "window_session.h"

#include "app/left_pages.h"
#include "app/main_window.h"
#include "app/settings_file.h"
#include "app/text_format.h"
#include "app/translations.h"
#include "common/cp1251.h"
#include "common/ini_file.h"
#include "ui/button_page_control.h"
#include "ui/multi_row_tab_strip.h"
#include "ui/rich_text_view.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QTreeWidget>
#include <QFrame>
#include <QLineEdit>
#include <QDateTime>
#include <QFileInfo>
#include <QScreen>
#include <QTranslator>
#include <QSplitter>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTextBlock>
#include <QtTest>

namespace {

// The full screen, including the parts taken by desktop panels. The expected centred positions
// below are worked out from this size.
QSize primaryScreenSize()
{
    return QGuiApplication::primaryScreen()->geometry().size();
}

} // namespace

// Tests the main window as a whole. Each test prepares a program folder in a FixtureFolder and
// starts a WindowSession on it, which holds the window and records the messages it shows. The
// stored-settings tests work around a cycle: write the file, start, check the window, close, read
// the file again. The accessibility tests go through Qt's accessibility interfaces and real key
// and mouse events, not through the window's own methods.
class TestAppWindow final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void everyNamedControlExists();
    void startsWithProgramFolderAndDiscoveredTabs();
    void extraTabRowTakesOneTabHeight();
    void thousandTabsLeaveTheTextTwoThirds();
    void minimumSizesHold();
    void leftPanelButtonTogglesTwiceBack();
    void repaintsStayInsideTheirPanel_data();
    void repaintsStayInsideTheirPanel();

    // Stored settings at start-up and close.
    void startUpAppliesStoredSettings();
    void closeWritesBackWhatWasApplied();
    void failedStartUps_data();
    void failedStartUps();
    void noFileStartsAtInitialBoundsAndCloseCreatesTheFile();
    void leftPanelFlagAndMinimumWidth_data();
    void leftPanelFlagAndMinimumWidth();
    void hiddenLeftPanelKeepsItsLastWidth();
    void maximizedState_data();
    void maximizedState();
    void desktopCenterOpensAtMinimumSizeCentred();
    void windowOffScreenIsStoredCentred();
    void selectedTabsAreStored();
    void unwritableFileDoesNotStopClosing();
    void storedColours_data();
    void storedColours();
    void applyingAgainOverwritesStyledText();
    void restoredPlacementStaysOnTheScreen_data();
    void restoredPlacementStaysOnTheScreen();
    void staleTemporariesAreRemovedAtStart();

    // Screen readers and the keyboard.
    void controlsHaveRussianNames();
    void viewsAreReachableFromTheWindow();
    void qtTextsAreRussian();
    void bookTabPressActsAsClick();
    void pageButtonPressSwitchesPage_data();
    void pageButtonPressSwitchesPage();
    void tabWalksEachPanelInOrder_data();
    void tabWalksEachPanelInOrder();
    void focusIsVisibleOnEveryControl_data();
    void focusIsVisibleOnEveryControl();
};

// Looks every control up by its object name. The names matter beyond this test, since others below
// find their controls by the same strings; renaming a control means changing both.
void TestAppWindow::everyNamedControlExists()
{
    FixtureFolder fixture;
    WindowSession session(fixture);
    TGlOkno& window = session.window;

    const char* names[] = {
        "GlOkno", "GlMen", "GlMenFayl", "GlMenFaylSoh", "GlMenFaylPech", "GlMenFaylRaz", "GlMenFaylVyh",
        "GlMenSer", "GlMenSerNas", "GlMenSprav", "GlMenSpravSis", "GlMenSpravWeb", "GlMenSpravRaz",
        "GlMenSpravOProg", "KonMen", "KonMenKop", "KonMenVyd", "PanIns", "PanInsRaz", "PanInsSoh",
        "PokSpLevPan", "PanInsSpravSis", "StrSos", "SpisIkon", "LevPan", "SlovPoiskKomParMes",
        "OblElemUprSlov", "PerSlov", "OblSlovStat", "VysLevNizhPan", "LevNizhPan", "SpisSlov", "OknoZapSlov",
        "OblElemUprPois", "OblVybDiap", "S", "NachDiapPois", "Po", "KonDiapPois", "RamPois", "OknoZapPois",
        "SlovaCel", "UchetReg", "Nayti", "OblRezPois", "OblElemUprKom", "PerKom", "OblKom",
        "OblElemUprParMes", "SpisParMest", "SHirLevPan", "PravPan", "PanNavig", "DrevPredKnig",
        "SpisMatKnig", "SpisCHasMat", "VybStih", "VysZHurZak", "ZHurZak", "OblElemUprZHur", "SpisZHurZapis",
        "OblElemUprZak", "OknoVvImenZak", "SozZak", "UdalZak", "SpisZak", "PanVybStih", "SpisStih",
        "SHirPravPan", "SredPan", "PerKnig", "OblTekKnig", "OblProkIzob", "OblPokIzob", "ZakIzob",
    };
    for (const char* name : names) {
        // findChild() searches the descendants and not the object itself, so the window's own name
        // is matched by hand.
        const QObject* found = QLatin1String(name) == QLatin1String("GlOkno")
                                   ? &window
                                   : window.findChild<QObject*>(QLatin1String(name));
        QVERIFY2(found, name);
    }
    QCOMPARE(window.windowTitle(), QStringLiteral("ТИВЕРАН в. 1.0 - Beta"));
    QCOMPARE(window.findChild<QWidget*>(QStringLiteral("PanVybStih"))->isVisible(), false);
    QCOMPARE(window.findChild<QLineEdit*>(QStringLiteral("OknoVvImenZak"))->maxLength(), 25);
}

// Starts on a folder with two books, one dictionary and two commentaries and checks what the
// window finds. The modules are written out of order on purpose, so the lists come out sorted
// through the window's own work.
void TestAppWindow::startsWithProgramFolderAndDiscoveredTabs()
{
    FixtureFolder fixture;
    fixture.writeModuleTitle(QStringLiteral("Books/"), QStringLiteral("nt"), QStringLiteral("Новый Завет"));
    fixture.writeModuleTitle(QStringLiteral("Books/"), QStringLiteral("bible"), QStringLiteral("Библия"));
    fixture.writeModuleTitle(QStringLiteral("Dic/"), QStringLiteral("slovar"), QStringLiteral("Словарь"));
    fixture.writeModuleTitle(QStringLiteral("Comment/"), QStringLiteral("tolk"), QStringLiteral("Толкования"));
    fixture.writeModuleTitle(QStringLiteral("Comment/"), QStringLiteral("alt"), QStringLiteral("Другие"));
    // The stored title is in lower case while the module's is capitalised. The tab must still be
    // found, so the comparison ignores case.
    fixture.writeText(QStringLiteral("Tiveran.ini"), QStringLiteral("[Commentaries]\nSelected=толкования\n"));
    WindowSession session(fixture);
    QVERIFY(session.show());
    TGlOkno& window = session.window;

    // QDir gives the directory without a final slash; the window keeps it with one.
    QCOMPARE(window.state.ProgramFolder, QDir::currentPath() + QLatin1Char('/'));
    // Every folder name is followed by a semicolon, the last one too. The names stand in the same
    // order as the tabs, so position n in the string belongs to tab n.
    QCOMPARE(window.state.BookFolders, QStringLiteral("bible;nt;"));
    QCOMPARE(window.PerKnig->caption(0), QStringLiteral("Библия"));
    QCOMPARE(window.PerKnig->caption(1), QStringLiteral("Новый Завет"));
    QCOMPARE(window.state.DictionaryFolders, QStringLiteral("slovar;"));
    QCOMPARE(window.PerSlov->currentIndex(), 0);
    QCOMPARE(window.state.CommentaryFolders, QStringLiteral("alt;tolk;"));
    // The stored choice picks the second tab. Books and dictionaries have no stored choice here,
    // and they start on tab 0.
    QCOMPARE(window.PerKom->currentIndex(), 1);
    QCOMPARE(window.PerKnig->currentIndex(), 0);
}

// The book view lies inside the tab strip, so the rows of tabs take their height from it. The
// window is made narrow and wide again to see that a row costs exactly one tab height and that the
// height comes back.
void TestAppWindow::extraTabRowTakesOneTabHeight()
{
    FixtureFolder fixture;
    WindowSession session(fixture);
    TGlOkno& window = session.window;
    for (int i = 0; i < 8; ++i)
        window.PerKnig->addTab(QStringLiteral("Перевод номер %1").arg(i));
    window.resize(1600, 600);
    QVERIFY(session.show());
    // Rows are counted again when the layout runs, which may be after show() returns, so the check
    // is repeated until it holds.
    QTRY_COMPARE(window.PerKnig->rowCount(), 1);
    const int oneRow = window.OblTekKnig->height();
    // One row takes 18 pixels and the fixed margins take 15. With two rows the view loses 2 * 18 +
    // 15 = 51 pixels.
    QCOMPARE(oneRow, window.PerKnig->height() - 18 - 15);

    window.resize(600, 600);
    QTRY_VERIFY(window.PerKnig->rowCount() > 1);
    const int rows = window.PerKnig->rowCount();
    QCOMPARE(window.OblTekKnig->height(), window.PerKnig->height() - rows * 18 - 15);

    window.resize(1600, 600);
    QTRY_COMPARE(window.PerKnig->rowCount(), 1);
    // The view returns to its first height, so no row height is lost on the way there and back.
    QCOMPARE(window.OblTekKnig->height(), oneRow);
}

// With very many tabs the strip must not crowd out the text: it shows a limited number of rows,
// and the book view keeps at least two thirds of the height.
void TestAppWindow::thousandTabsLeaveTheTextTwoThirds()
{
    FixtureFolder fixture;
    WindowSession session(fixture);
    TGlOkno& window = session.window;
    for (int i = 0; i < 1000; ++i)
        window.PerKnig->addTab(QStringLiteral("Перевод номер %1").arg(i));
    window.resize(900, 640);
    QVERIFY(session.show());
    // More rows exist than are shown, which proves that the limit is at work in this test.
    QTRY_VERIFY(window.PerKnig->rowCount() > window.PerKnig->shownRowCount());
    // Multiplied out so that integer division cannot round the limit down. At a strip height of
    // 500 the view needs at least 334, since 3 * 334 = 1002 and 2 * 500 = 1000.
    QVERIFY(3 * window.OblTekKnig->height() >= 2 * window.PerKnig->height());
    // Rows beyond the limit cost no height, so the shown count goes into the sum and not the full
    // one.
    QCOMPARE(window.OblTekKnig->height(), window.PerKnig->height() - window.PerKnig->shownRowCount() * 18 - 15);
}

// Asks for less than the minimum twice, once for the window and once for the left panel, and
// expects the limits to win.
void TestAppWindow::minimumSizesHold()
{
    FixtureFolder fixture;
    WindowSession session(fixture);
    QVERIFY(session.show());
    TGlOkno& window = session.window;
    window.resize(300, 200);
    QTRY_COMPARE(window.size(), QSize(584, 402));
    // The first size is 100, below the panel's minimum of 218, so the splitter has to take the
    // difference from its other parts.
    window.mainSplitter->setSizes({100, 300, 168});
    QVERIFY(window.LevPan->width() >= 218);
}

// Hiding and showing the left panel must be an exact round trip, not a fresh layout with default
// widths. The sizes of all splitter parts are noted first, because the other panels take up the
// freed space meanwhile.
void TestAppWindow::leftPanelButtonTogglesTwiceBack()
{
    FixtureFolder fixture;
    WindowSession session(fixture);
    QVERIFY(session.show());
    TGlOkno& window = session.window;
    const int width = window.LevPan->width();
    const QList<int> sizes = window.mainSplitter->sizes();
    const int bookViewWidth = window.OblTekKnig->width();
    window.PokSpLevPan->trigger();
    QVERIFY(!window.LevPan->isVisible());
    window.PokSpLevPan->trigger();
    QVERIFY(window.LevPan->isVisible());
    QCOMPARE(window.LevPan->width(), width);
    QCOMPARE(window.mainSplitter->sizes(), sizes);
    // The inner view is laid out after the splitter, so its width may arrive a little later than
    // the sizes checked above.
    QTRY_COMPARE(window.OblTekKnig->width(), bookViewWidth);
}

void TestAppWindow::repaintsStayInsideTheirPanel_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QStringList>("untouched");
    // The widgets that lie under each control and must not be painted with it. A control on a page
    // of the left panel has two more below it than one placed elsewhere.
    const QStringList window = {QStringLiteral("GlOkno"), QStringLiteral("mainSplitter")};
    const QStringList underPage = window + QStringList{QStringLiteral("LevPan"), QStringLiteral("SlovPoiskKomParMes")};
    QTest::newRow("query box on a page") << QStringLiteral("OknoZapPois") << underPage;
    QTest::newRow("search button on a page") << QStringLiteral("Nayti") << underPage;
    QTest::newRow("part list") << QStringLiteral("SpisCHasMat") << window;
    QTest::newRow("book tabs") << QStringLiteral("PerKnig") << window;
}

// Each panel and each page fills its own background, so a caret's blink or a pressed button draws
// only the widgets from there up, not the window and the panels beneath.
void TestAppWindow::repaintsStayInsideTheirPanel()
{
    QFETCH(QString, control);
    QFETCH(QStringList, untouched);
    FixtureFolder fixture;
    WindowSession session(fixture);
    QVERIFY(session.show());
    TGlOkno& window = session.window;
    // The query box and the search button are visible on this page alone; the other two controls
    // do not depend on it.
    window.SlovPoiskKomParMes->setCurrentIndex(SearchPage);
    auto* widget = window.findChild<QWidget*>(control);
    QVERIFY(widget && widget->isVisible());
    // Lets the paint events of the first show pass before the filter is installed, or they would
    // be counted as well.
    QTest::qWait(50);

    // Records the names of painted widgets in the order of painting. It needs no Q_OBJECT, as it
    // overrides a virtual function and adds no signals or slots.
    struct Paints final : QObject {
        QStringList painted;
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            if (event->type() == QEvent::Paint)
                painted.append(watched->objectName());
            // Returning false lets the event go on, so the widgets are painted as usual while they
            // are watched.
            return false;
        }
    } paints;
    for (const QString& name : untouched) {
        // The window is not its own descendant, so it is taken directly, as in
        // everyNamedControlExists().
        QObject* beneath = name == QLatin1String("GlOkno") ? &window : window.findChild<QWidget*>(name);
        QVERIFY2(beneath, qPrintable(name));
        beneath->installEventFilter(&paints);
    }
    widget->installEventFilter(&paints);
    // repaint() paints at once, unlike update(), so the list is complete when the call returns. Qt
    // begins at the nearest opaque ancestor; if a panel did not fill its background, the names of
    // the widgets beneath would be recorded too.
    widget->repaint(QRect(2, 2, 6, 6));
    // The control appears once and nothing else does, so a second paint of the same control would
    // fail as well.
    QCOMPARE(paints.painted, QStringList{control});
}

// Checks each stored group on the window: placement, panel sizes and text formats. The three views
// get three different formats, so a mix-up between them would show.
void TestAppWindow::startUpAppliesStoredSettings()
{
    FixtureFolder fixture;
    writeRecordsAndSettings(fixture, StoredSettings);
    WindowSession session(fixture);
    QVERIFY(session.show());
    const TGlOkno& window = session.window;

    QCOMPARE(session.messages.texts(), QStringList());
    // The stored numbers describe the outer frame, so frameGeometry() is compared and not
    // geometry(), which leaves the window borders out.
    QCOMPARE(window.frameGeometry(), QRect(50, 40, 700, 500));
    QVERIFY(window.LevPan->isVisible());
    QCOMPARE(window.LevPan->width(), 250);
    QCOMPARE(window.PravPan->width(), 180);
    QCOMPARE(window.LevNizhPan->height(), 100);
    QCOMPARE(window.ZHurZak->height(), 120);
    QVERIFY(formattedAs(window.OblSlovStat, QStringLiteral("DejaVu Serif"), 14, true, false, QColor(255, 0, 0),
                        QColor(0, 255, 0)));
    QVERIFY(formattedAs(window.OblTekKnig, QStringLiteral("DejaVu Sans"), 11, false, true, QColor(0, 0, 128),
                        QColor(252, 242, 235)));
    QVERIFY(formattedAs(window.OblKom, QStringLiteral("Liberation Serif"), 10, true, true, QColor(0, 0, 0),
                        QColor(204, 204, 204)));
}

// Starting and closing without a change must leave the settings with the same text. A difference
// would mean that a value was altered when it was applied, and it could drift further with every
// start.
void TestAppWindow::closeWritesBackWhatWasApplied()
{
    FixtureFolder fixture;
    writeRecordsAndSettings(fixture, StoredSettings);
    // Read before the first session, because closing the window writes the file again.
    const QByteArray before = fixture.readBytes(SettingsFileName);
    {
        WindowSession session(fixture);
        QVERIFY(session.show());
        QVERIFY(session.window.close());
        QCOMPARE(session.messages.texts(), QStringList());
    }
    // The comparison is made on text, so the bytes of the first file are decoded from code page
    // 1251 before it.
    QCOMPARE(fixture.readText(SettingsFileName), fromCp1251(before));

    // The next start opens where the last one closed.
    WindowSession again(fixture);
    // A second window on the rewritten file shows that the placement does not creep, for example
    // by the thickness of the frame.
    QVERIFY(again.show());
    QCOMPARE(again.window.frameGeometry(), QRect(50, 40, 700, 500));
}

// Each row breaks one conversion and says how many views were fully formatted before it. Formats
// are applied in the order dictionary, book, commentary, so a failure leaves the later views as
// they were.
void TestAppWindow::failedStartUps_data()
{
    QTest::addColumn<QString>("settings");
    QTest::addColumn<QList<QStringList>>("changes");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("formattedViews");

    QTest::newRow("file written by the close only")
        << ClosedOnlySettings << QList<QStringList>{} << ConversionErrorOfEmpty << 0;
    // The book size is converted before the book view is changed, so just the dictionary view
    // counts as formatted.
    QTest::newRow("a unit after the book size")
        << StoredSettings << QList<QStringList>{{"Format", "BooksFontSize", "12pt"}}
        << QStringLiteral("'12pt' is not a valid integer value.") << 1;
    // The first two views are done and the third stops halfway, at its background.
    QTest::newRow("bad commentary background")
        << StoredSettings << QList<QStringList>{{"Format", "CommentariesBackgroundColor", "white"}}
        << QStringLiteral("'white' is not a valid integer value.") << 2;
}

void TestAppWindow::failedStartUps()
{
    QFETCH(QString, settings);
    QFETCH(QList<QStringList>, changes);
    QFETCH(QString, message);
    QFETCH(int, formattedViews);

    FixtureFolder fixture;
    // Each change is a section, a key and the new value, laid over the full text of the settings.
    writeRecordsAndSettings(fixture, settings, changes);
    WindowSession session(fixture);
    // A value that cannot be converted does not keep the window from opening; it is reported and
    // the rest of the start is cut short.
    QVERIFY(session.show());
    const TGlOkno& window = session.window;

    QCOMPARE(session.messages.texts(), QStringList{message});
    // Placement and panels come before the formats, so they hold.
    QCOMPARE(window.frameGeometry(), QRect(50, 40, 700, 500));
    QCOMPARE(window.LevPan->width(), 250);
    QCOMPARE(window.ZHurZak->height(), 120);

    // The count is read as a limit: with 1 the dictionary view is formatted and the book view is
    // not, with 2 both are.
    QCOMPARE(!untouched(window.OblSlovStat), formattedViews >= 1);
    QCOMPARE(!untouched(window.OblTekKnig), formattedViews >= 2);
    if (formattedViews == 2) {
        // The failing view got its font; only the background is missing.
        QCOMPARE(window.OblKom->font().family(), QStringLiteral("Liberation Serif"));
        // The background still equals the application's default, because its conversion failed
        // after the font had been set.
        QCOMPARE(window.OblKom->palette().color(QPalette::Base), QApplication::palette().color(QPalette::Base));
    } else {
        // With fewer than two formatted views the start never got as far as the commentary view,
        // so not even its font has changed.
        QVERIFY(untouched(window.OblKom));
    }
}

// A first start without a settings file: the window takes its built-in bounds, reports the empty
// value it could not convert, and writes a new file when it closes.
void TestAppWindow::noFileStartsAtInitialBoundsAndCloseCreatesTheFile()
{
    FixtureFolder fixture;
    fixture.writeEmptyRecords();
    {
        WindowSession session(fixture);
        QVERIFY(session.show());
        const TGlOkno& window = session.window;
        QCOMPARE(session.messages.texts(), QStringList{ConversionErrorOfEmpty});
        // These are the bounds of the client area, hence geometry() and not frameGeometry() as for
        // stored placements.
        QCOMPARE(window.geometry(), QRect(192, 107, 584, 402));
        QVERIFY(window.LevPan->isVisible());
        QVERIFY(untouched(window.OblSlovStat));
        QVERIFY(untouched(window.OblTekKnig));
        QVERIFY(untouched(window.OblKom));
        // Drops the message of the start, so that the list after closing holds what the closing
        // itself caused.
        session.messages.clear();
        QVERIFY(session.window.close());
        QCOMPARE(session.messages.texts(), QStringList());
    }

    // Splitting at CR LF also checks the line ends: with bare line feeds the whole file would be a
    // single entry.
    const QStringList lines = fixture.readText(SettingsFileName).split(QStringLiteral("\r\n"));
    QStringList keys;
    // Keeps the part before the equals sign. A section line has none and stays whole.
    for (const QString& line : lines)
        keys << line.section(u'=', 0, 0);
    // The order of sections and keys is part of the check. There is no format section, as closing
    // does not write one, and the empty last entry comes from the final line break.
    QCOMPARE(keys, (QStringList{"[MainWindow]", "Top", "Left", "Width", "Height", "State", "Position", "[Panels]",
                                "Left", "Right", "LeftLower", "RightLower", "LeftVisible", "[Dictionaries]",
                                "Selected", "[Commentaries]", "Selected", ""}));
    QCOMPARE(storedValue(fixture, "MainWindow", "State"), QStringLiteral("Normal"));
    QCOMPARE(storedValue(fixture, "Panels", "LeftVisible"), QStringLiteral("Y"));
    QCOMPARE(storedValue(fixture, "Panels", "Left"), QStringLiteral("218"));
}

// The flag is compared exactly: a capital Y shows the panel, and the lower-case letter or an empty
// value hides it.
void TestAppWindow::leftPanelFlagAndMinimumWidth_data()
{
    QTest::addColumn<QString>("flag");
    QTest::addColumn<bool>("visible");

    QTest::newRow("Y") << QStringLiteral("Y") << true;
    QTest::newRow("y") << QStringLiteral("y") << false;
    QTest::newRow("N") << QStringLiteral("N") << false;
    QTest::newRow("empty") << QString() << false;
}

void TestAppWindow::leftPanelFlagAndMinimumWidth()
{
    QFETCH(QString, flag);
    QFETCH(bool, visible);

    FixtureFolder fixture;
    // The stored width of 100 is below the minimum of 218, so each row also tests how a too small
    // width is treated.
    writeRecordsAndSettings(fixture, StoredSettings, {{"Panels", "LeftVisible", flag}, {"Panels", "Left", "100"}});
    {
        WindowSession session(fixture);
        QVERIFY(session.show());
        QCOMPARE(session.window.LevPan->isVisible(), visible);
        if (visible)
            QCOMPARE(session.window.LevPan->width(), 218);
        QVERIFY(session.window.close());
        QCOMPARE(session.messages.texts(), QStringList());
    }
    // Whatever the file held before, closing writes Y or N.
    QCOMPARE(storedValue(fixture, "Panels", "LeftVisible"), visible ? QStringLiteral("Y") : QStringLiteral("N"));
    // The corrected width is stored even when the panel stayed hidden, so the 100 does not survive
    // in the file.
    QCOMPARE(storedValue(fixture, "Panels", "Left"), QStringLiteral("218"));
}

// A hidden panel has no useful width of its own, so the window has to remember the last one. The
// test follows the value of 300 through hiding, resizing, closing and two further starts.
void TestAppWindow::hiddenLeftPanelKeepsItsLastWidth()
{
    FixtureFolder fixture;
    writeRecordsAndSettings(fixture, StoredSettings, {{"Panels", "Left", "300"}});
    {
        WindowSession session(fixture);
        QVERIFY(session.show());
        TGlOkno& window = session.window;
        QCOMPARE(window.LevPan->width(), 300);
        window.PokSpLevPan->trigger();
        QVERIFY(!window.LevPan->isVisible());
        // The splitter shares out its space again when the window changes size. The remembered
        // width must not be affected while the panel is hidden.
        window.resize(760, 520);
        QTRY_COMPARE(window.size(), QSize(760, 520));
        QVERIFY(window.close());
    }
    QCOMPARE(storedValue(fixture, "Panels", "LeftVisible"), QStringLiteral("N"));
    QCOMPARE(storedValue(fixture, "Panels", "Left"), QStringLiteral("300"));

    // Hidden from the start: the stored width is kept, and given back when the panel is shown.
    {
        WindowSession session(fixture);
        QVERIFY(session.show());
        TGlOkno& window = session.window;
        QVERIFY(!window.LevPan->isVisible());
        // Closing without ever showing the panel must not replace the stored width with the one of
        // a hidden widget.
        QVERIFY(window.close());
    }
    QCOMPARE(storedValue(fixture, "Panels", "Left"), QStringLiteral("300"));
    WindowSession session(fixture);
    QVERIFY(session.show());
    session.window.PokSpLevPan->trigger();
    // The width comes from the file here: this window has never shown the panel before.
    QTRY_COMPARE(session.window.LevPan->width(), 300);
}

// The state word is compared exactly too, and the lower-case form counts as a normal window.
void TestAppWindow::maximizedState_data()
{
    QTest::addColumn<QString>("state");
    QTest::addColumn<bool>("maximized");

    QTest::newRow("Maximized") << QStringLiteral("Maximized") << true;
    QTest::newRow("lower case") << QStringLiteral("maximized") << false;
}

void TestAppWindow::maximizedState()
{
    QFETCH(QString, state);
    QFETCH(bool, maximized);

    FixtureFolder fixture;
    // A maximized start does not convert the four numbers, so a bad one raises nothing.
    const QString top = maximized ? QStringLiteral("top") : QStringLiteral("40");
    writeRecordsAndSettings(fixture, StoredSettings, {{"MainWindow", "State", state}, {"MainWindow", "Top", top}});
    {
        WindowSession session(fixture);
        QVERIFY(session.show());
        // The window system may maximize the window some time after show(), so the state is
        // awaited.
        QTRY_COMPARE(session.window.isMaximized(), maximized);
        if (!maximized)
            QCOMPARE(session.window.frameGeometry(), QRect(50, 40, 700, 500));
        QVERIFY(session.window.close());
        QCOMPARE(session.messages.texts(), QStringList());
    }
    const QSize screen = primaryScreenSize();
    // An unknown word is not kept: closing writes one of the two known states.
    QCOMPARE(storedValue(fixture, "MainWindow", "State"), maximized ? QStringLiteral("Maximized") : QStringLiteral("Normal"));
    // The size of a maximized window is not worth keeping, so the file gets the minimum size,
    // centred, for the next normal start.
    if (maximized) {
        QCOMPARE(storedValue(fixture, "MainWindow", "Position"), QStringLiteral("DesktopCenter"));
        QCOMPARE(storedValue(fixture, "MainWindow", "Left"), QString::number((screen.width() - 584) / 2));
        QCOMPARE(storedValue(fixture, "MainWindow", "Top"), QString::number((screen.height() - 402) / 2));
        QCOMPARE(storedValue(fixture, "MainWindow", "Width"), QStringLiteral("584"));
        QCOMPARE(storedValue(fixture, "MainWindow", "Height"), QStringLiteral("402"));
    } else {
        // A window that lies on the screen keeps its own place, and this word tells the next start
        // to use the stored numbers.
        QCOMPARE(storedValue(fixture, "MainWindow", "Position"), QStringLiteral("Installed"));
    }
}

void TestAppWindow::desktopCenterOpensAtMinimumSizeCentred()
{
    FixtureFolder fixture;
    // With this position the stored numbers are not used. The text in Top and the empty Width
    // would raise a conversion error if they were read.
    writeRecordsAndSettings(fixture, StoredSettings,
                  {{"MainWindow", "Position", "DesktopCenter"}, {"MainWindow", "Top", "x"}, {"MainWindow", "Width", ""}});
    WindowSession session(fixture);
    QVERIFY(session.show());
    const TGlOkno& window = session.window;
    QCOMPARE(session.messages.texts(), QStringList());
    QCOMPARE(window.size(), QSize(584, 402));
    // The virtual geometry spans all screens of the desktop, so with several screens the centre is
    // not that of the primary one.
    const QSize desktop = QGuiApplication::primaryScreen()->virtualGeometry().size();
    const QRect frame = window.frameGeometry();
    // The frame is centred, not the client area, so the borders and the title bar count.
    QCOMPARE(frame.topLeft(), QPoint((desktop.width() - frame.width()) / 2, (desktop.height() - frame.height()) / 2));
}

// A window that reaches over the screen edge is not stored where it lies. The file gets the
// centred placement at minimum size, so the next start is fully visible again.
void TestAppWindow::windowOffScreenIsStoredCentred()
{
    FixtureFolder fixture;
    writeRecordsAndSettings(fixture, StoredSettings);
    {
        WindowSession session(fixture);
        QVERIFY(session.show());
        session.window.move(-20, 40);
        // The move may take effect later, and the close must not come before it, or the old
        // position would be stored.
        QTRY_COMPARE(session.window.frameGeometry().left(), -20);
        QVERIFY(session.window.close());
    }
    const QSize screen = primaryScreenSize();
    QCOMPARE(storedValue(fixture, "MainWindow", "Position"), QStringLiteral("DesktopCenter"));
    // On a screen of 1920 by 1080 this gives (1920 - 584) / 2 = 668, and the top below gives (1080
    // - 402) / 2 = 339.
    QCOMPARE(storedValue(fixture, "MainWindow", "Left"), QString::number((screen.width() - 584) / 2));
    QCOMPARE(storedValue(fixture, "MainWindow", "Top"), QString::number((screen.height() - 402) / 2));
    QCOMPARE(storedValue(fixture, "MainWindow", "Width"), QStringLiteral("584"));
    QCOMPARE(storedValue(fixture, "MainWindow", "Height"), QStringLiteral("402"));
    QCOMPARE(storedValue(fixture, "MainWindow", "State"), QStringLiteral("Normal"));
}

// The tab captions, not their numbers, go into the settings, so a choice stays valid when modules
// are added or removed.
void TestAppWindow::selectedTabsAreStored()
{
    FixtureFolder fixture;
    writeRecordsAndSettings(fixture, StoredSettings, {{"Dictionaries", "CasualWord", "N"}});
    fixture.writeModuleTitle(QStringLiteral("Dic/"), QStringLiteral("alpha"), QStringLiteral("Первый словарь"));
    fixture.writeModuleTitle(QStringLiteral("Dic/"), QStringLiteral("beta"), QStringLiteral("Второй словарь"));
    fixture.writeModuleTitle(QStringLiteral("Comment/"), QStringLiteral("tolk"), QStringLiteral("Толкования"));
    {
        WindowSession session(fixture);
        QVERIFY(session.show());
        // The tab is found by its caption, so the test does not depend on the order of the tabs.
        session.window.PerSlov->setCurrentIndex(session.window.PerSlov->indexOfCaption(QStringLiteral("Второй словарь")));
        QVERIFY(session.window.close());
    }
    QCOMPARE(storedValue(fixture, "Dictionaries", "Selected"), QStringLiteral("Второй словарь"));
    // Nobody picked this tab during the session; the current tab is stored all the same.
    QCOMPARE(storedValue(fixture, "Commentaries", "Selected"), QStringLiteral("Толкования"));
}

void TestAppWindow::unwritableFileDoesNotStopClosing()
{
    FixtureFolder fixture;
    fixture.writeEmptyRecords();
    // A folder under the name of the settings file makes writing fail for any user, including the
    // superuser, whom file modes would not stop.
    fixture.makeFolder(SettingsFileName);
    WindowSession session(fixture);
    QVERIFY(session.show());
    // The unreadable settings have already caused a message at the start, which is not the subject
    // here.
    session.messages.clear();
    // The failure is reported, but close() still succeeds; otherwise the user could not leave the
    // program.
    QVERIFY(session.window.close());
    QVERIFY(!session.window.isVisible());
    // The message shows the full path with the separators of the platform.
    QCOMPARE(session.messages.texts(),
             QStringList{QStringLiteral("Unable to write to ") + QDir::toNativeSeparators(fixture.filePath(SettingsFileName))
                         + QLatin1Char('.')});
}

// Colours are stored as numbers with red in the lowest byte. Negative numbers stand for system
// colours, whose index is in the low byte; these come from the palette.
void TestAppWindow::storedColours_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QColor>("expected");

    const QPalette palette = QGuiApplication::palette();
    // 255 is 0x0000FF: the lowest byte is full, which is red and not blue as in the common web
    // notation.
    QTest::newRow("decimal red") << QStringLiteral("255") << QColor(255, 0, 0);
    // A dollar sign or 0x marks a hexadecimal number. Here the third byte is full, which gives
    // blue.
    QTest::newRow("hexadecimal blue") << QStringLiteral("$FF0000") << QColor(0, 0, 255);
    QTest::newRow("0x green") << QStringLiteral("0x00FF00") << QColor(0, 255, 0);
    // The number is written as a signed 32-bit value, so 0xFF000005 stands in the file as
    // -16777211.
    QTest::newRow("system window") << QString::number(int(0xFF000005)) << palette.color(QPalette::Base);
    QTest::newRow("system window text") << QString::number(int(0xFF000008)) << palette.color(QPalette::Text);
    QTest::newRow("system button face") << QString::number(int(0xFF00000F)) << palette.color(QPalette::Button);
    // The high byte is 0x80 here and 0xFF in the rows above; both forms mark a system colour.
    QTest::newRow("system highlight") << QString::number(int(0x8000000D)) << palette.color(QPalette::Highlight);
    // An index without a palette counterpart gives the role passed by the caller, which is Base in
    // this test.
    QTest::newRow("unknown system index") << QString::number(int(0xFF000019)) << palette.color(QPalette::Base);
}

void TestAppWindow::storedColours()
{
    QFETCH(QString, stored);
    QFETCH(QColor, expected);
    QCOMPARE(storedColor(stored, QPalette::Base), expected);
}

// A new format must also reach characters that carry their own formatting, such as a coloured
// verse number, and not merely the default font of the view.
void TestAppWindow::applyingAgainOverwritesStyledText()
{
    RichTextView view;
    view.setPlainText(QStringLiteral("1 Первый стих"));
    QTextCursor number(view.document());
    // Moves the cursor behind the first character and keeps the anchor at 0, which selects the
    // "1".
    number.setPosition(1, QTextCursor::KeepAnchor);
    QTextCharFormat verse;
    verse.setForeground(QColor(0, 0, 255));
    verse.setFontUnderline(true);
    number.mergeCharFormat(verse);

    // 16777215 is 0xFFFFFF, a white background, and 0 is black text.
    ApplyTextFormat(&view, TextFormat{QStringLiteral("DejaVu Serif"), QStringLiteral("Bold"), QStringLiteral("13"),
                                      QStringLiteral("0"), QStringLiteral("16777215")});

    // The first run of the first line holds the verse number, which had the blue, underlined
    // format before.
    const QTextCharFormat first = view.document()->begin().begin().fragment().charFormat();
    QCOMPARE(first.fontUnderline(), false);
    QCOMPARE(first.foreground().color(), QColor(0, 0, 0));
    QCOMPARE(first.fontPointSize(), 13.0);
    QCOMPARE(first.fontWeight(), int(QFont::Bold));
    QVERIFY(first.fontFamilies().toStringList().contains(QStringLiteral("DejaVu Serif")));
    // The whole text was reformatted, yet the visible cursor has not moved and nothing is left
    // selected.
    QCOMPARE(view.textCursor().position(), 0);
    QVERIFY(!view.textCursor().hasSelection());
}

// The rows use the largest and the smallest 32-bit numbers. They still convert, so no message
// stops them; placement has to bring them into range.
void TestAppWindow::restoredPlacementStaysOnTheScreen_data()
{
    QTest::addColumn<QList<QStringList>>("changes");
    QTest::newRow("largest size") << QList<QStringList>{{"MainWindow", "Width", "2147483647"},
                                                        {"MainWindow", "Height", "2147483647"}};
    QTest::newRow("far above and left") << QList<QStringList>{{"MainWindow", "Top", "-2147483648"},
                                                              {"MainWindow", "Left", "-2147483648"}};
    QTest::newRow("far below and right") << QList<QStringList>{{"MainWindow", "Top", "2147483647"},
                                                               {"MainWindow", "Left", "2147483647"}};
}

void TestAppWindow::restoredPlacementStaysOnTheScreen()
{
    QFETCH(QList<QStringList>, changes);
    FixtureFolder fixture;
    writeRecordsAndSettings(fixture, StoredSettings, changes);
    WindowSession session(fixture);
    QVERIFY(session.show());
    QCOMPARE(session.messages.texts(), QStringList());
    // Covers all screens without the space reserved for desktop panels. Part of the window has to
    // lie in it, so that the user can reach it.
    const QRect screen = QGuiApplication::primaryScreen()->availableVirtualGeometry();
    QVERIFY2(screen.intersects(session.window.frameGeometry()), "the window is off the screen");
    // The minimum size wins over the screen, so on a very small screen the window may be larger
    // than the space available.
    QVERIFY(session.window.frameGeometry().width() <= qMax(screen.width(), MinimumWindowWidth));
    QVERIFY(session.window.frameGeometry().height() <= qMax(screen.height(), MinimumWindowHeight));
}

// Files are replaced by way of temporary ones, which remain when a write is cut short. The start
// removes the old ones, and the two lists fix the pattern from both sides.
void TestAppWindow::staleTemporariesAreRemovedAtStart()
{
    FixtureFolder fixture;
    writeRecordsAndSettings(fixture, StoredSettings);
    // The pattern is a dot, the name of a file the program writes, ".tiveran-" and six letters or
    // digits.
    const QStringList stale = {".Journal.rec.tiveran-a1B2c3", ".Bkmarks.rec.tiveran-XyZ987",
                               ".Tiveran.ini.tiveran-Zz9999", ".Tree.tmp.tiveran-qwerty"};
    // A user's own copies and the names of other programs stay, however old.
    const QStringList kept = {".Journal.rec.tiveran-young1", "Bkmarks.rec.backup", "Tiveran.ini.backup",
                              "Journal.rec.a1B2c3", ".Notes.txt.tiveran-abcdef", ".Journal.rec.tiveran-a-b-c-",
                              "Journal.rec.tiveran-a1B2c3"};
    for (const QString& name : stale + kept) {
        fixture.writeText(name, "left by a write that was cut short\n");
        // Sets the files two days back. The one left out is new and could belong to a write still
        // going on in another window.
        if (name != ".Journal.rec.tiveran-young1")
            fixture.age(name, 2 * 24 * 3600);
    }
    WindowSession session(fixture);
    QVERIFY(session.show());
    for (const QString& name : stale)
        QVERIFY2(!QFileInfo::exists(fixture.filePath(name)), qPrintable(name));
    // The files to be kept matter most here: a pattern that is too wide would delete the user's
    // own copies.
    for (const QString& name : kept)
        QVERIFY2(QFileInfo::exists(fixture.filePath(name)), qPrintable(name));
}

namespace {

// Two book modules: a canonical Bible with an introduction and Genesis, and a New Testament that
// is not marked canonical.
void writeTwoBooks(const FixtureFolder& fixture)
{
    // Complete settings let the window start without a conversion message, so the tests can
    // compare the message list with what their own actions caused.
    fixture.writeCompleteSettings(QSize(900, 640));
    fixture.writeEmptyRecords();
    // Each numbered section describes one text file: [0] goes with 00.txt and [1] with 01.txt.
    // Parts is the number of chapters, marked <1>, <2> and so on in the text. The introduction has
    // no verse numbers and Genesis has, which the tests of the verse button rely on.
    fixture.writeBookModule(QStringLiteral("bible"),
                            QStringLiteral("[Data]\nTitle=Библия\nCanonicalBible=Y\n"
                                           "[0]\nName=Введение\nParts=1\n[1]\nName=Бытие\nParts=2\nNumber=01\n"),
                            {{"00.txt", "<1>\nО книге\n"},
                             {"01.txt", "<1>\n1 В начале сотворил Бог небо и землю.\n<2>\n1 Так совершены небо и земля.\n"}});
    // The CanonicalBible key is missing here, so the parallel passages page refuses this book; see
    // pageButtonPressSwitchesPage().
    fixture.writeBookModule(QStringLiteral("nt"), QStringLiteral("[Data]\nTitle=Новый Завет\n[0]\nName=Матфей\nParts=1\n"),
                            {{"00.txt", "<1>\nРодословие Иисуса Христа\n"}});
}

// Walks down from `node` as a screen reader does, checking on the way that every child names
// its parent and its index both ways; collects the widgets met.
void collectReachable(QAccessibleInterface* node, QSet<QObject*>& met, QStringList& inconsistent)
{
    // The node itself is not added to the set, just what lies below it, and it must not be null.
    for (int i = 0; i < node->childCount(); ++i) {
        QAccessibleInterface* child = node->child(i);
        // An interface may announce a child that it cannot supply; such a gap is passed over.
        if (!child)
            continue;
        // Screen readers move up and sideways as well as down. If a child names another parent or
        // has another index, they get lost, so the place is noted as parent name and position.
        if (child->parent() != node || node->indexOfChild(child) != i)
            inconsistent.append(QStringLiteral("%1 #%2").arg(node->text(QAccessible::Name)).arg(i));
        // Tabs and list entries need not be objects of their own. They are still walked through
        // but cannot be put in the set.
        if (child->object())
            met.insert(child->object());
        collectReachable(child, met, inconsistent);
    }
}

// Finds a tab of a page control by its spoken name. Returns null when there is none, so callers
// have to check. The control must have an accessibility interface.
QAccessibleInterface* pageTabNamed(QWidget* control, const QString& name)
{
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(control);
    for (int i = 0; i < list->childCount(); ++i) {
        QAccessibleInterface* tab = list->child(i);
        // The role is checked too, because the children of the control include views besides the
        // tabs, and a name alone could belong to one of those.
        if (tab->role() == QAccessible::PageTab && tab->text(QAccessible::Name) == name)
            return tab;
    }
    return nullptr;
}

// Controls by their object name; the page buttons have none and go by caption, the journal and
// bookmark tabs by their page control's name.
QString focusName(const QWidget* widget)
{
    // No focus at all is given a readable name, so that it shows up plainly in a failed
    // comparison.
    if (widget == nullptr)
        return QStringLiteral("(nothing)");
    // Inside a tab widget it is the inner tab bar that takes the focus, and it goes by the name of
    // the widget around it.
    if (qobject_cast<const QTabBar*>(widget))
        return widget->parentWidget()->objectName();
    // Buttons that have an object name keep it; the caption stands in where the name is empty.
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget); button && widget->objectName().isEmpty())
        return button->text();
    return widget->objectName();
}

// The reverse of focusName(): gives the widget that goes by this name, or null. Widgets that
// cannot take the focus are passed over, because the callers set it on the result.
QWidget* widgetNamed(TGlOkno& window, const QString& name)
{
    for (QWidget* widget : window.findChildren<QWidget*>()) {
        if (focusName(widget) == name && widget->focusPolicy() != Qt::NoFocus)
            return widget;
    }
    return nullptr;
}

}  // namespace

// Compares what a screen reader is told with the expected texts, in four groups: plain controls by
// name, status panels by name and description, drop-down lists, and fields whose description
// mentions the Enter key.
void TestAppWindow::controlsHaveRussianNames()
{
    FixtureFolder fixture;
    writeTwoBooks(fixture);
    WindowSession session(fixture);
    QVERIFY(session.show());
    TGlOkno& window = session.window;

    const QList<std::pair<QWidget*, QString>> named = {
        {window.OblTekKnig, "Текст книги"},          {window.OblSlovStat, "Статья словаря"},
        {window.OblRezPois, "Результаты поиска"},    {window.OblKom, "Комментарий"},
        {window.PerKnig, "Вкладки книг"},            {window.PerSlov, "Вкладки словарей"},
        {window.PerKom, "Вкладки комментариев"},     {window.SlovPoiskKomParMes, "Страницы левой панели"},
        {window.ZHurZak, "Журнал и закладки"},       {window.SpisSlov, "Слова словаря"},
        {window.OknoZapSlov, "Слово для поиска в словаре"},
        {window.OknoZapPois, "Слова для поиска"},    {window.SlovaCel, "Слова целиком"},
        {window.UchetReg, "С учетом регистра"},      {window.Nayti, "Найти"},
        {window.SpisParMest, "Параллельные места"},  {window.DrevPredKnig, "Содержание книги"},
        {window.VybStih, "Панель выбора стихов"},
        {window.SpisZHurZapis, "Журнал"},            {window.OknoVvImenZak, "Имя закладки"},
        {window.SozZak, "Добавить закладку"},        {window.UdalZak, "Удалить закладку"},
        {window.SpisZak, "Закладки"},                {window.OblProkIzob, "Просмотр рисунка"},
        {window.OblPokIzob, "Рисунок"},              {window.ZakIzob, "Закрыть рисунок"},
    };
    for (const auto& [widget, name] : named) {
        QAccessibleInterface* control = QAccessible::queryAccessibleInterface(widget);
        QVERIFY2(control, qPrintable(widget->objectName()));
        // The name is read through the accessibility interface, so it counts no matter whether it
        // was set explicitly or comes from the caption.
        QCOMPARE(control->text(QAccessible::Name), name);
    }
    // A status panel is read by what it shows; what it is for is its description.
    const QStringList panelPurposes = {"Количество слов в словаре", "Ход поиска и число найденных мест",
                                       "Свободная панель строки состояния"};
    for (int i = 0; i < 3; ++i) {
        // Each panel gets a different text, so a panel that reported a fixed name or its
        // neighbour's would fail.
        window.statusPanels[i]->setText(QStringLiteral("Найд. мест: %1").arg(i));
        QAccessibleInterface* panel = QAccessible::queryAccessibleInterface(window.statusPanels[i]);
        QCOMPARE(panel->text(QAccessible::Name), window.statusPanels[i]->text());
        QCOMPARE(panel->text(QAccessible::Description), panelPurposes[i]);
    }
    // On Linux Qt names a drop-down by its current entry; what the list is goes first in the
    // description.
    const QList<std::pair<QComboBox*, QString>> dropDowns = {
        {window.NachDiapPois, "Начало диапазона поиска"}, {window.KonDiapPois, "Конец диапазона поиска"},
        {window.SpisMatKnig, "Список книг"},             {window.SpisCHasMat, "Список глав"},
        {window.SpisStih, "Список стихов"},
    };
    for (const auto& [list, name] : dropDowns) {
        QAccessibleInterface* control = QAccessible::queryAccessibleInterface(list);
        QCOMPARE(control->role(), QAccessible::ComboBox);
        // The description may go on after the name, so its beginning is compared.
        QVERIFY2(control->text(QAccessible::Description).startsWith(name), qPrintable(list->objectName()));
        // The widget's own property still holds the name, so a platform that uses it reads the
        // same words.
        QCOMPARE(list->accessibleName(), name);
    }
    // Where Enter does more than the name tells, the description says it.
    for (QWidget* widget : std::initializer_list<QWidget*>{window.SpisSlov, window.OknoZapSlov, window.OknoZapPois,
                                                           window.SpisParMest, window.DrevPredKnig, window.SpisZHurZapis,
                                                           window.OknoVvImenZak, window.SpisZak}) {
        const QString description = QAccessible::queryAccessibleInterface(widget)->text(QAccessible::Description);
        QVERIFY2(description.contains(QStringLiteral("Enter")), qPrintable(widget->objectName()));
    }
}

// Having a name is of no use if a reader cannot get to the control. The tree is walked from the
// window and must contain the views that hold the content.
void TestAppWindow::viewsAreReachableFromTheWindow()
{
    FixtureFolder fixture;
    writeTwoBooks(fixture);
    WindowSession session(fixture);
    QVERIFY(session.show());
    TGlOkno& window = session.window;

    QSet<QObject*> met;
    QStringList inconsistent;
    collectReachable(QAccessible::queryAccessibleInterface(&window), met, inconsistent);
    // Checked first, since a broken link between parent and child would explain a view missing
    // below.
    QCOMPARE(inconsistent, QStringList());
    for (QWidget* view : std::initializer_list<QWidget*>{window.OblTekKnig, window.OblSlovStat, window.OblKom,
                                                         window.OblRezPois, window.SpisSlov, window.statusPanels[0],
                                                         window.statusPanels[1]})
        QVERIFY2(met.contains(view), qPrintable(view->objectName()));

    // The book text is read through the text interface.
    QAccessibleTextInterface* text = QAccessible::queryAccessibleInterface(window.OblTekKnig)->textInterface();
    QVERIFY(text);
    // The interface must deliver the whole text, from 0 to its own character count, exactly as the
    // view holds it.
    QCOMPARE(text->text(0, text->characterCount()), window.OblTekKnig->toPlainText());
}

// Checks texts that come from Qt itself, in standard dialogs and file lists, through the
// translators the program installs.
void TestAppWindow::qtTextsAreRussian()
{
    installRussianTranslations(*QCoreApplication::instance());
    // The translators belong to the application object and would outlive this test. Deleting them
    // takes them out of use, also when a check below returns early.
    const auto restore = qScopeGuard([] { qDeleteAll(QCoreApplication::instance()->findChildren<QTranslator*>()); });
    // Qt's own translation, then ours where Qt's has none.
    QCOMPARE(QCoreApplication::translate("QFileDialog", "Save As"), QStringLiteral("Сохранить как"));
    QCOMPARE(QCoreApplication::translate("QPrintDialog", "Print"), QStringLiteral("Печать"));
    // The third argument tells apart equal source texts in one context. Without it the translation
    // would not be found.
    QCOMPARE(QCoreApplication::translate("QAbstractFileIconProvider", "Folder", "All other platforms"),
             QStringLiteral("Папка"));
    // The placeholder is part of the source text, so the lookup comes first and the file type is
    // put in afterwards.
    QCOMPARE(QCoreApplication::translate("QAbstractFileIconProvider", "%1 File").arg("txt"),
             QStringLiteral("Файл txt"));
}

// Pressing a book tab through the accessibility interface leaves the window exactly as a mouse
// click on that tab does.
void TestAppWindow::bookTabPressActsAsClick()
{
    // Sums up what opening a book changes: the current book, the tab, the two lists, the text and
    // the journal. Two windows with equal summaries are in the same state as far as the user can
    // tell.
    const auto outcome = [](TGlOkno& window) {
        return QStringList{window.state.CurrentBook, QString::number(window.PerKnig->currentIndex()),
                           entries(window.SpisMatKnig).join(u'|'), entries(window.SpisCHasMat).join(u'|'),
                           window.OblTekKnig->wholeText(), entries(window.SpisZHurZapis).join(u'|')};
    };

    // Both windows get a folder of their own with the same books, so a file written by one cannot
    // influence the other.
    FixtureFolder pressed;
    writeTwoBooks(pressed);
    WindowSession reader(pressed);
    QVERIFY(reader.show());
    QAccessibleInterface* tabs = QAccessible::queryAccessibleInterface(reader.window.PerKnig);
    QCOMPARE(tabs->role(), QAccessible::PageTabList);
    // The two tabs come first, then the views the strip holds.
    QVERIFY(tabs->childCount() > 2);
    // The views follow directly after the two tabs, so a tab's index among the children is also
    // its index in the strip.
    QVERIFY(tabs->child(2)->role() != QAccessible::PageTab);
    QCOMPARE(tabs->child(0)->text(QAccessible::Name), QStringLiteral("Библия"));
    QCOMPARE(tabs->child(1)->text(QAccessible::Name), QStringLiteral("Новый Завет"));
    QVERIFY(tabs->child(0)->state().selected);
    QVERIFY(!tabs->child(1)->state().selected);
    // The action runs the handler at once, so the state can be read in the next line without
    // waiting.
    tabs->child(1)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QVERIFY(tabs->child(1)->state().selected);

    FixtureFolder clicked;
    writeTwoBooks(clicked);
    WindowSession mouse(clicked);
    QVERIFY(mouse.show());
    // The click goes to the middle of the second tab, through the normal mouse handling of the
    // strip.
    QTest::mouseClick(mouse.window.PerKnig, Qt::LeftButton, {}, mouse.window.PerKnig->tabRect(1).center());

    QCOMPARE(outcome(reader.window), outcome(mouse.window));
    // The two outcomes would also be equal if neither action did anything, so the new book is
    // checked by name and by its text.
    QCOMPARE(reader.window.state.CurrentBook, QStringLiteral("nt"));
    QVERIFY(reader.window.OblTekKnig->wholeText().startsWith(QStringLiteral("Родословие")));
    QCOMPARE(reader.messages.texts(), mouse.messages.texts());
}

// The book tab decides the outcome for the same button: book 0 is canonical, book 1 is not.
void TestAppWindow::pageButtonPressSwitchesPage_data()
{
    QTest::addColumn<int>("bookTab");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("page");
    QTest::addColumn<QStringList>("messages");

    QTest::newRow("search") << 0 << "Поиск" << int(SearchPage) << QStringList();
    QTest::newRow("parallel passages") << 0 << "Параллельные места" << int(ParallelPassagesPage) << QStringList();
    // The page's own handler runs, as after a click: it refuses a book that is not canonical.
    QTest::newRow("parallel passages refused") << 1 << "Параллельные места" << int(DictionariesPage)
                                               << QStringList{QStringLiteral(
                                                      "Выбранная книга не является Канонической Библией или ее частью.")};
}

// Presses a page button through the accessibility interface and checks page, messages and selected
// state together, so the button cannot claim a page that was not opened.
void TestAppWindow::pageButtonPressSwitchesPage()
{
    QFETCH(int, bookTab);
    QFETCH(QString, caption);
    QFETCH(int, page);
    QFETCH(QStringList, messages);
    FixtureFolder fixture;
    writeTwoBooks(fixture);
    WindowSession session(fixture);
    QVERIFY(session.show());
    openBookAt(session.window, bookTab);

    QAccessibleInterface* tab = pageTabNamed(session.window.SlovPoiskKomParMes, caption);
    QVERIFY(tab);
    // The window starts on the dictionaries page, so none of the tested buttons is selected
    // beforehand.
    QVERIFY(!tab->state().selected);
    tab->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(session.window.SlovPoiskKomParMes->currentIndex(), page);
    QCOMPARE(session.messages.texts(), messages);
    // In the refused row the page stays on the dictionaries, and the pressed button must not
    // remain marked as selected.
    QCOMPARE(bool(tab->state().selected), page != int(DictionariesPage));
}

// Each list gives the names in the order Tab reaches them. It ends with the first control of the
// next panel, so it also shows where Tab leaves the panel.
void TestAppWindow::tabWalksEachPanelInOrder_data()
{
    QTest::addColumn<int>("leftPage");
    QTest::addColumn<int>("rightPage");
    QTest::addColumn<int>("material");
    QTest::addColumn<QStringList>("walk");  // from the first control, Tab by Tab

    // Starts at the first page button and covers the row of buttons once; the other pages start at
    // their own first control.
    QTest::newRow("dictionaries page") << 0 << 0 << 0
        << QStringList{"Словари", "Поиск", "Комментарии", "Параллельные места", "PerSlov", "OblSlovStat",
                       "SpisSlov", "OknoZapSlov", "PerKnig"};
    QTest::newRow("search page") << 1 << 0 << 0
        << QStringList{"NachDiapPois", "KonDiapPois", "OknoZapPois", "SlovaCel", "UchetReg", "Nayti",
                       "OblRezPois", "PerKnig"};
    QTest::newRow("commentaries page") << 2 << 0 << 0 << QStringList{"PerKom", "OblKom", "PerKnig"};
    QTest::newRow("parallel passages page") << 3 << 0 << 0 << QStringList{"SpisParMest", "PerKnig"};
    // The verse button takes part only while a chapter with verse numbers is shown.
    QTest::newRow("book and journal") << 0 << 0 << 0
        << QStringList{"PerKnig", "OblTekKnig", "DrevPredKnig", "SpisMatKnig", "SpisCHasMat", "ZHurZak",
                       "SpisZHurZapis", "referenceBox", "Словари"};
    // Differs from the row above in the chosen material: with verses in the chapter, the verse
    // button comes between the chapter list and the journal tabs.
    QTest::newRow("chapter with verses") << 0 << 0 << 1
        << QStringList{"SpisCHasMat", "VybStih", "ZHurZak"};
    // The right panel shows its second page here. The walk ends at the first page button, so the
    // order closes into a ring.
    QTest::newRow("bookmarks") << 0 << 1 << 0
        << QStringList{"ZHurZak", "OknoVvImenZak", "SozZak", "UdalZak", "SpisZak", "referenceBox", "Словари"};
}

void TestAppWindow::tabWalksEachPanelInOrder()
{
    QFETCH(int, leftPage);
    QFETCH(int, rightPage);
    QFETCH(int, material);
    QFETCH(QStringList, walk);
    FixtureFolder fixture;
    writeTwoBooks(fixture);
    WindowSession session(fixture);
    // Key events follow the focus, and a window has to be active for its widgets to get it.
    QVERIFY(session.showActive());
    TGlOkno& window = session.window;
    window.SlovPoiskKomParMes->setCurrentIndex(leftPage);
    window.ZHurZak->setCurrentIndex(rightPage);
    // Chosen last, because the text on show decides whether the verse button can be reached.
    selectMaterial(window, material);

    QWidget* first = widgetNamed(window, walk.first());
    QVERIFY(first);
    // The focus starts on the first expected control. Its name is read back from the application,
    // so a control that passes the focus on is noticed.
    first->setFocus(Qt::TabFocusReason);
    QStringList walked{focusName(QApplication::focusWidget())};
    // Presses Tab as often as the list needs: 9 names take 8 presses, since the first is the
    // start.
    while (walked.size() < walk.size()) {
        // The key goes to the widget that has the focus now, not to the window, so a control that
        // swallows Tab would stop the walk and fail the test.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        walked.append(focusName(QApplication::focusWidget()));
    }
    QCOMPARE(walked, walk);
}

// Makes a row per control, together with the pages that have to be open for it to be visible. The
// control's name is also the row's name, so a failure tells at once which one it was.
void TestAppWindow::focusIsVisibleOnEveryControl_data()
{
    QTest::addColumn<int>("leftPage");
    QTest::addColumn<int>("rightPage");
    QTest::addColumn<QString>("control");

    const QList<std::pair<int, QStringList>> left = {
        {0, {"Словари", "PerSlov", "OblSlovStat", "SpisSlov", "OknoZapSlov"}},
        {1, {"NachDiapPois", "KonDiapPois", "OknoZapPois", "SlovaCel", "UchetReg", "Nayti", "OblRezPois"}},
        {2, {"PerKom", "OblKom"}},
        {3, {"SpisParMest"}},
    };
    for (const auto& [page, controls] : left) {
        for (const QString& control : controls)
            QTest::newRow(qPrintable(control)) << page << 0 << control;
    }
    // These controls are visible whatever the left page is, so page 0 stands in for any of them.
    for (const char* control : {"PerKnig", "OblTekKnig", "DrevPredKnig", "SpisMatKnig", "SpisCHasMat",
                                "VybStih", "ZHurZak", "SpisZHurZapis"})
        QTest::newRow(control) << 0 << 0 << QString::fromLatin1(control);
    // The bookmark controls lie on the second page of the right panel.
    for (const char* control : {"OknoVvImenZak", "SozZak", "UdalZak", "SpisZak"})
        QTest::newRow(control) << 0 << 1 << QString::fromLatin1(control);
}

// Every control looks different with the keyboard focus than without it.
void TestAppWindow::focusIsVisibleOnEveryControl()
{
    QFETCH(int, leftPage);
    QFETCH(int, rightPage);
    QFETCH(QString, control);
    FixtureFolder fixture;
    writeTwoBooks(fixture);
    WindowSession session(fixture);
    QVERIFY(session.showActive());
    TGlOkno& window = session.window;
    selectMaterial(window, 1);  // a chapter with verses, so the verse button is enabled
    window.SlovPoiskKomParMes->setCurrentIndex(leftPage);
    window.ZHurZak->setCurrentIndex(rightPage);
    QWidget* widget = widgetNamed(window, control);
    QVERIFY(widget && widget->isVisible() && widget->isEnabled());
    // The picture without focus needs the focus on some other widget. That is the book view,
    // except when the book view itself is tested.
    QWidget* elsewhere = widget == window.OblTekKnig ? static_cast<QWidget*>(window.SpisZHurZapis) : window.OblTekKnig;
    // Takes 3 pixels around the control as well, because a focus frame may be drawn outside its
    // edges.
    const QRect area = QRect(widget->mapTo(&window, QPoint(0, 0)), widget->size()).adjusted(-3, -3, 3, 3);

    // Focus cues show once the keyboard has moved the focus, as the first Tab press does.
    window.setAttribute(Qt::WA_KeyboardFocusChange);
    elsewhere->setFocus(Qt::TabFocusReason);
    // The focus must have arrived before the first picture is taken, or both pictures could show
    // the same state.
    QTRY_VERIFY(elsewhere->hasFocus());
    const QImage without = window.grab(area).toImage();
    widget->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(widget->hasFocus());
    // Repeated until the pictures differ, as the focus frame may be drawn after the focus has
    // arrived. A control without any visible cue fails when the time runs out.
    QTRY_VERIFY(window.grab(area).toImage() != without);
}

// Defines main() for this test program. The moc output is included below because the test class is
// declared in this .cpp file and not in a header.
QTEST_MAIN(TestAppWindow)
#include "test_app_window.moc"
