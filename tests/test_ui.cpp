#include "common/cp1251.h"
#include "ui/multi_row_tab_strip.h"
#include "ui/rich_text_view.h"
#include "view_probe.h"

#include <QApplication>
#include <QImage>
#include <QSet>
#include <QSignalSpy>
#include <QStyleFactory>
#include <QTest>

namespace {

const QStringList ModuleTitles = {
    QStringLiteral("Синодальный перевод"), QStringLiteral("Новый Завет"),
    QStringLiteral("Библия"),              QStringLiteral("Толковый словарь"),
    QStringLiteral("Симфония"),            QString(),
};

// A shown host, so resizing the strip delivers its resize event at once.
class StripHost final {
public:
    explicit StripHost(const QStringList& captions, int width = 2000, int height = 150)
    {
        host_.resize(4000, 400);
        strip_ = new MultiRowTabStrip(&host_);
        strip_->setGeometry(0, 0, width, height);
        for (const QString& text : captions)
            strip_->addTab(text);
        host_.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host_));
    }

    MultiRowTabStrip& strip() { return *strip_; }
    void setWidth(int width) { strip_->resize(width, strip_->height()); }

private:
    QWidget host_;
    MultiRowTabStrip* strip_ = nullptr;
};

QImage pixelsOf(MultiRowTabStrip& strip, const QRect& rect)
{
    return strip.grab(rect).toImage();
}

}  // namespace

class TestUi final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();

    void rowsFollowWidth_data();
    void rowsFollowWidth();
    void rowsWrapAtExactTabWidths();
    void rowCountChangedOnlyOnChange();
    void fontChangeRelayouts();
    void selectedRowTouchesContent();

    void setCurrentIndexFromCode();
    void clickSelectsOtherTabOnly();
    void arrowKeysMoveSelection();
    void hoverHighlightsTab();

    void indexOfCaption_data();
    void indexOfCaption();
    void captionOutOfRange();
    void clearResetsEverything();

    // The rich-text view that every text pane uses.
    void viewPositionsCountDocumentCharacters();
    void viewSelectionIsClamped_data();
    void viewSelectionIsClamped();
    void viewFind_data();
    void viewFind();
    void viewFormatRangeIsClamped_data();
    void viewFormatRangeIsClamped();
    void viewStylesSelectionAndResetsFormat();
    void viewLines_data();
    void viewLines();
    void viewWrappedLines();
    void viewWrapsAnywhereOnlyForLongRuns_data();
    void viewWrapsAnywhereOnlyForLongRuns();
};

void TestUi::initTestCase()
{
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
}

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
    const int tabTop = strip.height() - strip.rowCount() * MultiRowTabStrip::TabHeight;
    QSet<int> rowTops;
    for (int i = 0; i < strip.count(); ++i) {
        const QRect r = strip.tabRect(i);
        QCOMPARE(r.height(), MultiRowTabStrip::TabHeight);
        QVERIFY2(r.width() >= 20, qPrintable(QString::number(i)));
        QVERIFY(r.top() >= tabTop);
        QVERIFY(r.bottom() < strip.height());
        QVERIFY((r.top() - tabTop) % MultiRowTabStrip::TabHeight == 0);
        QVERIFY(r.right() < strip.width() || r.left() == 0);
        for (int j = 0; j < i; ++j)
            QVERIFY(!r.intersects(strip.tabRect(j)));
        rowTops.insert(r.top());
    }
    QCOMPARE(rowTops.size(), strip.rowCount());
}

void TestUi::rowsWrapAtExactTabWidths()
{
    const QString same = QStringLiteral("Библия");
    StripHost host({same, same, same});
    MultiRowTabStrip& strip = host.strip();
    const int w = strip.tabRect(0).width();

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
    QSignalSpy spy(&strip, &MultiRowTabStrip::rowCountChanged);

    host.setWidth(2 * w);
    host.setWidth(2 * w + 50);
    QCOMPARE(spy.count(), 0);
    host.setWidth(2 * w - 1);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toInt(), 2);
    host.setWidth(w + 5);
    QCOMPARE(spy.count(), 1);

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
    QCOMPARE(spy.count(), 1);
}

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
    strip.setCurrentIndex(0);

    QTest::mouseClick(&strip, Qt::LeftButton, {}, strip.tabRect(empty).center());
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toInt(), empty);
    QCOMPARE(strip.currentIndex(), empty);

    QTest::mouseClick(&strip, Qt::LeftButton, {}, strip.tabRect(empty).center());
    QTest::mouseClick(&strip, Qt::LeftButton, {}, QPoint(5, 5));  // above the tabs
    QTest::mouseClick(&strip, Qt::RightButton, {}, strip.tabRect(0).center());
    QCOMPARE(spy.count(), 1);
    QCOMPARE(strip.currentIndex(), empty);

    QTest::mouseClick(&strip, Qt::LeftButton, {}, strip.tabRect(1).center());
    QCOMPARE(spy.count(), 2);
    QCOMPARE(spy.at(1).at(0).toInt(), 1);
}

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

    const QList<int> emitted = {0, 1, 0};
    QCOMPARE(spy.count(), emitted.size());
    for (int i = 0; i < emitted.size(); ++i)
        QCOMPARE(spy.at(i).at(0).toInt(), emitted[i]);
}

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
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&strip, &leave);
    QCOMPARE(pixelsOf(strip, tab), plain);
}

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
    StripHost host({QStringLiteral("Библия"), QStringLiteral("ёж"), QStringLiteral("Genesis"),
                    QStringLiteral("БИБЛИЯ")});
    QCOMPARE(host.strip().indexOfCaption(text), index);
}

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
    const QPoint formerTab = strip.tabRect(3).center();

    strip.clear();
    QCOMPARE(strip.count(), 0);
    QCOMPARE(strip.currentIndex(), -1);
    QCOMPARE(strip.rowCount(), 1);
    QCOMPARE(rows.count(), 1);
    QCOMPARE(rows.at(0).at(0).toInt(), 1);
    QVERIFY(strip.tabRect(0).isNull());

    QTest::mouseClick(&strip, Qt::LeftButton, {}, formerTab);
    QTest::keyClick(&strip, Qt::Key_Right);
    QCOMPARE(user.count(), 0);

    strip.addTab(QStringLiteral("Библия"));
    QCOMPARE(strip.currentIndex(), -1);
    QCOMPARE(strip.rowCount(), 1);
}

