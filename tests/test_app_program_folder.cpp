// SPDX-License-Identifier: GPL-2.0-or-later
#include "app/program_folder.h"
#include "common/app_error.h"
#include "fixture_folder.h"
#include "message_recorder.h"
#include "window_session.h"
#include "ui/multi_row_tab_strip.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QtTest>
#include <unistd.h>

namespace {

// Points the user's data folder somewhere else while it lives.
class DataHome final {
public:
    // The member initialiser runs before the body, so the old value is read before the body
    // overwrites it.
    explicit DataHome(const QString& path) : previous_(qgetenv("XDG_DATA_HOME"))
    {
        // The variable takes bytes, so the path goes through the same encoding that Qt uses for
        // file names.
        qputenv("XDG_DATA_HOME", QFile::encodeName(path));
    }
    // Runs on an early return from a failed check as well, so the next test gets the previous
    // value back. Nested objects have to end in reverse order of creation, which local variables
    // do.
    ~DataHome() { qputenv("XDG_DATA_HOME", previous_); }
    // A copy would put the old value back a second time, perhaps in the middle of another test.
    DataHome(const DataHome&) = delete;
    DataHome& operator=(const DataHome&) = delete;

private:
    QByteArray previous_;
};

// Every file below `folder` by its relative path, with its bytes.
QMap<QString, QByteArray> treeOf(const QString& folder)
{
    // QMap keeps its keys sorted, so keys() can be compared with a sorted list, and comparing two
    // maps checks names and bytes at once.
    QMap<QString, QByteArray> tree;
    // Hidden files are listed too, so a leftover dot file makes a comparison fail. Folders are not
    // listed: an empty one leaves no trace in the map and needs a check of its own.
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        // A file that cannot be opened is left out, so it shows up in a comparison as a missing
        // key.
        if (file.open(QIODevice::ReadOnly))
            tree.insert(QDir(folder).relativeFilePath(file.fileName()), file.readAll());
    }
    return tree;
}

// Writes a small sample library: one book module with non-ASCII text, two empty record files and
// an empty folder. The empty files and the empty folder are the cases a careless copy would lose.
void writeSample(const FixtureFolder& sample)
{
    sample.writeText(QStringLiteral("Books/bible/bible.ini"), QStringLiteral("[Data]\nTitle=Библия\n"));
    sample.writeText(QStringLiteral("Books/bible/01.txt"), QStringLiteral("<1>\n1 В начале\n"));
    sample.writeText(QStringLiteral("Journal.rec"), QString());
    sample.writeText(QStringLiteral("Bkmarks.rec"), QString());
    sample.makeFolder(QStringLiteral("Dic"));
}

QString withoutSlash(const QString& folder)
{
    // Fixture paths end in a slash, while the current directory as Qt reports it has none, so the
    // slash is cut before the two are used alike. For example "/tmp/x/" becomes "/tmp/x".
    return QDir::cleanPath(folder);
}

} // namespace

// Tests the choice of the program folder on two levels. Most tests hand chooseProgramFolder()
// explicit places, in the order current directory, per-user library, sample. The entering tests
// call enterProgramFolder(), which takes the places from the process itself, so they set the
// environment and the current directory first. Qt Test runs the private slots in turn and feeds
// each test the rows of the slot with the same name plus "_data".
class TestAppProgramFolder final : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();

    void argumentIsTheProgramFolder_data();
    void argumentIsTheProgramFolder();
    void badArgumentsAreRefused_data();
    void badArgumentsAreRefused();

    void currentDirectoryWithBooksFolder_data();
    void currentDirectoryWithBooksFolder();

    void perUserLibraryIsCopiedOnceAndReused();
    void perUserLibraryCopiesAreWritable();
    void unwritableDataFolderIsReported_data();
    void unwritableDataFolderIsReported();
    void missingSampleGivesAnEmptyLibrary();
    void emptyLibraryOpensTheWindowQuietly();
    void enteringShowsTheErrorAndKeepsTheDirectory();
    void enteringFromTheBuildTreeCopiesTheSourceSample();
    void enteringMakesTheFolderCurrent();

    void aboutNoteOnlyForThePerUserLibrary();

private:
    FixtureFolder dataHome_;  // no test reaches the real user's data folder
};

void TestAppProgramFolder::initTestCase()
{
    // Qt Test calls this slot before the other tests. A test that needs another value lays a
    // DataHome over this one and falls back to it afterwards.
    qputenv("XDG_DATA_HOME", QFile::encodeName(dataHome_.path()));
}

