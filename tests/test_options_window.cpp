// SPDX-License-Identifier: GPL-2.0-or-later
#include "fixture_folder.h"
#include "settings_samples.h"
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

#include <QAccessible>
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

// Exercises the settings dialog against a settings file in a fixture folder: what it loads on
// opening, what its font and colour buttons change, and what OK writes and applies. Every test
// writes the settings before it builds the window session, and then compares the file, the
// recorded messages or the look of the text views with what is expected. DialogAnswers stands in
// for the font and colour dialogs, so it has to be alive while their buttons are pressed. Most
// tests show the dialog without blocking, which lets them click and type directly.
void writeBook(const FixtureFolder& fixture)
{
    // Section [0] announces two parts, and 00.txt supplies them under the marks <1> and <2>. The
    // text of the first part is what okWithoutChangesWritesBackTheStoredText looks for in the book
    // view.
    fixture.writeText(QStringLiteral("Books/kniga/kniga.ini"),
                      QStringLiteral("[Data]\nTitle=Книга\n[0]\nName=Начало\nParts=2\n"));
    fixture.writeText(QStringLiteral("Books/kniga/00.txt"),
                      QStringLiteral("<1>\nПервая часть.\n<2>\nВторая часть.\n"));
}

// The settings dialog shown as the settings command shows it, but not modally.
bool openOptions(WindowSession& session)
{
    session.options->show();
    // False means that the window was not exposed before the timeout; callers wrap the call in
    // QVERIFY so that they stop there.
    return QTest::qWaitForWindowExposed(session.options);
}

// Answers the font and colour dialogs by name (no answer: the user cancels) and records what
// each showed when it was run.
class DialogAnswers final {
public:
    DialogAnswers()
    {
        // Installing a presenter returns the one it replaces, which is kept for the destructor.
        // The lambda captures this object's address, so the object must stay in place while it is
        // installed.
        previousFont_ = setFontDialogPresenter([this](const FontDialogRequest& request) {
            // The current value is recorded before the answer is looked up, so a cancelled dialog
            // is recorded too. A second run under the same name overwrites the first record.
            fontShown.insert(request.name, request.current);
            // For a name that was never inserted, QHash returns a default-constructed optional,
            // which is empty and means cancel.
            return fontAnswers.value(request.name);
        });
        previousColor_ = setColorDialogPresenter([this](const ColorDialogRequest& request) {
            colorShown.insert(request.name, request.current);
            return colorAnswers.value(request.name);
        });
    }

    ~DialogAnswers()
    {
        // Puts the earlier presenters back, so that no lambda pointing at this destroyed object
        // stays installed for the next test.
        setFontDialogPresenter(previousFont_);
        setColorDialogPresenter(previousColor_);
    }

    // A copy would restore the presenters a second time, while the installed lambdas would still
    // write to the original object.
    DialogAnswers(const DialogAnswers&) = delete;
    DialogAnswers& operator=(const DialogAnswers&) = delete;

    // Keys are the request names, such as "DialSHrKnig". Answers must be inserted before the
    // button that opens the dialog is pressed.
    QHash<QString, std::optional<FontChoice>> fontAnswers;
    QHash<QString, std::optional<QColor>> colorAnswers;
    QHash<QString, FontChoice> fontShown;
    QHash<QString, QColor> colorShown;

private:
    FontDialogPresenter previousFont_;
    ColorDialogPresenter previousColor_;
};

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

} // namespace

