// SPDX-License-Identifier: GPL-2.0-or-later
#include "fixture_folder.h"
#include "window_session.h"

#include "app/left_pages.h"
#include "app/main_window.h"
#include "commentaries/commentary_file.h"
#include "common/app_error.h"
#include "common/cp1251.h"
#include "common/file_text.h"
#include "common/ini_file.h"
#include "dictionaries/article_lookup.h"
#include "dictionaries/word_list.h"
#include "import/command_line.h"
#include "import/import_job.h"
#include "import/markup_renderer.h"
#include "import/module_composer.h"
#include "import/module_install.h"
#include "import/sword_library.h"
#include "import/transliteration.h"
#include "modules/kind_folders.h"
#include "modules/module_catalog.h"
#include "reader/book_module.h"
#include "reader/book_writer.h"
#include "reader/part_text.h"
#include "ui/button_page_control.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QProcess>
#include <QRegularExpression>
#include <QtTest>
#include <unistd.h>

namespace {

// What a file should hold: the text with "\n" for each CR LF, in CP1251.
QByteArray cp1251Lines(const QString& text)
{
    // The text is encoded first and the breaks are widened afterwards. Expected texts must
    // therefore hold plain "\n": a CR LF already in them would come out as CR CR LF.
    QByteArray bytes = toCp1251(text);
    bytes.replace("\n", "\r\n");
    return bytes;
}

// Keeps the result and the two output streams of one run apart, so that a test can demand an empty
// error output while it searches the report.
struct ImportRun {
    int status = 0;
    QString out;
    QString err;
};

// Runs the import inside the test process, through the same runImport that takes the parsed
// options. The defaults stand for a plain run: notes dropped, nothing replaced, the folder name
// left to the importer.
ImportRun import(const QStringList& sources, const QString& programFolder, NotesMode notes = NotesMode::Drop,
                 bool replace = false, const QString& folderName = QString())
{
    ImportOptions options;
    options.programFolder = programFolder;
    options.notes = notes;
    options.replace = replace;
    options.folderName = folderName;
    ImportRun run;
    // Both streams write straight into the strings of `run`. It is declared before them and so
    // outlives them.
    QTextStream out(&run.out);
    QTextStream err(&run.err);
    run.status = runImport(sources, options, out, err);
    return run;
}

// The part's text as the reader cuts it.
QByteArray readPart(const QString& programFolder, const QString& module, int material, const QString& label)
{
    // Goes the reader's own way: the descriptor gives the labels of the parts, the labels give the
    // place of the part and its neighbour, and the markers in the capped text give its ends. A
    // part that reads well here is one the program can show.
    const BookDescriptor book = readBookDescriptor(IniFile::load(moduleDescriptorPath(programFolder, KindFolder::Books, module)));
    const QStringList labels = partLabels(book.materials.at(material));
    // The label must be one of the material's own. indexOf() gives -1 for any other, and the
    // neighbour would then be taken from the beginning of the list.
    const qsizetype index = labels.indexOf(label);
    const CappedFile file = readMaterialText(materialTextPath(programFolder, module, material));
    // The last part has no next label and runs to the end of the text, so it keeps its final
    // break; the others lose the break before the next marker.
    const bool isLast = index + 1 == labels.size();
    return extractPart(MarkerIndex(file.text), file.size, label, isLast, isLast ? QString() : labels[index + 1]);
}

QStringList folderEntries(const QString& path)
{
    // Hidden entries are listed too, because the staging folders have names that begin with a dot
    // and would otherwise go unseen. Sorting by name lets the tests compare whole lists.
    return QDir(path).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

// The raw texts below leave out the root element: its namespace address would look like a
// comment to moc.
QString osisFile(const char* body)
{
    // Opens the root element but does not close it: the body passed in has to end with its own
    // closing tag.
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                          "<osis xmlns=\"http://www.bibletechnologies.net/2003/OSIS/namespace\">\n")
           + QString::fromUtf8(body);
}

// The sample packs the special cases together. Verse 2 of Genesis is missing, Romans stands before
// James, and Tobit lies outside the 66 books. A Strong's number and a note with Hebrew and curly
// quotes hang on the first verse, and the Greek word stands in the text itself.
const char* const osisContainer = R"~(<osisText osisIDWork="Test" xml:lang="en">
<header><work osisWork="Test"><title>Test Bible</title><description>A small test.</description><refSystem>Bible.KJV</refSystem></work></header>
<div type="book" osisID="Gen">
<title type="main">Genesis</title>
<chapter osisID="Gen.1">
<title>The Creation</title>
<verse osisID="Gen.1.1">In the <w lemma="strong:H7225">beginning</w> God created<note type="x-footnote">Heb. בָּרָא, “created”</note> the heaven.</verse>
<verse osisID="Gen.1.3">And God said, “Let there be light” — and there was light.</verse>
</chapter>
</div>
<div type="book" osisID="Rom"><chapter osisID="Rom.1"><verse osisID="Rom.1.1">Paul, a servant (δοῦλος).</verse></chapter></div>
<div type="book" osisID="Jas"><chapter osisID="Jas.1"><verse osisID="Jas.1.1">James, a servant.</verse></chapter></div>
<div type="book" osisID="Tob"><chapter osisID="Tob.1"><verse osisID="Tob.1.1">The book of Tobit.</verse></chapter></div>
</osisText>
</osis>
)~";

// The same Bible with chapters and verses as milestones, and a paragraph running across verses.
const char* const osisMilestones = R"~(<osisText osisIDWork="Test" xml:lang="en">
<header><work osisWork="Test"><title>Test Bible</title><description>A small test.</description><refSystem>Bible.KJV</refSystem></work></header>
<div type="book" osisID="Gen">
<title type="main">Genesis</title>
<chapter sID="Gen.1" osisID="Gen.1"/>
<title>The Creation</title>
<p><verse sID="Gen.1.1" osisID="Gen.1.1"/>In the <w lemma="strong:H7225">beginning</w> God created<note type="x-footnote">Heb. בָּרָא, “created”</note> the heaven.<verse eID="Gen.1.1"/>
<verse sID="Gen.1.3" osisID="Gen.1.3"/>And God said, “Let there be light” — and there was light.<verse eID="Gen.1.3"/></p>
<chapter eID="Gen.1"/>
</div>
<div type="book" osisID="Rom"><chapter sID="Rom.1" osisID="Rom.1"/><verse sID="Rom.1.1" osisID="Rom.1.1"/>Paul, a servant (δοῦλος).<verse eID="Rom.1.1"/><chapter eID="Rom.1"/></div>
<div type="book" osisID="Jas"><chapter sID="Jas.1" osisID="Jas.1"/><verse sID="Jas.1.1" osisID="Jas.1.1"/>James, a servant.<verse eID="Jas.1.1"/><chapter eID="Jas.1"/></div>
<div type="book" osisID="Tob"><chapter sID="Tob.1" osisID="Tob.1"/><verse sID="Tob.1.1" osisID="Tob.1.1"/>The book of Tobit.<verse eID="Tob.1.1"/><chapter eID="Tob.1"/></div>
</osisText>
</osis>
)~";

// The Zefania sample has the same kinds of trouble: verse 2 missing, books out of order, one book
// beyond number 66. Of the Psalms only chapter 118 is given, so 117 empty parts must be written
// before it. The <BR/> inside a verse must not split its line.
const char* const zefania = R"~(<?xml version="1.0" encoding="utf-8"?>
<XMLBIBLE biblename="Synodal">
<INFORMATION><title>Синодальный перевод (тест)</title><language>RUS</language></INFORMATION>
<BIBLEBOOK bnumber="1" bname="Бытие">
<CHAPTER cnumber="1">
<CAPTION>Сотворение мира</CAPTION>
<VERS vnumber="1">В начале сотворил <gr str="430">Бог</gr> небо и землю.<NOTE>Евр. «берешит».</NOTE></VERS>
<VERS vnumber="3">И сказал Бог: да будет свет.<BR/>И стал свет.</VERS>
</CHAPTER>
</BIBLEBOOK>
<BIBLEBOOK bnumber="45" bname="К Римлянам"><CHAPTER cnumber="1"><VERS vnumber="1">Павел, раб Иисуса Христа.</VERS></CHAPTER></BIBLEBOOK>
<BIBLEBOOK bnumber="59" bname="Иакова"><CHAPTER cnumber="1"><VERS vnumber="1">Иаков, раб Бога.</VERS></CHAPTER></BIBLEBOOK>
<BIBLEBOOK bnumber="19" bname="Псалтирь"><CHAPTER cnumber="118"><VERS vnumber="1">Блаженны непорочные в пути.</VERS></CHAPTER></BIBLEBOOK>
<BIBLEBOOK bnumber="67" bname="Товит"><CHAPTER cnumber="1"><VERS vnumber="1">Книга словес Товита.</VERS></CHAPTER></BIBLEBOOK>
</XMLBIBLE>
)~";

// The sections give the order of the files, and Number is something else: James is section 2 and
// lies in 02.txt although its Number is 45. James comes before Romans, against the order of the
// source, because the books are sorted by this Number. The introduction has none.
const char* const englishDescriptor = R"~([Data]
Title=Test Bible
CanonicalBible=Y
Apocrypha=N
Pictures=N

[0]
Name=Introduction
Parts=1
ZeroPart=N

[1]
Name=Genesis
Parts=1
ZeroPart=N
Number=01

[2]
Name=James
Parts=1
ZeroPart=N
Number=45

[3]
Name=Romans
Parts=1
ZeroPart=N
Number=52
)~";

// The source line repeats the name of the imported file, so this text fits only a file called
// test.xml. The versification comes from the refSystem element of the header.
const char* const englishIntroduction = R"~(<1>
Test Bible
A small test.
Source: OSIS file test.xml.
Versification: KJV; chapters and verses are numbered as in the source.
)~";

