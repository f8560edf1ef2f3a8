// SPDX-License-Identifier: GPL-2.0-or-later
#include "fixture_folder.h"

#include "app/settings_file.h"
#include "common/ini_file.h"

#include <QtTest>

// Checks the conversions between stored settings and the values the program works with: window
// placement, font styles, Y/N flags, colours, point sizes and the text format of an ini file. Qt
// Test runs the private slots in declaration order; a slot with a matching "_data" slot runs once
// per row, fetching its columns by name. Values in a row must follow the order of the addColumn
// calls. Apart from the write check, which uses a temporary folder, the tests work on values in
// memory. StoredPlacement and OuterRect are declared as metatypes so that they can be table
// columns.
Q_DECLARE_METATYPE(StoredPlacement)

Q_DECLARE_METATYPE(OuterRect)

class TestApp final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void placementToStore_data();
    void placementToStore();
    void desktopCentreNeverLeavesTheDesktop();
    void restoredPlacementStaysOnTheDesktop_data();
    void restoredPlacementStaysOnTheDesktop();
    void styleNameToStyle_data();
    void styleNameToStyle();
    void styleToStyleName_data();
    void styleToStyleName();
    void flagIsOnlyCapitalY_data();
    void flagIsOnlyCapitalY();
    void colours_data();
    void colours();
    void pointSizesStayInsideTheViewsRange();
    void formatIsReadAsStoredText();
    void formatIsWrittenInKeyOrder();
};

// A window wholly on the screen is stored as "Installed" with its own numbers. One that crosses an
// edge becomes "DesktopCenter" at 584 by 402, whatever its own size was.
void TestApp::placementToStore_data()
{
    // Top comes before left here and in StoredPlacement, the reverse of the usual x, y order;
    // swapping them would still compile.
    QTest::addColumn<QList<int>>("window");  // top, left, width, height
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<StoredPlacement>("stored");

    const QSize small(1024, 768);
    // The centre is half the spare room on either axis: top (768 - 402) / 2 = 183, left (1024 -
    // 584) / 2 = 220.
    const StoredPlacement centredSmall{QStringLiteral("DesktopCenter"), 183, 220, 584, 402};
    // The same sum on 1280 by 1024: top (1024 - 402) / 2 = 311, left (1280 - 584) / 2 = 348.
    const StoredPlacement centredLarge{QStringLiteral("DesktopCenter"), 311, 348, 584, 402};

    QTest::newRow("on screen") << QList<int>{10, 10, 800, 600} << small
                               << StoredPlacement{QStringLiteral("Installed"), 10, 10, 800, 600};
    // Touching an edge still counts as on screen: 224 + 800 = 1024. With left at 225 the sum is
    // 1025 and the window is centred.
    QTest::newRow("right edge on the screen's edge")
        << QList<int>{0, 224, 800, 600} << small << StoredPlacement{QStringLiteral("Installed"), 0, 224, 800, 600};
    QTest::newRow("bottom edge on the screen's edge")
        << QList<int>{168, 0, 800, 600} << small << StoredPlacement{QStringLiteral("Installed"), 168, 0, 800, 600};
    QTest::newRow("one pixel past the right edge") << QList<int>{0, 225, 800, 600} << small << centredSmall;
    QTest::newRow("left of the screen") << QList<int>{10, -20, 800, 600} << small << centredSmall;
    QTest::newRow("above the screen") << QList<int>{-1, 10, 800, 600} << small << centredSmall;
    QTest::newRow("past the bottom") << QList<int>{300, 10, 800, 600} << small << centredSmall;
    QTest::newRow("larger screen") << QList<int>{10, -20, 800, 600} << QSize(1280, 1024) << centredLarge;
    QTest::newRow("maximized frame past the edges") << QList<int>{-4, -4, 1032, 776} << small << centredSmall;
    // Truncation toward zero: (583 - 584) / 2 is 0, not -1.
    QTest::newRow("screen one pixel narrower than the minimum")
        << QList<int>{-5, 0, 584, 402} << QSize(583, 401)
        << StoredPlacement{QStringLiteral("DesktopCenter"), 0, 0, 584, 402};
    // Stored centres may be negative: (300 - 402) / 2 = -51 for top and (500 - 584) / 2 = -42 for
    // left.
    QTest::newRow("screen smaller than the minimum")
        << QList<int>{0, 0, 584, 402} << QSize(500, 300)
        << StoredPlacement{QStringLiteral("DesktopCenter"), -51, -42, 584, 402};
    QTest::newRow("sums past the int range")
        << QList<int>{2147483000, 0, 2000, 10} << small << centredSmall;
}