class TestOptionsWindow final : public QObject {
    Q_OBJECT

private Q_SLOTS:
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

void TestOptionsWindow::dialogLayoutAndKeyboard()
{
    FixtureFolder fixture;
    writeRecordsAndSettings(fixture, StoredSettings);
    WindowSession session(fixture);
    QVERIFY(session.show());
    TOknoNas& dialog = *session.options;
    QVERIFY(openOptions(session));
    // Read after the dialog has opened, so any difference found at the end comes from the steps in
    // between.
    const QByteArray settingsBefore = fixture.readBytes(SettingsFileName);

    QCOMPARE(dialog.windowTitle(), QStringLiteral("Настройки"));
    // The frame geometry includes the window decoration, so this is the outer size. Equal minimum
    // and maximum sizes on the next line mean the user cannot resize the dialog.
    QCOMPARE(dialog.frameGeometry().size(), QSize(267, 310));
    QCOMPARE(dialog.minimumSize(), dialog.maximumSize());
    QCOMPARE(dialog.PerNas->count(), 2);
    QCOMPARE(dialog.PerNas->tabText(0), QStringLiteral("Формат"));
    QCOMPARE(dialog.PerNas->tabText(1), QStringLiteral("Словари"));
    QCOMPARE(dialog.PerNas->currentIndex(), 0);
    QCOMPARE(dialog.OK->text(), QStringLiteral("ОК"));
    QCOMPARE(dialog.Otm->text(), QStringLiteral("Отмена"));
    QCOMPARE(dialog.ForKom->title(), QStringLiteral(" Комментарии "));
    QCOMPARE(dialog.SluchSlovo->text(), QStringLiteral("Случайное слово при запуске"));
    // The lookup goes by object name through all descendants; the name is passed as the failure
    // text so that a failing run shows which widget was not found.
    for (const char* name : {"PerNas", "OblNasFor", "ForSlov", "ForKnig", "ForKom", "KnopSHrSlov", "KnopSHrKnig",
                             "KnopSHrKom", "KnopFonSlov", "KnopFonKnig", "KnopFonKom", "OblNasSlov", "SluchSlovo",
                             "OK", "Otm"})
        QVERIFY2(dialog.findChild<QWidget*>(QLatin1String(name)), name);
    // A screen reader tells the three groups' buttons apart.
    const QList<std::pair<QWidget*, QString>> spoken = {
        {dialog.PerNas, "Страницы настроек"},       {dialog.ForKnig, "Книги"},
        {dialog.KnopSHrSlov, "Шрифт словарей"},     {dialog.KnopFonSlov, "Фон словарей"},
        {dialog.KnopSHrKnig, "Шрифт книг"},         {dialog.KnopFonKnig, "Фон книг"},
        {dialog.KnopSHrKom, "Шрифт комментариев"},  {dialog.KnopFonKom, "Фон комментариев"},
        {dialog.OK, "ОК"},                          {dialog.SluchSlovo, "Случайное слово при запуске"},
    };
    // The accessible name is queried the way assistive technology would get it, so it can say more
    // than the widget's own caption does.
    for (const auto& [widget, name] : spoken)
        QCOMPARE(QAccessible::queryAccessibleInterface(widget)->text(QAccessible::Name), name);
    // Both buttons lie inside the client area, to the right of and below the pages.
    const QRect client = dialog.rect();
    QVERIFY(client.contains(dialog.OK->geometry()) && client.contains(dialog.Otm->geometry()));
    QVERIFY(dialog.OK->geometry().top() > dialog.PerNas->geometry().bottom());
    QVERIFY(dialog.OK->geometry().right() < dialog.Otm->geometry().left());
    // Nothing on the pages is cut off.
    for (const QGroupBox* group : {dialog.ForSlov, dialog.ForKnig, dialog.ForKom})
        QVERIFY(dialog.OblNasFor->rect().contains(group->geometry()));
    // The size hint is the room the whole caption needs; if it exceeded the actual width, the text
    // would be clipped.
    QVERIFY(dialog.SluchSlovo->sizeHint().width() <= dialog.SluchSlovo->width());
    QVERIFY(dialog.OblNasSlov->rect().contains(dialog.SluchSlovo->geometry()));

    // Focus may arrive only after the window has been activated, so the check is retried. The cast
    // gives both sides the same type, which QCOMPARE needs.
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(dialog.Otm));
    QVERIFY(!dialog.OK->isDefault() && !dialog.Otm->isDefault());
    // The tab order is a ring: Tab from "Отмена" wraps round to the page tabs, and two steps back
    // lead through "Отмена" to "ОК".
    QTest::keyClick(&dialog, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(dialog.PerNas->tabBar()));
    QTest::keyClick(&dialog, Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(dialog.Otm));
    QTest::keyClick(&dialog, Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(dialog.OK));

    // Enter on the pages, where no button has the focus, presses "ОК" as a desktop dialog does.
    dialog.SluchSlovo->setChecked(!dialog.SluchSlovo->isChecked());
    dialog.PerNas->tabBar()->setFocus();
    QTest::keyClick(dialog.PerNas->tabBar(), Qt::Key_Return);
    QVERIFY(!dialog.isVisible());
    // A dialog that merely closed would leave the file as it was. The check box was flipped
    // beforehand, so changed bytes prove that "ОК" took effect.
    QVERIFY(fixture.readBytes(SettingsFileName) != settingsBefore);
}