// The titles become lines above the first verse. Verse 2 is not in the source, yet it gets a line
// with its bare number, so the numbering has no gap. Curly quotes and the long dash stay, as
// CP1251 has them.
const char* const englishGenesis = R"~(<1>
Genesis
The Creation
1 In the beginning God created the heaven.
2
3 And God said, “Let there be light” — and there was light.
)~";

// Tobit goes into a module of its own, marked as apocrypha and not as a canonical Bible. Its
// section carries no Number.
const char* const englishApocrypha = R"~([Data]
Title=Test Bible (Apocrypha)
CanonicalBible=N
Apocrypha=Y
Pictures=N

[0]
Name=Introduction
Parts=1
ZeroPart=N

[1]
Name=Tobit
Parts=1
ZeroPart=N
)~";

QString russianPsalms()
{
    // The source has Psalm 118 alone, but parts are counted from 1. Each of the first 117 chapters
    // therefore gets its marker with nothing under it, which agrees with Parts=118 in the
    // descriptor.
    QString text;
    for (int chapter = 1; chapter <= 117; ++chapter)
        text += QStringLiteral("<%1>\n").arg(chapter);
    return text + QStringLiteral("<118>\n1 Блаженны непорочные в пути.\n");
}

bool swordModuleInstalled(const QString& name)
{
    return SwordLibrary().find(name).has_value();
}

} // namespace

using Files = QMap<QString, QString>;

// The tests go from the single steps to the whole program: writer, converter, markup and composers
// are called directly, then the built executable is run, and the last four tests read SWORD
// modules installed on the machine. Except where nothing needs writing, a fixture folder plays the
// program folder. The results are mostly read back with the program's own readers, so a change of
// the format on one side only shows up here.
class TestImport final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void bookWriterRoundTrip();
    void convertsXmlBible_data();
    void convertsXmlBible();
    void joinsABookTheSourceComesBackTo();
    void rejectsBadXml_data();
    void rejectsBadXml();
    void existingModuleNeedsReplace();
    void failedWriteLeavesNoModule();
    void staleStagingIsRemoved();
    void transliterates_data();
    void transliterates();
    void reportsSubstitutionsByKind();
    void rendersMarkup_data();
    void rendersMarkup();
    void warnsOfWhatTheReaderWouldNotShow();
    void bookEndsWhereTheReaderStops_data();
    void bookEndsWhereTheReaderStops();
    void composesCommentary();
    void composesDictionary();
    void splitsDictionaryIntoVolumes();
    void readsAboutText();
    void parsesCommandLine_data();
    void parsesCommandLine();
    void executableExitStatus();
    void convertsAnySizeInBoundedMemory();
    void reportsProgramFolderProblems();
    void listsInstalledModules();
    void convertsKjv();
    void convertsMhcc();
    void convertsNave();
};

void TestImport::bookWriterRoundTrip()
{
    BookDescriptor descriptor;
    // The title has blanks at both ends and a line break inside. A break written into the INI file
    // would cut the value short, so the writer has to make one clean line of it: "Библия для
    // теста".
    descriptor.title = QStringLiteral("  Библия\r\nдля теста ");
    descriptor.canonicalBible = true;
    // The second material has a zero part besides its two chapters, so three labels are expected
    // for it: "*", "1" and "2".
    descriptor.materials = {{QStringLiteral("Введение"), QStringLiteral("1"), false, QString()},
                            {QStringLiteral("От Матфея"), QStringLiteral("2"), true, QStringLiteral("40")}};
    FixtureFolder fixture;
    fixture.makeFolder(QStringLiteral("Books/nt"));
    BookModuleWriter writer(fixture.filePath(QStringLiteral("Books/nt")), QStringLiteral("nt"));
    // The materials are written in the order of the descriptor's list, since their position
    // decides the file: the first call makes number 0, the second number 1.
    writer.writeMaterial({{QStringLiteral("1"), {QStringLiteral("Слово")}}});
    // The "*" part is the one the ZeroPart flag announces. The verse with "<2>" in it is there
    // because the reader finds chapters by such marks: left as it is, it would be taken for the
    // beginning of chapter 2.
    writer.writeMaterial({{QStringLiteral("*"), {QStringLiteral("Вступление")}},
                          {QStringLiteral("1"), {QStringLiteral("1 Родословие"), QStringLiteral("2 Здесь <2> не метка")}},
                          {QStringLiteral("2"), {QStringLiteral("1 Вторая глава")}}});
    // The descriptor is handed over once the materials are written, and it has to describe exactly
    // those.
    writer.finish(descriptor);

    QCOMPARE(fixture.readBytes(QStringLiteral("Books/nt/nt.ini")),
             cp1251Lines(QStringLiteral("[Data]\nTitle=Библия для теста\nCanonicalBible=Y\nApocrypha=N\nPictures=N\n\n"
                                        "[0]\nName=Введение\nParts=1\nZeroPart=N\n\n"
                                        "[1]\nName=От Матфея\nParts=2\nZeroPart=Y\nNumber=40\n")));
    // From here on the module is read the way the program reads it, not compared byte for byte.
    const BookDescriptor read = readBookDescriptor(IniFile::load(moduleDescriptorPath(fixture.path(), KindFolder::Books, QStringLiteral("nt"))));
    QCOMPARE(read.title, QStringLiteral("Библия для теста"));
    QVERIFY(read.canonicalBible && !read.apocrypha && !read.pictures);
    QCOMPARE(read.materials.size(), 2);
    QCOMPARE(read.materials[1].name, QStringLiteral("От Матфея"));
    QCOMPARE(partLabels(read.materials[1]), QStringList({"*", "1", "2"}));
    QCOMPARE(read.materials[1].number, QStringLiteral("40"));

    QCOMPARE(readPart(fixture.path(), QStringLiteral("nt"), 1, QStringLiteral("*")), toCp1251(QStringLiteral("Вступление")));
    // The "<2>" inside a verse is no marker: chapter 1 ends where chapter 2 begins.
    QCOMPARE(readPart(fixture.path(), QStringLiteral("nt"), 1, QStringLiteral("1")),
             cp1251Lines(QStringLiteral("1 Родословие\n2 Здесь ‹2> не метка")));
    // The last part runs to the end of the file, so here the final break belongs to the expected
    // text.
    QCOMPARE(readPart(fixture.path(), QStringLiteral("nt"), 1, QStringLiteral("2")), cp1251Lines(QStringLiteral("1 Вторая глава\n")));
}

void TestImport::convertsXmlBible_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("xml");
    QTest::addColumn<bool>("keepNotes");
    QTest::addColumn<Files>("expected");
    QTest::addColumn<QString>("report");

    // Maps a path below the program folder to the text expected there. The same map serves both
    // OSIS samples, as the two ways of marking verses must lead to the same files.
    const Files english = {
        {"Books/test/test.ini", englishDescriptor},
        {"Books/test/00.txt", englishIntroduction},
        {"Books/test/01.txt", englishGenesis},
        {"Books/test/02.txt", "<1>\n1 James, a servant.\n"},
        {"Books/test/03.txt", "<1>\n1 Paul, a servant (doulos).\n"},
        {"Books/test-apocrypha/test-apocrypha.ini", englishApocrypha},
        {"Books/test-apocrypha/00.txt", QString(englishIntroduction).replace("Test Bible\n", "Test Bible (Apocrypha)\n")},
        {"Books/test-apocrypha/01.txt", "<1>\n1 The book of Tobit.\n"},
    };
    // The six letters are those of "δοῦλος", the most frequent first. With the notes dropped the
    // Hebrew in the note is not converted, so it must not be needed for this report.
    const QString greek = QStringLiteral("Greek letters: 6 (ο \"o\" 2, δ \"d\" 1, λ \"l\" 1, ς \"s\" 1, ῦ \"u\" 1)");
    QTest::newRow("OSIS, verses as containers") << "test.xml" << osisFile(osisContainer) << false << english << greek;
    QTest::newRow("OSIS, verses as milestones") << "test.xml" << osisFile(osisMilestones) << false << english << greek;

    Files kept = english;
    // Kept notes follow the verses after an empty line, under the number of their verse in
    // brackets. The word with its Strong's number and the footnote are joined by a semicolon.
    kept["Books/test/01.txt"] = QString(englishGenesis) + QStringLiteral("\n[1] beginning H7225; Heb. br', “created”\n");
    // Now that the note is written, its Hebrew is converted too: three letters are counted, and
    // the vowel points are not among them.
    QTest::newRow("OSIS, notes kept after the verses") << "test.xml" << osisFile(osisContainer) << true << kept
                                                       << "Hebrew letters: 3 (א \"'\" 1, ב \"b\" 1, ר \"r\" 1)";

    // The map lists only the files worth a check; the texts of James and Romans are left to the
    // descriptor. The books come out as 01, 19, 45, 52, although the source gives 1, 45, 59, 19.
    const Files russian = {
        {"Books/synodal/synodal.ini",
         "[Data]\nTitle=Синодальный перевод (тест)\nCanonicalBible=Y\nApocrypha=N\nPictures=N\n\n"
         "[0]\nName=Введение\nParts=1\nZeroPart=N\n\n"
         "[1]\nName=Бытие\nParts=1\nZeroPart=N\nNumber=01\n\n"
         "[2]\nName=Псалтирь\nParts=118\nZeroPart=N\nNumber=19\n\n"
         "[3]\nName=Иакова\nParts=1\nZeroPart=N\nNumber=45\n\n"
         "[4]\nName=К Римлянам\nParts=1\nZeroPart=N\nNumber=52\n"},
        {"Books/synodal/00.txt", "<1>\nСинодальный перевод (тест)\nИсточник: файл Zefania XML synodal.xml.\n"},
        {"Books/synodal/01.txt",
         "<1>\nСотворение мира\n1 В начале сотворил Бог небо и землю.\n2\n3 И сказал Бог: да будет свет. И стал свет.\n"},
        {"Books/synodal/02.txt", russianPsalms()},
        {"Books/synodal-apocrypha/synodal-apocrypha.ini",
         "[Data]\nTitle=Синодальный перевод (тест) (апокрифы)\nCanonicalBible=N\nApocrypha=Y\nPictures=N\n\n"
         "[0]\nName=Введение\nParts=1\nZeroPart=N\n\n"
         "[1]\nName=Товит\nParts=1\nZeroPart=N\n"},
        {"Books/synodal-apocrypha/01.txt", "<1>\n1 Книга словес Товита.\n"},
    };
    QTest::newRow("Zefania") << "synodal.xml" << QString::fromUtf8(zefania) << false << russian << "every character fits CP1251";
    // The number 430 becomes H430 in the note, and the «» quotes and Cyrillic letters go through
    // unchanged, so the report stays the same as without notes.
    Files russianKept = russian;
    russianKept["Books/synodal/01.txt"] += QStringLiteral("\n[1] Бог H430; Евр. «берешит».\n");
    QTest::newRow("Zefania, notes kept") << "synodal.xml" << QString::fromUtf8(zefania) << true << russianKept << "every character fits CP1251";
}