void TestApp::placementToStore()
{
    QFETCH(QList<int>, window);
    QFETCH(QSize, screen);
    QFETCH(StoredPlacement, stored);
    // The leading :: is needed because the slot has the same name and would hide the free function
    // under test.
    const StoredPlacement result =
        ::placementToStore(window[0], window[1], window[2], window[3], screen.width(), screen.height());
    QCOMPARE(result.position, stored.position);
    QCOMPARE(QList<int>({result.top, result.left, result.width, result.height}),
             QList<int>({stored.top, stored.left, stored.width, stored.height}));
}

// Unlike the stored placement, this centre stops at 0 when the window is larger than the desktop.
// WindowOrigin holds left first, then top.
void TestApp::desktopCentreNeverLeavesTheDesktop()
{
    QCOMPARE(desktopCentre(1024, 768, 584, 402), (WindowOrigin{220, 183}));
    // Odd spare room is halved downwards: 441 / 2 = 220 and 367 / 2 = 183, the same as on a
    // desktop one pixel smaller.
    QCOMPARE(desktopCentre(1025, 769, 584, 402), (WindowOrigin{220, 183}));
    QCOMPARE(desktopCentre(500, 300, 584, 402), (WindowOrigin{0, 0}));
}

// Names match exactly, including case and word order; anything unknown, and the empty name, gives
// the plain style.
void TestApp::styleNameToStyle_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<bool>("italic");

    QTest::newRow("Normal") << QStringLiteral("Normal") << false << false;
    QTest::newRow("Bold") << QStringLiteral("Bold") << true << false;
    QTest::newRow("Italic") << QStringLiteral("Italic") << false << true;
    QTest::newRow("BoldItalic") << QStringLiteral("BoldItalic") << true << true;
    QTest::newRow("lower-case bold") << QStringLiteral("bold") << false << false;
    QTest::newRow("upper-case BOLDITALIC") << QStringLiteral("BOLDITALIC") << false << false;
    QTest::newRow("Underline") << QStringLiteral("Underline") << false << false;
    QTest::newRow("ItalicBold") << QStringLiteral("ItalicBold") << false << false;
    QTest::newRow("empty") << QString() << false << false;
}

void TestApp::styleNameToStyle()
{
    QFETCH(QString, name);
    QFETCH(bool, bold);
    QFETCH(bool, italic);
    const TextStyle style = fontStyleOfName(name);
    QCOMPARE(style.bold, bold);
    QCOMPARE(style.italic, italic);
    // No name yields underline or strike-out, so these are checked for each row instead of having
    // a column.
    QVERIFY(!style.underline);
    QVERIFY(!style.strikeOut);
}

// Only bold and italic have names. With underline or strike-out set, the name passed as the second
// argument comes back, here "previous".
void TestApp::styleToStyleName_data()
{
    QTest::addColumn<bool>("bold");
    QTest::addColumn<bool>("italic");
    QTest::addColumn<bool>("underline");
    QTest::addColumn<bool>("strikeOut");
    QTest::addColumn<QString>("name");

    QTest::newRow("regular") << false << false << false << false << QStringLiteral("Normal");
    QTest::newRow("bold") << true << false << false << false << QStringLiteral("Bold");
    QTest::newRow("italic") << false << true << false << false << QStringLiteral("Italic");
    QTest::newRow("bold italic") << true << true << false << false << QStringLiteral("BoldItalic");
    QTest::newRow("bold underline") << true << false << true << false << QStringLiteral("previous");
    QTest::newRow("regular strike-out") << false << false << false << true << QStringLiteral("previous");
    QTest::newRow("everything") << true << true << true << true << QStringLiteral("previous");
}

void TestApp::styleToStyleName()
{
    QFETCH(bool, bold);
    QFETCH(bool, italic);
    QFETCH(bool, underline);
    QFETCH(bool, strikeOut);
    QFETCH(QString, name);
    // TextStyle is filled by position: bold, italic, underline, strikeOut.
    QCOMPARE(fontStyleName(TextStyle{bold, italic, underline, strikeOut}, QStringLiteral("previous")), name);
}

