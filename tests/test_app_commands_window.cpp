// SPDX-License-Identifier: GPL-2.0-or-later
#include "fixture_folder.h"
#include "office_conversion.h"
#include "rtf_reader.h"
#include "window_session.h"

#include "app/main_window.h"
#include "common/cp1251.h"
#include "common/handler_guard.h"
#include "common/ini_file.h"
#include "common/scope_exit.h"
#include "ui/button_page_control.h"
#include "ui/dialog_seam.h"
#include "ui/multi_row_tab_strip.h"
#include "ui/rich_text_view.h"

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QShortcut>
#include <QRegularExpression>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPrinter>
#include <QSplitter>
#include <QTemporaryDir>
#include <QToolBar>
#include <QScopeGuard>
#include <QtTest>

namespace {

// Drives the commands of the main window, such as saving, printing, copying, help, the about box
// and exit, and checks the files, messages and requests that come out. A test fills a temporary
// FixtureFolder, opens a WindowSession on it, and then starts a command through its action, a key
// press or run(). SaveAnswers, PrintAnswers and OpenedUrls stand in for the dialogs and the
// desktop; they are process-wide hooks, so they are created before the session and outlive it.
// Errors are read from session.messages, where an empty list means that nothing was told to the
// user.
const QColor Blue(0, 0, 255);
const QColor Green(0, 128, 0);

// Parts=2 of the second book agrees with the <1> and <2> marks that writeLibrary() puts in 01.txt.
// The title and the book name return in the printed document's name, "Библия - Бытие 1".
const QString BibleDescriptor = QStringLiteral(
    "[Data]\nTitle=Библия\nCanonicalBible=Y\nPictures=Y\n"
    "[0]\nName=Введение\nParts=1\n"
    "[1]\nName=Бытие\nParts=2\nNumber=01\n");

// Tests count on this exact text: the leading numbers become blue links, [!Карта!] is shown as a
// green link without its marks, and characters 2 to 9 are "В начале".
const QString GenesisOne = QStringLiteral(
    "1 В начале сотворил Бог небо и землю.\n"
    "2 Земля же была безвидна и пуста, см. [!Карта!], и тьма над бездною.\n"
    "3 И сказал Бог: да будет свет. И стал свет.");

// Chapter 2 is many pages long; each line is a verse of its own.
QString longChapter()
{
    QStringList lines;
    // A single arg() call replaces both %1 marks with the verse number. The 150 lines make the
    // chapter print on more than one page.
    for (int verse = 1; verse <= 150; ++verse)
        lines.append(QStringLiteral("%1 Стих номер %1 второй главы, довольно длинный, чтобы занять строку.").arg(verse));
    return lines.join(u'\n');
}

// A program folder with a small Bible. Start-up opens its introduction; openGenesis() then shows
// the chapter with verse numbers and a picture link.
void writeLibrary(const FixtureFolder& fixture)
{
    // The settings give the window a fixed size of 900 by 640.
    fixture.writeCompleteSettings(QSize(900, 640));
    fixture.writeEmptyRecords();
    fixture.writeBookModule(QStringLiteral("bible"), BibleDescriptor,
                            {{"00.txt", "<1>\nВступление\n"},
                             {"01.txt", "<1>\n" + GenesisOne + "\n<2>\n" + longChapter() + "\n"}});
}

// Answers the save dialog as the user would, and remembers what it was offered.
class SaveAnswers final {
public:
    SaveAnswers()
    {
        // The lambda keeps a pointer to this object, which is why copying is disabled. The earlier
        // presenter is kept for the destructor to put back.
        previous_ = setSaveDialogPresenter([this](const SaveDialogRequest& request) -> std::optional<SaveChoice> {
            // The offer is recorded before a reply is chosen, so a cancelled dialog is counted as
            // well.
            offered.append(request.current);
            startFolder = request.startFolder;
            types = request.types;
            // Without a prepared reply the dialog counts as cancelled, so a test that sets none
            // cancels each save.
            if (replies.isEmpty())
                return std::nullopt;
            return replies.takeFirst();
        });
    }
    // Puts the earlier presenter back, since the installed one refers to members that are about to
    // go.
    ~SaveAnswers() { setSaveDialogPresenter(previous_); }
    SaveAnswers(const SaveAnswers&) = delete;
    SaveAnswers& operator=(const SaveAnswers&) = delete;

    // Used up from the front, one per dialog; a std::nullopt entry cancels that one dialog.
    QList<std::optional<SaveChoice>> replies;
    // One entry per dialog opened, so its size also tells how often the dialog ran.
    QList<SaveChoice> offered;
    // The start folder and the file types hold the latest request only, unlike the growing list of
    // offers.
    QString startFolder;
    QList<FileType> types;

private:
    SaveDialogPresenter previous_;
};

// Answers the print dialog by choosing a PDF file, or by cancelling when no file is given.
class PrintAnswers final {
public:
    PrintAnswers()
    {
        // Returning false means cancelled, true means accepted; the settings are made on the
        // request's own printer.
        previous_ = setPrintDialogPresenter([this](const PrintDialogRequest& request) {
            ++runs;
            printer = request.printer;
            // This comes before the noPrinter test, so pdfPath must be non-empty in the no-printer
            // case too, or the dialog is merely cancelled.
            if (pdfPath.isEmpty())
                return false;
            if (noPrinter) {
                // What the dialog leaves when the system has no printer and none is chosen.
                request.printer->setOutputFormat(QPrinter::NativeFormat);
                request.printer->setPrinterName(QString());
                return true;
            }
            request.printer->setOutputFormat(QPrinter::PdfFormat);
            request.printer->setOutputFileName(pdfPath);
            // The unit is millimetres: the default 20 mm is 20 / 25.4 * 72 = 56.7 points, the
            // figure the page check expects.
            request.printer->setPageMargins(margins, QPageLayout::Millimeter);
            return true;
        });
    }
    ~PrintAnswers() { setPrintDialogPresenter(previous_); }
    PrintAnswers(const PrintAnswers&) = delete;
    PrintAnswers& operator=(const PrintAnswers&) = delete;