void TestImport::convertsXmlBible()
{
    QFETCH(QString, fileName);
    QFETCH(QString, xml);
    QFETCH(bool, keepNotes);
    QFETCH(Files, expected);
    QFETCH(QString, report);

    FixtureFolder fixture;
    fixture.writeBytes(fileName, xml.toUtf8());
    const ImportRun run = import({fixture.filePath(fileName)}, fixture.path(), keepNotes ? NotesMode::Keep : NotesMode::Drop);
    QCOMPARE(run.err, QString());
    QCOMPARE(run.status, 0);
    QVERIFY2(run.out.contains(report), qPrintable(run.out));
    // Compared as bytes, so a wrong encoding or a bare LF fails as well as a wrong word.
    for (auto it = expected.cbegin(); it != expected.cend(); ++it)
        QCOMPARE(fixture.readBytes(it.key()), cp1251Lines(it.value()));
    // The written folders and nothing else: no staging folder stays behind.
    QCOMPARE(folderEntries(fixture.filePath("Books")).size(), 2);
}

void TestImport::joinsABookTheSourceComesBackTo()
{
    // The journal ends a field at ">" and a label at "=": title and names must hold neither.
    FixtureFolder fixture;
    // Genesis comes twice with Exodus in between, and its chapter 1 is split over both places,
    // even within verse 1. The "&gt;" and "=" in the title and the name are the characters the
    // journal cannot hold.
    fixture.writeBytes("again.xml", R"~(<?xml version="1.0" encoding="utf-8"?>
<XMLBIBLE biblename="Ti&gt;tle=x">
<BIBLEBOOK bnumber="1" bname="Gen&gt;es=is"><CHAPTER cnumber="1"><VERS vnumber="1">In the beginning</VERS></CHAPTER></BIBLEBOOK>
<BIBLEBOOK bnumber="2" bname="Exodus"><CHAPTER cnumber="1"><VERS vnumber="1">These are the names</VERS></CHAPTER></BIBLEBOOK>
<BIBLEBOOK bnumber="1" bname="Gen&gt;es=is"><CHAPTER cnumber="1"><VERS vnumber="1">God created</VERS><VERS vnumber="2">And the earth</VERS></CHAPTER>
<CHAPTER cnumber="2"><VERS vnumber="1">Thus the heavens</VERS></CHAPTER></BIBLEBOOK>
</XMLBIBLE>
)~");
    const ImportRun run = import({fixture.filePath("again.xml")}, fixture.path());
    QCOMPARE(run.err, QString());
    // Genesis counts once, with chapters 1 and 2; Exodus adds one chapter. The two halves of
    // Genesis 1:1 are one verse, so the count is 4 and not 5.
    QVERIFY2(run.out.startsWith(QStringLiteral("Books/again: Ti›tle-x - 2 books, 3 chapters, 4 verses\n")), qPrintable(run.out));
    const BookDescriptor book = readBookDescriptor(IniFile::load(moduleDescriptorPath(fixture.path(), KindFolder::Books, QStringLiteral("again"))));
    QCOMPARE(book.title, QStringLiteral("Ti›tle-x"));
    QCOMPARE(book.materials[1].name, QStringLiteral("Gen›es-is"));
    // Chapter 2 came only with the second piece, so the number of parts has to be settled after
    // the whole source was read.
    QCOMPARE(book.materials[1].parts, QStringLiteral("2"));
    // The halves of verse 1 are joined with a blank on one line, in the order in which the source
    // gives them.
    QCOMPARE(readPart(fixture.path(), QStringLiteral("again"), 1, QStringLiteral("1")), cp1251Lines("1 In the beginning God created\n2 And the earth"));
    QCOMPARE(readPart(fixture.path(), QStringLiteral("again"), 1, QStringLiteral("2")), cp1251Lines("1 Thus the heavens\n"));
    // No book lies outside the 66 here, so no apocrypha module may appear, not even an empty one.
    QCOMPARE(folderEntries(fixture.filePath("Books")), QStringList{"again"});
}

void TestImport::rejectsBadXml_data()
{
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<QString>("message");  // a regular expression

    // The message must name the file and the line, here 3, where the wrong closing tag stands. The
    // column is left open in the pattern.
    QTest::newRow("tags that do not match")
        << QByteArray("<?xml version=\"1.0\"?>\n<osis>\n<osisText><div type=\"book\" osisID=\"Gen\"></osisText>\n</osis>\n")
        << R"~(bad\.xml:3:\d+: Opening and ending tag mismatch\.$)~";
    QTest::newRow("a file cut short")
        << QByteArray("<?xml version=\"1.0\"?>\n<XMLBIBLE><BIBLEBOOK bnumber=\"1\"><CHAPTER cnumber=\"1\"><VERS vnumber=\"1\">In")
        << R"~(bad\.xml:2:\d+: Premature end of document\.$)~";
    // This text is well-formed XML, so the refusal comes from the name of its root element.
    QTest::newRow("another kind of XML") << QByteArray("<html><body/></html>")
                                         << R"~(bad\.xml: neither an OSIS nor a Zefania XML Bible \(its root element is <html>\)$)~";
    // The structure is right but nothing would be written. An empty module must not be made from
    // it.
    QTest::newRow("no verse") << QByteArray("<osis><osisText><div type=\"book\" osisID=\"Gen\"/></osisText></osis>")
                              << R"~(bad\.xml: no verse found in the OSIS file$)~";
}

void TestImport::rejectsBadXml()
{
    QFETCH(QByteArray, xml);
    QFETCH(QString, message);

    FixtureFolder fixture;
    fixture.writeBytes("bad.xml", xml);
    // Two bad sources are given in one run: the second must be tried and reported although the
    // first has failed.
    const ImportRun run = import({fixture.filePath("bad.xml"), fixture.filePath("missing.xml")}, fixture.path());
    QCOMPARE(run.status, 1);
    // The output ends in a line break, which would give an empty third piece without
    // SkipEmptyParts.
    const QStringList errors = run.err.split(u'\n', Qt::SkipEmptyParts);
    QCOMPARE(errors.size(), 2);
    QVERIFY2(QRegularExpression(message).match(errors[0]).hasMatch(), qPrintable(errors[0]));
    QVERIFY2(errors[1].endsWith(QStringLiteral("Cannot open file %1").arg(QDir::toNativeSeparators(fixture.filePath("missing.xml")))),
             qPrintable(errors[1]));
    // Not even the folder for books may have been made, since no source got as far as writing.
    QVERIFY(!QFileInfo::exists(fixture.filePath("Books")));
}

void TestImport::existingModuleNeedsReplace()
{
    FixtureFolder fixture;
    fixture.writeBytes("test.xml", osisFile(osisContainer).toUtf8());
    QCOMPARE(import({fixture.filePath("test.xml")}, fixture.path()).status, 0);
    // The new name differs in letter case only, so a plain comparison of names would overlook the
    // module and write a second one beside it.
    QVERIFY(QDir(fixture.filePath("Books")).rename("test", "TEST"));
    // A file the importer does not know. It tells whether a folder was left alone, merged or
    // replaced as a whole.
    fixture.writeText("Books/TEST/mine.txt", "kept\n");

    // Found in any letter case, as the program finds its modules; nothing is touched.
    const ImportRun refused = import({fixture.filePath("test.xml")}, fixture.path());
    QCOMPARE(refused.status, 1);
    QVERIFY2(refused.err.contains(QStringLiteral("TEST already exists; give --replace to replace it")), qPrintable(refused.err));
    // The CR LF is not the importer's work: the fixture turns "\n" into it when it writes the
    // text.
    QCOMPARE(fixture.readText("Books/TEST/mine.txt"), QStringLiteral("kept\r\n"));

    const ImportRun replaced = import({fixture.filePath("test.xml")}, fixture.path(), NotesMode::Drop, true);
    QCOMPARE(replaced.status, 0);
    // The old folder "TEST" is gone and the new one has the name the importer gives, so the module
    // exists once.
    QCOMPARE(folderEntries(fixture.filePath("Books")), QStringList({"test", "test-apocrypha"}));
    QCOMPARE(fixture.readBytes("Books/test/01.txt"), cp1251Lines(englishGenesis));
    // Replacing means a new folder, not new files in the old one; otherwise parts of an earlier,
    // longer module could stay behind.
    QVERIFY(!QFileInfo::exists(fixture.filePath("Books/test/mine.txt")));

    // A second copy under another name is written, and the clash of titles is told.
    const ImportRun copy = import({fixture.filePath("test.xml")}, fixture.path(), NotesMode::Drop, false, QStringLiteral("copy"));
    QCOMPARE(copy.status, 0);
    // The program knows its modules by title, and two folders with one title give it only one of
    // them. The copy is still made, so the status is 0 and this is a warning.
    QVERIFY2(copy.out.contains(QStringLiteral("Books/copy: Test Bible - 3 books, 3 chapters, 4 verses\n"
                                              "  warning: Books/test has the same title; the program opens only one of the two\n")),
             qPrintable(copy.out));
}