void TestOptionsWindow::settingsCommandShowsTheDialogModally()
{
    FixtureFolder fixture;
    writeRecordsAndSettings(fixture, StoredSettings);
    WindowSession session(fixture);
    QVERIFY(session.show());
    bool wasModal = false;
    // Must be queued before the command runs, because the command blocks until the dialog closes.
    // The timer then fires inside the dialog's own event loop, and clicking "Отмена" there lets
    // the command return.
    QTimer::singleShot(0, session.options, [&] {
        // The result is stored and checked later: a failing QVERIFY here would leave only the
        // lambda, skip the click and keep the dialog open for good.
        wasModal = session.options->isVisible() && QApplication::activeModalWidget() == session.options;
        session.options->Otm->click();
    });
    session.window.GlMenSerNasClick();
    QVERIFY(wasModal);
    QVERIFY(!session.options->isVisible());
}

void TestOptionsWindow::dialogsShowTheStoredFormat()
{
    FixtureFolder fixture;
    // The cast turns 0xFF00000F into a negative number, stored as "-16777201". The test expects
    // this value to be shown as the palette's button colour and not as a plain RGB colour.
    writeRecordsAndSettings(fixture, StoredSettings, {{"Format", "BooksBackgroundColor", QString::number(int(0xFF00000F))}});
    WindowSession session(fixture);
    QVERIFY(session.show());
    QVERIFY(openOptions(session));
    DialogAnswers answers;
    // No answers are set, so each dialog is cancelled; the presses serve only to record what it
    // was given to show.
    for (QPushButton* button : {session.options->KnopSHrKnig, session.options->KnopFonKnig, session.options->KnopFonSlov})
        QTest::mouseClick(button, Qt::LeftButton);

    const FontChoice shown = answers.fontShown.value(QStringLiteral("DialSHrKnig"));
    QCOMPARE(shown.font.family(), QStringLiteral("DejaVu Sans"));
    QCOMPARE(shown.font.pointSize(), 11);
    QVERIFY(shown.font.italic() && !shown.font.bold());
    QCOMPARE(shown.color, QColor(0, 0, 128));
    QCOMPARE(answers.colorShown.value(QStringLiteral("DialFonKnig")), QGuiApplication::palette().color(QPalette::Button));
    QCOMPARE(answers.colorShown.value(QStringLiteral("DialFonSlov")), QColor(0, 255, 0));
    QCOMPARE(session.messages.texts(), QStringList());
}

void TestOptionsWindow::okWithoutChangesWritesBackTheStoredText()
{
    FixtureFolder fixture;
    writeBook(fixture);
    writeRecordsAndSettings(fixture, StoredSettings);
    WindowSession session(fixture);
    QVERIFY(session.show());
    TGlOkno& window = session.window;
    const QByteArray settings = fixture.readBytes(SettingsFileName);
    const QByteArray journal = fixture.readBytes(QStringLiteral("Journal.rec"));
    // Taken before OK so that applying the settings can be shown to add no journal entry, neither
    // in the list nor in Journal.rec.
    const int journalEntries = window.SpisZHurZapis->count();
    // Styling that OK must overwrite and then draw again.
    window.OblTekKnig->setPlainText(QStringLiteral("старый текст"));
    // Drops whatever was reported during start-up, so the later check sees only messages from the
    // dialog.
    session.messages.clear();

    QVERIFY(openOptions(session));
    QVERIFY(session.options->SluchSlovo->isChecked());
    QTest::mouseClick(session.options->OK, Qt::LeftButton);

    QCOMPARE(session.messages.texts(), QStringList());
    QVERIFY(!session.options->isVisible());
    // Both sides are decoded from the same code page, which makes a mismatch readable in the test
    // output.
    QCOMPARE(fromCp1251(fixture.readBytes(SettingsFileName)), fromCp1251(settings));
    QCOMPARE(fixture.readBytes(QStringLiteral("Journal.rec")), journal);
    QCOMPARE(window.SpisZHurZapis->count(), journalEntries);
    QVERIFY(!window.state.JumpPending);
    // The placeholder text set above has to be gone, so OK must have drawn the open book again and
    // not just restyled the view.
    QVERIFY(window.OblTekKnig->toPlainText().contains(QStringLiteral("Первая часть.")));
    QVERIFY(formattedAs(window.OblTekKnig, QStringLiteral("DejaVu Sans"), 11, false, true, QColor(0, 0, 128),
                        QColor(252, 242, 235)));
}