    // Left empty, it cancels the dialog.
    QString pdfPath;
    bool noPrinter = false;
    QMarginsF margins{20, 20, 20, 20};
    // Counts cancelled runs too.
    int runs = 0;
    // Not owned here, and null until the first dialog. Tests read the document name from it after
    // the command has finished.
    QPrinter* printer = nullptr;

private:
    PrintDialogPresenter previous_;
};

// Receives what the program asks the desktop to open, so no browser starts.
class OpenedUrls final : public QObject {
    Q_OBJECT

public:
    OpenedUrls()
    {
        // Qt calls the handler by its name, so open() has to be a slot with this exact spelling.
        // The file scheme is included because help pages are opened as local files.
        for (const char* scheme : {"file", "http", "https"})
            QDesktopServices::setUrlHandler(QLatin1String(scheme), this, "open");
    }
    ~OpenedUrls() override
    {
        // The handlers are global to the process. If they stayed, helpAndWebPageFailuresAreTold()
        // would no longer see a desktop without a browser.
        for (const char* scheme : {"file", "http", "https"})
            QDesktopServices::unsetUrlHandler(QLatin1String(scheme));
    }

    // Kept in the order they were opened.
    QList<QUrl> urls;

public Q_SLOTS:
    void open(const QUrl& url) { urls.append(url); }
};

// Chapter 1 is the short one with the links; pass "2" for the long one.
void openGenesis(TGlOkno& window, const QString& chapter = QStringLiteral("1"))
{
    showPart(window, QStringLiteral("Бытие"), chapter);
}

// Calls a handler without going through its action, yet inside runGuarded(), so that tests of
// failing commands can go on to read session.messages.
void run(TGlOkno& window, void (TGlOkno::*handler)())
{
    // The inner parentheses are required, because a call binds tighter than the .* operator.
    runGuarded([&] { (window.*handler)(); });
}

// The view's text as the text file holds it.
QByteArray asTextFile(const QString& text)
{
    // The view separates lines with a bare LF and the file with CR LF. replace() works in place,
    // hence the copy.
    return toCp1251(QString(text).replace(u'\n', QStringLiteral("\r\n")));
}

QString pdfWords(const QString& path)
{
    // simplified() turns line breaks and page breaks into single spaces, so the comparison does
    // not depend on where the lines wrap.
    return pdfText(path).simplified();
}

} // namespace

class TestAppCommandsWindow final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void menusToolBarAndContextMenu();

    void saveAsTextWritesTheBookViewInCp1251();
    void saveAsRtfKeepsVerseNumbersAndLinks();
    void saveDialogStartsInDocuments();
    void extensionIsAlwaysAppended_data();
    void extensionIsAlwaysAppended();
    void saveReplacesAnExistingFile();
    void cancelledDialogsDoNothing();
    void secondSaveOffersTheFirstChoice();
    void unwritableNameIsCannotCreateFile();

    void printFillsPagesFromTheTopLeft();
    void printErrorIsReported_data();
    void printErrorIsReported();
    void printWithNoBookDoesNothing();

    void copyAndSelectAllActOnTheFocusedView();
    void shortcutsWorkAnywhereInTheWindow_data();
    void shortcutsWorkAnywhereInTheWindow();
    void helpAndWebPageGoToTheDesktop();
    void helpAndWebPageFailuresAreTold_data();
    void helpAndWebPageFailuresAreTold();
    void helpPageListsEveryShortcut();
    void aboutShowsSevenLines();
    void aboutNamesThePerUserLibrary();
    void exitClosesAndStoresTheSettings();
};