void TestImport::failedWriteLeavesNoModule()
{
    FixtureFolder fixture;
    const ModuleTarget target{QStringLiteral("Books"), QStringLiteral("half")};
    // Writes one file and then fails, which leaves a module half done at the moment the exception
    // comes. The file goes where installModule tells it, not into a folder the test names.
    const auto failing = [](const QString& folder) {
        writeFileAtomically(folder + QStringLiteral("/half.ini"), "[Data]\r\n");
        throw AppError(QStringLiteral("the disk is full"));
    };
    QVERIFY_THROWS_EXCEPTION(AppError, installModule(fixture.path(), target, false, failing));
    // Neither the module nor the staging folder may be left, and the error must still reach the
    // caller.
    QCOMPARE(folderEntries(fixture.filePath("Books")), QStringList());

    fixture.writeText("Books/half/half.ini", "[Data]\nTitle=Old\n");
    // Now replacing is allowed and an old module exists. The old one may be given up only once the
    // new one is complete, so after the failure it must be there with its text unchanged.
    QVERIFY_THROWS_EXCEPTION(AppError, installModule(fixture.path(), target, true, failing));
    QCOMPARE(folderEntries(fixture.filePath("Books")), QStringList({"half"}));
    QCOMPARE(fixture.readText("Books/half/half.ini"), QStringLiteral("[Data]\r\nTitle=Old\r\n"));
}

void TestImport::staleStagingIsRemoved()
{
    FixtureFolder fixture;
    // Two days in seconds, 172,800, as the age of what was left by an import long dead.
    const int twoDays = 2 * 24 * 3600;
    // Makes a folder as an interrupted import leaves it. A settled one has both its file and
    // itself set back in time; an unsettled one keeps the present time.
    const auto leave = [&](const QString& folder, bool settled) {
        fixture.writeText(folder + QStringLiteral("/01.txt"), "<1>\n1 half a book\n");
        if (settled) {
            fixture.age(folder + QStringLiteral("/01.txt"), twoDays);
            fixture.age(folder, twoDays);
        }
    };
    leave(QStringLiteral("Books/.big.tiveran-eINxYa"), true);
    // A leftover need not belong to the module being installed: "big" and "other" are both cleared
    // while "fresh" is written.
    leave(QStringLiteral("Books/.other.tiveran-Ab12Cd"), true);
    // Still being written by another import, or not ours by its name.
    leave(QStringLiteral("Books/.busy.tiveran-Qw34Er"), false);
    // These three are old enough but do not have the shape of a staging name: two lack the
    // ".tiveran-" part and the third has a blank in the module's name. They may be a user's own
    // folders and must stay.
    leave(QStringLiteral("Books/.big-eINxYa"), true);
    leave(QStringLiteral("Books/.mine"), true);
    leave(QStringLiteral("Books/.x y.tiveran-Zx56Cv"), true);
    fixture.writeText("Books/.slow.tiveran-Ty78Ui/01.txt", "<1>\n1 still growing\n");
    // Only the folder is set back, not the file in it. The time of a folder does not change while
    // a file inside grows, so the age of the contents has to be looked at as well.
    fixture.age("Books/.slow.tiveran-Ty78Ui", twoDays);

    // Installing any module of the same kind sets off the clearing; there is no separate call for
    // it.
    installModule(fixture.path(), {QStringLiteral("Books"), QStringLiteral("fresh")}, false,
                  [](const QString& folder) { writeFileAtomically(folder + QStringLiteral("/fresh.ini"), "[Data]\r\n"); });
    QCOMPARE(folderEntries(fixture.filePath("Books")),
             QStringList({".big-eINxYa", ".busy.tiveran-Qw34Er", ".mine", ".slow.tiveran-Ty78Ui",
                          ".x y.tiveran-Zx56Cv", "fresh"}));
    // The new module holds its own file and nothing taken over from the leftovers.
    QCOMPARE(folderEntries(fixture.filePath("Books/fresh")), QStringList({"fresh.ini"}));
}

void TestImport::transliterates_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<qint64>("substitutions");

    // CP1251 has all of these characters, so they pass unchanged and nothing is counted.
    QTest::newRow("CP1251 as it is") << "Ёлка «ель» — №5 … ‘да’ „нет“" << "Ёлка «ель» — №5 … ‘да’ „нет“" << qint64(0);
    // Each Greek letter counts as one substitution, even where it gives two Latin ones as in "ch",
    // "ho" or "rh": 2 + 4 + 2 + 1 + 5 + 7 + 4 = 25. The breathing over a first vowel or rho
    // decides about the "h".
    QTest::newRow("Greek, breathing and diphthongs") << "Ἐν ἀρχῇ ἦν ὁ λόγος, οὐρανοῦ ῥῆμα"
                                                     << "En arche en ho logos, ouranou rhema" << qint64(25);
    // Six letters and five points make 11: a dropped point is counted like a replaced letter. The
    // dot that belongs to shin is one of the five.
    QTest::newRow("Hebrew, points dropped") << "בְּרֵאשִׁית" << "br'shyt" << qint64(11);
    // The long bar becomes the dash CP1251 has, while the short hyphen and the minus become "-".
    // With the two quotes and the thin space that makes six.
    QTest::newRow("quotes, dashes, spaces") << "‛a‟ x‐y ― −1\u2009b" << "'a\" x-y — -1 b" << qint64(6);
    // "ß" turns into two letters but is one substitution, so the count is 3.
    QTest::newRow("letters with marks") << "Café über Straße" << "Cafe uber Strasse" << qint64(3);
    QTest::newRow("pre-reform Cyrillic") << "вѣра" << "вера" << qint64(1);
    // The soft hyphen is as invisible as the other two, but CP1251 has a place for it, so it stays
    // and is not counted.
    QTest::newRow("invisible characters") << "a\u200Bb\uFEFFc\u00ADd" << "abc\u00ADd" << qint64(2);
    // The emoji takes two UTF-16 units and must still give one question mark and one count. The
    // two control characters vanish without a mark.
    QTest::newRow("controls dropped, the rest a question mark") << "a\U0001F600b\u0001c\u0098d" << "a?bcd" << qint64(3);
}

void TestImport::transliterates()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QFETCH(qint64, substitutions);

    Cp1251Transliterator transliterator;
    const QString result = transliterator.transliterate(text);
    QCOMPARE(result, expected);
    QCOMPARE(transliterator.substitutions(), substitutions);
    // Encoding and decoding must change nothing, which shows that the result holds only characters
    // of CP1251.
    QCOMPARE(fromCp1251(toCp1251(result)), result);
}

void TestImport::reportsSubstitutionsByKind()
{
    Cp1251Transliterator transliterator;
    // One text with something for five groups of the report. The Hebrew letter carries two points,
    // which are listed in a group of their own.
    transliterator.transliterate(QStringLiteral("αβα שָׁ → ‐"));
    // Within a group the more frequent character comes first, as α with 2 before β with 1. The
    // points are shown by their code, since a mark without its letter is hard to read. The blanks
    // between the words are no substitution.
    QCOMPARE(transliterator.report(), QStringList({
                                          "Greek letters: 3 (α \"a\" 2, β \"b\" 1)",
                                          "Hebrew letters: 1 (ש \"sh\" 1)",
                                          "accents and vowel points dropped: 2 (U+05B8 \"\" 1, U+05C1 \"\" 1)",
                                          "quotes and dashes: 1 (‐ \"-\" 1)",
                                          "other symbols: 1 (→ \"->\" 1)",
                                      }));
}

