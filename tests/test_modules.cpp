// SPDX-License-Identifier: GPL-2.0-or-later
#include "fixture_folder.h"

#include "modules/module_catalog.h"

#include <QtTest>

#include <sys/stat.h>

// Checks how modules are found on disk and how a title is turned back into a folder name. Each
// test builds its own fixture tree, so no test depends on another. The fixture creates its kind
// folder with a forward slash, while the catalogue functions receive it with a trailing backslash,
// as in "Books\\", so each call also exercises that translation. A folder list is one string in
// which a semicolon ends each name, and the title lookup walks such a string.
class TestModules final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void listsByFirstLetter_data();
    void listsByFirstLetter();
    void listsFoldersAndFilesLinksLeadTo();
    void readsTitlesAndMissingDescriptors();
    void findsFirstFolderWithExactTitle();
    void folderNameWithSemicolonNeverMapsBack();
};

// Qt Test calls this before listsByFirstLetter and then runs that test once for each row, so
// column names and types must match its QFETCH lines.
void TestModules::listsByFirstLetter_data()
{
    QTest::addColumn<QStringList>("folders");
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QStringList>("expected");

    // Ordering by character code would put "Zeta" first, because Z is 90 and a is 97; the expected
    // order shows that case is ignored.
    QTest::newRow("by first letter, case ignored")
        << QStringList{QStringLiteral("Zeta"), QStringLiteral("alpha"), QStringLiteral("beta")} << QStringList{}
        << QStringList{QStringLiteral("alpha"), QStringLiteral("beta"), QStringLiteral("Zeta")};
    // A name has to begin with a Latin letter, so of these five folders only "ok" remains.
    QTest::newRow("digit, underscore, Cyrillic and hidden never found")
        << QStringList{QStringLiteral("1bible"), QStringLiteral("_nt"), QStringLiteral("библия"),
                       QStringLiteral(".hidden"), QStringLiteral("ok")}
        << QStringList{} << QStringList{QStringLiteral("ok")};
    QTest::newRow("plain files count as modules")
        << QStringList{QStringLiteral("bible")} << QStringList{QStringLiteral("readme.txt")}
        << QStringList{QStringLiteral("bible"), QStringLiteral("readme.txt")};
    // Backslash and colon are ordinary characters in a POSIX file name, so these entries can
    // really be created. They begin with Latin letters, so only the rule about separators can drop
    // them, and that leaves "a".
    QTest::newRow("names that are no single path component never found")
        << QStringList{QStringLiteral("a"), QStringLiteral("a\\..\\..\\..\\tmp\\outside"), QStringLiteral("c:bible"),
                       QStringLiteral("nt:kjv")}
        << QStringList{QStringLiteral("b\\x.ini")} << QStringList{QStringLiteral("a")};
    // With case ignored the first letters are equal, so the second letter decides: a, b, z.
    QTest::newRow("same letter sorted ignoring case")
        << QStringList{QStringLiteral("bz"), QStringLiteral("Ba"), QStringLiteral("bb")} << QStringList{}
        << QStringList{QStringLiteral("Ba"), QStringLiteral("bb"), QStringLiteral("bz")};
}

void TestModules::listsByFirstLetter()
{
    QFETCH(QStringList, folders);
    QFETCH(QStringList, files);
    QFETCH(QStringList, expected);
    FixtureFolder fixture;
    for (const QString& name : folders)
        fixture.makeFolder(QStringLiteral("Books/") + name);
    for (const QString& name : files)
        fixture.writeText(QStringLiteral("Books/") + name, QStringLiteral("text\n"));
    // The comparison covers order as well as content, and folders and files share one sorted list.
    QCOMPARE(listModuleFolders(fixture.path(), QStringLiteral("Books\\")), expected);
}