void TestApp::flagIsOnlyCapitalY_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("yes");

    QTest::newRow("Y") << QStringLiteral("Y") << true;
    QTest::newRow("y") << QStringLiteral("y") << false;
    QTest::newRow("N") << QStringLiteral("N") << false;
    QTest::newRow("Yes") << QStringLiteral("Yes") << false;
    QTest::newRow("empty") << QString() << false;
}

void TestApp::flagIsOnlyCapitalY()
{
    QFETCH(QString, stored);
    QFETCH(bool, yes);
    QCOMPARE(isYes(stored), yes);
    // The way back is checked too: true gives "Y" and false gives "N", so a stored "Yes" or "y"
    // would be written as "N" after being read.
    QCOMPARE(yesNo(yes), yes ? QStringLiteral("Y") : QStringLiteral("N"));
}

// Red is in the lowest byte, then green, then blue. A negative value is a system colour: its low
// byte is the index and the three parts stay 0.
void TestApp::colours_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<bool>("system");
    QTest::addColumn<int>("index");
    QTest::addColumn<QList<int>>("rgb");

    QTest::newRow("black") << 0 << false << 0 << QList<int>{0, 0, 0};
    QTest::newRow("white") << 16777215 << false << 0 << QList<int>{255, 255, 255};
    QTest::newRow("red is the low byte") << 255 << false << 0 << QList<int>{255, 0, 0};
    QTest::newRow("blue is the high byte") << 0xFF0000 << false << 0 << QList<int>{0, 0, 255};
    // Works out to 10 in red, 20 in green and 30 in blue, so a swapped pair of bytes would show.
    QTest::newRow("mixed") << (10 + 256 * 20 + 65536 * 30) << false << 0 << QList<int>{10, 20, 30};
    QTest::newRow("byte above blue ignored") << 0x01020304 << false << 0 << QList<int>{4, 3, 2};
    // The cast turns the unsigned literal into a negative int, since the column is int; the low
    // byte 05 is the index.
    QTest::newRow("system window") << int(0xFF000005) << true << 5 << QList<int>{0, 0, 0};
    QTest::newRow("system button face") << int(0x8000000F) << true << 15 << QList<int>{0, 0, 0};
    QTest::newRow("minus one") << -1 << true << 255 << QList<int>{0, 0, 0};
}

void TestApp::colours()
{
    QFETCH(int, value);
    QFETCH(bool, system);
    QFETCH(int, index);
    QFETCH(QList<int>, rgb);
    const StoredColor color = decodeColor(value);
    QCOMPARE(color.system, system);
    QCOMPARE(color.systemIndex, index);
    QCOMPARE(QList<int>({color.red, color.green, color.blue}), rgb);
    // System colours are left out of the round trip because their parts are 0. The mask drops the
    // top byte, so 0x01020304 has to come back as 0x020304.
    if (!system)
        QCOMPARE(encodeColor(color.red, color.green, color.blue), value & 0xFFFFFF);
}

// Sizes are clamped to 1 through 1638, so zero and negative sizes become 1.
void TestApp::pointSizesStayInsideTheViewsRange()
{
    QCOMPARE(pointSizeToApply(12), 12);
    QCOMPARE(pointSizeToApply(0), 1);
    QCOMPARE(pointSizeToApply(-7), 1);
    QCOMPARE(pointSizeToApply(1638), 1638);
    QCOMPARE(pointSizeToApply(2147483647), 1638);
}

void TestApp::formatIsReadAsStoredText()
{
    // Section and key names are in another case and the font name is padded with spaces: names
    // have to match regardless of case, and the padding is dropped.
    const IniFile file = IniFile::fromBytes(
        "[format]\r\nbooksfonttype=  Times New Roman  \r\nBooksFontStyle=bold\r\nBooksFontSize=$0C\r\n"
        "BooksFontColor=0x0000FF\r\nBooksBackgroundColor=-16777211\r\nDictionariesFontSize=9\r\n");
    // Numbers and style names stay text in this step: "$0C" is not turned into 12, and lower-case
    // "bold" is kept although fontStyleOfName gives it no bold.
    QCOMPARE(readTextFormat(file, FormatGroup::Books),
             (TextFormat{QStringLiteral("Times New Roman"), QStringLiteral("bold"), QStringLiteral("$0C"),
                         QStringLiteral("0x0000FF"), QStringLiteral("-16777211")}));
    QCOMPARE(readTextFormat(file, FormatGroup::Dictionaries).FontSize, QStringLiteral("9"));
    // A group without keys reads as an empty TextFormat, even though the section itself exists.
    QCOMPARE(readTextFormat(file, FormatGroup::Commentaries), TextFormat{});
}