void TestImport::rendersMarkup_data()
{
    QTest::addColumn<int>("markup");
    QTest::addColumn<bool>("keep");
    QTest::addColumn<bool>("prose");
    QTest::addColumn<QString>("fragment");
    QTest::addColumn<QStringList>("headings");
    QTest::addColumn<QStringList>("lines");  // Verse layout: the verse's one line
    QTest::addColumn<QStringList>("notes");

    // The markup goes through the table as an int and is cast back in the test, so all the rows
    // must convert it the same way.
    const int osis = int(Markup::Osis);
    // Two poetry lines with a blank between them must give one line with a single blank, since a
    // verse takes one line in the file.
    QTest::newRow("poetry lines become one verse line")
        << osis << false << false << R"~(<lg sID="g"/><l sID="a"/>Blessed is the man,<l eID="a"/> <l sID="b"/>nor stands.<l eID="b"/>)~"
        << QStringList() << QStringList{"Blessed is the man, nor stands."} << QStringList();
    // The title stands inside a pre-verse section, so it belongs above the verse and not in its
    // text.
    QTest::newRow("a title before the verse")
        << osis << false << false
        << R"~(<div type="x-milestone" subType="x-preverse" sID="p"/><title type="psalm">A Psalm.</title><div type="x-milestone" subType="x-preverse" eID="p"/>Text.)~"
        << QStringList{"A Psalm."} << QStringList{"Text."} << QStringList();
    // There is no blank on either side of the note. Taking it out without a trace would give
    // "Godcreated".
    QTest::newRow("a dropped note keeps the words apart")
        << osis << false << false << "God<note>Or, gods</note>created" << QStringList() << QStringList{"God created"} << QStringList();
    // The reference to the note's own verse is left out of the kept text, as the note will be
    // printed under its verse number anyway. The highlighting is dropped but its word stays.
    QTest::newRow("a kept note without its own reference")
        << osis << true << false << R"~(God<note><reference type="annotateRef">1:1 </reference>Or, <hi>gods</hi></note> created)~"
        << QStringList() << QStringList{"God created"} << QStringList{"Or, gods"};
    // The quotation marks are not in the text at all; they come from the marker attributes of the
    // opening and the closing milestone.
    QTest::newRow("quotation marks of milestones")
        << osis << false << false << R"~(<q sID="1" marker="“"/>Hi,<q eID="1" marker="”"/> he said.)~" << QStringList()
        << QStringList{"“Hi,” he said."} << QStringList();
    // Prose has no verse number to hang a note on, so the note stays in its place in brackets and
    // the list of notes remains empty.
    QTest::newRow("a kept note stays in prose")
        << osis << true << true << "Text<note>n</note> more.<lb/>Next line." << QStringList() << QStringList{"Text [n] more.", "Next line."}
        << QStringList();
    // The number has no word of its own in the markup, so it is tied to the last word before it.
    // The <br/> must act as a blank inside a verse.
    QTest::newRow("ThML Strong's numbers follow their word")
        << int(Markup::ThML) << true << false << R"~(In the beginning<sync type="Strongs" value="H07225"/> God<br/>created)~"
        << QStringList() << QStringList{"In the beginning God created"} << QStringList{"beginning H07225"};
    // Numbers and notes share one list, in the order of the text. The closing <CM> must leave
    // nothing behind.
    QTest::newRow("GBF notes and numbers") << int(Markup::Gbf) << true << false << "In the beginning<WH07225> God<RF>Or, gods<Rf> created<CM>"
                                           << QStringList() << QStringList{"In the beginning God created"}
                                           << QStringList{"beginning H07225", "Or, gods"};
    // The article begins with blanks and a line break, which must not become an empty first line.
    // The text of the reference is kept, the link itself is not.
    QTest::newRow("TEI article lines")
        << int(Markup::Tei) << false << true
        << R"~(<entryFree n="A"> <def> <lb/>→ one <ref osisRef="Gen.1.1">Ge 1:1</ref> <lb/>→ two</def> </entryFree>)~" << QStringList()
        << QStringList{"→ one Ge 1:1", "→ two"} << QStringList();
    // Here the element encloses its word, unlike in ThML and GBF, and the number comes bare. The
    // letter H is put before it.
    QTest::newRow("Zefania numbers without a lexicon letter")
        << int(Markup::Zefania) << true << false << R"~(In the <gr str="7225">beginning</gr>)~" << QStringList()
        << QStringList{"In the beginning"} << QStringList{"beginning H7225"};
    // The two numeric forms, hexadecimal and decimal, give α and β. An unknown entity and a "<"
    // that opens no tag are left as they stand, so no text is lost to sloppy markup.
    QTest::newRow("entities, and broken markup kept as text")
        << osis << false << false << "a &amp; b &#x3b1;&#946; &bogus; x < y <unclosed" << QStringList()
        << QStringList{"a & b αβ &bogus; x < y <unclosed"} << QStringList();
}

void TestImport::rendersMarkup()
{
    QFETCH(int, markup);
    QFETCH(bool, keep);
    QFETCH(bool, prose);
    QFETCH(QString, fragment);
    QFETCH(QStringList, headings);
    QFETCH(QStringList, lines);
    QFETCH(QStringList, notes);

    const RenderedText text = renderFragment(fragment, Markup(markup), keep ? NotesMode::Keep : NotesMode::Drop,
                                             prose ? Layout::Prose : Layout::Verse);
    QCOMPARE(leadingHeadings(text), headings);
    // The layout decides which function gives the lines: prose can have several, a verse has one,
    // which is put into a list to be compared with the same column.
    if (prose)
        QCOMPARE(proseLines(text), lines);
    else
        QCOMPARE(QStringList{verseLine(text)}, lines);
    QCOMPARE(text.notes, notes);
}