// A link counts as the folder or file it leads to; a broken link, a FIFO and a link to one are
// neither.
void TestModules::listsFoldersAndFilesLinksLeadTo()
{
    FixtureFolder fixture;
    fixture.makeFolder(QStringLiteral("Books/adir"));
    fixture.writeText(QStringLiteral("Books/bfile"), QStringLiteral("text\n"));
    QVERIFY(QFile::link(fixture.filePath(QStringLiteral("Books/adir")), fixture.filePath(QStringLiteral("Books/clink"))));
    // A relative target is resolved from the folder that holds the link, so the bare name "bfile"
    // reaches Books/bfile.
    QVERIFY(QFile::link(QStringLiteral("bfile"), fixture.filePath(QStringLiteral("Books/dlink"))));
    // Creating a symbolic link does not require its target to exist, so this call succeeds and
    // leaves a dangling link.
    QVERIFY(QFile::link(QStringLiteral("missing"), fixture.filePath(QStringLiteral("Books/ebroken"))));
    // Opening a FIFO for reading normally blocks until a writer appears, so a listing that opened
    // its entries could hang here.
    QCOMPARE(::mkfifo(QFile::encodeName(fixture.filePath(QStringLiteral("Books/ffifo"))).constData(), 0600), 0);
    QVERIFY(QFile::link(QStringLiteral("ffifo"), fixture.filePath(QStringLiteral("Books/gfifolink"))));
    // The names start with a to g and all pass the first-letter rule, so only the kind of entry
    // decides what is listed.
    const QStringList expected{QStringLiteral("adir"), QStringLiteral("bfile"), QStringLiteral("clink"),
                               QStringLiteral("dlink")};
    QCOMPARE(listModuleFolders(fixture.path(), QStringLiteral("Books\\")), expected);
}

void TestModules::readsTitlesAndMissingDescriptors()
{
    FixtureFolder fixture;
    fixture.writeModuleTitle(QStringLiteral("Dic/"), QStringLiteral("brock"), QStringLiteral("Словарь Брокгауза"));
    fixture.makeFolder(QStringLiteral("Dic/empty"));
    fixture.writeText(QStringLiteral("Dic/readme.txt"), QStringLiteral("text\n"));
    QCOMPARE(readModuleTitle(fixture.path(), QStringLiteral("Dic\\"), QStringLiteral("brock")),
             QStringLiteral("Словарь Брокгауза"));
    // A folder without a descriptor and a plain file both give an empty title instead of an error.
    QCOMPARE(readModuleTitle(fixture.path(), QStringLiteral("Dic\\"), QStringLiteral("empty")), QString());
    QCOMPARE(readModuleTitle(fixture.path(), QStringLiteral("Dic\\"), QStringLiteral("readme.txt")), QString());
    // A kind folder that does not exist gives an empty list.
    QCOMPARE(listModuleFolders(fixture.path(), QStringLiteral("Missing\\")), QStringList());
}

void TestModules::findsFirstFolderWithExactTitle()
{
    FixtureFolder fixture;
    fixture.writeModuleTitle(QStringLiteral("Books/"), QStringLiteral("a1"), QStringLiteral("Библия"));
    fixture.writeModuleTitle(QStringLiteral("Books/"), QStringLiteral("b1"), QStringLiteral("Библия"));
    fixture.writeModuleTitle(QStringLiteral("Books/"), QStringLiteral("c1"), QStringLiteral("БИБЛИЯ"));
    const QString list = QStringLiteral("a1;b1;c1;");
    // Both a1 and b1 carry this title; the one that comes first in the list wins.
    QCOMPARE(findFolderByTitle(fixture.path(), QStringLiteral("Books\\"), list, QStringLiteral("Библия")),
             std::optional<QString>(QStringLiteral("a1")));
    QCOMPARE(findFolderByTitle(fixture.path(), QStringLiteral("Books\\"), list, QStringLiteral("БИБЛИЯ")),
             std::optional<QString>(QStringLiteral("c1")));
    // Titles are compared with case: the lower-case spelling matches none of the three.
    QCOMPARE(findFolderByTitle(fixture.path(), QStringLiteral("Books\\"), list, QStringLiteral("библия")),
             std::nullopt);
}

void TestModules::folderNameWithSemicolonNeverMapsBack()
{
    FixtureFolder fixture;
    fixture.writeModuleTitle(QStringLiteral("Books/"), QStringLiteral("a;b"), QStringLiteral("Разделённый"));
    // The separator cannot be escaped, so the single folder "a;b" reads back as two names, "a" and
    // "b". Neither exists on disk, and the title lookup below therefore ends without a result.
    QCOMPARE(folderListNames(QStringLiteral("a;b;")), (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
    QCOMPARE(findFolderByTitle(fixture.path(), QStringLiteral("Books\\"), QStringLiteral("a;b;"),
                               QStringLiteral("Разделённый")),
             std::nullopt);
}

// Provides main and runs the private slots. The .moc file is included below because the Q_OBJECT
// class is defined in this source file.
QTEST_MAIN(TestModules)
#include "test_modules.moc"