void TestOptionsWindow::fontChoiceStyleNames_data()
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
    // Underline or strike-out makes the choice match no style name, so the stored text stays. Here
    // an italic choice still leaves "Bold", although the font chosen is not bold.
    QTest::newRow("italic with underline keeps the style") << false << true << true << false << QStringLiteral("Bold");
    QTest::newRow("regular with strike-out keeps the style") << false << false << false << true << QStringLiteral("Bold");
}

void TestOptionsWindow::fontChoiceStyleNames()
{
    QFETCH(bool, bold);
    QFETCH(bool, italic);
    QFETCH(bool, underline);
    QFETCH(bool, strikeOut);
    QFETCH(QString, style);

    FixtureFolder fixture;
    writeRecordsAndSettings(fixture, StoredSettings);
    WindowSession session(fixture);
    QVERIFY(session.show());
    QVERIFY(openOptions(session));
    DialogAnswers answers;
    // Only a font is answered and no colour button is pressed, so the stored background has to
    // survive.
    answers.fontAnswers.insert(QStringLiteral("DialSHrSlov"), fontChoice(QStringLiteral("Liberation Sans"), 17,
                                                                         QColor(1, 2, 3), bold, italic, underline,
                                                                         strikeOut));
    QTest::mouseClick(session.options->KnopSHrSlov, Qt::LeftButton);
    QTest::mouseClick(session.options->OK, Qt::LeftButton);

    QCOMPARE(session.messages.texts(), QStringList());
    QCOMPARE(storedValue(fixture, "Format", "DictionariesFontType"), QStringLiteral("Liberation Sans"));
    QCOMPARE(storedValue(fixture, "Format", "DictionariesFontStyle"), style);
    QCOMPARE(storedValue(fixture, "Format", "DictionariesFontSize"), QStringLiteral("17"));
    // Red is in the lowest byte: 1 + 2 * 256 + 3 * 65536 = 197121 is stored for the colour (1, 2,
    // 3).
    QCOMPARE(storedValue(fixture, "Format", "DictionariesFontColor"), QString::number(1 + 2 * 256 + 3 * 65536));
    // The background was not chosen, so its original hexadecimal text is kept and not rewritten as
    // a decimal number.
    QCOMPARE(storedValue(fixture, "Format", "DictionariesBackgroundColor"), QStringLiteral("$00FF00"));
    // Underline never reaches the view.
    QVERIFY(!session.window.OblSlovStat->font().underline());
    QCOMPARE(session.window.OblSlovStat->font().family(), QStringLiteral("Liberation Sans"));
}

void TestOptionsWindow::cancelledChoicesChangeNothing()
{
    FixtureFolder fixture;
    writeRecordsAndSettings(fixture, StoredSettings);
    const QByteArray before = fixture.readBytes(SettingsFileName);
    WindowSession session(fixture);
    QVERIFY(session.show());
    QVERIFY(openOptions(session));
    DialogAnswers answers;  // no answers: each dialog is cancelled
    // Collects push buttons at every depth of the dialog, so the font and colour buttons inside
    // the group boxes are included.
    for (QPushButton* button : session.options->findChildren<QPushButton*>()) {
        if (button != session.options->OK && button != session.options->Otm)
            QTest::mouseClick(button, Qt::LeftButton);
    }
    // Three font and three colour dialogs. The records are keyed by name, so two buttons sharing
    // one name would give fewer than six.
    QCOMPARE(int(answers.fontShown.size() + answers.colorShown.size()), 6);
    QTest::mouseClick(session.options->OK, Qt::LeftButton);
    QCOMPARE(fixture.readBytes(SettingsFileName), before);
}

void TestOptionsWindow::closingWithoutOkWritesNothing_data()
{
    // The number selects the way of closing: 0 clicks "Отмена", 1 presses Esc, and any other value
    // presses Enter on "Отмена".
    QTest::addColumn<int>("how");
    QTest::newRow("Отмена") << 0;
    QTest::newRow("Esc") << 1;
    QTest::newRow("Enter on the focused Отмена") << 2;
}