void TestImport::warnsOfWhatTheReaderWouldNotShow()
{
    ScriptureBook psalms{QStringLiteral("Ps"), QStringLiteral("19"), QStringLiteral("Psalms"), {}, {}, {}};
    // A verse holds its headings, its text and its notes. The "3" in this text stands before the
    // number of verse 3, and the reader marks a verse at the first place where its number occurs.
    psalms.chapters[1].verses[1] = {{QStringLiteral("BOOK 1")}, QStringLiteral("Blessed is the man, 3 times"), {}};
    psalms.chapters[1].verses[2] = {{}, QStringLiteral("But his delight"), {}};
    psalms.chapters[1].verses[3] = {{}, QStringLiteral("He shall be like a tree"), {}};
    // Numbers in a heading would catch the reader's marks in the same way, so they are turned into
    // Roman numerals. 0 has none and 4000 is beyond the usual 3999, so these two must stay as
    // digits.
    psalms.chapters[2].verses[1] = {{QStringLiteral("Psalm 2 of 150 (0 or 4000)")}, QStringLiteral("Why do the nations rage?"), {}};
    // Numbers no Bible has, as a broken source may give them: they must not fill the files, nor
    // count as written.
    psalms.chapters[2].verses[50'000'000] = {{}, QStringLiteral("lost"), {}};
    // The same for chapters, each of which gets a marker even when it is empty. The limits are
    // 9999 for chapters and 999 for verses.
    psalms.chapters[2'000'000'000] = psalms.chapters[2];
    InMemoryShelf shelf({psalms});
    SourceFacts facts;
    Cp1251Transliterator transliterator;
    // The source facts are left empty and the title is given apart, as when the user names the
    // module himself.
    QList<ComposedModule> modules = composeBible(facts, shelf, QStringLiteral("ps"), QStringLiteral("Psalter"), transliterator);
    QCOMPARE(modules.size(), 1);
    FixtureFolder fixture;
    installModule(fixture.path(), {modules[0].kindFolder, modules[0].folderName}, false,
                  [&](const QString& folder) { writeComposedModule(modules[0], folder); });

    // Only the digits of verse 1's own text are lost to a mark: the titles' numbers became
    // Roman numerals.
    QCOMPARE(modules[0].warnings, QStringList({
                                      "Psalms: chapters numbered above 9999 are left out",
                                      "Psalms 2: verses numbered above 999 are left out",
                                      "1 verse numbers stand earlier in the text (in a title or a verse), so the reader marks "
                                      "them there: Psalms 1:3",
                                  }));
    // Three verses of chapter 1 and one of chapter 2. The chapter and the verses left out are not
    // counted.
    QCOMPARE(modules[0].summary, QStringLiteral("1 books, 2 chapters, 4 verses"));
    QCOMPARE(readPart(fixture.path(), QStringLiteral("ps"), 1, QStringLiteral("1")),
             cp1251Lines("BOOK I\n1 Blessed is the man, 3 times\n2 But his delight\n3 He shall be like a tree"));
    // Chapter 2 is the last part, since the chapter with the huge number was dropped, and so it
    // keeps its final break.
    QCOMPARE(readPart(fixture.path(), QStringLiteral("ps"), 1, QStringLiteral("2")),
             cp1251Lines("Psalm II of CL (0 or 4000)\n1 Why do the nations rage?\n"));
}

void TestImport::bookEndsWhereTheReaderStops_data()
{
    QTest::addColumn<int>("versesOfChapterTwo");
    QTest::addColumn<QString>("cutAt");

    // Chapter 1 takes 5 + 5 x 100,004 = 500,025 bytes. With the marker and four verses of chapter
    // 2 the file stands at 900,046, and the fifth verse would bring it to 1,000,050, past
    // 1,000,001.
    QTest::newRow("inside a chapter") << 5 << "2:5";
    // Chapter 3's marker still fits, none of its verses does: it is not listed.
    QTest::newRow("after a chapter's marker") << 4 << "3:1";
}

void TestImport::bookEndsWhereTheReaderStops()
{
    QFETCH(int, versesOfChapterTwo);
    QFETCH(QString, cutAt);

    // Each verse line takes 100,004 bytes, each marker 5: the cap falls in the tenth verse line.
    const QString text(100'000, u'x');
    // Only the numbers of the verses differ between the rows; the text is the same for all, so the
    // size of the file can be worked out exactly.
    ScriptureBook big{QStringLiteral("Gen"), QStringLiteral("01"), QStringLiteral("Big"), {}, {}, {}};
    for (int c = 1; c <= 3; ++c) {
        const int verses = c == 2 ? versesOfChapterTwo : 5;
        for (int v = 1; v <= verses; ++v)
            big.chapters[c].verses[v] = {{}, text, {}};
    }
    InMemoryShelf shelf({big});
    Cp1251Transliterator transliterator;
    QList<ComposedModule> modules = composeBible({}, shelf, QStringLiteral("big"), QStringLiteral("Big"), transliterator);
    FixtureFolder fixture;
    installModule(fixture.path(), {modules[0].kindFolder, modules[0].folderName}, false,
                  [&](const QString& folder) { writeComposedModule(modules[0], folder); });

    // The warning names the first verse that is missing, not the last one written.
    QCOMPARE(modules[0].warnings,
             QStringList{QStringLiteral("Big: the text past the 1000001 bytes that the reader reads is left out, from %1 on").arg(cutAt)});
    // Both rows end with nine verses in two chapters: five in the first and four in the second.
    QCOMPARE(modules[0].summary, QStringLiteral("1 books, 2 chapters, 9 verses"));
    const BookDescriptor book = readBookDescriptor(IniFile::load(moduleDescriptorPath(fixture.path(), KindFolder::Books, QStringLiteral("big"))));
    // The number of parts must be that of the cut file. Three would promise the reader a chapter
    // that has no marker.
    QCOMPARE(book.materials[1].parts, QStringLiteral("2"));
    const QByteArray file = fixture.readBytes(QStringLiteral("Books/big/01.txt"));
    QVERIFY(file.size() <= BookTextCap);
    // The cut falls between verses: the last line is complete, with its number and its CR LF.
    QVERIFY(file.endsWith(toCp1251(QStringLiteral("4 %1\r\n").arg(text))));
    // In the second row this marker would have fitted, so it must have been taken back or held
    // back until a verse followed.
    QVERIFY(!file.contains("<3>"));
}

void TestImport::composesCommentary()
{
    CommentaryText text;
    text.facts.title = QStringLiteral("Notes");
    // The book has lines on the book as a whole and three chapters, of which the second has none.
    // The bracketed lines tell which verses the comment below them is about.
    text.books.append({QStringLiteral("01"), {QStringLiteral("On the book")},
                       {{1, {QStringLiteral("[1]"), QStringLiteral("On the first verse")}}, {2, {}}, {3, {QStringLiteral("[1-2]"), QStringLiteral("On ἀρχή")}}}});
    // Books the program has no place for are only named here. They reach the user as a warning and
    // leave no file.
    text.skippedBooks = {QStringLiteral("Tob")};
    Cp1251Transliterator transliterator;
    ComposedModule module = composeCommentary(text, QStringLiteral("notes"), text.facts.title, transliterator);
    QCOMPARE(module.warnings, QStringList{"commentary on books outside the 66 is left out: Tob"});

    FixtureFolder fixture;
    installModule(fixture.path(), {module.kindFolder, module.folderName}, false,
                  [&](const QString& folder) { writeComposedModule(module, folder); });
    QCOMPARE(fixture.readBytes("Comment/notes/notes.ini"), cp1251Lines("[Data]\nTitle=Notes\n"));
    // The file is named after the number of the book. The text on the whole book goes under the
    // marker <0>, and the empty chapter 2 keeps its marker, so that chapter 1 ends at the right
    // place.
    QCOMPARE(fixture.readBytes("Comment/notes/01.txt"),
             cp1251Lines("<0>\nOn the book\n<1>\n[1]\nOn the first verse\n<2>\n<3>\n[1-2]\nOn arche\n"));
    // value() throws when the reader finds no commentary, so an absent part fails the test instead
    // of passing for an empty one.
    const auto part = [&](const QString& label, bool isLast, const QString& next) {
        return ReadPartCommentary(fixture.path(), QStringLiteral("notes"), QStringLiteral("01"), label, isLast, next).value();
    };
    // The reader asks for "*" and has to find the part written under <0>.
    QCOMPARE(part("*", false, "1"), cp1251Lines("On the book"));
    QCOMPARE(part("1", false, "2"), cp1251Lines("[1]\nOn the first verse"));
    // A chapter without comment gives an empty text, which is not the same as having no file for
    // the book.
    QCOMPARE(part("2", false, "3"), QByteArray());
    QCOMPARE(part("3", true, QString()), cp1251Lines("[1-2]\nOn arche\n"));
}

void TestImport::composesDictionary()
{
    DictionaryText text;
    // "Café" loses its accent on the way to CP1251 and then equals the second headword. The body
    // of that second article begins just like a marker. "Zeta" has no text at all.
    text.articles = {{QStringLiteral("Café"), {QStringLiteral("A coffee house.")}},
                     {QStringLiteral("Cafe"), {QStringLiteral("#Cafe is not a marker here.")}},
                     {QStringLiteral("Zeta"), {}}};
    Cp1251Transliterator transliterator;
    QList<ComposedModule> modules = composeDictionary(text, QStringLiteral("words"), QStringLiteral("Words"), transliterator);
    QCOMPARE(modules.size(), 1);
    QCOMPARE(modules[0].warnings, QStringList{"1 headwords occur more than once and are numbered"});

    FixtureFolder fixture;
    installModule(fixture.path(), {modules[0].kindFolder, modules[0].folderName}, false,
                  [&](const QString& folder) { writeComposedModule(modules[0], folder); });
    // The clash is seen after the conversion, when the two words have become alike, and the later
    // one gets a number. The word list and the markers must carry the same numbered form, or the
    // lookup would miss it.
    QCOMPARE(fixture.readBytes("Dic/words/Words.txt"), cp1251Lines("Cafe\nCafe (2)\nZeta\n"));
    // The blank put before "#Cafe" in the body keeps "#" away from the beginning of the line,
    // where it would look like a marker.
    QCOMPARE(fixture.readBytes("Dic/words/Articles.txt"),
             cp1251Lines("#Cafe\nA coffee house.\n#Cafe (2)\n #Cafe is not a marker here.\n#Zeta\n"));
    const QStringList words = readWordList(fixture.filePath("Dic/words/Words.txt"));
    const QByteArray articles = readArticleText(fixture.filePath("Dic/words/Articles.txt"));
    QCOMPARE(findArticle(articles, words[0], words[1]), QStringLiteral("Cafe\r\nA coffee house."));
    // The stray "#Cafe" line does not end this article, and the next headword does.
    QCOMPARE(findArticle(articles, words[1], words[2]), QStringLiteral("Cafe (2)\r\n #Cafe is not a marker here."));
    // The last headword has nothing but its own line, and as the last one it keeps the break.
    QCOMPARE(findArticle(articles, words[2], std::nullopt), QStringLiteral("Zeta\r\n"));
}

void TestImport::splitsDictionaryIntoVolumes()
{
    // Two such articles fit under the cap of one articles file and three do not, so the third has
    // to open a second volume.
    const QString body(1'500'000, u'x');
    DictionaryText text;
    for (const char* headword : {"Alpha", "Beta", "Gamma"})
        text.articles.append({QLatin1String(headword), {body}});
    Cp1251Transliterator transliterator;
    const QList<ComposedModule> modules = composeDictionary(text, QStringLiteral("big"), QStringLiteral("Big"), transliterator);
    QCOMPARE(modules.size(), 2);
    // The first volume keeps the plain folder name and only the second gets a digit, but both
    // titles are numbered. The titles have to differ, because the program opens only one of two
    // modules with the same title.
    QCOMPARE(modules[0].folderName, QStringLiteral("big"));
    QCOMPARE(modules[0].title, QStringLiteral("Big (1)"));
    QCOMPARE(modules[0].summary, QStringLiteral("2 headwords"));
    QCOMPARE(modules[1].folderName, QStringLiteral("big2"));
    QCOMPARE(modules[1].title, QStringLiteral("Big (2)"));
    // In a composed dictionary the file at index 1 is the word list and the one at index 2 holds
    // the articles. The word list must be divided at the same headword as the articles.
    QCOMPARE(modules[1].files[1].second, QByteArray("Gamma\r\n"));
    for (const ComposedModule& module : modules)
        QVERIFY(module.files[2].second.size() <= ArticlesCap);
}

void TestImport::readsAboutText()
{
    QCOMPARE(aboutLines(QStringLiteral("Concise Commentary\\par Public Domain--Copy Freely.\\par\\par \\qc {\\b Moody} Press "
                                       "\\u8212? 28th\\par\\pard C:\\\\ and \\{braces\\}")),
             QStringList({"Concise Commentary", "Public Domain--Copy Freely.", "Moody Press — 28th", "C:\\ and {braces}"}));
}

void TestImport::parsesCommandLine_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("error");   // empty: the line is right
    QTest::addColumn<QString>("parsed");  // mode | sources | folder | name | title | notes | replace

    // Seven fields joined by "|": with sources, folder, name and title empty, five strokes follow
    // one another after "list". Dropping notes and not replacing are the defaults.
    QTest::newRow("list") << QStringList{"--list"} << "" << "list|||||drop|no";
    // A request for help is granted even when the rest of the line is incomplete: the missing --to
    // is no error here.
    QTest::newRow("help wins") << QStringList{"x.xml", "--help"} << "" << "help|x.xml||||drop|no";
    QTest::newRow("sources and a folder") << QStringList{"a.xml", "KJV", "--to", "/lib"} << "" << "import|a.xml,KJV|/lib|||drop|no";
    // A value may follow after "=" or as the next argument. The two blanks in the title shrink to
    // one.
    QTest::newRow("every option") << QStringList{"KJV", "--to=/lib", "--notes", "keep", "--name", "kjv_2", "--title=King  James", "--replace"}
                                  << "" << "import|KJV|/lib|kjv_2|King James|keep|yes";
    // Whatever follows "--" is a source, even when it looks like an option.
    QTest::newRow("a source after --") << QStringList{"--to", "/lib", "--", "--odd.xml"} << "" << "import|--odd.xml|/lib|||drop|no";
    QTest::newRow("nothing") << QStringList() << "no SOURCE given" << "";
    QTest::newRow("no folder") << QStringList{"KJV"} << "--to FOLDER is missing" << "";
    QTest::newRow("option without its value") << QStringList{"KJV", "--to"} << "--to needs a value" << "";
    QTest::newRow("name for two sources") << QStringList{"a", "b", "--to", "/l", "--name", "n"}
                                          << "--name and --title go with a single SOURCE" << "";
    // The program would not take a folder with such a name for a module, so the name is refused
    // before anything is written.
    QTest::newRow("name the program would not find") << QStringList{"KJV", "--to", "/l", "--name", "1kjv"}
                                                     << "--name 1kjv: a folder name starts with a Latin letter" << "";
    // The program keeps its folder names in one string separated by ";", as in "alpha;beta;", so a
    // name must not contain that character.
    QTest::newRow("name with a separator") << QStringList{"KJV", "--to", "/l", "--name", "a;b"}
                                           << "--name a;b: a folder name starts with a Latin letter" << "";
    QTest::newRow("notes of another kind") << QStringList{"KJV", "--to", "/l", "--notes", "some"} << "--notes takes keep or drop, not some" << "";
    QTest::newRow("unknown option") << QStringList{"--frobnicate"} << "unknown option --frobnicate" << "";
    QTest::newRow("list with a source") << QStringList{"--list", "KJV"} << "--list takes no SOURCE and no --to" << "";
}

void TestImport::parsesCommandLine()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, error);
    QFETCH(QString, parsed);

    try {
        const CommandLine command = parseCommandLine(arguments);
        // Reached only when the parser accepted the line, so a row that expects an error has to
        // fail here.
        QVERIFY2(error.isEmpty(), "the line was accepted");
        // Indexed by the number of the mode, so the order of these words must follow the order of
        // the enumeration: help, list, import.
        const char* modes[] = {"help", "list", "import"};
        const QString shown = QStringList{QLatin1String(modes[int(command.mode)]), command.sources.join(u','),
                                          command.options.programFolder, command.options.folderName, command.options.title,
                                          command.options.notes == NotesMode::Keep ? "keep" : "drop",
                                          command.options.replace ? "yes" : "no"}
                                  .join(u'|');
        QCOMPARE(shown, parsed);
    } catch (const AppError& thrown) {
        // The expected error is only the beginning of the message, which may go on with an
        // explanation. A row without an expected error fails here and prints what was thrown.
        QVERIFY2(!error.isEmpty() && thrown.message().startsWith(error), qPrintable(thrown.message()));
    }
}