void TestAppProgramFolder::argumentIsTheProgramFolder_data()
{
    QTest::addColumn<QString>("argument");
    QTest::addColumn<QString>("expected");  // relative to the fixture
    // The "@/" mark stands for the fixture path, which is not known until the test runs. With a
    // fixture at "/tmp/x/" the argument becomes "/tmp/x/lib".
    QTest::newRow("absolute") << QStringLiteral("@/lib") << QStringLiteral("lib");
    QTest::newRow("relative to the current directory") << QStringLiteral("lib") << QStringLiteral("lib");
    // The folder "other" is made by the test, so the path also resolves step by step on disk; the
    // result must come back without the dots and the final slash.
    QTest::newRow("with dots and a trailing slash") << QStringLiteral("./other/../lib/") << QStringLiteral("lib");
    // A folder named by argument is taken without a Books folder in it, unlike the current
    // directory, which needs one.
    QTest::newRow("without a Books folder") << QStringLiteral("empty") << QStringLiteral("empty");
}

void TestAppProgramFolder::argumentIsTheProgramFolder()
{
    QFETCH(QString, argument);
    QFETCH(QString, expected);
    FixtureFolder root;
    root.makeFolder(QStringLiteral("lib/Books"));
    root.makeFolder(QStringLiteral("other"));
    root.makeFolder(QStringLiteral("empty"));
    root.makeFolder(QStringLiteral("Books"));  // the argument wins over the current directory
    argument.replace(QStringLiteral("@/"), root.path());

    // A relative argument is resolved against the first place given here, not against the
    // directory of the test process, which this test leaves alone. The library and the sample stay
    // empty because the argument settles the choice.
    const QString folder = chooseProgramFolder({argument}, {withoutSlash(root.path()), {}, {}}).folder;
    QCOMPARE(folder, root.filePath(expected));
}

void TestAppProgramFolder::badArgumentsAreRefused_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");  // "@" is the fixture folder
    // The fixture path already ends in a slash, so "@gone" becomes a full path such as
    // "/tmp/x/gone".
    QTest::newRow("missing folder") << QStringList{QStringLiteral("gone")}
                                    << QStringLiteral("Папка @gone не найдена");
    // The path exists but is not a folder, and it gets the same message as a missing one.
    QTest::newRow("a file") << QStringList{QStringLiteral("Tiveran.ini")}
                            << QStringLiteral("Папка @Tiveran.ini не найдена");
    // Both arguments name an existing folder, so it is their number alone that is refused.
    QTest::newRow("two folders") << QStringList{QStringLiteral("."), QStringLiteral(".")}
                                 << QStringLiteral("Программе можно указать только одну папку");
}

void TestAppProgramFolder::badArgumentsAreRefused()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    FixtureFolder root;
    root.writeText(QStringLiteral("Tiveran.ini"), QString());
    message.replace(u'@', root.path());
    try {
        chooseProgramFolder(arguments, {withoutSlash(root.path()), {}, {}});
        // Reached when nothing was thrown. QFAIL records the failure and returns from the test, so
        // a missing error cannot pass unnoticed.
        QFAIL("no error");
    } catch (const AppError& error) {
        QCOMPARE(error.message(), message);
    }
}

void TestAppProgramFolder::currentDirectoryWithBooksFolder_data()
{
    QTest::addColumn<QString>("books");
    QTest::addColumn<bool>("isFolder");
    QTest::addColumn<bool>("chosen");
    // The first three rows show that the letter case of the folder name does not matter, even on a
    // file system that tells cases apart.
    QTest::newRow("Books") << QStringLiteral("Books") << true << true;
    QTest::newRow("books") << QStringLiteral("books") << true << true;
    QTest::newRow("BOOKS") << QStringLiteral("BOOKS") << true << true;
    // The name alone is not enough: a plain file called Books does not make the current directory
    // a program folder.
    QTest::newRow("a file named Books") << QStringLiteral("Books") << false << false;
    // The whole name has to match, not just its beginning.
    QTest::newRow("another folder") << QStringLiteral("Bookshelf") << true << false;
}

void TestAppProgramFolder::currentDirectoryWithBooksFolder()
{
    QFETCH(QString, books);
    QFETCH(bool, isFolder);
    QFETCH(bool, chosen);
    FixtureFolder current;
    FixtureFolder data;
    FixtureFolder sample;
    writeSample(sample);
    if (isFolder)
        current.makeFolder(books);
    else
        current.writeText(books, QString());
    // This path does not exist yet, so its presence after the call tells whether the per-user
    // branch ran.
    const QString library = data.filePath(QStringLiteral("tiveran"));

    const QString folder = chooseProgramFolder({}, {withoutSlash(current.path()), library, sample.path()}).folder;
    QCOMPARE(folder, chosen ? withoutSlash(current.path()) : library);
    // When the current directory is chosen, the per-user library must not be created as a side
    // effect.
    QCOMPARE(QFileInfo::exists(library), !chosen);
}

