/*
 * Runs the main window and its settings dialog against a temporary folder and checks both what
 * they show and what they leave in the settings file. A typical test fills a fixture folder,
 * starts a Program on it, acts on the widgets, then compares the widgets, the recorded messages
 * and the file's contents. Font and colour dialogs are answered by DialogAnswers, so no real
 * dialog has to be operated. The file on disk is the link between two program runs: a test that
 * checks persistence closes one Program before it reads the file or starts the next. Helpers in
 * the unnamed namespace build the input files and judge how a view is formatted.
 */
#include "fixture_folder.h"
#include "window_session.h"

#include "app/main_window.h"
#include "app/options/options_dialog.h"
#include "app/settings_file.h"
#include "app/text_format.h"
#include "common/cp1251.h"
#include "common/ini_file.h"
#include "ui/dialog_seam.h"
#include "ui/multi_row_tab_strip.h"
#include "ui/rich_text_view.h"

#include <QAction>
#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QTabWidget>
#include <QTextBlock>
#include <QtTest>

namespace {

// A complete settings file; the window fits the offscreen screen.
const QString StoredSettings = QStringLiteral(
    "[MainWindow]\nTop=40\nLeft=50\nWidth=700\nHeight=500\nState=Normal\nPosition=Installed\n"
    "[Panels]\nLeft=250\nRight=180\nLeftLower=100\nRightLower=120\nLeftVisible=Y\n"
    "[Format]\n"
    "DictionariesFontType=DejaVu Serif\nDictionariesFontStyle=Bold\nDictionariesFontSize=14\n"
    "DictionariesFontColor=255\nDictionariesBackgroundColor=$00FF00\n"
    "BooksFontType=DejaVu Sans\nBooksFontStyle=Italic\nBooksFontSize=11\n"
    "BooksFontColor=0x800000\nBooksBackgroundColor=15463164\n"
    "CommentariesFontType=Liberation Serif\nCommentariesFontStyle=BoldItalic\nCommentariesFontSize=10\n"
    "CommentariesFontColor=0\nCommentariesBackgroundColor=13421772\n"
    "[Dictionaries]\nSelected=\nCasualWord=Y\n"
    "[Commentaries]\nSelected=\n");

// What the close alone writes: no Format section, no CasualWord.
const QString ClosedOnlySettings = QStringLiteral(
    "[MainWindow]\nTop=40\nLeft=50\nWidth=700\nHeight=500\nState=Normal\nPosition=Installed\n"
    "[Panels]\nLeft=250\nRight=180\nLeftLower=100\nRightLower=120\nLeftVisible=Y\n"
    "[Dictionaries]\nSelected=\n"
    "[Commentaries]\nSelected=\n");

// Both the fixture writers and the checks use this name, relative to the fixture folder.
const QString Ini = QStringLiteral("Tiveran.ini");

// Kept apart from the settings writer so that a test can start with empty record files and either
// no settings file or a folder in its place.
void writeRecords(const FixtureFolder& fixture)
{
    fixture.writeText(QStringLiteral("Journal.rec"), QString());
    fixture.writeText(QStringLiteral("Bkmarks.rec"), QString());
}

// Empty record files and the settings file, each change (section, key, value) made in place.
void writeRecordsAndSettings(const FixtureFolder& fixture, const QString& text,
                             const QList<QStringList>& changes = {})
{
    // The changes must hold three strings each, since they are read by index 0, 1 and 2. They are
    // applied in list order, so a later change to the same key works on the result of the earlier
    // one.
    writeRecords(fixture);
    fixture.writeText(Ini, text);
    // The text is read back as bytes because iniWithValue edits the encoded file. The changes
    // therefore act on exactly what writeText stored, and the lines they don't touch keep their
    // notation.
    QByteArray bytes = fixture.readBytes(Ini);
    for (const QStringList& change : changes)
        bytes = iniWithValue(bytes, change[0], change[1], change[2]);
    fixture.writeBytes(Ini, bytes);
}

// One book with a single chapter in two parts. The number in the section name [0] matches the text
// file 00.txt, and Parts=2 matches the markers <1> and <2> in it. A test that needs text to be
// drawn again looks for the first part's sentence.
void writeBook(const FixtureFolder& fixture)
{
    fixture.writeText(QStringLiteral("Books/kniga/kniga.ini"),
                      QStringLiteral("[Data]\nTitle=Книга\n[0]\nName=Начало\nParts=2\n"));
    fixture.writeText(QStringLiteral("Books/kniga/00.txt"),
                      QStringLiteral("<1>\nПервая часть.\n<2>\nВторая часть.\n"));
}

// The window and its settings dialog, started in a fixture folder as the program starts them.
class Program final {
public:
    // Hands the window the dialog that its settings command is expected to show. The pointer can
    // be set here because the members below are initialised before the constructor body runs.
    explicit Program(const FixtureFolder& fixture) : windowSession_(fixture) { window.OknoNas = options; }

    // True means that the window came up, not that the start was free of errors. Tests with bad
    // settings also expect true and look for the failure in messages.
    bool start() { return windowSession_.show(); }

    // Uses show() rather than a modal run, so control returns to the test while the dialog is
    // open. Opening also loads the stored values: a conversion error can be recorded here, and a
    // second call discards choices left from the first.
    bool openOptions()
    {
        options->show();
        // Mouse clicks and focus checks need a window that is really on screen, so the caller must
        // verify this result before using the dialog.
        return QTest::qWaitForWindowExposed(options);
    }

private:
    // Must stay the first member. Members are initialised in declaration order, and the two
    // references and the dialog below are built from it.
    WindowSession windowSession_;

public:
    // Refers into the session, so it includes messages from the start-up. Tests that look at a
    // later step call clear() first.
    MessageRecorder& messages = windowSession_.messages;
    TGlOkno& window = windowSession_.window;
    TOknoNas* options = new TOknoNas(&window);  // owned by the window
};

// Answers the font and colour dialogs by name (no answer: the user cancels) and records what
// each showed when it was run.
class DialogAnswers final {
public:
    // Puts its own functions in place of the current presenters and remembers the old ones. Create
    // it before the first font or colour button is pressed. The functions capture this, so the
    // object must stay alive and at one address while they are installed.
    DialogAnswers()
    {
        previousFont_ = setFontDialogPresenter([this](const FontDialogRequest& request) {
            // Recorded before the answer is looked up, so a cancelled dialog is recorded too. A
            // second run under the same name replaces the first record.
            fontShown.insert(request.name, request.current);
            // For a name without an entry, QHash::value gives a default optional, which is empty
            // and stands for cancelling. A test therefore lists just the dialogs it wants
            // accepted.
            return fontAnswers.value(request.name);
        });
        previousColor_ = setColorDialogPresenter([this](const ColorDialogRequest& request) {
            colorShown.insert(request.name, request.current);
            return colorAnswers.value(request.name);
        });
    }