void TestImport::executableExitStatus()
{
    FixtureFolder fixture;
    fixture.writeBytes("test.xml", osisFile(osisContainer).toUtf8());
    // Starts the built program as a shell would and gives its exit code. The outputs are stored
    // only where the caller passes a string.
    const auto run = [&](const QStringList& arguments, QString* out = nullptr, QString* err = nullptr) {
        QProcess process;
        process.start(QStringLiteral(TIVERAN_IMPORT_EXECUTABLE), arguments);
        // False also when the program could not be started at all. The -1 then agrees with none of
        // the expected codes.
        if (!process.waitForFinished(60000))
            return -1;
        if (out)
            *out = QString::fromUtf8(process.readAllStandardOutput());
        if (err)
            *err = QString::fromUtf8(process.readAllStandardError());
        return process.exitCode();
    };
    QString out;
    QString err;
    QCOMPARE(run({"--help"}, &out), 0);
    for (const char* section : {"NAME\n", "SYNOPSIS\n", "DESCRIPTION\n", "OPTIONS\n", "EXIT STATUS\n", "EXAMPLES\n"})
        QVERIFY2(out.contains(QLatin1String(section)), section);
    // 2 stands for a command line that makes no sense; the hint about --help is printed with it.
    QCOMPARE(run({"--to", fixture.path()}, nullptr, &err), 2);
    QCOMPARE(err, QStringLiteral("tiveran-import: no SOURCE given\nTry 'tiveran-import --help'.\n"));
    // 1 stands for a source that could not be imported, although the command line was right.
    QCOMPARE(run({"NoSuchModule", "--to", fixture.path()}, nullptr, &err), 1);
    QVERIFY2(err.startsWith(QStringLiteral("tiveran-import: NoSuchModule: no SWORD module named NoSuchModule is installed")), qPrintable(err));
    QCOMPARE(run({fixture.filePath("test.xml"), "--to", fixture.path()}, &out, &err), 0);
    QVERIFY2(out.startsWith(QStringLiteral("Books/test: Test Bible - 3 books, 3 chapters, 4 verses\n")), qPrintable(out));
    // The string still held the message of the run before, so an empty one shows that this run
    // wrote no error.
    QCOMPARE(err, QString());
}

namespace {

// A 100 MB OSIS Bible: the 66 books, each some fifteen times what the reader reads of it.
void writeLargeOsis(const QString& path)
{
    // The names OSIS uses for the 66 books. They have to be real ones, or the books would not go
    // into the single module the test expects.
    static const char* const books[] = {
        "Gen",  "Exod", "Lev",  "Num",   "Deut",  "Josh",  "Judg",  "Ruth", "1Sam", "2Sam", "1Kgs", "2Kgs", "1Chr", "2Chr",
        "Ezra", "Neh",  "Esth", "Job",   "Ps",    "Prov",  "Eccl",  "Song", "Isa",  "Jer",  "Lam",  "Ezek", "Dan",  "Hos",
        "Joel", "Amos", "Obad", "Jonah", "Mic",   "Nah",   "Hab",   "Zeph", "Hag",  "Zech", "Mal",  "Matt", "Mark", "Luke",
        "John", "Acts", "Rom",  "1Cor",  "2Cor",  "Gal",   "Eph",   "Phil", "Col",  "1Thess", "2Thess", "1Tim", "2Tim",
        "Titus", "Phlm", "Heb", "Jas",   "1Pet",  "2Pet",  "1John", "2John", "3John", "Jude", "Rev"};
    QFile file(path);
    // A failed QVERIFY leaves only this helper; the test is marked as failed, but the caller goes
    // on.
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(osisFile("<osisText osisIDWork=\"Big\"><header><work osisWork=\"Big\"><title>Big</title></work></header>\n").toUtf8());
    for (const char* book : books) {
        file.write(QByteArray("<div type=\"book\" osisID=\"") + book + "\">");
        // 66 books of 1000 chapters with 15 verses are 990,000 verses of about 100 bytes each. In
        // the module a book's verses, 64 characters each plus number, blank and CR LF, come to
        // 1,026,000 bytes, enough to pass the 1,000,001 the reader reads.
        for (int c = 1; c <= 1000; ++c) {
            QByteArray chapter = "<chapter osisID=\"" + QByteArray(book) + '.' + QByteArray::number(c) + "\"><title>Part 1</title>";
            for (int v = 1; v <= 15; ++v)
                chapter += "<verse osisID=\"" + QByteArray(book) + '.' + QByteArray::number(c) + '.' + QByteArray::number(v)
                           + "\">And it came to pass that the words were written again and again.</verse>\n";
            // Written chapter by chapter, so that the test itself does not hold the file in
            // memory.
            file.write(chapter + "</chapter>\n");
        }
        file.write("</div>\n");
    }
    file.write("</osisText></osis>\n");
    // The memory test proves something only as long as the file is far larger than what the limit
    // leaves free, so the size is checked here.
    QVERIFY(file.size() > 100'000'000);
}

} // namespace

void TestImport::convertsAnySizeInBoundedMemory()
{
    FixtureFolder fixture;
    writeLargeOsis(fixture.filePath("big.xml"));
    // The converter takes some 100 MB of address space to start with: a file of this size held
    // in memory whole would need several times the limit.
    QProcess process;
    // prlimit runs the converter with 300,000,000 bytes of address space. An allocation beyond
    // that fails, and the import would end with an error instead of merely being slow.
    process.start(QStringLiteral("prlimit"), {QStringLiteral("--as=300000000"), QStringLiteral(TIVERAN_IMPORT_EXECUTABLE),
                                              fixture.filePath("big.xml"), QStringLiteral("--to"), fixture.path()});
    QVERIFY(process.waitForFinished(300000));
    const QString out = QString::fromUtf8(process.readAllStandardOutput());
    // The error output of the converter is shown when it fails, as the exit code alone would not
    // tell a lack of memory from another cause.
    QVERIFY2(process.exitCode() == 0, qPrintable(QString::fromUtf8(process.readAllStandardError())));
    QVERIFY2(out.startsWith(QStringLiteral("Books/big: Big - 66 books, ")), qPrintable(out.left(200)));
    // Revelation is the last book, so this warning shows that the cut still works at the end of
    // the file and not only for the first books.
    QVERIFY(out.contains(QStringLiteral("  warning: Revelation: the text past the 1000001 bytes that the reader reads is left out, from ")));
    for (int material = 1; material <= 66; ++material)
        QVERIFY(QFileInfo(materialTextPath(fixture.path(), QStringLiteral("big"), material)).size() <= BookTextCap);
    // One folder: nothing lies outside the 66 books, and the staging folder has been moved or
    // removed.
    QCOMPARE(folderEntries(fixture.filePath("Books")), QStringList{"big"});
}