void TestOptionsWindow::closingWithoutOkWritesNothing()
{
    QFETCH(int, how);

    FixtureFolder fixture;
    writeRecordsAndSettings(fixture, StoredSettings);
    const QByteArray before = fixture.readBytes(SettingsFileName);
    WindowSession session(fixture);
    QVERIFY(session.show());
    TOknoNas& dialog = *session.options;
    QVERIFY(openOptions(session));
    DialogAnswers answers;
    answers.fontAnswers.insert(QStringLiteral("DialSHrKnig"), fontChoice(QStringLiteral("Liberation Mono"), 20, Qt::red));
    answers.colorAnswers.insert(QStringLiteral("DialFonKnig"), QColor(Qt::yellow));
    // Font, colour and check box are all changed first, so that closing has something of each kind
    // to discard.
    dialog.KnopSHrKnig->click();
    dialog.KnopFonKnig->click();
    dialog.SluchSlovo->setChecked(false);

    if (how == 0) {
        QTest::mouseClick(dialog.Otm, Qt::LeftButton);
    } else if (how == 1) {
        QTest::keyClick(&dialog, Qt::Key_Escape);
    } else {
        // Neither button is the dialog's default, so the key has to go to "Отмена" through the
        // focus.
        dialog.Otm->setFocus();
        QTest::keyClick(dialog.Otm, Qt::Key_Return);
    }
    QVERIFY(!dialog.isVisible());
    QCOMPARE(fixture.readBytes(SettingsFileName), before);
    // The open view must keep the stored look: choices made in the dialog do not reach it before
    // OK.
    QVERIFY(formattedAs(session.window.OblTekKnig, QStringLiteral("DejaVu Sans"), 11, false, true,
                        QColor(0, 0, 128), QColor(252, 242, 235)));

    // The next opening loads the stored values again.
    QVERIFY(openOptions(session));
    QVERIFY(dialog.SluchSlovo->isChecked());
    // The dialog object is reused, so without a fresh load the discarded Liberation Mono and
    // yellow would still be its current values.
    QCOMPARE(dialog.DialSHrKnig.current().font.family(), QStringLiteral("DejaVu Sans"));
    QCOMPARE(dialog.DialFonKnig.current(), QColor(252, 242, 235));
}

void TestOptionsWindow::casualWordCheckBox_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("checked");

    QTest::newRow("Y") << QStringLiteral("Y") << true;
    // Only the capital letter counts as yes; a lower-case "y" is read like an absent value.
    QTest::newRow("y") << QStringLiteral("y") << false;
    QTest::newRow("missing") << QString() << false;
}

void TestOptionsWindow::casualWordCheckBox()
{
    QFETCH(QString, stored);
    QFETCH(bool, checked);

    FixtureFolder fixture;
    writeRecordsAndSettings(fixture, StoredSettings, {{"Dictionaries", "CasualWord", stored}});
    WindowSession session(fixture);
    QVERIFY(session.show());
    QVERIFY(openOptions(session));
    QCOMPARE(session.options->SluchSlovo->isChecked(), checked);
    QTest::mouseClick(session.options->OK, Qt::LeftButton);
    // OK writes the state of the box, not the text that was read, so both "y" and an absent value
    // become "N".
    QCOMPARE(storedValue(fixture, "Dictionaries", "CasualWord"), checked ? QStringLiteral("Y") : QStringLiteral("N"));
}

void TestOptionsWindow::noFormatSection_data()
{
    QTest::addColumn<int>("groupsChosen");
    // The number says how many groups get a choice, counted from the dictionaries: 1 stops there,
    // 3 also covers books and commentaries.
    QTest::newRow("all three groups") << 3;
    QTest::newRow("dictionaries only") << 1;
}