    // Puts the earlier presenters back, so that later tests don't call into a destroyed object.
    ~DialogAnswers()
    {
        setFontDialogPresenter(previousFont_);
        setColorDialogPresenter(previousColor_);
    }

    // A copy would restore the presenters a second time, while the installed functions would still
    // point at the first object.
    DialogAnswers(const DialogAnswers&) = delete;
    DialogAnswers& operator=(const DialogAnswers&) = delete;

    // Keyed by the dialog's name, for example DialSHrSlov. Filled by the test before the button is
    // pressed.
    QHash<QString, std::optional<FontChoice>> fontAnswers;
    QHash<QString, std::optional<QColor>> colorAnswers;
    // What the dialog was opened with, not what was chosen. This is how a test sees which stored
    // values reached the dialog.
    QHash<QString, FontChoice> fontShown;
    QHash<QString, QColor> colorShown;

private:
    FontDialogPresenter previousFont_;
    ColorDialogPresenter previousColor_;
};

// Builds the answer for a font dialog. The style flags default to false, so a call with family,
// size and colour alone means a regular font.
FontChoice fontChoice(const QString& family, int size, const QColor& color, bool bold = false,
                      bool italic = false, bool underline = false, bool strikeOut = false)
{
    QFont font(family, size);
    font.setBold(bold);
    font.setItalic(italic);
    font.setUnderline(underline);
    font.setStrikeOut(strikeOut);
    return FontChoice{font, color};
}

// Reads and parses the file anew at every call, so it shows what is on disk at that moment and not
// what the window holds in memory.
QString storedValue(const FixtureFolder& fixture, const QString& section, const QString& key)
{
    return IniFile::fromBytes(fixture.readBytes(Ini)).value(section, key);
}

// Not formatted: the view still has the font and colours it was created with.
bool untouched(const RichTextView* view)
{
    // Qt sets these two attributes when a widget is given its own font or palette. Either one
    // alone makes the result false, so a view that got its font but not its colours no longer
    // counts as untouched.
    return !view->testAttribute(Qt::WA_SetFont) && !view->testAttribute(Qt::WA_SetPalette);
}

// Compares the view's own font and palette, not the character formats inside its document. Styled
// text is checked separately in applyingAgainOverwritesStyledText.
bool formattedAs(const RichTextView* view, const QString& family, int size, bool bold, bool italic,
                 const QColor& text, const QColor& background)
{
    const QFont font = view->font();
    // The size is compared in points. pointSize() gives -1 for a font whose size was set in
    // pixels, so such a font fails here.
    return font.family() == family && font.pointSize() == size && font.bold() == bold && font.italic() == italic
           && view->palette().color(QPalette::Text) == text && view->palette().color(QPalette::Base) == background;
}

// The full size of the primary screen, without taking off any reserved area. The centred positions
// stored at close are computed from it.
QSize primaryScreenSize()
{
    return QGuiApplication::primaryScreen()->geometry().size();
}

// The message for a number that is empty in the settings file, as happens when the Format section
// is absent.
const QString ConversionErrorOfEmpty = QStringLiteral("'' is not a valid integer value.");

} // namespace

// Qt Test runs the private slots in declaration order. A slot ending in _data runs before its
// partner and gives the rows for which the partner is repeated. The class has no fields, so tests
// share no state through it, and those that start the program make their own fixture folder.
class TestSettingsWindow final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Start-up and close.
    void startUpAppliesStoredSettings();
    // The stored text must come back whole, including the Format section, which a close has to
    // leave as it was.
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
    // Works on a view alone, without a fixture or a window.
    void applyingAgainOverwritesStyledText();

    // Settings dialog.
    void dialogLayoutAndKeyboard();
    void settingsCommandShowsTheDialogModally();
    void dialogsShowTheStoredFormat();
    void okWithoutChangesWritesBackTheStoredText();
    void fontChoiceStyleNames_data();
    void fontChoiceStyleNames();
    void cancelledChoicesChangeNothing();
    void closingWithoutOkWritesNothing_data();
    void closingWithoutOkWritesNothing();
    void casualWordCheckBox_data();
    void casualWordCheckBox();
    void noFormatSection_data();
    void noFormatSection();
    void failedWriteKeepsTheDialogOpen();
};

void TestSettingsWindow::startUpAppliesStoredSettings()
{
    // Declared before the Program, here and in the other tests, so that it is destroyed after it
    // and the folder outlives the window that uses it.
    FixtureFolder fixture;
    writeRecordsAndSettings(fixture, StoredSettings);
    Program program(fixture);
    QVERIFY(program.start());
    const TGlOkno& window = program.window;

    QCOMPARE(program.messages.texts(), QStringList());
    // QRect takes x before y, so Left=50 comes first and Top=40 second. The stored numbers
    // describe the window with its frame, which is why frameGeometry() is compared.
    QCOMPARE(window.frameGeometry(), QRect(50, 40, 700, 500));
    QVERIFY(window.LevPan->isVisible());
    QCOMPARE(window.LevPan->width(), 250);
    QCOMPARE(window.PravPan->width(), 180);
    QCOMPARE(window.LevNizhPan->height(), 100);
    QCOMPARE(window.ZHurZak->height(), 120);
    // Stored colours keep red in the lowest byte. 255 is 0x0000FF and gives red 255, and $00FF00
    // has its middle byte set and gives green 255.
    QVERIFY(formattedAs(window.OblSlovStat, QStringLiteral("DejaVu Serif"), 14, true, false, QColor(255, 0, 0),
                        QColor(0, 255, 0)));
    // 0x800000 has only the highest byte set, so it is blue 128. 15463164 is 0xEBF2FC, read from
    // the low end as red 0xFC = 252, green 0xF2 = 242 and blue 0xEB = 235.
    QVERIFY(formattedAs(window.OblTekKnig, QStringLiteral("DejaVu Sans"), 11, false, true, QColor(0, 0, 128),
                        QColor(252, 242, 235)));
    // BoldItalic has to set both flags. 13421772 is 0xCCCCCC, so the three parts are all 204.
    QVERIFY(formattedAs(window.OblKom, QStringLiteral("Liberation Serif"), 10, true, true, QColor(0, 0, 0),
                        QColor(204, 204, 204)));
}

void TestSettingsWindow::closeWritesBackWhatWasApplied()
{
    FixtureFolder fixture;
    writeRecordsAndSettings(fixture, StoredSettings);
    // Taken after the fixture has written the file and before the program runs, so it is the exact
    // input of the first start.
    const QByteArray before = fixture.readBytes(Ini);
    {
        // The inner block destroys the first window before the file is compared and before a
        // second one starts in the same folder.
        Program program(fixture);
        QVERIFY(program.start());
        QVERIFY(program.window.close());
        QCOMPARE(program.messages.texts(), QStringList());
    }
    // Compared as decoded text, so that a failure prints readable lines. Equality also means that
    // the colours kept their notation: $00FF00 must not come back as a decimal number.
    QCOMPARE(fixture.readText(Ini), fromCp1251(before));

    // The next start opens where the last one closed.
    Program again(fixture);
    QVERIFY(again.start());
    QCOMPARE(again.window.frameGeometry(), QRect(50, 40, 700, 500));
}