void TestUi::viewPositionsCountDocumentCharacters()
{
    RichTextView view;
    view.replaceText(fromCp1251("ab\r\ncd\xA0" "e\r\nf"));
    QCOMPARE(view.wholeText(), fromCp1251("ab\ncd\xA0" "e\nf"));
    QCOMPARE(view.textLength(), 9);
    view.selectRange(3, 4);
    QCOMPARE(view.selectedText(), fromCp1251("cd\xA0" "e"));
    QCOMPARE(view.selectionStart(), 3);
    view.setReadOnly(false);
    view.selectRange(0, 3);
    view.deleteSelection();
    view.setReadOnly(true);
    QCOMPARE(view.wholeText(), fromCp1251("cd\xA0" "e\nf"));
    view.setCaret(2);
    QCOMPARE(view.caretPosition(), 2);
    QCOMPARE(view.selectionLength(), 0);
}

void TestUi::viewSelectionIsClamped_data()
{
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

    const QString light = QStringLiteral("Свет и СВЕТ\nсвет [!");
    QTest::newRow("Cyrillic case folded") << light << "свет" << 0 << -1 << false << 0;
    QTest::newRow("case kept") << light << "свет" << 0 << -1 << true << 12;
    QTest::newRow("from skips the first") << light << "свет" << 1 << -1 << false << 7;
    QTest::newRow("match must end before to") << light << "свет" << 1 << 10 << false << -1;
    QTest::newRow("match ending at to") << light << "свет" << 1 << 11 << false << 7;
    QTest::newRow("marker characters") << light << "[!" << 12 << -1 << true << 17;
    QTest::newRow("never across a line break") << light << "Т\nс" << 0 << -1 << false << -1;
    QTest::newRow("no match") << light << "x" << 0 << -1 << false << -1;
    QTest::newRow("Latin case folded") << "Lord LORD" << "lord" << 1 << -1 << false << 5;
    QTest::newRow("Ё and ё") << "ЁЛКА и ёлка" << "ёлка" << 0 << -1 << false << 0;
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
    QCOMPARE(view.find(query, from, to < 0 ? view.textLength() : to, matchCase), found);
}

void TestUi::viewFormatRangeIsClamped_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("length");
    QTest::addColumn<QString>("styled");  // 'x' where the character turned blue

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
    view.editAtOnce([&] { view.formatRange(start, length, CharacterFormat{.pointSize = {}, .colour = blue, .style = {}}); });
    QString seen;
    for (int i = 0; i < view.textLength(); ++i)
        seen += formatAt(&view, i).foreground().color() == blue ? QLatin1Char('x') : QLatin1Char('.');
    QCOMPARE(seen, styled);
}

void TestUi::viewStylesSelectionAndResetsFormat()
{
    const QColor blue(0, 0, 255);
    RichTextView view;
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
    view.resize(400, 300);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    view.replaceText(QStringLiteral("a\nbb\n\nccc"));
    QCOMPARE(view.lineCount(), 4);
    QCOMPARE((QList<int>{view.lineStart(0), view.lineStart(1), view.lineStart(2), view.lineStart(3)}),
             (QList<int>{0, 2, 5, 6}));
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
    QCOMPARE(view.lineStart(last), int(view.wholeText().indexOf(QStringLiteral("конец"))));
    QCOMPARE(view.lineOfPosition(view.textLength()), last);
    // Every wrapped line starts where the one before it ends, and each position lies in its line.
    for (int line = 1; line < last; ++line) {
        const int start = view.lineStart(line);
        QVERIFY(start > view.lineStart(line - 1));
        QCOMPARE(view.lineOfPosition(start), line);
        QCOMPARE(view.lineOfPosition(start - 1), line - 1);
    }
}

void TestUi::viewWrapsAnywhereOnlyForLongRuns_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("anywhere");
    QTest::newRow("words") << QString(20000, QChar(u'ж')).replace(QStringLiteral("жжжжжжжж"), QStringLiteral("жжжжжжж "))
                           << false;
    QTest::newRow("run of 1000") << QString(1000, QChar(u'ж')) + QStringLiteral(" слово") << false;
    QTest::newRow("run of 1001 after words") << QStringLiteral("слово ") + QString(1001, QChar(u'ж')) << true;
    QTest::newRow("a megabyte without a space") << QString(1'000'000, QChar(u'ж')) << true;
}

// Laid out with word wrapping, a megabyte without a space takes minutes; wrapped anywhere, well
// under a second (bench/long_input_bench measures it).
void TestUi::viewWrapsAnywhereOnlyForLongRuns()
{
    QFETCH(QString, text);
    QFETCH(bool, anywhere);
    RichTextView view;
    view.replaceText(text);
    QCOMPARE(view.wordWrapMode(), anywhere ? QTextOption::WrapAnywhere : QTextOption::WrapAtWordBoundaryOrAnywhere);
    view.replaceText(QStringLiteral("короткий текст"));
    QCOMPARE(view.wordWrapMode(), QTextOption::WrapAtWordBoundaryOrAnywhere);
}

QTEST_MAIN(TestUi)
#include "test_ui.moc"