// Flattens the menus and the tool bar into strings, so that one comparison covers names, order,
// separators and shortcuts.
void TestAppCommandsWindow::menusToolBarAndContextMenu()
{
    FixtureFolder fixture;
    fixture.writeCompleteSettings(QSize(900, 640));
    fixture.writeEmptyRecords();
    WindowSession session(fixture);
    TGlOkno& window = session.window;

    QStringList menus;
    for (QAction* menu : window.GlMen->actions()) {
        QStringList items;
        // An item without a shortcut ends in a space, as in "В&ыход ", and the expected text keeps
        // that space.
        for (QAction* item : menu->menu()->actions())
            items.append(item->isSeparator() ? QStringLiteral("-") : item->text() + u' ' + item->shortcut().toString());
        menus.append(menu->text() + QStringLiteral(": ") + items.join(QStringLiteral(", ")));
    }
    QCOMPARE(menus, QStringList({QStringLiteral("&Файл: &Сохранить Ctrl+S, &Печать Ctrl+P, -, В&ыход "),
                                 QStringLiteral("С&ервис: &Настройки "),
                                 QStringLiteral("&?: &Справочная система F1, &Web-страница программы , -, &О программе ")}));

    QStringList tools;
    // Entries without a tool tip show as a name and a space, for instance "PanInsRaz ".
    for (QAction* action : window.PanIns->actions())
        tools.append(action->objectName() + u' ' + action->toolTip());
    QCOMPARE(tools, QStringList({QStringLiteral("PanInsRaz "), QStringLiteral("PanInsSoh Сохранить Ctrl+S"),
                                 QStringLiteral("PokSpLevPan Показать/Спрятать левую панель"),
                                 QStringLiteral("PanInsSpravSis Справочная система F1"),
                                 QStringLiteral("compareToggle Параллельный перевод Ctrl+Shift+P"),
                                 QStringLiteral("compareModulesTool "),
                                 QStringLiteral("studyToolsGap "), QStringLiteral("goBack Назад Alt+Left"),
                                 QStringLiteral("goForward Вперёд Alt+Right"), QStringLiteral("referenceBoxTool ")}));
    for (QAction* action : {window.GlMenFaylSoh, window.GlMenFaylPech, window.GlMenSpravSis, window.KonMenKop,
                            window.PanInsSoh, window.PokSpLevPan, window.PanInsSpravSis})
        QVERIFY2(!action->icon().isNull(), qPrintable(action->objectName()));

    // The same two actions must also belong to the four views below, which ask for a custom
    // context menu.
    QCOMPARE(window.KonMen->actions(), QList<QAction*>({window.KonMenKop, window.KonMenVyd}));
    QCOMPARE(window.KonMenKop->text(), QStringLiteral("Копировать"));
    QCOMPARE(window.KonMenVyd->text(), QStringLiteral("Выделить все"));
    for (RichTextView* view : {window.OblSlovStat, window.OblTekKnig, window.OblRezPois, window.OblKom}) {
        QCOMPARE(view->contextMenuPolicy(), Qt::CustomContextMenu);
        QVERIFY(view->actions().contains(window.KonMenKop) && view->actions().contains(window.KonMenVyd));
    }
}

void TestAppCommandsWindow::saveAsTextWritesTheBookViewInCp1251()
{
    FixtureFolder fixture;
    writeLibrary(fixture);
    SaveAnswers answers;
    WindowSession session(fixture);
    // An active window is needed, as focus is moved to another view further on.
    QVERIFY(session.showActive());
    openGenesis(session.window);
    TGlOkno& window = session.window;
    // Only the book view is saved, also while another view has the focus.
    window.OblRezPois->replaceText(QStringLiteral("результаты поиска"));
    window.OblRezPois->setFocus();

    // The type counts from 1: type 2 is the second entry offered, *.txt. The name has no
    // extension, and the program is expected to add ".txt".
    answers.replies = {SaveChoice{fixture.filePath(QStringLiteral("Бытие")), 2}};
    window.PanInsSoh->trigger();

    QCOMPARE(answers.offered.size(), 1);
    QCOMPARE(answers.types.size(), 2);
    QCOMPARE(answers.types.at(0).caption, QStringLiteral("Файл RTF"));
    QCOMPARE(answers.types.at(0).pattern, QStringLiteral("*.rtf"));
    QCOMPARE(answers.types.at(1).caption, QStringLiteral("Текстовый документ"));
    QCOMPARE(answers.types.at(1).pattern, QStringLiteral("*.txt"));
    // Type 1, RTF, is what the dialog suggests at first.
    QCOMPARE(answers.offered.at(0).type, 1);
    QCOMPARE(session.messages.texts(), QStringList());
    // Only the marks around the picture link are gone; the rest of the chapter is shown as it was
    // written.
    QCOMPARE(window.OblTekKnig->wholeText(), QString(GenesisOne).remove(QStringLiteral("[!")).remove(QStringLiteral("!]")));
    // Compared byte for byte, so an added line end or another encoding would fail.
    QCOMPARE(fixture.readBytes(QStringLiteral("Бытие.txt")), asTextFile(window.OblTekKnig->wholeText()));
}

void TestAppCommandsWindow::saveDialogStartsInDocuments()
{
    FixtureFolder home;
    const QByteArray previousHome = qgetenv("HOME");
    const QByteArray previousConfig = qgetenv("XDG_CONFIG_HOME");
    // Declared before the session, so the window closes while the temporary home still applies,
    // and the environment is put back even when a check returns early.
    const auto restore = qScopeGuard([&] {
        qputenv("HOME", previousHome);
        qputenv("XDG_CONFIG_HOME", previousConfig);
    });
    qputenv("HOME", QFile::encodeName(home.filePath("user")));
    // The names of the user folders are configured under XDG_CONFIG_HOME; pointing it into the
    // empty home keeps the machine's own setting out.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.filePath("user/.config")));
    home.makeFolder("user");
    FixtureFolder fixture;
    writeLibrary(fixture);
    SaveAnswers answers;
    WindowSession session(fixture);
    QVERIFY(session.show());
    openGenesis(session.window);

    // Without a documents folder the home folder is next best; never the program folder.
    run(session.window, &TGlOkno::GlMenFaylSohClick);
    QCOMPARE(answers.startFolder, home.filePath("user"));
    // Created while the window is open: the second dialog has to find it, so the folder must be
    // looked up for each dialog and not once at start-up.
    home.makeFolder("user/Documents");
    run(session.window, &TGlOkno::GlMenFaylSohClick);
    QCOMPARE(answers.startFolder, home.filePath("user/Documents"));
}