void TestSettingsWindow::failedStartUps_data()
{
    QTest::addColumn<QString>("settings");
    QTest::addColumn<QList<QStringList>>("changes");
    QTest::addColumn<QString>("message");
    // Counts the views that are formatted completely before the error. Formats are applied in the
    // order dictionaries, books, commentaries, and the first error ends the work.
    QTest::addColumn<int>("formattedViews");

    // Without a Format section the first size is empty, so the conversion fails at the
    // dictionaries and no view is formatted.
    QTest::newRow("file written by the close only")
        << ClosedOnlySettings << QList<QStringList>{} << ConversionErrorOfEmpty << 0;
    // The dictionaries are done when the book size fails, which gives 1. The whole string has to
    // be a number: the leading 12 isn't accepted on its own.
    QTest::newRow("a unit after the book size")
        << StoredSettings << QList<QStringList>{{"Format", "BooksFontSize", "12pt"}}
        << QStringLiteral("'12pt' is not a valid integer value.") << 1;
    // Two views are complete and the third fails at its last value, after its font was set. This
    // is the row with a half-formatted view.
    QTest::newRow("bad commentary background")
        << StoredSettings << QList<QStringList>{{"Format", "CommentariesBackgroundColor", "white"}}
        << QStringLiteral("'white' is not a valid integer value.") << 2;
}

void TestSettingsWindow::failedStartUps()
{
    QFETCH(QString, settings);
    QFETCH(QList<QStringList>, changes);
    QFETCH(QString, message);
    QFETCH(int, formattedViews);

    FixtureFolder fixture;
    writeRecordsAndSettings(fixture, settings, changes);
    Program program(fixture);
    QVERIFY(program.start());
    const TGlOkno& window = program.window;

    // A list of exactly one message. An error in one group must not be followed by errors from the
    // groups after it.
    QCOMPARE(program.messages.texts(), QStringList{message});
    // Placement and panels come before the formats, so they hold.
    QCOMPARE(window.frameGeometry(), QRect(50, 40, 700, 500));
    QCOMPARE(window.LevPan->width(), 250);
    QCOMPARE(window.ZHurZak->height(), 120);

    // With formattedViews 1, the first check expects a formatted view and the second an untouched
    // one. The size is thus converted before the view's font or palette is changed.
    QCOMPARE(!untouched(window.OblSlovStat), formattedViews >= 1);
    QCOMPARE(!untouched(window.OblTekKnig), formattedViews >= 2);
    if (formattedViews == 2) {
        // The failing view got its font; only the background is missing.
        QCOMPARE(window.OblKom->font().family(), QStringLiteral("Liberation Serif"));
        // The background still equals the application's default, because the bad value was met
        // before a new one was set.
        QCOMPARE(window.OblKom->palette().color(QPalette::Base), QApplication::palette().color(QPalette::Base));
    } else {
        QVERIFY(untouched(window.OblKom));
    }
}

void TestSettingsWindow::noFileStartsAtInitialBoundsAndCloseCreatesTheFile()
{
    FixtureFolder fixture;
    // Just the record files. The missing settings file is the case under test.
    writeRecords(fixture);
    {
        Program program(fixture);
        QVERIFY(program.start());
        const TGlOkno& window = program.window;
        // A missing file acts like one with empty values: the formats report an empty number,
        // while the placement reports nothing.
        QCOMPARE(program.messages.texts(), QStringList{ConversionErrorOfEmpty});
        // geometry() leaves out the frame, unlike the checks for stored placement. 584 by 402 is
        // also the size that the centred placement uses.
        QCOMPARE(window.geometry(), QRect(192, 107, 584, 402));
        QVERIFY(window.LevPan->isVisible());
        QVERIFY(untouched(window.OblSlovStat));
        QVERIFY(untouched(window.OblTekKnig));
        QVERIFY(untouched(window.OblKom));
        // Drops the expected start-up error, so that the check after closing sees what the close
        // itself reports.
        program.messages.clear();
        QVERIFY(program.window.close());
        QCOMPARE(program.messages.texts(), QStringList());
    }

    // Splitting at CR LF also checks the line ends. With plain LF the file would stay one long
    // item and the comparison below would fail.
    const QStringList lines = fixture.readText(Ini).split(QStringLiteral("\r\n"));
    QStringList keys;
    for (const QString& line : lines)
        keys << line.section(u'=', 0, 0);
    // Checks order as well as presence. The empty last item means that the file ends with a line
    // break. Format and CasualWord must be absent, since the close doesn't write them.
    QCOMPARE(keys, (QStringList{"[MainWindow]", "Top", "Left", "Width", "Height", "State", "Position", "[Panels]",
                                "Left", "Right", "LeftLower", "RightLower", "LeftVisible", "[Dictionaries]",
                                "Selected", "[Commentaries]", "Selected", ""}));
    QCOMPARE(storedValue(fixture, "MainWindow", "State"), QStringLiteral("Normal"));
    QCOMPARE(storedValue(fixture, "Panels", "LeftVisible"), QStringLiteral("Y"));
    // The panel was never resized, so its width at the start is stored. 218 is also the smallest
    // width that a stored value can give.
    QCOMPARE(storedValue(fixture, "Panels", "Left"), QStringLiteral("218"));
}

void TestSettingsWindow::leftPanelFlagAndMinimumWidth_data()
{
    QTest::addColumn<QString>("flag");
    QTest::addColumn<bool>("visible");

    QTest::newRow("Y") << QStringLiteral("Y") << true;
    // The flag is case-sensitive: anything but a capital Y hides the panel.
    QTest::newRow("y") << QStringLiteral("y") << false;
    QTest::newRow("N") << QStringLiteral("N") << false;
    QTest::newRow("empty") << QString() << false;
}

void TestSettingsWindow::leftPanelFlagAndMinimumWidth()
{
    QFETCH(QString, flag);
    QFETCH(bool, visible);

    FixtureFolder fixture;
    // The width of 100 is below the minimum in every row, so each one checks the flag and the
    // minimum together.
    writeRecordsAndSettings(fixture, StoredSettings, {{"Panels", "LeftVisible", flag}, {"Panels", "Left", "100"}});
    {
        Program program(fixture);
        QVERIFY(program.start());
        QCOMPARE(program.window.LevPan->isVisible(), visible);
        if (visible)
            QCOMPARE(program.window.LevPan->width(), 218);
        QVERIFY(program.window.close());
        QCOMPARE(program.messages.texts(), QStringList());
    }
    // The close writes Y or N, so the stored "y" and the empty flag both come back as N.
    QCOMPARE(storedValue(fixture, "Panels", "LeftVisible"), visible ? QStringLiteral("Y") : QStringLiteral("N"));
    // Holds for the hidden panel too: 100 is raised to 218 even when the panel isn't shown, and
    // the raised value is stored.
    QCOMPARE(storedValue(fixture, "Panels", "Left"), QStringLiteral("218"));
}