void TestImport::reportsProgramFolderProblems()
{
    FixtureFolder fixture;
    fixture.writeBytes("test.xml", osisFile(osisContainer).toUtf8());
    fixture.writeBytes("plain", "not a folder");
    const QString source = fixture.filePath("test.xml");

    // The path exists but is a file. The message has to say so, since "does not exist" would
    // mislead the user.
    ImportRun run = import({source}, fixture.filePath("plain"));
    QCOMPARE(run.status, 1);
    QCOMPARE(run.err, QStringLiteral("tiveran-import: the program folder %1 is a file, not a folder\n").arg(fixture.filePath("plain")));
    // Neither "lib" nor its parent "none" exists. Only one missing level is made, so that a
    // mistyped path does not create a whole tree.
    run = import({source}, fixture.filePath("none/lib"));
    QCOMPARE(run.status, 1);
    QCOMPARE(run.err, QStringLiteral("tiveran-import: the program folder %1 does not exist, nor does the folder it would be made in\n")
                          .arg(fixture.filePath("none/lib")));
    // A first import into a new library makes its folder.
    run = import({source}, fixture.filePath("lib"));
    QCOMPARE(run.status, 0);
    QVERIFY(QFileInfo::exists(fixture.filePath("lib/Books/test/test.ini")));

    // Folders others may not write to; root may write anywhere, so the converter then runs as nobody.
    const QFile::Permissions readOnly = QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther;
    // The converter may run as another user below, and that user must be able to enter the fixture
    // folder to reach the source and the library. The owner keeps the right to write.
    QFile::setPermissions(fixture.path(), readOnly | QFile::WriteOwner);
    QFile::setPermissions(fixture.filePath("lib"), readOnly);
    const auto runReadOnly = [&](const QString& programFolder) {
        // The program's path stands first in the list. For root the options of setpriv are put
        // before it, so setpriv starts the converter under the id 65534.
        QStringList command{QStringLiteral(TIVERAN_IMPORT_EXECUTABLE), source, QStringLiteral("--to"), programFolder};
        if (geteuid() == 0)
            command = QStringList{QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"), QStringLiteral("--clear-groups")} + command;
        QProcess process;
        // Without root the path is taken off the list here and becomes the program to start.
        // start() takes the arguments by reference and so sees the shortened list.
        process.start(geteuid() == 0 ? QStringLiteral("setpriv") : command.takeFirst(), command);
        process.waitForFinished(60000);
        return QString::fromUtf8(process.readAllStandardError());
    };
    QCOMPARE(runReadOnly(fixture.filePath("lib")),
             QStringLiteral("tiveran-import: the program folder %1 is read-only\n").arg(fixture.filePath("lib")));
    // Now the library itself may be written to by anyone and only its Books folder will be closed,
    // which has to give another message than before.
    QFile::setPermissions(fixture.filePath("lib"), readOnly | QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther);
    // The module is removed while Books can still be written to. If it stayed, the run could be
    // refused because the module exists, and the check of the rights would not be reached.
    QVERIFY(QDir(fixture.filePath("lib/Books/test")).removeRecursively());
    QFile::setPermissions(fixture.filePath("lib/Books"), readOnly);
    // This time the message names the source too, since the trouble lies with the folder that this
    // source needs.
    QCOMPARE(runReadOnly(fixture.filePath("lib")),
             QStringLiteral("tiveran-import: %1: cannot write into the folder %2\n").arg(source, fixture.filePath("lib/Books")));
    // The owner gets the right to write back, so that the fixture can delete its folder at the
    // end.
    QFile::setPermissions(fixture.filePath("lib/Books"), readOnly | QFile::WriteOwner);
}

void TestImport::listsInstalledModules()
{
    // A missing module fails the test instead of skipping it, and the message says how to install
    // it.
    if (!swordModuleInstalled(QStringLiteral("engKJV2006eb")))
        QFAIL("the SWORD module engKJV2006eb is not installed: scripts/install-deps.sh installs sword-text-kjv");
    QString listed;
    QTextStream out(&listed);
    QCOMPARE(runList(out), 0);
    // A line of the listing gives the module's name, its kind, the folder an import would write
    // and the title. Other modules may be installed too, so "^" and "$" have to match at each line
    // and the widths of the columns are left open.
    const QRegularExpression kjv(QStringLiteral("^engKJV2006eb +Bible +Books/kjv +King James Version$"),
                                 QRegularExpression::MultilineOption);
    QVERIFY2(kjv.match(listed).hasMatch(), qPrintable(listed));
}

void TestImport::convertsKjv()
{
    if (!swordModuleInstalled(QStringLiteral("engKJV2006eb")))
        QFAIL("the SWORD module engKJV2006eb is not installed: scripts/install-deps.sh installs sword-text-kjv");
    FixtureFolder fixture;
    // An import alone does not need records and settings. They are written because the window is
    // opened over this same folder further down.
    fixture.writeEmptyRecords();
    fixture.writeCompleteSettings(QSize(900, 700));
    const ImportRun run = import({"engKJV2006eb"}, fixture.path());
    QCOMPARE(run.err, QString());
    QCOMPARE(run.status, 0);
    QVERIFY2(run.out.startsWith("Books/kjv: King James Version - 66 books, 1189 chapters, 31102 verses\n"), qPrintable(run.out));

    const BookDescriptor kjv = readBookDescriptor(IniFile::load(moduleDescriptorPath(fixture.path(), KindFolder::Books, "kjv")));
    QVERIFY(kjv.canonicalBible && !kjv.apocrypha);
    // The 66 books and the introduction at index 0.
    QCOMPARE(kjv.materials.size(), 67);
    // With all the books present, the index of a material and its Number run side by side from
    // "01" to "66".
    for (int code = 1; code <= 66; ++code)
        QCOMPARE(kjv.materials[code].number, QStringLiteral("%1").arg(code, 2, 10, QLatin1Char('0')));
    QCOMPARE(kjv.materials[1].name, QStringLiteral("Genesis"));
    // James is at 45, where many Bibles have Romans: the program puts James and the letters after
    // it before those of Paul.
    QCOMPARE(kjv.materials[45].name, QStringLiteral("James"));
    QCOMPARE(kjv.materials[19].parts, QStringLiteral("150"));
    QVERIFY(readPart(fixture.path(), "kjv", 1, "1").startsWith("The First Book of Moses, called Genesis\r\n1 In the beginning God"));

    // Our own count of the lines that hold the word "light" over the 66 books: the KJV has it in
    // some 235 verses.
    const QRegularExpression light(QStringLiteral("\\blight\\b"), QRegularExpression::CaseInsensitiveOption);
    // Lines are counted and not words, because a verse takes one line and the search in the window
    // counts places by verse. The number is compared with that search at the end.
    int lines = 0;
    for (int material = 1; material <= 66; ++material) {
        const QString text = fromCp1251(readMaterialText(materialTextPath(fixture.path(), "kjv", material)).text);
        for (const QString& line : text.split(QLatin1String("\r\n")))
            lines += line.contains(light) ? 1 : 0;
    }
    // The range is loose on purpose, as titles may add a line or two; it only catches lost or
    // doubled text.
    QVERIFY2(lines >= 225 && lines <= 245, qPrintable(QString::number(lines)));

    // The program opens the module as it was written.
    WindowSession session(fixture);
    QVERIFY(session.show());
    TGlOkno& window = session.window;
    openBook(window, QStringLiteral("King James Version"));
    showPart(window, QStringLiteral("Genesis"), QStringLiteral("1"));
    // Genesis 1 has 31 verses and Psalm 119 has 176, the longest chapter. The list is built from
    // the numbers found in the text, so a verse number lost or met too early would show here.
    QCOMPARE(entries(window.SpisStih).size(), 31);
    showPart(window, QStringLiteral("Psalms"), QStringLiteral("119"));
    QCOMPARE(entries(window.SpisStih).size(), 176);
    QCOMPARE(entries(window.SpisStih).last(), QStringLiteral("176"));

    window.SlovPoiskKomParMes->setCurrentIndex(SearchPage);
    // The search range is not set by the test: it has to cover the whole module by itself, from
    // the first book after the introduction to the last.
    QCOMPARE(window.NachDiapPois->currentText(), QStringLiteral("Genesis"));
    QCOMPARE(window.KonDiapPois->currentText(), QStringLiteral("Revelation"));
    window.OknoZapPois->setText(QStringLiteral("light"));
    // Whole words only, to match the "\b" on both sides of the pattern used for the count above.
    // Without it "lightning" or "delight" would be found too.
    window.SlovaCel->setChecked(true);
    QTest::mouseClick(window.Nayti, Qt::LeftButton);
    // Two independent ways to the same number: the program's search and the count over the files.
    QCOMPARE(window.statusPanels[1]->text(), QStringLiteral("Найд. мест: %1").arg(lines));
    QCOMPARE(session.messages.texts(), QStringList());
}

void TestImport::convertsMhcc()
{
    if (!swordModuleInstalled(QStringLiteral("MHCC")))
        QFAIL("the SWORD module MHCC is not installed: scripts/install-deps.sh installs sword-comm-mhcc");
    FixtureFolder fixture;
    const ImportRun run = import({"MHCC"}, fixture.path());
    QCOMPARE(run.status, 0);
    QVERIFY2(run.out.startsWith("Comment/mhcc: Matthew Henry's Concise Commentary on the Whole Bible - 66 books"), qPrintable(run.out));
    // Read through the index the module really has: its configuration names another one.
    const QString genesis = fromCp1251(ReadPartCommentary(fixture.path(), "mhcc", "01", "1", false, "2").value());
    QVERIFY(genesis.startsWith(QStringLiteral("[1-2]\r\nGenesis\r\n")));
    // A comment on several verses is headed by their range, and the text follows under it.
    QVERIFY(genesis.contains(QStringLiteral("[3-5]\r\nVerses 3-5\r\nGod said, Let there be light")));
    // The last chapter of the last book must have text as well, which shows that the conversion
    // did not stop on the way.
    QVERIFY(!ReadPartCommentary(fixture.path(), "mhcc", "66", "22", true, QString()).value().isEmpty());
}

void TestImport::convertsNave()
{
    if (!swordModuleInstalled(QStringLiteral("Nave")))
        QFAIL("the SWORD module Nave is not installed: scripts/install-deps.sh installs sword-dict-naves");
    FixtureFolder fixture;
    const ImportRun run = import({"Nave"}, fixture.path());
    QCOMPARE(run.status, 0);
    const QStringList words = readWordList(fixture.filePath("Dic/nave/Words.txt"));
    // The exact number depends on the installed module, so only a lower bound is checked, and the
    // number found is printed.
    QVERIFY2(words.size() > 5000, qPrintable(QString::number(words.size())));
    QCOMPARE(words.first(), QStringLiteral("AARON"));
    const std::optional<QString> article = findArticle(readArticleText(fixture.filePath("Dic/nave/Articles.txt")), words[0], words[1]);
    // The module's arrow is not in CP1251 and must have become "->" in the article, while the
    // headword stands on the line before it.
    QVERIFY(article && article->startsWith(QStringLiteral("AARON\r\n-> Lineage of Ex 6:16-20; Jos 21:4,10;")));
}

// The test with the King James module opens the main window, so a QApplication is needed here as
// well.
QTEST_MAIN(TestImport)
#include "test_import.moc"
