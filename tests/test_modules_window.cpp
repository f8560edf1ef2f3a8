// SPDX-License-Identifier: GPL-2.0-or-later
#include "fixture_folder.h"
#include "message_recorder.h"

#include "app/main_window.h"
#include "common/app_error.h"
#include "modules/kind_folders.h"
#include "ui/multi_row_tab_strip.h"

#include <QtTest>

// Checks that the main window fills a tab strip from the modules on disk and maps the selected tab
// back to its folder. Discovery writes the tabs and a semicolon-ended folder list in the same
// order, and the lookup takes that list together with the strip. Each test enters the fixture
// folder and starts recording messages before it builds the window.
class TestModulesWindow final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void windowFillsTabsInDiscoveryOrder();
    void findWithoutSelectedTabIsAnError();
};

void TestModulesWindow::windowFillsTabsInDiscoveryOrder()
{
    FixtureFolder fixture;
    fixture.writeModuleTitle(QStringLiteral("Books/"), QStringLiteral("Zeta"), QStringLiteral("Зета"));
    fixture.writeModuleTitle(QStringLiteral("Books/"), QStringLiteral("alpha"), QStringLiteral("Альфа"));
    fixture.writeText(QStringLiteral("Books/readme.txt"), QStringLiteral("text\n"));
    fixture.writeModuleTitle(QStringLiteral("Dic/"), QStringLiteral("slovar"), QStringLiteral("Словарь"));
    fixture.writeModuleTitle(QStringLiteral("Comment/"), QStringLiteral("tolk"), QStringLiteral("Толкования"));
    // Locals are destroyed in reverse order, so the window goes first, then the recorder and this
    // object, and the fixture last.
    CurrentDirectory cwd(fixture.path());
    MessageRecorder messages;

    TGlOkno window;
    window.state.ProgramFolder = fixture.path();
    window.DiscoverModules(KindFolder::Books, window.PerKnig, window.state.BookFolders);
    window.DiscoverModules(KindFolder::Dictionaries, window.PerSlov, window.state.DictionaryFolders);

    // Zeta was created first, yet the list is sorted without regard to case, with the plain file
    // between the two folders.
    QCOMPARE(window.state.BookFolders, QStringLiteral("alpha;readme.txt;Zeta;"));
    QCOMPARE(window.PerKnig->count(), 3);
    QCOMPARE(window.PerKnig->caption(0), QStringLiteral("Альфа"));
    // A module without a title still gets a tab with an empty caption, which keeps tab positions
    // in step with the list.
    QCOMPARE(window.PerKnig->caption(1), QString());
    QCOMPARE(window.PerKnig->caption(2), QStringLiteral("Зета"));
    QCOMPARE(window.state.DictionaryFolders, QStringLiteral("slovar;"));

    window.PerKnig->setCurrentIndex(2);
    QCOMPARE(window.FindModuleFolder(window.state.BookFolders, KindFolder::Books, window.PerKnig),
             std::optional<QString>(QStringLiteral("Zeta")));
    // The empty caption does not prevent the lookup: this tab still leads to readme.txt.
    window.PerKnig->setCurrentIndex(1);
    QCOMPARE(window.FindModuleFolder(window.state.BookFolders, KindFolder::Books, window.PerKnig),
             std::optional<QString>(QStringLiteral("readme.txt")));
}

void TestModulesWindow::findWithoutSelectedTabIsAnError()
{
    FixtureFolder fixture;
    CurrentDirectory cwd(fixture.path());
    MessageRecorder messages;
    TGlOkno window;
    // The added tab is not selected, so the lookup sees index -1, the number in the expected
    // message.
    window.PerKom->addTab(QStringLiteral("Толкования"));
    try {
        window.FindModuleFolder(window.state.CommentaryFolders, KindFolder::Commentaries, window.PerKom);
        // Reached only if the call above did not throw.
        QFAIL("no error without a selected tab");
    } catch (const AppError& error) {
        QCOMPARE(error.message(), QStringLiteral("Failed to retrieve tab at index -1"));
    }
}

QTEST_MAIN(TestModulesWindow)
#include "test_modules_window.moc"