void TestSettingsWindow::hiddenLeftPanelKeepsItsLastWidth()
{
    FixtureFolder fixture;
    // 300 is above the minimum of 218, so it is applied unchanged and can be told apart from the
    // default.
    writeRecordsAndSettings(fixture, StoredSettings, {{"Panels", "Left", "300"}});
    {
        Program program(fixture);
        QVERIFY(program.start());
        TGlOkno& window = program.window;
        QCOMPARE(window.LevPan->width(), 300);
        // The action toggles the panel. It is visible here, so this hides it, and the same call in
        // the last part of the test shows it again.
        window.PokSpLevPan->trigger();
        QVERIFY(!window.LevPan->isVisible());
        // The window is resized while the panel is hidden, so that the layout runs without it. The
        // remembered width must not be taken from the panel in that state.
        window.resize(760, 520);
        // A resize may arrive through the event loop, so the check retries until the size is
        // reached.
        QTRY_COMPARE(window.size(), QSize(760, 520));
        QVERIFY(window.close());
    }
    QCOMPARE(storedValue(fixture, "Panels", "LeftVisible"), QStringLiteral("N"));
    QCOMPARE(storedValue(fixture, "Panels", "Left"), QStringLiteral("300"));

    // Hidden from the start: the stored width is kept, and given back when the panel is shown.
    {
        // This start reads LeftVisible=N from the close above. Closing again at once shows that
        // 300 survives a run in which the panel was never shown.
        Program program(fixture);
        QVERIFY(program.start());
        TGlOkno& window = program.window;
        QVERIFY(!window.LevPan->isVisible());
        QVERIFY(window.close());
    }
    QCOMPARE(storedValue(fixture, "Panels", "Left"), QStringLiteral("300"));
    Program program(fixture);
    QVERIFY(program.start());
    program.window.PokSpLevPan->trigger();
    // The layout gives the panel its width after the action returns, hence the retry.
    QTRY_COMPARE(program.window.LevPan->width(), 300);
}

void TestSettingsWindow::maximizedState_data()
{
    QTest::addColumn<QString>("state");
    QTest::addColumn<bool>("maximized");

    QTest::newRow("Maximized") << QStringLiteral("Maximized") << true;
    // The state is case-sensitive too. In lower case it counts as a normal start, and the close
    // then writes Normal.
    QTest::newRow("lower case") << QStringLiteral("maximized") << false;
}

void TestSettingsWindow::maximizedState()
{
    QFETCH(QString, state);
    QFETCH(bool, maximized);

    FixtureFolder fixture;
    // A maximized start does not convert the four numbers, so a bad one raises nothing.
    const QString top = maximized ? QStringLiteral("top") : QStringLiteral("40");
    // In the maximized row Top is the word "top". The check for no messages after the close would
    // catch any attempt to convert it.
    writeRecordsAndSettings(fixture, StoredSettings, {{"MainWindow", "State", state}, {"MainWindow", "Top", top}});
    {
        Program program(fixture);
        QVERIFY(program.start());
        // The window system may report the maximized state late, so this waits for it.
        QTRY_COMPARE(program.window.isMaximized(), maximized);
        if (!maximized)
            QCOMPARE(program.window.frameGeometry(), QRect(50, 40, 700, 500));
        QVERIFY(program.window.close());
        QCOMPARE(program.messages.texts(), QStringList());
    }
    const QSize screen = primaryScreenSize();
    QCOMPARE(storedValue(fixture, "MainWindow", "State"), maximized ? QStringLiteral("Maximized") : QStringLiteral("Normal"));
    if (maximized) {
        // A maximized window stores neither its large size nor its old place, but the minimum size
        // in the middle of the screen. On a screen 800 wide, Left would be (800 - 584) / 2 = 108.
        QCOMPARE(storedValue(fixture, "MainWindow", "Position"), QStringLiteral("DesktopCenter"));
        QCOMPARE(storedValue(fixture, "MainWindow", "Left"), QString::number((screen.width() - 584) / 2));
        QCOMPARE(storedValue(fixture, "MainWindow", "Top"), QString::number((screen.height() - 402) / 2));
        QCOMPARE(storedValue(fixture, "MainWindow", "Width"), QStringLiteral("584"));
        QCOMPARE(storedValue(fixture, "MainWindow", "Height"), QStringLiteral("402"));
    } else {
        QCOMPARE(storedValue(fixture, "MainWindow", "Position"), QStringLiteral("Installed"));
    }
}

void TestSettingsWindow::desktopCenterOpensAtMinimumSizeCentred()
{
    FixtureFolder fixture;
    // Top and Width hold text that can't be converted. With DesktopCenter the four numbers aren't
    // read, so the start must stay without messages.
    writeRecordsAndSettings(fixture, StoredSettings,
                  {{"MainWindow", "Position", "DesktopCenter"}, {"MainWindow", "Top", "x"}, {"MainWindow", "Width", ""}});
    Program program(fixture);
    QVERIFY(program.start());
    const TGlOkno& window = program.window;
    QCOMPARE(program.messages.texts(), QStringList());
    QCOMPARE(window.size(), QSize(584, 402));
    // The start centres on the whole virtual desktop, while the close computes its position from
    // the primary screen. With one screen the two sizes agree, with several they can differ.
    const QSize desktop = QGuiApplication::primaryScreen()->virtualGeometry().size();
    const QRect frame = window.frameGeometry();
    // The frame is what gets centred. Using the client size of 584 by 402 here would be wrong
    // wherever the window has a border or a title bar.
    QCOMPARE(frame.topLeft(), QPoint((desktop.width() - frame.width()) / 2, (desktop.height() - frame.height()) / 2));
}

void TestSettingsWindow::windowOffScreenIsStoredCentred()
{
    FixtureFolder fixture;
    writeRecordsAndSettings(fixture, StoredSettings);
    {
        Program program(fixture);
        QVERIFY(program.start());
        // 20 pixels past the left edge are enough. The window is still mostly visible, yet its
        // position isn't kept.
        program.window.move(-20, 40);
        QTRY_COMPARE(program.window.frameGeometry().left(), -20);
        QVERIFY(program.window.close());
    }
    const QSize screen = primaryScreenSize();
    // The file said Installed before, so the close has changed the mode. The next start will
    // centre the window instead of opening it past the edge.
    QCOMPARE(storedValue(fixture, "MainWindow", "Position"), QStringLiteral("DesktopCenter"));
    QCOMPARE(storedValue(fixture, "MainWindow", "Left"), QString::number((screen.width() - 584) / 2));
    QCOMPARE(storedValue(fixture, "MainWindow", "Top"), QString::number((screen.height() - 402) / 2));
    QCOMPARE(storedValue(fixture, "MainWindow", "Width"), QStringLiteral("584"));
    QCOMPARE(storedValue(fixture, "MainWindow", "Height"), QStringLiteral("402"));
    QCOMPARE(storedValue(fixture, "MainWindow", "State"), QStringLiteral("Normal"));
}