void TestApp::formatIsWrittenInKeyOrder()
{
    FixtureFolder fixture;
    // An existing section shows that writing a format keeps other settings and puts the new
    // section after them.
    fixture.writeText(QStringLiteral("Tiveran.ini"), QStringLiteral("[Panels]\nLeft=230\n"));
    const QString path = fixture.filePath(QStringLiteral("Tiveran.ini"));
    for (FormatGroup group : FormatGroups)
        writeTextFormat(path, group,
                        TextFormat{QStringLiteral("Arial"), QStringLiteral("Bold"), QStringLiteral("10"),
                                   QStringLiteral("$FF"), QStringLiteral("16777215")});

    // Line ends are expected as CR LF throughout, also in the Panels section that was handed over
    // with plain LF.
    QString expected = QStringLiteral("[Panels]\r\nLeft=230\r\n[Format]\r\n");
    // Repeats the order the groups are written in; within a group the keys run type, style, size,
    // font colour, background.
    for (const QString& prefix : {QStringLiteral("Dictionaries"), QStringLiteral("Books"), QStringLiteral("Commentaries")})
        expected += prefix + QStringLiteral("FontType=Arial\r\n") + prefix + QStringLiteral("FontStyle=Bold\r\n") + prefix
                    + QStringLiteral("FontSize=10\r\n") + prefix + QStringLiteral("FontColor=$FF\r\n") + prefix
                    + QStringLiteral("BackgroundColor=16777215\r\n");
    QCOMPARE(fixture.readText(QStringLiteral("Tiveran.ini")), expected);
}

// The size is limited to the desktop first. A window that still overlaps the desktop keeps its
// origin, even partly outside; otherwise it is moved to the nearest place inside.
void TestApp::restoredPlacementStaysOnTheDesktop_data()
{
    QTest::addColumn<OuterRect>("stored");
    QTest::addColumn<QRect>("placed");

    // Extreme values test the edge sums: the largest int plus a width of 700 no longer fits an
    // int.
    const qint64 big = std::numeric_limits<int>::max();
    const qint64 small = std::numeric_limits<int>::min();
    QTest::newRow("inside keeps its place") << OuterRect{100, 50, 700, 500} << QRect(100, 50, 700, 500);
    QTest::newRow("overlapping keeps its place") << OuterRect{-300, 600, 700, 500} << QRect(-300, 600, 700, 500);
    QTest::newRow("larger than the desktop") << OuterRect{0, 0, big, big} << QRect(0, 0, 1920, 1080);
    // The nearest inside position is 1920 - 700 = 1220 across and 1080 - 500 = 580 down.
    QTest::newRow("far right and below") << OuterRect{big, big, 700, 500} << QRect(1220, 580, 700, 500);
    QTest::newRow("far left and above") << OuterRect{small, small, 700, 500} << QRect(0, 0, 700, 500);
    // Left at 1920 is the first column past the desktop, so nothing overlaps and only the
    // horizontal position changes.
    QTest::newRow("just off the right edge") << OuterRect{1920, 100, 700, 500} << QRect(1220, 100, 700, 500);
    QTest::newRow("negative size") << OuterRect{100, 100, -5, small} << QRect(100, 100, 0, 0);
}

void TestApp::restoredPlacementStaysOnTheDesktop()
{
    QFETCH(OuterRect, stored);
    QFETCH(QRect, placed);
    QCOMPARE(boundedToDesktop(stored, QRect(0, 0, 1920, 1080)), placed);
}

// Runs with a QCoreApplication and no GUI, which is enough because no widget is created. The moc
// include below is needed for a Q_OBJECT class defined in a .cpp file.
QTEST_GUILESS_MAIN(TestApp)
#include "test_app.moc"