void TestOptionsWindow::noFormatSection()
{
    QFETCH(int, groupsChosen);

    FixtureFolder fixture;
    writeRecordsAndSettings(fixture, ClosedOnlySettings);
    WindowSession session(fixture);
    QVERIFY(session.show());
    TGlOkno& window = session.window;
    TOknoNas& dialog = *session.options;
    session.messages.clear();

    QVERIFY(openOptions(session));
    // Opening without stored format values reports one conversion error, not one per group, and
    // the dialog still appears.
    QCOMPARE(session.messages.texts(), QStringList{ConversionErrorOfEmpty});
    session.messages.clear();

    DialogAnswers answers;
    const QStringList fontDialogs = {"DialSHrSlov", "DialSHrKnig", "DialSHrKom"};
    const QStringList colorDialogs = {"DialFonSlov", "DialFonKnig", "DialFonKom"};
    // Each group gets its own values: sizes 9, 10, 11, red 0, 1, 2 and blue 200, 201, 202. A
    // mix-up between groups would therefore show in the checks below.
    for (int i = 0; i < 3; ++i) {
        answers.fontAnswers.insert(fontDialogs[i], fontChoice(QStringLiteral("DejaVu Sans"), 9 + i, QColor(i, 0, 0)));
        answers.colorAnswers.insert(colorDialogs[i], QColor(0, 0, 200 + i));
    }
    const QList<QPushButton*> fontButtons = {dialog.KnopSHrSlov, dialog.KnopSHrKnig, dialog.KnopSHrKom};
    const QList<QPushButton*> colorButtons = {dialog.KnopFonSlov, dialog.KnopFonKnig, dialog.KnopFonKom};
    // Answers exist for all three groups, but only the buttons of the first groupsChosen groups
    // are pressed; the rest stay without a format.
    for (int i = 0; i < groupsChosen; ++i) {
        fontButtons[i]->click();
        colorButtons[i]->click();
    }
    QTest::mouseClick(dialog.OK, Qt::LeftButton);

    // The whole section is written before anything is applied.
    const IniFile written = IniFile::fromBytes(fixture.readBytes(SettingsFileName));
    for (FormatGroup group : FormatGroups) {
        for (const QString& key : formatKeys(group)) {
            // Relies on the enumerators being numbered in the same order as the button lists:
            // dictionaries 0, books 1, commentaries 2.
            const bool chosen = int(group) < groupsChosen;
            // Each key of a chosen group must have a value, and each key of the others must be
            // empty. With one group chosen, group 0 gives false != true and group 1 gives true !=
            // false, so both pass.
            QVERIFY2(written.value(QStringLiteral("Format"), key).isEmpty() != chosen, qPrintable(key));
        }
    }
    // Books have index 1, so their size is 9 + 1 = 10 when all groups were chosen, and empty
    // otherwise.
    QCOMPARE(written.value(QStringLiteral("Format"), QStringLiteral("BooksFontSize")),
             groupsChosen == 3 ? QStringLiteral("10") : QString());
    QCOMPARE(written.value(QStringLiteral("Dictionaries"), QStringLiteral("CasualWord")), QStringLiteral("N"));
    // Holds for both rows: the dictionaries were chosen each time, and their view is formatted
    // even when a later group fails.
    QVERIFY(formattedAs(window.OblSlovStat, QStringLiteral("DejaVu Sans"), 9, false, false, QColor(0, 0, 0),
                        QColor(0, 0, 200)));

    if (groupsChosen == 3) {
        QCOMPARE(session.messages.texts(), QStringList());
        QVERIFY(!dialog.isVisible());
        QVERIFY(formattedAs(window.OblKom, QStringLiteral("DejaVu Sans"), 11, false, false, QColor(2, 0, 0),
                            QColor(0, 0, 202)));
    } else {
        // Applying stops at a group without values, and what is already done is not undone. The
        // file is written and the dictionary view is formatted, while the commentary view stays
        // untouched and the dialog stays open.
        QCOMPARE(session.messages.texts(), QStringList{ConversionErrorOfEmpty});
        QVERIFY(dialog.isVisible());
        QVERIFY(untouched(window.OblKom));
        QVERIFY(!window.state.JumpPending);
    }
}

void TestOptionsWindow::failedWriteKeepsTheDialogOpen()
{
    FixtureFolder fixture;
    writeRecordsAndSettings(fixture, StoredSettings);
    WindowSession session(fixture);
    QVERIFY(session.show());
    QVERIFY(openOptions(session));
    // The folder can no longer take the file: the settings file's name is taken by a folder.
    QVERIFY(QFile::remove(fixture.filePath(SettingsFileName)));
    // The file has to be removed first, since a folder cannot be created under a name that is in
    // use.
    fixture.makeFolder(SettingsFileName);
    // Leaves only the message that pressing OK produces.
    session.messages.clear();

    QTest::mouseClick(session.options->OK, Qt::LeftButton);
    QCOMPARE(session.messages.texts(),
             QStringList{QStringLiteral("Unable to write to ") + QDir::toNativeSeparators(fixture.filePath(SettingsFileName))
                         + QLatin1Char('.')});
    QVERIFY(session.options->isVisible());
    // Nothing was applied.
    QVERIFY(formattedAs(session.window.OblSlovStat, QStringLiteral("DejaVu Serif"), 14, true, false,
                        QColor(255, 0, 0), QColor(0, 255, 0)));
}

// The application object created here is what the windows, focus and accessibility queries of
// these tests run on.
QTEST_MAIN(TestOptionsWindow)
#include "test_options_window.moc"