void TestSettingsWindow::selectedTabsAreStored()
{
    FixtureFolder fixture;
    // The random word at start-up is switched off, so that the dictionary tab is chosen by the
    // test alone.
    writeRecordsAndSettings(fixture, StoredSettings, {{"Dictionaries", "CasualWord", "N"}});
    // The stored value is the module's title, which serves as the tab caption, not its short name
    // such as alpha or beta.
    fixture.writeModuleTitle(QStringLiteral("Dic/"), QStringLiteral("alpha"), QStringLiteral("Первый словарь"));
    fixture.writeModuleTitle(QStringLiteral("Dic/"), QStringLiteral("beta"), QStringLiteral("Второй словарь"));
    fixture.writeModuleTitle(QStringLiteral("Comment/"), QStringLiteral("tolk"), QStringLiteral("Толкования"));
    {
        Program program(fixture);
        QVERIFY(program.start());
        // Looked up by caption, so the test doesn't depend on the order in which the modules were
        // found.
        program.window.PerSlov->setCurrentIndex(program.window.PerSlov->indexOfCaption(QStringLiteral("Второй словарь")));
        QVERIFY(program.window.close());
    }
    QCOMPARE(storedValue(fixture, "Dictionaries", "Selected"), QStringLiteral("Второй словарь"));
    // The test never selects this tab. The single commentary is current by itself, and its title
    // replaces the empty stored value.
    QCOMPARE(storedValue(fixture, "Commentaries", "Selected"), QStringLiteral("Толкования"));
}

void TestSettingsWindow::unwritableFileDoesNotStopClosing()
{
    FixtureFolder fixture;
    writeRecords(fixture);
    // A folder with the settings file's name makes the write fail without changing any
    // permissions.
    fixture.makeFolder(Ini);
    Program program(fixture);
    QVERIFY(program.start());
    // The start already reports errors because there are no settings to read. They are dropped so
    // that just the failed write is compared.
    program.messages.clear();
    // close() must still return true: the failed write is reported but must not keep the window
    // open.
    QVERIFY(program.window.close());
    QVERIFY(!program.window.isVisible());
    QCOMPARE(program.messages.texts(),
             QStringList{QStringLiteral("Unable to write to ") + QDir::toNativeSeparators(fixture.filePath(Ini))
                         + QLatin1Char('.')});
}

void TestSettingsWindow::storedColours_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QColor>("expected");

    // System colours depend on the platform, so the expected values come from the current palette
    // and not from fixed numbers.
    const QPalette palette = QGuiApplication::palette();
    QTest::newRow("decimal red") << QStringLiteral("255") << QColor(255, 0, 0);
    QTest::newRow("hexadecimal blue") << QStringLiteral("$FF0000") << QColor(0, 0, 255);
    QTest::newRow("0x green") << QStringLiteral("0x00FF00") << QColor(0, 255, 0);
    // A system colour is stored as a negative decimal: int(0xFF000005) is -16777211. The low byte,
    // 5 here, is the index that picks the palette role.
    QTest::newRow("system window") << QString::number(int(0xFF000005)) << palette.color(QPalette::Base);
    QTest::newRow("system window text") << QString::number(int(0xFF000008)) << palette.color(QPalette::Text);
    QTest::newRow("system button face") << QString::number(int(0xFF00000F)) << palette.color(QPalette::Button);
    // The top byte is 0x80 here instead of 0xFF. Both forms must be understood as a system index.
    QTest::newRow("system highlight") << QString::number(int(0x8000000D)) << palette.color(QPalette::Highlight);
    // An index without a known role gives Base, the role that the test passes as the second
    // argument.
    QTest::newRow("unknown system index") << QString::number(int(0xFF000019)) << palette.color(QPalette::Base);
}

void TestSettingsWindow::storedColours()
{
    QFETCH(QString, stored);
    QFETCH(QColor, expected);
    QCOMPARE(storedColor(stored, QPalette::Base), expected);
}

void TestSettingsWindow::applyingAgainOverwritesStyledText()
{
    RichTextView view;
    view.setPlainText(QStringLiteral("1 Первый стих"));
    QTextCursor number(view.document());
    // The cursor starts at 0, so keeping the anchor and moving to 1 selects the first character,
    // the verse number.
    number.setPosition(1, QTextCursor::KeepAnchor);
    QTextCharFormat verse;
    verse.setForeground(QColor(0, 0, 255));
    verse.setFontUnderline(true);
    // Puts the colour and the underline on the characters themselves. Formatting the widget alone
    // would leave them there, because character formats win over the widget's font and palette.
    number.mergeCharFormat(verse);

    // The values are strings in the order family, style, size, text colour, background, as they
    // stand in the settings file. 16777215 is 0xFFFFFF, white.
    ApplyTextFormat(&view, TextFormat{QStringLiteral("DejaVu Serif"), QStringLiteral("Bold"), QStringLiteral("13"),
                                      QStringLiteral("0"), QStringLiteral("16777215")});

    // The first fragment of the first block holds the character that was styled, so a leftover
    // would show here.
    const QTextCharFormat first = view.document()->begin().begin().fragment().charFormat();
    QCOMPARE(first.fontUnderline(), false);
    QCOMPARE(first.foreground().color(), QColor(0, 0, 0));
    QCOMPARE(first.fontPointSize(), 13.0);
    QCOMPARE(first.fontWeight(), int(QFont::Bold));
    QVERIFY(first.fontFamilies().toStringList().contains(QStringLiteral("DejaVu Serif")));
    // Applying a format works on the whole text, yet it must leave no selection in the view and
    // must not move its cursor.
    QCOMPARE(view.textCursor().position(), 0);
    QVERIFY(!view.textCursor().hasSelection());
}