void TestAppProgramFolder::perUserLibraryIsCopiedOnceAndReused()
{
    FixtureFolder current;
    FixtureFolder data;
    FixtureFolder sample;
    writeSample(sample);
    const DataHome home(data.path() + QStringLiteral("share"));  // not there yet: made on demand
    // perUserLibraryFolder() follows XDG_DATA_HOME, so it has to be called after the DataHome
    // above is in place.
    const ProgramFolderPlaces places{withoutSlash(current.path()), perUserLibraryFolder(), sample.path()};
    QCOMPARE(places.perUserLibrary, data.filePath(QStringLiteral("share/tiveran")));

    const ProgramFolderChoice first = chooseProgramFolder({}, places);
    QCOMPARE(first.folder, places.perUserLibrary);
    // The notice is for a missing sample; an ordinary first start stays silent.
    QCOMPARE(first.notice, QString());
    QCOMPARE(treeOf(places.perUserLibrary), treeOf(sample.path()));
    // treeOf() does not see empty folders, so the copied Dic folder is checked by itself.
    QVERIFY(QFileInfo(places.perUserLibrary + QStringLiteral("/Dic")).isDir());
    // Only the library is left in the data folder: the draft it was built in is gone.
    QCOMPARE(QDir(data.filePath(QStringLiteral("share"))).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{QStringLiteral("tiveran")});
    // The current directory was looked at and passed over, and nothing may have been written into
    // it.
    QVERIFY(QDir(current.path()).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));

    // The user's own changes survive the next start; the sample is not copied again.
    data.writeText(QStringLiteral("share/tiveran/Tiveran.ini"), QStringLiteral("[Dictionaries]\nSelected=Мой\n"));
    // Kept as bytes, so that a rewrite in another encoding or with other line ends would also be
    // noticed.
    const QByteArray settings = data.readBytes(QStringLiteral("share/tiveran/Tiveran.ini"));
    // One file is removed from the library and a new book is added to the sample. Neither may be
    // carried over at the next start, which shows that an existing library is left as it is and
    // not merged with the sample.
    QFile::remove(data.filePath(QStringLiteral("share/tiveran/Books/bible/01.txt")));
    sample.writeText(QStringLiteral("Books/new/new.ini"), QStringLiteral("[Data]\nTitle=Новый\n"));
    QCOMPARE(chooseProgramFolder({}, places).folder, places.perUserLibrary);
    QCOMPARE(data.readBytes(QStringLiteral("share/tiveran/Tiveran.ini")), settings);
    QVERIFY(!QFileInfo::exists(data.filePath(QStringLiteral("share/tiveran/Books/bible/01.txt"))));
    QVERIFY(!QFileInfo::exists(data.filePath(QStringLiteral("share/tiveran/Books/new"))));
}