void TestAppCommandsWindow::saveAsRtfKeepsVerseNumbersAndLinks()
{
    FixtureFolder fixture;
    writeLibrary(fixture);
    SaveAnswers answers;
    WindowSession session(fixture);
    QVERIFY(session.show());
    openGenesis(session.window);
    TGlOkno& window = session.window;
    // Serves as the reference for the three readings below: the parser's, the office text and the
    // office PDF.
    const QString shown = window.OblTekKnig->wholeText();

    answers.replies = {SaveChoice{fixture.filePath(QStringLiteral("Бытие")), 1}};
    run(window, &TGlOkno::GlMenFaylSohClick);
    QCOMPARE(session.messages.texts(), QStringList());

    const QByteArray rtf = fixture.readBytes(QStringLiteral("Бытие.rtf"));
    // The header has to name code page 1251.
    QVERIFY2(rtf.startsWith("{\\rtf1\\ansi\\ansicpg1251"), rtf.left(80).constData());
    const ParsedRtf parsed = parseRtf(rtf);
    QVERIFY2(parsed.error.isEmpty(), qPrintable(parsed.error));
    QCOMPARE(plainText(parsed.paragraphs), shown);

    QStringList blue;
    QStringList green;
    for (const StyledParagraph& paragraph : parsed.paragraphs) {
        for (const StyledRun& run : paragraph.runs) {
            const RunFormat& f = run.format;
            // Links carry underline and no other style, so a bold or struck-out link falls to the
            // last branch and fails.
            const bool underlineAlone = f.underline && !f.bold && !f.italic && !f.strikeOut;
            if (f.colour == Blue && underlineAlone)
                blue.append(run.text);
            else if (f.colour == Green && underlineAlone)
                green.append(run.text);
            else
                QVERIFY2(!f.underline, qPrintable(run.text));
        }
    }
    QCOMPARE(blue, QStringList({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}));
    QCOMPARE(green, QStringList({QStringLiteral("Карта")}));

    // A missing office program fails the test rather than skipping it, so the outside check cannot
    // drop out unnoticed.
    if (officeProgram().isEmpty())
        QFAIL(officeMissingMessage);
    QString converted = QString::fromUtf8(convertWithOffice(fixture.filePath(QStringLiteral("Бытие.rtf")),
                                                            QStringLiteral("txt:Text (encoded):UTF8"), QStringLiteral("txt")));
    // The converted file may begin with a byte order mark and use CR LF, neither of which the
    // view's text has.
    converted.remove(QChar(0xFEFF)).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QCOMPARE(converted.trimmed(), shown.trimmed());
    convertWithOffice(fixture.filePath(QStringLiteral("Бытие.rtf")), QStringLiteral("pdf"), QStringLiteral("pdf"));
    QCOMPARE(pdfWords(fixture.filePath(QStringLiteral("Бытие.pdf"))), shown.simplified());
}

// The chosen type decides the extension, even when the typed name already ends in it: "Бытие.rtf"
// with type 1 gives "Бытие.rtf.rtf".
void TestAppCommandsWindow::extensionIsAlwaysAppended_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("written");

    QTest::newRow("rtf typed, rtf chosen") << QStringLiteral("Бытие.rtf") << 1 << QStringLiteral("Бытие.rtf.rtf");
    QTest::newRow("txt typed, txt chosen") << QStringLiteral("Бытие.txt") << 2 << QStringLiteral("Бытие.txt.txt");
    QTest::newRow("txt typed, rtf chosen") << QStringLiteral("Бытие.txt") << 1 << QStringLiteral("Бытие.txt.rtf");
}

void TestAppCommandsWindow::extensionIsAlwaysAppended()
{
    QFETCH(QString, typed);
    QFETCH(int, type);
    QFETCH(QString, written);
    FixtureFolder fixture;
    writeLibrary(fixture);
    SaveAnswers answers;
    WindowSession session(fixture);
    QVERIFY(session.show());
    openGenesis(session.window);

    answers.replies = {SaveChoice{fixture.filePath(typed), type}};
    run(session.window, &TGlOkno::GlMenFaylSohClick);
    QVERIFY(QFile::exists(fixture.filePath(written)));
    // The typed name alone must not appear as a second file.
    QVERIFY(!QFile::exists(fixture.filePath(typed)));
}

void TestAppCommandsWindow::saveReplacesAnExistingFile()
{
    FixtureFolder fixture;
    writeLibrary(fixture);
    // Much longer than chapter 1, so leftover bytes would show if the old file were written over
    // without being cut.
    fixture.writeBytes(QStringLiteral("Бытие.txt"), QByteArray(5000, 'x'));
    SaveAnswers answers;
    WindowSession session(fixture);
    QVERIFY(session.show());
    openGenesis(session.window);

    answers.replies = {SaveChoice{fixture.filePath(QStringLiteral("Бытие")), 2}};
    run(session.window, &TGlOkno::GlMenFaylSohClick);
    // The old file is replaced without a message.
    QCOMPARE(session.messages.texts(), QStringList());
    QCOMPARE(fixture.readBytes(QStringLiteral("Бытие.txt")), asTextFile(session.window.OblTekKnig->wholeText()));
}