void TestSettingsWindow::dialogLayoutAndKeyboard()
{
    FixtureFolder fixture;
    writeRecordsAndSettings(fixture, StoredSettings);
    Program program(fixture);
    QVERIFY(program.start());
    TOknoNas& dialog = *program.options;
    QVERIFY(program.openOptions());

    QCOMPARE(dialog.windowTitle(), QStringLiteral("Настройки"));
    QCOMPARE(dialog.frameGeometry().size(), QSize(267, 310));
    // Equal limits mean that the user can't resize the dialog.
    QCOMPARE(dialog.minimumSize(), dialog.maximumSize());
    QCOMPARE(dialog.PerNas->count(), 2);
    QCOMPARE(dialog.PerNas->tabText(0), QStringLiteral("Формат"));
    QCOMPARE(dialog.PerNas->tabText(1), QStringLiteral("Словари"));
    QCOMPARE(dialog.PerNas->currentIndex(), 0);
    QCOMPARE(dialog.OK->text(), QStringLiteral("ОК"));
    QCOMPARE(dialog.Otm->text(), QStringLiteral("Отмена"));
    QCOMPARE(dialog.ForKom->title(), QStringLiteral(" Комментарии "));
    QCOMPARE(dialog.SluchSlovo->text(), QStringLiteral("Случайное слово при запуске"));
    for (const char* name : {"PerNas", "OblNasFor", "ForSlov", "ForKnig", "ForKom", "KnopSHrSlov", "KnopSHrKnig",
                             "KnopSHrKom", "KnopFonSlov", "KnopFonKnig", "KnopFonKom", "OblNasSlov", "SluchSlovo",
                             "OK", "Otm"})
        QVERIFY2(dialog.findChild<QWidget*>(QLatin1String(name)), name);
    // Both buttons lie inside the client area, to the right of and below the pages.
    const QRect client = dialog.rect();
    QVERIFY(client.contains(dialog.OK->geometry()) && client.contains(dialog.Otm->geometry()));
    QVERIFY(dialog.OK->geometry().top() > dialog.PerNas->geometry().bottom());
    QVERIFY(dialog.OK->geometry().right() < dialog.Otm->geometry().left());
    // Nothing on the pages is cut off.
    for (const QGroupBox* group : {dialog.ForSlov, dialog.ForKnig, dialog.ForKom})
        QVERIFY(dialog.OblNasFor->rect().contains(group->geometry()));
    // The caption needs at least its size hint, otherwise the text would be cut off even though
    // the check box itself lies inside the page.
    QVERIFY(dialog.SluchSlovo->sizeHint().width() <= dialog.SluchSlovo->width());
    QVERIFY(dialog.OblNasSlov->rect().contains(dialog.SluchSlovo->geometry()));

    // Focus arrives after the window is activated, so the check retries.
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(dialog.Otm));
    // With a default button, Enter on a page would press it. That must not happen, so neither
    // button has the role.
    QVERIFY(!dialog.OK->isDefault() && !dialog.Otm->isDefault());
    // Focus starts on Otm, the last stop, so Tab wraps round to the tab bar. The two steps back
    // below then reach Otm and OK.
    QTest::keyClick(&dialog, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(dialog.PerNas->tabBar()));
    // Enter on the pages presses no button.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QVERIFY(dialog.isVisible());
    QTest::keyClick(&dialog, Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(dialog.Otm));
    QTest::keyClick(&dialog, Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(dialog.OK));
}

void TestSettingsWindow::settingsCommandShowsTheDialogModally()
{
    FixtureFolder fixture;
    writeRecordsAndSettings(fixture, StoredSettings);
    Program program(fixture);
    QVERIFY(program.start());
    bool wasModal = false;
    // Queued before the command is called, because the modal dialog holds control until it closes.
    // The timer fires in the dialog's own event loop. Without it the command would never return.
    QTimer::singleShot(0, program.options, [&] {
        wasModal = program.options->isVisible() && QApplication::activeModalWidget() == program.options;
        // Ends the modal loop. The result is kept in wasModal and checked afterwards, outside the
        // loop.
        program.options->Otm->click();
    });
    program.window.GlMenSerNasClick();
    QVERIFY(wasModal);
    QVERIFY(!program.options->isVisible());
}

void TestSettingsWindow::dialogsShowTheStoredFormat()
{
    FixtureFolder fixture;
    // The book background is a system colour, stored as -16777201. The dialog must open with the
    // real palette colour for it, not with the raw number.
    writeRecordsAndSettings(fixture, StoredSettings, {{"Format", "BooksBackgroundColor", QString::number(int(0xFF00000F))}});
    Program program(fixture);
    QVERIFY(program.start());
    QVERIFY(program.openOptions());
    // No answers are given, so each dialog counts as cancelled and merely records what it was
    // shown.
    DialogAnswers answers;
    for (QPushButton* button : {program.options->KnopSHrKnig, program.options->KnopFonKnig, program.options->KnopFonSlov})
        QTest::mouseClick(button, Qt::LeftButton);

    const FontChoice shown = answers.fontShown.value(QStringLiteral("DialSHrKnig"));
    QCOMPARE(shown.font.family(), QStringLiteral("DejaVu Sans"));
    QCOMPARE(shown.font.pointSize(), 11);
    QVERIFY(shown.font.italic() && !shown.font.bold());
    QCOMPARE(shown.color, QColor(0, 0, 128));
    QCOMPARE(answers.colorShown.value(QStringLiteral("DialFonKnig")), QGuiApplication::palette().color(QPalette::Button));
    QCOMPARE(answers.colorShown.value(QStringLiteral("DialFonSlov")), QColor(0, 255, 0));
    QCOMPARE(program.messages.texts(), QStringList());
}

void TestSettingsWindow::okWithoutChangesWritesBackTheStoredText()
{
    FixtureFolder fixture;
    writeBook(fixture);
    writeRecordsAndSettings(fixture, StoredSettings);
    Program program(fixture);
    QVERIFY(program.start());
    TGlOkno& window = program.window;
    // The state before OK is read after the start, so that nothing done by the start can be
    // mistaken for an effect of OK.
    const QByteArray settings = fixture.readBytes(Ini);
    const QByteArray journal = fixture.readBytes(QStringLiteral("Journal.rec"));
    const int journalEntries = window.SpisZHurZapis->count();
    // Styling that OK must overwrite and then draw again.
    window.OblTekKnig->setPlainText(QStringLiteral("старый текст"));
    // From here on the list holds what opening the dialog and pressing OK report.
    program.messages.clear();

    QVERIFY(program.openOptions());
    QVERIFY(program.options->SluchSlovo->isChecked());
    QTest::mouseClick(program.options->OK, Qt::LeftButton);

    QCOMPARE(program.messages.texts(), QStringList());
    QVERIFY(!program.options->isVisible());
    // OK rewrites the Format section even if nothing was chosen. The untouched values must go back
    // as the text that was read, such as $00FF00 and 0x800000.
    QCOMPARE(fromCp1251(fixture.readBytes(Ini)), fromCp1251(settings));
    // Drawing the text again must not count as a new visit: the journal file, its list and the
    // pending jump stay as they were.
    QCOMPARE(fixture.readBytes(QStringLiteral("Journal.rec")), journal);
    QCOMPARE(window.SpisZHurZapis->count(), journalEntries);
    QVERIFY(!window.state.JumpPending);
    // The old text was put into the view by hand, so finding the book's first part shows that the
    // text was drawn again.
    QVERIFY(window.OblTekKnig->toPlainText().contains(QStringLiteral("Первая часть.")));
    QVERIFY(formattedAs(window.OblTekKnig, QStringLiteral("DejaVu Sans"), 11, false, true, QColor(0, 0, 128),
                        QColor(252, 242, 235)));
}