// Installed files are read-only for the user; the program must still be able to rewrite its
// settings and records in the copy.
void TestAppProgramFolder::perUserLibraryCopiesAreWritable()
{
    FixtureFolder data;
    FixtureFolder sample;
    writeSample(sample);
    const QString journal = sample.filePath(QStringLiteral("Journal.rec"));
    // Takes the write bit from the sample file, as in an installed package. A copy that kept the
    // mode of its source would then be read-only.
    QVERIFY(QFile::setPermissions(journal, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    const QString library = data.filePath(QStringLiteral("tiveran"));

    // The data folder also serves as the current directory. It has no Books folder, so the choice
    // goes on to the per-user library.
    chooseProgramFolder({}, {withoutSlash(data.path()), library, sample.path()});
    // Looks at the mode bit and does not try to write, so the check also means something when the
    // tests run as the superuser.
    QVERIFY(QFile::permissions(library + QStringLiteral("/Journal.rec")) & QFile::WriteOwner);
}

void TestAppProgramFolder::unwritableDataFolderIsReported_data()
{
    QTest::addColumn<QString>("dataHome");  // relative to the fixture
    QTest::addColumn<QString>("occupied");  // a plain file there, or nothing
    QTest::addColumn<bool>("readOnly");
    // The parent of the data folder is a plain file, so not even the data folder can be made.
    QTest::newRow("data folder is a file") << QStringLiteral("blocked/share") << QStringLiteral("blocked") << false;
    // The data folder is fine here, but a plain file already holds the library's name.
    QTest::newRow("library is a file") << QStringLiteral("share") << QStringLiteral("share/tiveran") << false;
    QTest::newRow("read-only data folder") << QStringLiteral("share") << QString() << true;
}

void TestAppProgramFolder::unwritableDataFolderIsReported()
{
    QFETCH(QString, dataHome);
    QFETCH(QString, occupied);
    QFETCH(bool, readOnly);
    if (readOnly && geteuid() == 0)
        QSKIP("file modes do not bind the superuser");
    FixtureFolder current;
    FixtureFolder data;
    FixtureFolder sample;
    writeSample(sample);
    data.makeFolder(QStringLiteral("share"));
    if (!occupied.isEmpty())
        data.writeText(occupied, QStringLiteral("x"));
    // Read and execute rights let the folder be listed and entered, but nothing can be created in
    // it.
    if (readOnly)
        QVERIFY(QFile::setPermissions(data.filePath(dataHome), QFile::ReadOwner | QFile::ExeOwner));
    const DataHome home(data.filePath(dataHome));
    const QString library = perUserLibraryFolder();

    try {
        chooseProgramFolder({}, {withoutSlash(current.path()), library, sample.path()});
        QFAIL("no error");
    } catch (const AppError& error) {
        // The three causes share one message, which names the library folder and not the step that
        // failed.
        QCOMPARE(error.message(), QStringLiteral("Не удаётся создать личную библиотеку в папке %1. "
                                                 "Проверьте, что эта папка доступна для записи")
                                      .arg(library));
    }
    // Gives the write right back so that the fixture can be cleared. In the row where the path
    // does not exist the call fails, and its result is ignored.
    QFile::setPermissions(data.filePath(dataHome), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // In the row with the occupied name the plain file is still there, so the check is that no
    // folder took its place.
    QVERIFY(!QFileInfo(library).isDir());
    // The library is built in a hidden draft folder beside its final place, so a failed attempt
    // must not leave one behind. The names begin with a dot, hence the Hidden filter.
    QCOMPARE(QDir(data.filePath(dataHome)).entryList({QStringLiteral(".tiveran-*")}, QDir::AllEntries | QDir::Hidden),
             QStringList());
}

// A broken installation still opens the window, on a library the user can fill, and later
// starts use that library without the notice.
void TestAppProgramFolder::missingSampleGivesAnEmptyLibrary()
{
    FixtureFolder current;
    FixtureFolder data;
    const QString library = data.filePath(QStringLiteral("tiveran"));
    const QString sample = data.filePath(QStringLiteral("no-sample"));
    const ProgramFolderPlaces places{withoutSlash(current.path()), library, sample};

    const ProgramFolderChoice first = chooseProgramFolder({}, places);
    QCOMPARE(first.folder, library);
    // Both paths are put in by one arg() call, so a percent sign inside the first path cannot be
    // taken for the second placeholder.
    QCOMPARE(first.notice, QStringLiteral("Не найдена библиотека-образец %1. Создана пустая личная библиотека %2")
                               .arg(sample, library));
    // The outer brackets keep the commas of the list from splitting the macro's arguments.
    QCOMPARE(QDir(library).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name),
             (QStringList{QStringLiteral("Books"), QStringLiteral("Comment"), QStringLiteral("Dic")}));
    const QMap<QString, QByteArray> made = treeOf(library);
    // The macro holds the path of the sample in the source tree. The files made without a sample
    // must have the same bytes as their namesakes there.
    const QMap<QString, QByteArray> source = treeOf(QStringLiteral(TIVERAN_SOURCE_SAMPLE));
    QCOMPARE(made.keys(), (QStringList{QStringLiteral("Bkmarks.rec"), QStringLiteral("Journal.rec"),
                                       QStringLiteral("Tiveran.ini")}));
    for (auto file = made.cbegin(); file != made.cend(); ++file) {
        QCOMPARE(file.value(), source.value(file.key()));
        QVERIFY(QFile::permissions(library + u'/' + file.key()) & QFile::WriteOwner);
    }
    // No draft folder may be left beside the finished library.
    QCOMPARE(QDir(data.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{QStringLiteral("tiveran")});

    // The library exists now, so the missing sample no longer matters and no notice is given.
    const ProgramFolderChoice second = chooseProgramFolder({}, places);
    QCOMPARE(second.folder, library);
    QCOMPARE(second.notice, QString());
}

void TestAppProgramFolder::emptyLibraryOpensTheWindowQuietly()
{
    FixtureFolder current;
    FixtureFolder library;
    // Made where the fixture was, so that the window session starts in it.
    QVERIFY(QDir(library.path()).removeRecursively());
    // The sample path does not exist, so the library is created empty at the path of the removed
    // fixture.
    const ProgramFolderChoice choice = chooseProgramFolder(
        {}, {withoutSlash(current.path()), withoutSlash(library.path()), current.filePath(QStringLiteral("no-sample"))});
    // A notice proves that the library was built without a sample; otherwise the window test below
    // would run on something else.
    QVERIFY(!choice.notice.isEmpty());

    WindowSession session(library);
    QVERIFY(session.show());
    QCOMPARE(session.messages.texts(), QStringList());
    QCOMPARE(session.window.PerKnig->count(), 0);
    QCOMPARE(session.window.PerSlov->count(), 0);
    QCOMPARE(session.window.PerKom->count(), 0);
    // Closing is part of the test, because the window writes its settings then, and that must work
    // in the new library too.
    QVERIFY(session.window.close());
    QCOMPARE(session.messages.texts(), QStringList());
}

void TestAppProgramFolder::enteringShowsTheErrorAndKeepsTheDirectory()
{
    FixtureFolder current;
    FixtureFolder data;
    data.writeText(QStringLiteral("blocked"), QStringLiteral("x"));
    // XDG_DATA_HOME points at a plain file, so the library cannot be made below it.
    const DataHome home(data.filePath(QStringLiteral("blocked")));
    const CurrentDirectory inside(current.path());
    const MessageRecorder recorder;

    QVERIFY(!enterProgramFolder({}));
    QCOMPARE(recorder.messages().size(), 1);
    QCOMPARE(recorder.messages()[0].kind, MessageKind::Error);
    // The shown text ends in a full stop that the message of the AppError lacks; compare
    // unwritableDataFolderIsReported().
    QCOMPARE(recorder.texts(),
             QStringList{QStringLiteral("Не удаётся создать личную библиотеку в папке %1. "
                                        "Проверьте, что эта папка доступна для записи.")
                             .arg(data.filePath(QStringLiteral("blocked/tiveran")))});
    // The process directory changes after a successful choice, so on failure it is still the one
    // set above.
    QCOMPARE(QDir::currentPath(), withoutSlash(current.path()));
}

// The test program, like the program itself, runs from the build tree and must find the sample
// of the source tree there.
void TestAppProgramFolder::enteringFromTheBuildTreeCopiesTheSourceSample()
{
    FixtureFolder current;
    FixtureFolder data;
    const DataHome home(data.path());
    const CurrentDirectory inside(current.path());
    const MessageRecorder recorder;

    QVERIFY(enterProgramFolder({}));
    QCOMPARE(recorder.texts(), QStringList());
    const QString library = data.filePath(QStringLiteral("tiveran"));
    QCOMPARE(QDir::currentPath(), library);
    const QMap<QString, QByteArray> sample = treeOf(QStringLiteral(TIVERAN_SOURCE_SAMPLE));
    // Guards the comparison below: a wrong sample path would give an empty map, and two empty maps
    // are equal.
    QVERIFY(sample.contains(QStringLiteral("Tiveran.htm")));
    QCOMPARE(treeOf(library), sample);
}

void TestAppProgramFolder::enteringMakesTheFolderCurrent()
{
    FixtureFolder current;
    FixtureFolder target;
    const CurrentDirectory inside(current.path());
    const MessageRecorder recorder;

    // The target has no Books folder, which does not matter for an explicit argument.
    QVERIFY(enterProgramFolder({target.path()}));
    QCOMPARE(QDir::currentPath(), withoutSlash(target.path()));
    QVERIFY(recorder.messages().isEmpty());
}

void TestAppProgramFolder::aboutNoteOnlyForThePerUserLibrary()
{
    FixtureFolder data;
    FixtureFolder other;
    const DataHome home(data.path());
    const QString library = data.filePath(QStringLiteral("tiveran"));
    // The path is the right one, but the note needs the folder to exist.
    QCOMPARE(perUserLibraryNote(library), QString());  // not made yet

    data.makeFolder(QStringLiteral("tiveran"));
    const QString note = QStringLiteral("Личная библиотека модулей: %1").arg(library);
    // The note recognises the library however its path is spelled: here with a final slash, in the
    // next check with a "./" in the middle. The text shows the tidy path both times.
    QCOMPARE(perUserLibraryNote(library + u'/'), note);
    QCOMPARE(perUserLibraryNote(data.path() + QStringLiteral("./tiveran")), note);
    QCOMPARE(perUserLibraryNote(other.path()), QString());
}

// Defines main(). The class is declared in a .cpp file, so the moc output has to be included after
// it for the test to link.
QTEST_MAIN(TestAppProgramFolder)
#include "test_app_program_folder.moc"