void TestAppCommandsWindow::cancelledDialogsDoNothing()
{
    FixtureFolder fixture;
    writeLibrary(fixture);
    SaveAnswers saves;
    PrintAnswers prints;
    WindowSession session(fixture);
    QVERIFY(session.show());
    openGenesis(session.window);
    // Compares the names in the folder, so a file added by either command would be noticed, though
    // not a change inside an existing one.
    const QStringList before = QDir(fixture.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    const QString shown = session.window.OblTekKnig->wholeText();

    run(session.window, &TGlOkno::GlMenFaylSohClick);
    run(session.window, &TGlOkno::GlMenFaylPechClick);
    // Shows that both dialogs did open; otherwise the unchanged folder would prove nothing.
    QCOMPARE(saves.offered.size(), 1);
    QCOMPARE(prints.runs, 1);
    QCOMPARE(QDir(fixture.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
    QCOMPARE(session.window.OblTekKnig->wholeText(), shown);
    QCOMPARE(session.messages.texts(), QStringList());
    // A cancelled run keeps what the dialog offered.
    run(session.window, &TGlOkno::GlMenFaylSohClick);
    QCOMPARE(saves.offered.at(1).type, 1);
    QCOMPARE(saves.offered.at(1).fileName, QString());
}

void TestAppCommandsWindow::secondSaveOffersTheFirstChoice()
{
    FixtureFolder fixture;
    writeLibrary(fixture);
    SaveAnswers answers;
    WindowSession session(fixture);
    QVERIFY(session.show());
    openGenesis(session.window);

    const SaveChoice first{fixture.filePath(QStringLiteral("глава")), 2};
    // The first dialog is accepted and the second cancelled; only what the second one offers
    // matters.
    answers.replies = {first, std::nullopt};
    run(session.window, &TGlOkno::GlMenFaylSohClick);
    run(session.window, &TGlOkno::GlMenFaylSohClick);
    QCOMPARE(answers.offered.size(), 2);
    // The name is offered as it was typed, without the ".txt" added for the file, so accepting it
    // again does not pile up extensions.
    QCOMPARE(answers.offered.at(1).fileName, first.fileName);
    QCOMPARE(answers.offered.at(1).type, 2);
}

void TestAppCommandsWindow::unwritableNameIsCannotCreateFile()
{
    FixtureFolder fixture;
    writeLibrary(fixture);
    SaveAnswers answers;
    WindowSession session(fixture);
    QVERIFY(session.show());
    openGenesis(session.window);
    const QString shown = session.window.OblTekKnig->wholeText();
    // The parent folder does not exist, so creating the file has to fail.
    const QString name = fixture.filePath(QStringLiteral("нет такой папки/Бытие"));

    answers.replies = {SaveChoice{name, 2}};
    session.window.PanInsSoh->trigger();
    // The message names the full path with the extension already added.
    QCOMPARE(session.messages.texts(), QStringList({QStringLiteral("Cannot create file %1.txt.").arg(name)}));
    QCOMPARE(session.messages.messages().at(0).kind, MessageKind::Error);
    QVERIFY(!QFile::exists(name + QStringLiteral(".txt")));
    QCOMPARE(session.window.OblTekKnig->wholeText(), shown);
}

void TestAppCommandsWindow::printFillsPagesFromTheTopLeft()
{
    FixtureFolder fixture;
    writeLibrary(fixture);
    PrintAnswers answers;
    WindowSession session(fixture);
    QVERIFY(session.show());
    openGenesis(session.window);
    TGlOkno& window = session.window;

    answers.pdfPath = fixture.filePath(QStringLiteral("first.pdf"));
    window.GlMenFaylPech->trigger();
    QCOMPARE(session.messages.texts(), QStringList());
    // Built from the book's title, the part's name and the chapter.
    QCOMPARE(answers.printer->docName(), QStringLiteral("Библия - Бытие 1"));
    const QString firstPages = pdfText(answers.pdfPath);
    // The extracted text has one form feed per page, so a count of 1 means a single page.
    QCOMPARE(firstPages.count(u'\f'), 1);
    QCOMPARE(firstPages.simplified(), window.OblTekKnig->wholeText().simplified());
    // The printable area starts 20 mm (56.7 points) from the paper's edges, and the text starts
    // right there: no margin of the text's own.
    const QRectF firstWord = pdfFirstWordBox(answers.pdfPath);
    // Allows 55.2 to 58.2 points for the left edge; the top may lie between 56.0 and 64.7.
    QVERIFY2(qAbs(firstWord.left() - 56.7) < 1.5, qPrintable(QString::number(firstWord.left())));
    QVERIFY2(firstWord.top() >= 56.0 && firstWord.top() < 56.7 + 8, qPrintable(QString::number(firstWord.top())));

    openGenesis(window, QStringLiteral("2"));
    answers.pdfPath = fixture.filePath(QStringLiteral("second.pdf"));
    // Zero margins in the same window: the second job has to use the margins chosen now, not those
    // of the first.
    answers.margins = {};
    window.GlMenFaylPech->trigger();
    QCOMPARE(answers.printer->docName(), QStringLiteral("Библия - Бытие 2"));
    const QString secondPages = pdfText(answers.pdfPath);
    QVERIFY2(secondPages.count(u'\f') > 1, qPrintable(QString::number(secondPages.count(u'\f'))));
    QCOMPARE(secondPages.simplified(), window.OblTekKnig->wholeText().simplified());
    // With no margin the first word starts at the paper's edge, within 1.5 points.
    QVERIFY(pdfFirstWordBox(answers.pdfPath).left() < 1.5);
}

// An empty pdfName selects the no-printer case in the test below.
void TestAppCommandsWindow::printErrorIsReported_data()
{
    QTest::addColumn<QString>("pdfName");
    QTest::addColumn<QString>("message");

    QTest::newRow("file in a missing folder") << "нет такой папки/глава.pdf" << "Cannot print on %1.";
    QTest::newRow("no printer installed")
        << "" << "Принтер не установлен. Можно напечатать в файл PDF: выберите «Печать в файл (PDF)» в окне печати.";
}

void TestAppCommandsWindow::printErrorIsReported()
{
    QFETCH(QString, pdfName);
    QFETCH(QString, message);
    FixtureFolder fixture;
    writeLibrary(fixture);
    PrintAnswers answers;
    answers.noPrinter = pdfName.isEmpty();
    WindowSession session(fixture);
    QVERIFY(session.show());
    openGenesis(session.window);
    const QString shown = session.window.OblTekKnig->wholeText();

    // For the empty name this is still a non-empty path, which PrintAnswers needs to get past its
    // cancel test.
    answers.pdfPath = fixture.filePath(pdfName);
    run(session.window, &TGlOkno::GlMenFaylPechClick);
    // arg() fills in the path where the message has %1; the no-printer text has none and stays as
    // it is.
    QCOMPARE(session.messages.texts(), QStringList({message.arg(answers.pdfPath)}));
    QCOMPARE(session.window.OblTekKnig->wholeText(), shown);
}

// No book module is written here, so the book view has nothing to print.
void TestAppCommandsWindow::printWithNoBookDoesNothing()
{
    FixtureFolder fixture;
    fixture.writeCompleteSettings(QSize(900, 640));
    fixture.writeEmptyRecords();
    PrintAnswers answers;
    // Set so that an opened dialog would be accepted and leave a file, making a wrong start
    // visible.
    answers.pdfPath = fixture.filePath(QStringLiteral("empty.pdf"));
    WindowSession session(fixture);
    QVERIFY(session.show());

    run(session.window, &TGlOkno::GlMenFaylPechClick);
    // The command has to stop before the dialog, not merely cancel it.
    QCOMPARE(answers.runs, 0);
    QVERIFY(!QFile::exists(answers.pdfPath));
    QCOMPARE(session.messages.texts(), QStringList());
}

void TestAppCommandsWindow::copyAndSelectAllActOnTheFocusedView()
{
    FixtureFolder fixture;
    writeLibrary(fixture);
    WindowSession session(fixture);
    QVERIFY(session.showActive());
    openGenesis(session.window);
    TGlOkno& window = session.window;
    QClipboard* clipboard = QGuiApplication::clipboard();
    const QString results = QStringLiteral("Бытие 1 > 3 И сказал Бог: да будет свет.");
    window.OblRezPois->replaceText(results);
    // Five characters from "3 И" on give "3 И с". Both views hold a selection, so the copied text
    // tells which one was used.
    window.OblRezPois->selectRange(int(results.indexOf(QStringLiteral("3 И"))), 5);
    window.OblTekKnig->selectRange(2, 8);

    // A widget on a hidden page cannot hold the focus, so the page is switched first; the same is
    // done for the word box below.
    window.SlovPoiskKomParMes->setCurrentIndex(1);
    window.OblRezPois->setFocus();
    // Focus may arrive only after events are handled, hence the waiting form of the check.
    QTRY_VERIFY(window.OblRezPois->hasFocus());
    run(window, &TGlOkno::KonMenKopClick);
    QCOMPARE(clipboard->text(), QStringLiteral("3 И с"));

    window.OblTekKnig->setFocus();
    QTRY_VERIFY(window.OblTekKnig->hasFocus());
    // Here the copy comes from the key press and not from the handler, and must give the same kind
    // of result.
    QTest::keyClick(window.OblTekKnig, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(clipboard->text(), QStringLiteral("В начале"));

    // Outside the four views neither command acts.
    clipboard->setText(QStringLiteral("прежнее"));
    window.SlovPoiskKomParMes->setCurrentIndex(0);
    window.OknoZapSlov->setFocus();
    QTRY_VERIFY(window.OknoZapSlov->hasFocus());
    run(window, &TGlOkno::KonMenKopClick);
    run(window, &TGlOkno::KonMenVydClick);
    QCOMPARE(clipboard->text(), QStringLiteral("прежнее"));
    // Select all would have changed this selection if it had fallen back to the book view.
    QCOMPARE(window.OblTekKnig->selectedText(), QStringLiteral("В начале"));

    window.OblTekKnig->setFocus();
    QTRY_VERIFY(window.OblTekKnig->hasFocus());
    window.KonMenVyd->trigger();
    QCOMPARE(window.OblTekKnig->selectionLength(), window.OblTekKnig->textLength());
    // The view without focus keeps its own selection.
    QCOMPARE(window.OblRezPois->selectedText(), QStringLiteral("3 И с"));
}

// Rows give object names; the widgets are looked up in the window by them.
void TestAppCommandsWindow::shortcutsWorkAnywhereInTheWindow_data()
{
    QTest::addColumn<QString>("focus");
    QTest::newRow("journal list") << QStringLiteral("SpisZHurZapis");
    QTest::newRow("word box") << QStringLiteral("OknoZapSlov");
    QTest::newRow("contents tree") << QStringLiteral("DrevPredKnig");
    QTest::newRow("book view") << QStringLiteral("OblTekKnig");
}

void TestAppCommandsWindow::shortcutsWorkAnywhereInTheWindow()
{
    QFETCH(QString, focus);
    FixtureFolder fixture;
    writeLibrary(fixture);
    // F1 needs an existing help page, since a missing one gives a message and opens nothing.
    fixture.writeText(QStringLiteral("Tiveran.htm"), QStringLiteral("<html></html>"));
    SaveAnswers saves;
    PrintAnswers prints;
    OpenedUrls opened;
    WindowSession session(fixture);
    QVERIFY(session.showActive());
    openGenesis(session.window);
    auto* widget = session.window.findChild<QWidget*>(focus);
    QVERIFY(widget);
    widget->setFocus();
    QTRY_VERIFY(widget->hasFocus());

    QTest::keyClick(widget, Qt::Key_S, Qt::ControlModifier);
    QTest::keyClick(widget, Qt::Key_P, Qt::ControlModifier);
    QTest::keyClick(widget, Qt::Key_F1);
    // Exactly one of each: none would mean that the focused widget kept the key or that Qt found
    // the shortcut ambiguous. Both dialogs are cancelled, as no reply is set.
    QCOMPARE(saves.offered.size(), 1);
    QCOMPARE(prints.runs, 1);
    QCOMPARE(opened.urls.size(), 1);
}

QString installedWebPage()
{
    // Found relative to the test program: from /build/bin it is
    // /build/share/tiveran/web-page.html. cleanPath() removes the "..", so the text equals the URL
    // that the program opens.
    return QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../share/tiveran/web-page.html"));
}

void TestAppCommandsWindow::helpAndWebPageGoToTheDesktop()
{
    FixtureFolder fixture;
    fixture.writeCompleteSettings(QSize(900, 640));
    fixture.writeEmptyRecords();
    fixture.writeText(QStringLiteral("Tiveran.htm"), QStringLiteral("<html></html>"));
    OpenedUrls opened;
    WindowSession session(fixture);
    QVERIFY(session.show());

    session.window.PanInsSpravSis->trigger();
    run(session.window, &TGlOkno::GlMenSpravWebClick);
    // Help comes from the library folder and the web page from the installed files, in the order
    // the commands ran.
    QCOMPARE(opened.urls, QList<QUrl>({QUrl::fromLocalFile(fixture.filePath(QStringLiteral("Tiveran.htm"))),
                                       QUrl::fromLocalFile(installedWebPage())}));
    QCOMPARE(session.messages.texts(), QStringList());
    // The page the program ships tells what a user needs to know of it.
    QFile page(installedWebPage());
    // The page has to exist beside the built program, or the test stops here.
    QVERIFY(page.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(page.readAll());
    for (const char* fact : {"Версия 1.0", "GPL-2.0-or-later", "Исходный текст", "Как сообщить о проблеме",
                             "tiveran-import engKJV2006eb engWEB2015eb MHCC Nave --to ~/.local/share/tiveran"})
        QVERIFY2(text.contains(QString::fromUtf8(fact)), fact);
}

// The two flags pick the command and whether the help page exists; %1 in the message is filled
// with the page's path by the test.
void TestAppCommandsWindow::helpAndWebPageFailuresAreTold_data()
{
    QTest::addColumn<bool>("helpFile");
    QTest::addColumn<bool>("web");
    QTest::addColumn<QString>("message");

    const QString noBrowser = QStringLiteral("Не удалось открыть страницу %1: в системе не найдена программа для "
                                             "просмотра веб-страниц. Установите пакет xdg-utils и браузер.");
    QTest::newRow("help file missing") << false << false << QStringLiteral("Cannot open file %1.");
    QTest::newRow("no browser for help") << true << false << noBrowser;
    QTest::newRow("no browser for the web page") << true << true << noBrowser;
}

// Without a URL handler the offscreen platform opens nothing, as a system without xdg-open does.
void TestAppCommandsWindow::helpAndWebPageFailuresAreTold()
{
    QFETCH(bool, helpFile);
    QFETCH(bool, web);
    QFETCH(QString, message);
    FixtureFolder fixture;
    fixture.writeCompleteSettings(QSize(900, 640));
    fixture.writeEmptyRecords();
    if (helpFile)
        fixture.writeText(QStringLiteral("Tiveran.htm"), QStringLiteral("<html></html>"));
    WindowSession session(fixture);
    QVERIFY(session.show());

    // Neither command gets a recorder for opened pages here, so the request really reaches Qt's
    // desktop services and fails.
    run(session.window, web ? &TGlOkno::GlMenSpravWebClick : &TGlOkno::GlMenSpravSisClick);
    const QString page = web ? installedWebPage() : fixture.filePath(QStringLiteral("Tiveran.htm"));
    QCOMPARE(session.messages.texts(), QStringList({message.arg(page)}));
}

// The keys of the help page's key table that a shortcut gives: those with a modifier and the
// function keys. Enter, Esc and the arrows are the controls' own keys.
QStringList shortcutKeysOfHelpPage()
{
    QFile file(QStringLiteral(QT_TESTCASE_SOURCEDIR "/../sample/Tiveran.htm"));
    // An unreadable page gives an empty list, which then fails the comparison because the window
    // has at least Ctrl+S.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QString page = QString::fromUtf8(file.readAll());
    const qsizetype start = page.indexOf(QStringLiteral("<h2 id=\"keys\">"));
    // Searching from start + 1 skips the heading just found, so the cut ends at the next section.
    const qsizetype end = page.indexOf(QStringLiteral("<h2"), start + 1);
    const QString table = page.mid(start, end - start);
    static const QRegularExpression key(QStringLiteral("<kbd>([^<]+)</kbd>"));
    // Accepts "Ctrl+S" and "F1" but not "Enter". A combination must stand in one kbd element to be
    // recognised.
    static const QRegularExpression shortcut(QStringLiteral("^(Ctrl|Alt|Shift|Meta)\\+|^F\\d+$"));
    QStringList keys;
    for (const QRegularExpressionMatch& match : key.globalMatch(table)) {
        if (shortcut.match(match.captured(1)).hasMatch() && !keys.contains(match.captured(1)))
            keys.append(match.captured(1));
    }
    // Both lists are sorted and free of repeats, so the order in the help page does not matter.
    keys.sort();
    return keys;
}

void TestAppCommandsWindow::helpPageListsEveryShortcut()
{
    FixtureFolder fixture;
    fixture.writeCompleteSettings(QSize(900, 640));
    fixture.writeEmptyRecords();
    WindowSession session(fixture);
    QVERIFY(session.show());

    QStringList shortcuts;
    // Portable text gives names such as "Ctrl+S" in any language, matching the spelling of the
    // page. Empty and repeated sequences are dropped.
    const auto add = [&](const QKeySequence& sequence) {
        const QString text = sequence.toString(QKeySequence::PortableText);
        if (!text.isEmpty() && !shortcuts.contains(text))
            shortcuts.append(text);
    };
    for (const QAction* action : session.window.findChildren<QAction*>()) {
        for (const QKeySequence& sequence : action->shortcuts())
            add(sequence);
    }
    // QShortcut objects are not actions, so the loop above does not reach them.
    for (const QShortcut* shortcut : session.window.findChildren<QShortcut*>())
        add(shortcut->key());
    shortcuts.sort();
    // Guards against an empty search, which would otherwise equal an empty help table.
    QVERIFY(shortcuts.contains(QStringLiteral("Ctrl+S")));
    // Works in both directions: a shortcut missing from the page fails, and so does a documented
    // key that the window lacks.
    QCOMPARE(shortcutKeysOfHelpPage(), shortcuts);
}

void TestAppCommandsWindow::aboutShowsSevenLines()
{
    FixtureFolder fixture;
    fixture.writeCompleteSettings(QSize(900, 640));
    fixture.writeEmptyRecords();
    WindowSession session(fixture);
    run(session.window, &TGlOkno::GlMenSpravOProgClick);
    QCOMPARE(session.messages.messages().size(), 1);
    const ShownMessage about = session.messages.messages().at(0);
    QCOMPARE(about.kind, MessageKind::Information);
    // The lines are joined with CR LF; a bare LF would leave everything in a single entry.
    const QStringList lines = about.text.split(QStringLiteral("\r\n"));
    QCOMPARE(lines.size(), 7);
    QCOMPARE(lines.mid(0, 5), QStringList({QStringLiteral("Христианская компьютерная"),
                                           QStringLiteral("программа \"ТИВЕРАН\""), QString(),
                                           QStringLiteral("Версия 1.0 - Beta - от 24.02.2004 г."), QString()}));
    QVERIFY(!lines.at(5).isEmpty());
    QVERIFY(lines.at(6).contains(u'@'));
}

void TestAppCommandsWindow::aboutNamesThePerUserLibrary()
{
    FixtureFolder fixture;
    fixture.writeCompleteSettings(QSize(900, 640));
    fixture.writeEmptyRecords();
    QTemporaryDir data;
    // The program looks for "tiveran" under XDG_DATA_HOME, and the link leads it to the fixture
    // folder.
    QVERIFY(QFile::link(QDir(fixture.path()).canonicalPath(), data.filePath(QStringLiteral("tiveran"))));
    const QByteArray previous = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", QFile::encodeName(data.path()));
    // Set before the session and restored after it, so the variable holds from start-up to
    // closing.
    const ScopeExit restore([&] { qputenv("XDG_DATA_HOME", previous); });
    WindowSession session(fixture);
    run(session.window, &TGlOkno::GlMenSpravOProgClick);
    // value(0) gives an empty string when no message was shown, so the count check fails instead
    // of the access going out of range.
    const QStringList lines = session.messages.texts().value(0).split(QStringLiteral("\r\n"));
    // The seven usual lines, an empty one and the library's path make nine.
    QCOMPARE(lines.size(), 9);
    QCOMPARE(lines.at(7), QString());
    // The path is shown with the link resolved, not as the link under XDG_DATA_HOME.
    QCOMPARE(lines.at(8), QStringLiteral("Личная библиотека модулей: %1").arg(QDir(fixture.path()).canonicalPath()));
}

void TestAppCommandsWindow::exitClosesAndStoresTheSettings()
{
    FixtureFolder fixture;
    fixture.writeCompleteSettings(QSize(900, 640));
    fixture.writeEmptyRecords();
    WindowSession session(fixture);
    QVERIFY(session.show());
    // Confirms the starting value, so that the "N" read at the end must come from this run.
    QCOMPARE(iniRead(fixture.filePath(QStringLiteral("Tiveran.ini")), QStringLiteral("Panels"), QStringLiteral("LeftVisible")),
             QStringLiteral("Y"));
    // Hides the left panel, the change that closing has to store.
    session.window.PokSpLevPan->trigger();
    session.window.GlMenFaylVyh->trigger();
    QVERIFY(!session.window.isVisible());
    // Read while the session still exists: the exit command itself must have written the file.
    QCOMPARE(iniRead(fixture.filePath(QStringLiteral("Tiveran.ini")), QStringLiteral("Panels"), QStringLiteral("LeftVisible")),
             QStringLiteral("N"));
}

// Unlike the settings tests, this needs a full QApplication for its widgets. The moc include
// covers both Q_OBJECT classes above, OpenedUrls and the test class.
QTEST_MAIN(TestAppCommandsWindow)
#include "test_app_commands_window.moc"