void TestSettingsWindow::fontChoiceStyleNames_data()
{
    QTest::addColumn<bool>("bold");
    QTest::addColumn<bool>("italic");
    QTest::addColumn<bool>("underline");
    QTest::addColumn<bool>("strikeOut");
    QTest::addColumn<QString>("style");

    // The stored style of the dictionaries is "Bold".
    QTest::newRow("bold italic") << true << true << false << false << QStringLiteral("BoldItalic");
    QTest::newRow("italic") << false << true << false << false << QStringLiteral("Italic");
    QTest::newRow("regular") << false << false << false << false << QStringLiteral("Normal");
    // Only four style names can be stored, and none has an underline. Such a choice leaves the
    // style at the stored "Bold", although the font chosen was italic and not bold.
    QTest::newRow("italic with underline keeps the style") << false << true << true << false << QStringLiteral("Bold");
    QTest::newRow("regular with strike-out keeps the style") << false << false << false << true << QStringLiteral("Bold");
}

void TestSettingsWindow::fontChoiceStyleNames()
{
    QFETCH(bool, bold);
    QFETCH(bool, italic);
    QFETCH(bool, underline);
    QFETCH(bool, strikeOut);
    QFETCH(QString, style);

    FixtureFolder fixture;
    writeRecordsAndSettings(fixture, StoredSettings);
    Program program(fixture);
    QVERIFY(program.start());
    QVERIFY(program.openOptions());
    DialogAnswers answers;
    // Family, size and colour differ from the stored values in every row, so they show that the
    // choice is taken over even when the style is kept.
    answers.fontAnswers.insert(QStringLiteral("DialSHrSlov"), fontChoice(QStringLiteral("Liberation Sans"), 17,
                                                                         QColor(1, 2, 3), bold, italic, underline,
                                                                         strikeOut));
    QTest::mouseClick(program.options->KnopSHrSlov, Qt::LeftButton);
    QTest::mouseClick(program.options->OK, Qt::LeftButton);

    QCOMPARE(program.messages.texts(), QStringList());
    QCOMPARE(storedValue(fixture, "Format", "DictionariesFontType"), QStringLiteral("Liberation Sans"));
    QCOMPARE(storedValue(fixture, "Format", "DictionariesFontStyle"), style);
    QCOMPARE(storedValue(fixture, "Format", "DictionariesFontSize"), QStringLiteral("17"));
    // Red is the lowest byte: 1 + 2 * 256 + 3 * 65536 = 197121. A newly chosen colour is written
    // as a decimal number.
    QCOMPARE(storedValue(fixture, "Format", "DictionariesFontColor"), QString::number(1 + 2 * 256 + 3 * 65536));
    // The background wasn't chosen, so its old notation has to survive next to the new font
    // values.
    QCOMPARE(storedValue(fixture, "Format", "DictionariesBackgroundColor"), QStringLiteral("$00FF00"));
    // Underline never reaches the view.
    QVERIFY(!program.window.OblSlovStat->font().underline());
    QCOMPARE(program.window.OblSlovStat->font().family(), QStringLiteral("Liberation Sans"));
}

void TestSettingsWindow::cancelledChoicesChangeNothing()
{
    FixtureFolder fixture;
    writeRecordsAndSettings(fixture, StoredSettings);
    const QByteArray before = fixture.readBytes(Ini);
    Program program(fixture);
    QVERIFY(program.start());
    QVERIFY(program.openOptions());
    DialogAnswers answers;  // no answers: each dialog is cancelled
    // Finds the buttons by type, so a new choice button is pressed as well and would change the
    // count checked below.
    for (QPushButton* button : program.options->findChildren<QPushButton*>()) {
        if (button != program.options->OK && button != program.options->Otm)
            QTest::mouseClick(button, Qt::LeftButton);
    }
    // Three font and three colour dialogs. The records are keyed by name, so the sum is 6 only if
    // each button opened a dialog of its own.
    QCOMPARE(int(answers.fontShown.size() + answers.colorShown.size()), 6);
    QTest::mouseClick(program.options->OK, Qt::LeftButton);
    // Compared byte for byte: OK after cancelled dialogs must give the same file as before.
    QCOMPARE(fixture.readBytes(Ini), before);
}

void TestSettingsWindow::closingWithoutOkWritesNothing_data()
{
    QTest::addColumn<int>("how");
    QTest::newRow("Отмена") << 0;
    QTest::newRow("Esc") << 1;
    QTest::newRow("Enter on the focused Отмена") << 2;
}

void TestSettingsWindow::closingWithoutOkWritesNothing()
{
    QFETCH(int, how);

    FixtureFolder fixture;
    writeRecordsAndSettings(fixture, StoredSettings);
    const QByteArray before = fixture.readBytes(Ini);
    Program program(fixture);
    QVERIFY(program.start());
    TOknoNas& dialog = *program.options;
    QVERIFY(program.openOptions());
    DialogAnswers answers;
    // These choices are accepted by the dialogs but never confirmed with OK. They differ clearly
    // from the stored values, so a leak into the file or the view would show.
    answers.fontAnswers.insert(QStringLiteral("DialSHrKnig"), fontChoice(QStringLiteral("Liberation Mono"), 20, Qt::red));
    answers.colorAnswers.insert(QStringLiteral("DialFonKnig"), QColor(Qt::yellow));
    dialog.KnopSHrKnig->click();
    dialog.KnopFonKnig->click();
    dialog.SluchSlovo->setChecked(false);

    if (how == 0) {
        QTest::mouseClick(dialog.Otm, Qt::LeftButton);
    } else if (how == 1) {
        QTest::keyClick(&dialog, Qt::Key_Escape);
    } else {
        // No button is a default one, so Enter works here because the button itself has the focus.
        dialog.Otm->setFocus();
        QTest::keyClick(dialog.Otm, Qt::Key_Return);
    }
    QVERIFY(!dialog.isVisible());
    QCOMPARE(fixture.readBytes(Ini), before);
    QVERIFY(formattedAs(program.window.OblTekKnig, QStringLiteral("DejaVu Sans"), 11, false, true,
                        QColor(0, 0, 128), QColor(252, 242, 235)));

    // The next opening loads the stored values again.
    QVERIFY(program.openOptions());
    QVERIFY(dialog.SluchSlovo->isChecked());
    // The dialog object is the same as before, so the rejected font and colour would still be
    // there if opening didn't load the values again.
    QCOMPARE(dialog.DialSHrKnig.current().font.family(), QStringLiteral("DejaVu Sans"));
    QCOMPARE(dialog.DialFonKnig.current(), QColor(252, 242, 235));
}

void TestSettingsWindow::casualWordCheckBox_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("checked");

    QTest::newRow("Y") << QStringLiteral("Y") << true;
    // Opening shows this as unchecked, and OK then writes N, so a lower-case y is replaced in the
    // file.
    QTest::newRow("y") << QStringLiteral("y") << false;
    QTest::newRow("missing") << QString() << false;
}

void TestSettingsWindow::casualWordCheckBox()
{
    QFETCH(QString, stored);
    QFETCH(bool, checked);

    FixtureFolder fixture;
    writeRecordsAndSettings(fixture, StoredSettings, {{"Dictionaries", "CasualWord", stored}});
    Program program(fixture);
    QVERIFY(program.start());
    QVERIFY(program.openOptions());
    QCOMPARE(program.options->SluchSlovo->isChecked(), checked);
    QTest::mouseClick(program.options->OK, Qt::LeftButton);
    QCOMPARE(storedValue(fixture, "Dictionaries", "CasualWord"), checked ? QStringLiteral("Y") : QStringLiteral("N"));
}

void TestSettingsWindow::noFormatSection_data()
{
    QTest::addColumn<int>("groupsChosen");
    QTest::newRow("all three groups") << 3;
    QTest::newRow("dictionaries only") << 1;
}

void TestSettingsWindow::noFormatSection()
{
    QFETCH(int, groupsChosen);

    FixtureFolder fixture;
    writeRecordsAndSettings(fixture, ClosedOnlySettings);
    Program program(fixture);
    // This start already fails at the empty formats. The message is cleared so that the one raised
    // by opening the dialog can be checked alone.
    QVERIFY(program.start());
    TGlOkno& window = program.window;
    TOknoNas& dialog = *program.options;
    program.messages.clear();

    QVERIFY(program.openOptions());
    // Opening meets the same empty numbers but reports one error, not one for each group, and the
    // dialog stays usable.
    QCOMPARE(program.messages.texts(), QStringList{ConversionErrorOfEmpty});
    program.messages.clear();

    DialogAnswers answers;
    const QStringList fontDialogs = {"DialSHrSlov", "DialSHrKnig", "DialSHrKom"};
    const QStringList colorDialogs = {"DialFonSlov", "DialFonKnig", "DialFonKom"};
    // Each group gets its own values, so a mix-up would be noticed: group 0 has size 9 and blue
    // 200, group 2 has size 11 and blue 202.
    for (int i = 0; i < 3; ++i) {
        answers.fontAnswers.insert(fontDialogs[i], fontChoice(QStringLiteral("DejaVu Sans"), 9 + i, QColor(i, 0, 0)));
        answers.colorAnswers.insert(colorDialogs[i], QColor(0, 0, 200 + i));
    }
    const QList<QPushButton*> fontButtons = {dialog.KnopSHrSlov, dialog.KnopSHrKnig, dialog.KnopSHrKom};
    const QList<QPushButton*> colorButtons = {dialog.KnopFonSlov, dialog.KnopFonKnig, dialog.KnopFonKom};
    // Groups beyond groupsChosen aren't touched, so their values are still empty when OK is
    // pressed.
    for (int i = 0; i < groupsChosen; ++i) {
        fontButtons[i]->click();
        colorButtons[i]->click();
    }
    QTest::mouseClick(dialog.OK, Qt::LeftButton);

    // The whole section is written before anything is applied.
    const IniFile written = IniFile::fromBytes(fixture.readBytes(Ini));
    for (FormatGroup group : FormatGroups) {
        for (const QString& key : formatKeys(group)) {
            // Relies on the groups being numbered 0, 1, 2 in the order of the button lists. With
            // groupsChosen 1 only group 0 counts as chosen.
            const bool chosen = int(group) < groupsChosen;
            // The two sides must differ: a chosen group has a value for every key, and one left
            // alone has none.
            QVERIFY2(written.value(QStringLiteral("Format"), key).isEmpty() != chosen, qPrintable(key));
        }
    }
    // The books are group 1, so their size is 9 + 1 = 10 when chosen.
    QCOMPARE(written.value(QStringLiteral("Format"), QStringLiteral("BooksFontSize")),
             groupsChosen == 3 ? QStringLiteral("10") : QString());
    QCOMPARE(written.value(QStringLiteral("Dictionaries"), QStringLiteral("CasualWord")), QStringLiteral("N"));
    // True in both rows. The dictionaries come first, so they are applied before an empty size in
    // the books can stop the work.
    QVERIFY(formattedAs(window.OblSlovStat, QStringLiteral("DejaVu Sans"), 9, false, false, QColor(0, 0, 0),
                        QColor(0, 0, 200)));

    if (groupsChosen == 3) {
        QCOMPARE(program.messages.texts(), QStringList());
        QVERIFY(!dialog.isVisible());
        QVERIFY(formattedAs(window.OblKom, QStringLiteral("DejaVu Sans"), 11, false, false, QColor(2, 0, 0),
                            QColor(0, 0, 202)));
    } else {
        // The empty book size raises the error after the dictionaries were applied. The
        // commentaries are never reached, and the dialog stays open for the missing choices.
        QCOMPARE(program.messages.texts(), QStringList{ConversionErrorOfEmpty});
        QVERIFY(dialog.isVisible());
        QVERIFY(untouched(window.OblKom));
        QVERIFY(!window.state.JumpPending);
    }
}

void TestSettingsWindow::failedWriteKeepsTheDialogOpen()
{
    FixtureFolder fixture;
    writeRecordsAndSettings(fixture, StoredSettings);
    Program program(fixture);
    QVERIFY(program.start());
    QVERIFY(program.openOptions());
    // The folder can no longer take the file: the settings file's name is taken by a folder.
    QVERIFY(QFile::remove(fixture.filePath(Ini)));
    fixture.makeFolder(Ini);
    program.messages.clear();

    QTest::mouseClick(program.options->OK, Qt::LeftButton);
    QCOMPARE(program.messages.texts(),
             QStringList{QStringLiteral("Unable to write to ") + QDir::toNativeSeparators(fixture.filePath(Ini))
                         + QLatin1Char('.')});
    QVERIFY(program.options->isVisible());
    // Nothing was applied.
    QVERIFY(formattedAs(program.window.OblSlovStat, QStringLiteral("DejaVu Serif"), 14, true, false,
                        QColor(255, 0, 0), QColor(0, 255, 0)));
}

// Builds a main() with an application object and runs the slots. The include after it brings in
// the code that moc generates for a Q_OBJECT class declared in a .cpp file; without it the test
// wouldn't link.
QTEST_MAIN(TestSettingsWindow)
#include "test_settings_window.moc"
