// SPDX-License-Identifier: GPL-2.0-or-later
#include "fixture_folder.h"
#include "message_recorder.h"
#include "write_failures.h"

#include "common/app_error.h"
#include "common/text_trim.h"
#include "common/cp1251.h"
#include "common/file_text.h"
#include "common/handler_guard.h"
#include "common/ini_file.h"
#include "common/paths.h"
#include "common/read_cache.h"
#include "common/scope_exit.h"
#include "common/strict_int.h"
#include "common/text_case.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QtTest>

#include <stdexcept>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>

namespace {

// Test data is written as UTF-8 literals and stored in CP1251, as the program's files are.
QByteArray cp(const char* utf8)
{
    // A character without a place in CP1251 becomes '?', so literals passed here must keep to that
    // code page. Rows that need particular raw bytes build a QByteArray directly instead.
    return toCp1251(QString::fromUtf8(utf8));
}

} // namespace

// Qt Test runs the private slots in declaration order. A slot whose name ends in _data isn't run
// as a test; it fills the table for the slot of the same name without the suffix, which then runs
// once per row and picks up its columns with QFETCH. The class has no fields, so a test builds its
// own fixture folder or recorder. Some slots bear the name of the free function they test, and
// inside the class that function must be called with a leading ::, or the slot itself would be
// found.
class TestCommon final : public QObject {
    Q_OBJECT

private slots:
    void errorMessages();

    void iniValue_data();
    void iniValue();
    void iniReadsFromFile();
    void iniWithValue_data();
    void iniWithValue();
    void iniWriteCreatesAndReplaces();
    void iniWriteFailureIsUnableToWrite();
    void iniWriteAllIsOneReplace();
    void cachedIniFileReadsOnlyChangedFiles();

    void toIntStrict_data();
    void toIntStrict();

    void cp1251RoundTripsEveryByte();
    void cp1251KnownMappings_data();
    void cp1251KnownMappings();
    void cp1251UnknownCharacters();

    void caseFolding_data();
    void caseFolding();
    void caseInsensitiveCompare();

    void trimControls_data();
    void trimControls();

    void splitLines_data();
    void splitLines();

    void readCappedStopsAtCapAndNul();
    void readingMissingFileFails();
    void onlyRegularFilesAreRead_data();
    void onlyRegularFilesAreRead();
    void smallFilesHaveALimit();

    void writeLinesUsesCrLf();
    void failedCreateKeepsNothingBehind_data();
    void failedCreateKeepsNothingBehind();
    void failedWriteKeepsOldFile();
    void rewriteKeepsModeAndLink();

    void errorBoxText_data();
    void errorBoxText();

    void resolvePathIgnoresCase();
    void pathsNeverClimbOut_data();
    void pathsNeverClimbOut();
    void moduleLinksStayInTheLibrary_data();
    void moduleLinksStayInTheLibrary();
    void moduleTextsAreReadAgainWhenTheyChange();
    void programFolderEndsWithSeparator();

    void runGuardedShowsOneErrorBox();
    void informationBox();
    void scopeExitRunsOnException();
};

void TestCommon::errorMessages()
{
    // The factories put the path, text or number into the message unchanged and add no full stop;
    // errorBoxText adds that when the message is shown.
    QCOMPARE(AppError::cannotOpen("/a/b.txt").message(), QString("Cannot open file /a/b.txt"));
    QCOMPARE(AppError::cannotCreate("/a/b").message(), QString("Cannot create file /a/b"));
    QCOMPARE(AppError::unableToWrite("/a/b").message(), QString("Unable to write to /a/b"));
    QCOMPARE(AppError::notAnInteger("12pt").message(), QString("'12pt' is not a valid integer value"));
    QCOMPARE(AppError::noTabAt(-1).message(), QString("Failed to retrieve tab at index -1"));

    const AppError cyrillic = AppError::cannotOpen(QString::fromUtf8("/Книги/Ёж.txt"));
    // what() must give UTF-8 bytes, whatever the system's locale, since it is compared here with a
    // literal stored as UTF-8.
    QCOMPARE(QByteArray(cyrillic.what()), QByteArray("Cannot open file /Книги/Ёж.txt"));
}

void TestCommon::iniValue_data()
{
    // The file column holds bytes, not text, so that rows can mix line breaks and use bytes that a
    // text literal would not carry.
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("expected");

    QTest::newRow("exact") << cp("[Data]\r\nTitle=Bible\r\n") << "Data" << "Title" << "Bible";
    QTest::newRow("latin case") << cp("[data]\r\ntitle=Bible\r\n") << "DATA" << "TiTlE" << "Bible";
    QTest::newRow("cyrillic case") << cp("[Раздел]\r\nКлюч=Значение\r\n") << QString::fromUtf8("рАЗДЕЛ")
                                   << QString::fromUtf8("КЛЮЧ") << QString::fromUtf8("Значение");
    QTest::newRow("yo case") << cp("[Ёлка]\r\nЁж=1\r\n") << QString::fromUtf8("ёЛКА")
                             << QString::fromUtf8("ёж") << "1";
    // Blanks go from both ends of the section name, the key and the value, and text after the
    // closing bracket is ignored. The two blanks within "Two  words" stay.
    QTest::newRow("blanks trimmed") << cp("  [ Data ]  text after\r\n \t Title \t=\t  Two  words \t\r\n")
                                    << "Data" << "Title" << "Two  words";
    // The first equals sign ends the key; later ones belong to the value with their blanks.
    QTest::newRow("value with equals") << cp("[S]\r\nK=a = b=c\r\n") << "S" << "K" << "a = b=c";
    QTest::newRow("quotes kept") << cp("[S]\r\nK=\"x\"\r\n") << "S" << "K" << "\"x\"";
    // Byte 0xA0 is the no-break space of CP1251. Trimming takes blanks and tabs but must leave
    // this one, which is part of the value.
    QTest::newRow("nbsp not trimmed") << QByteArray("[S]\r\nK=\xA0x\xA0\r\n") << "S" << "K"
                                      << QString::fromUtf8("\u00A0x\u00A0");
    QTest::newRow("empty value") << cp("[S]\r\nK=\r\n") << "S" << "K" << "";
    // A CR or an LF alone ends a line, even when both kinds occur in one file. This row and the
    // next ask the same bytes for two keys.
    QTest::newRow("lone CR and LF") << cp("[A]\rX=1\n[S]\rK=v\nL=w") << "S" << "K" << "v";
    QTest::newRow("last line without break") << cp("[A]\rX=1\n[S]\rK=v\nL=w") << "S" << "L" << "w";
    QTest::newRow("missing section") << cp("[S]\r\nK=v\r\n") << "T" << "K" << "";
    QTest::newRow("missing key") << cp("[S]\r\nK=v\r\n") << "S" << "L" << "";
    QTest::newRow("key of another section") << cp("[S]\r\nK=v\r\n[T]\r\nL=w\r\n") << "S" << "L" << "";
    // An empty section name doesn't stand for the lines above the first header: a key there can't
    // be reached at all.
    QTest::newRow("key before any section") << cp("K=v\r\n[S]\r\n") << "" << "K" << "";
    QTest::newRow("key before any section, asked in S") << cp("K=v\r\n[S]\r\n") << "S" << "K" << "";
    QTest::newRow("duplicate key, first wins") << cp("[S]\r\nK=1\r\nk=2\r\n") << "S" << "K" << "1";
    QTest::newRow("duplicate section, first wins") << cp("[S]\r\nK=1\r\n[T]\r\n[s]\r\nK=2\r\n")
                                                   << "S" << "K" << "1";
    // A repeated section isn't merged with the first. The search ends with the first [S], so L
    // under the second header gives an empty value.
    QTest::newRow("duplicate section, later keys unseen") << cp("[S]\r\nK=1\r\n[s]\r\nL=2\r\n")
                                                          << "S" << "L" << "";
    QTest::newRow("comment is no key") << cp("[S]\r\n;K=1\r\nK=2\r\n") << "S" << "K" << "2";
    QTest::newRow("line without equals skipped") << cp("[S]\r\nK\r\nK=2\r\n") << "S" << "K" << "2";
    QTest::newRow("2047 characters kept") << (cp("[S]\r\nK=") + QByteArray(2047, 'a') + "\r\n")
                                          << "S" << "K" << QString(2047, 'a');
    // Trimming comes before the cut. The value is two blanks, 2046 letters a and "bcd" with two
    // more blanks; trimmed and cut to 2047 characters it is the letters a and "b". Cutting first
    // would have spent two places on the leading blanks and lost the "b".
    QTest::newRow("longer value cut") << (cp("[S]\r\nK=  ") + QByteArray(2046, 'a') + "bcd  \r\n")
                                      << "S" << "K" << QString(2046, 'a') + "b";
}

void TestCommon::iniValue()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, expected);

    // The parsed file and the direct search in the bytes are two ways to the same answer, so each
    // row is put to both and they have to agree.
    QCOMPARE(IniFile::fromBytes(file).value(section, key), expected);
    QCOMPARE(iniValueIn(file, section, key), expected);
}

void TestCommon::iniReadsFromFile()
{
    FixtureFolder folder;
    folder.writeText("Books/Bible/Bible.ini", QString::fromUtf8("[Data]\nTitle=Библия\n"));
    // The explicit length carries the bytes beyond the NUL into the file; without it the array
    // would end at the NUL and the check of key B would prove nothing.
    folder.writeBytes("nul.ini", QByteArray("[S]\r\nA=1\r\n\0\r\nB=2\r\n", 19));

    QCOMPARE(iniRead(folder.filePath("Books/Bible/Bible.ini"), "data", "TITLE"),
             QString::fromUtf8("Библия"));
    // Backslashes and another letter case must still lead to the file written above with slashes.
    QCOMPARE(iniRead(folder.filePath("books\\bible\\bible.INI"), "Data", "Title"),
             QString::fromUtf8("Библия"));
    QCOMPARE(iniRead(folder.filePath("nul.ini"), "S", "A"), QString("1"));
    // Reading stops at the NUL, so B, which stands after it, is as good as absent.
    QCOMPARE(iniRead(folder.filePath("nul.ini"), "S", "B"), QString());
    // A missing file and a folder read as an empty value and don't throw, so callers need no check
    // before asking for a setting.
    QCOMPARE(iniRead(folder.filePath("missing.ini"), "S", "A"), QString());
    QCOMPARE(iniRead(folder.filePath("Books"), "S", "A"), QString());
}

void TestCommon::iniWithValue_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QByteArray>("expected");

    QTest::newRow("empty file") << QByteArray() << "S" << "K" << "v" << cp("[S]\r\nK=v\r\n");
    // Lines that are already there keep their LF, while the added ones end in CR LF. An edit
    // doesn't convert the file's line breaks.
    QTest::newRow("append section after final break")
        << cp("[A]\nX=1\n") << "S" << "K" << "v" << cp("[A]\nX=1\n[S]\r\nK=v\r\n");
    // The open last line is closed first; otherwise the new header would be glued to it as
    // "X=1[S]".
    QTest::newRow("append section without final break")
        << cp("[A]\r\nX=1") << "S" << "K" << "v" << cp("[A]\r\nX=1\r\n[S]\r\nK=v\r\n");
    QTest::newRow("append section after final lone CR")
        << cp("[A]\rX=1\r") << "S" << "K" << "v" << cp("[A]\rX=1\r[S]\r\nK=v\r\n");
    // The new key goes below the last line that isn't blank, so the blank lines keep parting the
    // sections. The section is asked for as "s", and its header keeps the stored "[S]".
    QTest::newRow("add key before blank lines of its section")
        << cp("[S]\r\nA=1\r\n\r\n\r\n[T]\r\nB=2\r\n") << "s" << "K" << "v"
        << cp("[S]\r\nA=1\r\nK=v\r\n\r\n\r\n[T]\r\nB=2\r\n");
    QTest::newRow("add key to last section without final break")
        << cp("[S]\r\nA=1") << "S" << "K" << "v" << cp("[S]\r\nA=1\r\nK=v\r\n");
    QTest::newRow("add key to bare section header")
        << cp("[S]") << "S" << "K" << "v" << cp("[S]\r\nK=v\r\n");
    // A comment counts as content of the section: the key is placed after it and before the blank
    // line.
    QTest::newRow("add key after a comment of the section")
        << cp("[S]\nA=1\n;note\n\n[T]\n") << "S" << "K" << "v" << cp("[S]\nA=1\n;note\nK=v\r\n\n[T]\n");
    QTest::newRow("same key in another section untouched")
        << cp("[T]\r\nK=1\r\n[S]\r\nA=1\r\n") << "S" << "K" << "v"
        << cp("[T]\r\nK=1\r\n[S]\r\nA=1\r\nK=v\r\n");
    QTest::newRow("key before any section is not the key")
        << cp("K=1\r\n[S]\r\n") << "S" << "K" << "v" << cp("K=1\r\n[S]\r\nK=v\r\n");
    // The edit must hit the section that reading uses. As a lookup ends with the first [S], a new
    // value in the second one would never be read back.
    QTest::newRow("duplicate section: the first one is edited")
        << cp("[S]\r\nA=1\r\n[S]\r\nK=2\r\n") << "S" << "K" << "v"
        << cp("[S]\r\nA=1\r\nK=v\r\n[S]\r\nK=2\r\n");
    // The replaced line is written afresh as name, equals sign and value: its indent and inner
    // blanks go, while the stored spelling "Key" and its own LF stay. The neighbouring lines keep
    // their blanks, and [T] keeps its key of the same name.
    QTest::newRow("replace in place, everything else byte for byte")
        << cp("; head\r\n\r\n[S]\r\n  Other =  odd \r\n\r\n  Key =  old \n;x=1\r[T]\r\nKey=t\r\n")
        << "S" << "KEY" << "new"
        << cp("; head\r\n\r\n[S]\r\n  Other =  odd \r\n\r\nKey=new\n;x=1\r[T]\r\nKey=t\r\n");
    // An empty value leaves the key in place with nothing after the equals sign, and the line that
    // had no break at its end gets none.
    QTest::newRow("replace last line without break")
        << cp("[S]\r\nK=old") << "S" << "K" << "" << cp("[S]\r\nK=");
    // The first of two equal keys is the one that lookups return, so that one has to change.
    QTest::newRow("replace first of duplicate keys")
        << cp("[S]\r\nK=1\r\nK=2\r\n") << "S" << "k" << "3" << cp("[S]\r\nK=3\r\nK=2\r\n");
    QTest::newRow("cyrillic names keep their stored spelling")
        << cp("[Раздел]\r\nКлюч=1\r\n") << QString::fromUtf8("РАЗДЕЛ") << QString::fromUtf8("кЛЮЧ")
        << QString::fromUtf8("Ёж") << cp("[Раздел]\r\nКлюч=Ёж\r\n");
    // The comment line holds bytes that decoding or trimming could spoil, among them 0x98, which
    // CP1251 leaves undefined. They have to come out as they went in.
    QTest::newRow("every other byte survives")
        << QByteArray("[S]\r\n;\x98\xFF\x80\x01\r\nK=1\r\n") << "S" << "K" << "2"
        << QByteArray("[S]\r\n;\x98\xFF\x80\x01\r\nK=2\r\n");
}

void TestCommon::iniWithValue()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, value);
    QFETCH(QByteArray, expected);

    // The leading :: reaches the free function; without it the name would mean this slot, which
    // takes no arguments.
    const QByteArray edited = ::iniWithValue(file, section, key, value);
    QCOMPARE(edited, expected);
    // Reading back with the same names shows that the edit landed where a lookup finds it, also in
    // files with repeated sections or keys.
    QCOMPARE(IniFile::fromBytes(edited).value(section, key), value);
}

void TestCommon::iniWriteCreatesAndReplaces()
{
    FixtureFolder folder;
    const QString path = folder.filePath("Tiveran.ini");

    // The file doesn't exist yet, so this call has to create it along with its section.
    iniWrite(path, "MainWindow", "Top", "10");
    QCOMPARE(folder.readBytes("Tiveran.ini"), QByteArray("[MainWindow]\r\nTop=10\r\n"));

    iniWrite(path, "MainWindow", "Left", "-5");
    // The names match without regard to case, so this replaces Top in its place above Left and
    // adds neither a second key nor a second section.
    iniWrite(path, "mainwindow", "TOP", "20");
    iniWrite(path, "Dictionaries", "Selected", QString::fromUtf8("Словарь Даля"));
    QCOMPARE(folder.readBytes("Tiveran.ini"),
             cp("[MainWindow]\r\nTop=20\r\nLeft=-5\r\n[Dictionaries]\r\nSelected=Словарь Даля\r\n"));
    QCOMPARE(iniRead(path, "DICTIONARIES", "selected"), QString::fromUtf8("Словарь Даля"));
}

void TestCommon::iniWriteFailureIsUnableToWrite()
{
    FixtureFolder folder;
    folder.writeText("plain", "x\n");
    folder.makeFolder("folder.ini");

    // The name lies below a plain file, so no folder can be there and creating the file must fail.
    const QString underFile = folder.filePath("plain/Tiveran.ini");
    // iniWrite reports its own message here, though writeFileAtomically answers the same kind of
    // path with "Cannot create file".
    QCOMPARE(errorOf([&] { iniWrite(underFile, "S", "K", "v"); }),
             QString("Unable to write to ") + underFile);
    const QString directory = folder.filePath("folder.ini");
    QCOMPARE(errorOf([&] { iniWrite(directory, "S", "K", "v"); }),
             QString("Unable to write to ") + directory);
    // The failed write must leave the folder standing, neither removed nor replaced by a file.
    QVERIFY(QFileInfo(directory).isDir());
}

void TestCommon::toIntStrict_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<int>("expected");

    // Where valid is false, the expected number is just a filler; toIntStrict() then compares the
    // error message instead.
    QTest::newRow("decimal") << "123" << true << 123;
    QTest::newRow("zero") << "0" << true << 0;
    QTest::newRow("leading zeros") << "007" << true << 7;
    QTest::newRow("plus") << "+5" << true << 5;
    QTest::newRow("minus") << "-5" << true << -5;
    // Both the dollar sign and 0x introduce hexadecimal digits: 1F is 16 + 15 = 31. A sign may
    // stand before the prefix, as in the row with -$10.
    QTest::newRow("dollar hex") << "$1F" << true << 31;
    QTest::newRow("0x hex") << "0x1f" << true << 31;
    QTest::newRow("0X hex") << "0X1F" << true << 31;
    QTest::newRow("negative hex") << "-$10" << true << -16;
    QTest::newRow("max") << "2147483647" << true << 2147483647;
    // The lowest int is written as a difference because 2147483648 doesn't fit an int, and the
    // minus sign would be applied only after the literal had got a wider type.
    QTest::newRow("min") << "-2147483648" << true << int(-2147483647 - 1);
    // Hexadecimal digits are taken as a 32-bit pattern, not as an amount: eight F set all 32 bits,
    // which is -1. The decimal number 2147483648 is refused further down, though 0x80000000 is
    // accepted.
    QTest::newRow("hex pattern") << "$FFFFFFFF" << true << -1;
    QTest::newRow("hex sign bit") << "0x80000000" << true << int(-2147483647 - 1);
    QTest::newRow("empty") << "" << false << 0;
    QTest::newRow("leading blank") << " 1" << false << 0;
    QTest::newRow("trailing blank") << "1 " << false << 0;
    QTest::newRow("unit after number") << "12pt" << false << 0;
    QTest::newRow("above max") << "2147483648" << false << 0;
    QTest::newRow("below min") << "-2147483649" << false << 0;
    // The number is too long even for 64 bits, so a check made after a wider sum had wrapped round
    // would let it pass.
    QTest::newRow("far above max") << "99999999999999999999999" << false << 0;
    // This needs a 33rd bit. Dropping it would quietly give 0, so the text has to be refused.
    QTest::newRow("hex above 32 bits") << "$100000000" << false << 0;
    QTest::newRow("0x alone") << "0x" << false << 0;
    QTest::newRow("dollar alone") << "$" << false << 0;
    QTest::newRow("sign alone") << "+" << false << 0;
    QTest::newRow("double sign") << "--1" << false << 0;
    QTest::newRow("hex digit in decimal") << "1F" << false << 0;
    QTest::newRow("decimal point") << "1.5" << false << 0;
    // U+0661 is a digit by its Unicode class, and a test with QChar::isDigit would accept it.
    // Digits here mean the ASCII ones.
    QTest::newRow("arabic-indic digit") << QString::fromUtf8("\u0661") << false << 0;
}

void TestCommon::toIntStrict()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(int, expected);

    if (valid) {
        QCOMPARE(::toIntStrict(text), expected);
    } else {
        // The message quotes the text as it was given, blanks included, so the refused " 1" and "1
        // " can be told apart.
        QCOMPARE(errorOf([&] { ::toIntStrict(text); }),
                 QString("'%1' is not a valid integer value").arg(text));
    }
}

void TestCommon::cp1251RoundTripsEveryByte()
{
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(char(b));
    const QString text = fromCp1251(all);
    QCOMPARE(text.size(), qsizetype(256));
    // 256 different characters for 256 bytes mean that no two bytes share one. This is what lets
    // the way back restore the bytes exactly.
    QCOMPARE(QSet<QChar>(text.begin(), text.end()).size(), qsizetype(256));
    QCOMPARE(toCp1251(text), all);

    // Long ASCII runs, broken by other bytes at every place, convert byte by byte alike.
    const QByteArray ascii = all.left(128).repeated(3);
    // The array is 3 × 128 = 384 bytes long, so the second changed place, at most 39 + 150 = 189,
    // stays inside it.
    for (qsizetype at = 0; at < 40; ++at) {
        QByteArray mixed = ascii;
        mixed[at] = char(0xE6);
        mixed[at + 150] = char(0x98);
        QString expected;
        // The expected text comes from calls with a single byte, which can't depend on how a long
        // run is converted.
        for (const char byte : mixed)
            expected += fromCp1251(QByteArray(1, byte));
        // Dropping up to six leading bytes moves the changed ones against the start of the array.
        // With at = 10 three bytes go, and the changed ones stand at 7 and 157 instead of 10 and
        // 160.
        QCOMPARE(fromCp1251(mixed.mid(at % 7)), expected.mid(at % 7));
    }
}

void TestCommon::cp1251KnownMappings_data()
{
    QTest::addColumn<int>("byte");
    QTest::addColumn<int>("unicode");

    QTest::newRow("A") << 0x41 << 0x41;
    QTest::newRow("DJE") << 0x80 << 0x0402;
    QTest::newRow("euro") << 0x88 << 0x20AC;
    // CP1251 gives this byte no character. It maps to the control character of the same number so
    // that it isn't lost on the way back.
    QTest::newRow("undefined 0x98") << 0x98 << 0x0098;
    QTest::newRow("nbsp") << 0xA0 << 0x00A0;
    QTest::newRow("GHE with upturn") << 0xA5 << 0x0490;
    QTest::newRow("IO") << 0xA8 << 0x0401;
    QTest::newRow("io") << 0xB8 << 0x0451;
    QTest::newRow("numero") << 0xB9 << 0x2116;
    QTest::newRow("yi") << 0xBF << 0x0457;
    QTest::newRow("A cyrillic") << 0xC0 << 0x0410;
    QTest::newRow("ya") << 0xFF << 0x044F;
}

void TestCommon::cp1251KnownMappings()
{
    QFETCH(int, byte);
    QFETCH(int, unicode);

    const QByteArray bytes(1, char(byte));
    QCOMPARE(fromCp1251(bytes), QString(QChar(unicode)));
    // The reverse way is checked for the same pair: a table that is wrong in both directions alike
    // would pass the round trip but not this.
    QCOMPARE(toCp1251(QString(QChar(unicode))), bytes);
}

void TestCommon::cp1251UnknownCharacters()
{
    // Ω and U+0400 have no byte in CP1251, and each becomes one '?', so the length is kept. The
    // euro sign has byte 0x88, and the NUL at the end is converted like any other character; the
    // length 6 keeps it in the expected bytes.
    QCOMPARE(toCp1251(QString::fromUtf8("aΩ\u0400b€") + QChar(0)), QByteArray("a??b\x88\0", 6));
}

void TestCommon::caseFolding_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("expected");

    QTest::newRow("latin") << "AZaz09" << "azaz09";
    QTest::newRow("cyrillic") << QString::fromUtf8("АБВЯабвя") << QString::fromUtf8("абвяабвя");
    QTest::newRow("yo") << QString::fromUtf8("Ёё") << QString::fromUtf8("ёё");
    // Small letters come before the first capital here, so folding must go on to the end of the
    // text and not judge it by its start.
    QTest::newRow("capitals after small letters") << QString::fromUtf8("ключ NameЁ") << QString::fromUtf8("ключ nameё");
    // These capitals lie outside the run from А to Я, and their small forms stand at no common
    // distance in the code page.
    QTest::newRow("other capitals of the code page")
        << QString::fromUtf8("ЂЃЉЊЌЋЏЎЈҐЄЇІЅ") << QString::fromUtf8("ђѓљњќћџўјґєїіѕ");
    // À, Ω, Ѐ and Ѝ have small forms in Unicode but no place in CP1251, so folding leaves them
    // alone. QString::toLower would change them and fail this row.
    QTest::newRow("non-letters and others unchanged")
        << QString::fromUtf8("[]@`{}№ «»\u00A0ÀΩЀЍ") << QString::fromUtf8("[]@`{}№ «»\u00A0ÀΩЀЍ");
}

void TestCommon::caseFolding()
{
    QFETCH(QString, input);
    QFETCH(QString, expected);

    QCOMPARE(lowerText(input), expected);
}

void TestCommon::trimControls_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("blanks, tabs and line breaks")
        << QStringLiteral(" \t\r\n1 Свет\r\n\t ") << QStringLiteral("1 Свет");
    // Everything below the blank is cut from the ends, the NUL too, not just white space.
    QTest::newRow("NUL and other controls") << QStringLiteral("\x01\0a\x1f") << QStringLiteral("a");
    // The tab and the NUL between the letters stay; trimming works from the two ends and stops at
    // the first character that isn't a blank or a control.
    QTest::newRow("inside stays") << QStringLiteral(" а \t\0 б ") << QStringLiteral("а \t\0 б");
    QTest::newRow("nothing but blanks") << QStringLiteral(" \r\n ") << QString();
    QTest::newRow("empty") << QString() << QString();
    // Bytes above 127 are letters and signs of CP1251, whatever a signed char makes of them.
    QTest::newRow("no-break space and Cyrillic at the ends")
        << (QChar(0xA0) + QStringLiteral("ёЯ") + QChar(0xA0)) << (QChar(0xA0) + QStringLiteral("ёЯ") + QChar(0xA0));
}

void TestCommon::trimControls()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    // The same rows go through both overloads, UTF-16 text here and CP1251 bytes in the next
    // check, which must trim alike.
    QCOMPARE(::trimControls(QStringView(text)).toString(), expected);
    // The view points into the temporary from toCp1251, which lives until the whole expression
    // ends, so toByteArray still copies valid bytes. Splitting this into two statements would
    // leave the view dangling.
    QCOMPARE(fromCp1251(::trimControls(QByteArrayView(toCp1251(text))).toByteArray()), expected);
}

void TestCommon::caseInsensitiveCompare()
{
    QVERIFY(equalsIgnoringCase(QString::fromUtf8("Бытие"), QString::fromUtf8("БЫТИЕ")));
    QVERIFY(equalsIgnoringCase(QString::fromUtf8("Ёлка"), QString::fromUtf8("ёЛКА")));
    // Е and Ё are different letters; folding evens out the case and nothing more.
    QVERIFY(!equalsIgnoringCase(QString::fromUtf8("Елка"), QString::fromUtf8("Ёлка")));
    QVERIFY(!equalsIgnoringCase(u"abc", u"abcd"));
    QVERIFY(equalsIgnoringCase(u"", u""));
    QVERIFY(startsWithIgnoringCase(QString::fromUtf8("Библия"), QString::fromUtf8("бИБ")));
    // A prefix longer than the text can't match, and the comparison must not read beyond the end
    // of "ab".
    QVERIFY(!startsWithIgnoringCase("ab", "abc"));
}

void TestCommon::splitLines_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("expected");

    // An empty text has no lines, while a single break, in the last row, makes one empty line.
    QTest::newRow("empty") << "" << QStringList();
    QTest::newRow("one line") << "a" << QStringList{"a"};
    QTest::newRow("CR LF") << "a\r\nb" << QStringList{"a", "b"};
    QTest::newRow("lone CR") << "a\rb" << QStringList{"a", "b"};
    QTest::newRow("lone LF") << "a\nb" << QStringList{"a", "b"};
    QTest::newRow("mixed") << "a\r\nb\rc\nd" << QStringList{"a", "b", "c", "d"};
    // Just CR followed by LF counts as one break. In the other order the LF ends "a" and the CR
    // ends an empty line.
    QTest::newRow("LF CR is two breaks") << "a\n\rb" << QStringList{"a", "", "b"};
    // A break ends a line and doesn't begin another, so text that was written with a break after
    // each line gives back the same number of lines.
    QTest::newRow("final break adds nothing") << "a\r\nb\r\n" << QStringList{"a", "b"};
    QTest::newRow("empty middle lines kept") << "a\r\n\r\n\nb" << QStringList{"a", "", "", "b"};
    QTest::newRow("only breaks") << "\r\n\r\n" << QStringList{"", ""};
    QTest::newRow("single CR") << "\r" << QStringList{""};
}

void TestCommon::splitLines()
{
    QFETCH(QString, text);
    QFETCH(QStringList, expected);

    QCOMPARE(::splitLines(text), expected);
}

void TestCommon::readCappedStopsAtCapAndNul()
{
    FixtureFolder folder;
    folder.writeBytes("Books/Bible/text.txt", QByteArray("0123456789"));
    folder.writeBytes("nul.txt", QByteArray("ab\0cd\0ef", 8));

    // The cap cuts the text to 4 bytes, but size still tells the file's 10, so a caller can see
    // that there was more.
    const CappedFile capped = readCapped(folder.filePath("BOOKS\\bible\\TEXT.TXT"), 4);
    QCOMPARE(capped.text, QByteArray("0123"));
    QCOMPARE(capped.size, qint64(10));

    const CappedFile whole = readCapped(folder.filePath("Books/Bible/text.txt"), 1000001);
    QCOMPARE(whole.text, QByteArray("0123456789"));
    QCOMPARE(whole.size, qint64(10));

    // The text ends before the NUL, while size counts the whole file: 2 bytes of text against a
    // size of 8.
    const CappedFile withNul = readCapped(folder.filePath("nul.txt"), 100);
    QCOMPARE(withNul.text, QByteArray("ab"));
    QCOMPARE(withNul.size, qint64(8));
    QCOMPARE(readWhole(folder.filePath("nul.txt")), QByteArray("ab"));
    // A file about to be written back must be read whole. Stopping at the NUL, as readWhole does,
    // would drop the other six bytes with the next write.
    QCOMPARE(readForRewrite(folder.filePath("nul.txt")), QByteArray("ab\0cd\0ef", 8));
    // A missing file gives empty bytes instead of an error, which lets a caller start a new file
    // from nothing.
    QCOMPARE(readForRewrite(folder.filePath("missing.txt")), QByteArray());

    // A file longer than its size said when it was opened is read to its end, as this one of the
    // system's, whose size reads as 0, and the same file larger than a read's buffer.
    const QByteArray status = readWhole(QStringLiteral("/proc/self/status"));
    QVERIFY(status.startsWith("Name:"));
    QVERIFY(status.endsWith('\n'));
    // The list of mappings is longer than 4096 bytes, so a reader that stops after one buffer of
    // that size would fail here.
    QVERIFY(readWhole(QStringLiteral("/proc/self/maps")).size() > 4096);
}

void TestCommon::readingMissingFileFails()
{
    FixtureFolder folder;
    folder.makeFolder("Books");
    const QString missing = folder.filePath("Books/none.txt");

    // The message names the path as resolved: "books" takes the spelling on the disk, and the name
    // that wasn't found stays as it was asked for.
    QCOMPARE(errorOf([&] { readCapped(folder.filePath("books\\none.txt"), 10); }),
             QString("Cannot open file ") + missing);
    QCOMPARE(errorOf([&] { readWhole(missing); }), QString("Cannot open file ") + missing);
    // A folder gives the same message as a missing file.
    QCOMPARE(errorOf([&] { readWhole(folder.filePath("Books")); }),
             QString("Cannot open file ") + folder.filePath("Books"));
}

void TestCommon::writeLinesUsesCrLf()
{
    FixtureFolder folder;
    folder.writeBytes("Journal.rec", "old content that is longer\r\n");

    // The new text is shorter or longer regardless of what was there: nothing of the old content
    // may remain behind it. An empty string gives a bare CR LF.
    writeLinesAtomically(folder.filePath("Journal.rec"),
                         {QString::fromUtf8("Бытие > 1=x"), "", "last"});
    QCOMPARE(folder.readBytes("Journal.rec"), cp("Бытие > 1=x\r\n\r\nlast\r\n"));

    // An empty list leaves an empty file; the file isn't deleted.
    writeLinesAtomically(folder.filePath("Journal.rec"), {});
    QCOMPARE(folder.readBytes("Journal.rec"), QByteArray());
    // The listing shows that no helper file is left beside the target after two writes.
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList{"Journal.rec"});
}

void TestCommon::failedCreateKeepsNothingBehind_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("message");

    QTest::newRow("parent is a file") << "plain/Bkmarks.rec" << "Cannot create file %1";
    QTest::newRow("target is a folder") << "Bkmarks.rec" << "Cannot create file %1";
}

void TestCommon::failedCreateKeepsNothingBehind()
{
    QFETCH(QString, target);
    QFETCH(QString, message);

    FixtureFolder folder;
    folder.writeBytes("plain", "x");
    folder.makeFolder("Bkmarks.rec");
    const QString path = folder.filePath(target);

    // The path goes in for %1, so the message has to name the target and not a temporary file.
    QCOMPARE(errorOf([&] { writeFileAtomically(path, "data\r\n"); }), message.arg(path));
    QCOMPARE(folder.readBytes("plain"), QByteArray("x"));
    QVERIFY(QFileInfo(folder.filePath("Bkmarks.rec")).isDir());
    // Hidden entries are listed as well, or a leftover whose name starts with a dot would go
    // unnoticed.
    QCOMPARE(QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             (QStringList{"Bkmarks.rec", "plain"}));
}

void TestCommon::failedWriteKeepsOldFile()
{
    FixtureFolder folder;
    folder.writeBytes("Journal.rec", "old\r\n");
    const QString path = folder.filePath("Journal.rec");

    QString error;
    {
        // The limit of 4096 lies well below the 100000 bytes, so the file can be created but not
        // filled, which is why the message differs from the one of a failed create. The block ends
        // the limit before the checks that follow.
        const FileSizeLimit limit(4096);
        error = errorOf([&] { writeFileAtomically(path, QByteArray(100000, 'x')); });
    }
    QCOMPARE(error, QString("Unable to write to ") + path);
    // The old content survives because the new bytes go elsewhere first and take the file's name
    // only when complete.
    QCOMPARE(folder.readBytes("Journal.rec"), QByteArray("old\r\n"));
    QCOMPARE(QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList{"Journal.rec"});
}

void TestCommon::rewriteKeepsModeAndLink()
{
    FixtureFolder folder;
    folder.writeBytes("Tiveran.ini", "old\r\n");
    QVERIFY(QFile::setPermissions(folder.filePath("Tiveran.ini"), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
    // The mode is read back instead of being compared with the flags set above, because Qt also
    // reports the flags of the current user, which setPermissions wasn't given.
    const QFile::Permissions kept = QFile::permissions(folder.filePath("Tiveran.ini"));
    folder.writeBytes("real/Bkmarks.rec", "old\r\n");
    QVERIFY(QFile::link(folder.filePath("real/Bkmarks.rec"), folder.filePath("Bkmarks.rec")));
    // What any new file of the user gets, not a temporary file's private mode.
    folder.writeBytes("real/plain", "");
    const QFile::Permissions fresh = QFile::permissions(folder.filePath("real/plain"));

    // The three targets are an existing file with its own mode, a link, and a name that doesn't
    // exist yet.
    writeFileAtomically(folder.filePath("Tiveran.ini"), "new\r\n");
    writeFileAtomically(folder.filePath("Bkmarks.rec"), "new\r\n");
    writeFileAtomically(folder.filePath("Journal.rec"), "new\r\n");

    QCOMPARE(folder.readBytes("Tiveran.ini"), QByteArray("new\r\n"));
    QCOMPARE(QFile::permissions(folder.filePath("Tiveran.ini")), kept);
    QCOMPARE(QFile::permissions(folder.filePath("Journal.rec")), fresh);
    // Putting the new file in place under the link's own name would turn the link into a plain
    // file and leave real/Bkmarks.rec old. The write must follow the link to its target.
    QVERIFY(QFileInfo(folder.filePath("Bkmarks.rec")).isSymLink());
    QCOMPARE(folder.readBytes("real/Bkmarks.rec"), QByteArray("new\r\n"));
    // QDir sorts without regard to case by default, which is why "real" comes before
    // "Tiveran.ini".
    QCOMPARE(QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             (QStringList{"Bkmarks.rec", "Journal.rec", "real", "Tiveran.ini"}));
}

void TestCommon::errorBoxText_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("expected");

    // A full stop is added after a letter, a digit or a slash. The rows ending in other
    // punctuation or a blank stay as they are, so a message that has its own ending doesn't get a
    // second one.
    QTest::newRow("letter") << "x" << "x.";
    QTest::newRow("full stop") << "x." << "x.";
    QTest::newRow("parenthesis") << "x)" << "x)";
    QTest::newRow("exclamation") << "x!" << "x!";
    QTest::newRow("space") << "x " << "x ";
    QTest::newRow("file name") << "Cannot open file a.txt" << "Cannot open file a.txt.";
    QTest::newRow("digit") << "12" << "12.";
    QTest::newRow("slash") << "x/" << "x/.";
    QTest::newRow("comma") << "x," << "x,";
    QTest::newRow("cyrillic") << QString::fromUtf8("Ошибка") << QString::fromUtf8("Ошибка.");
    // An empty message has no last character to look at and must stay empty, not become a lone
    // full stop.
    QTest::newRow("empty") << "" << "";
}

void TestCommon::errorBoxText()
{
    QFETCH(QString, message);
    QFETCH(QString, expected);

    QCOMPARE(::errorBoxText(message), expected);
}

void TestCommon::resolvePathIgnoresCase()
{
    FixtureFolder folder;
    folder.writeText(QString::fromUtf8("BOOKS/Библия/x.INI"), "[Data]\n");
    // Two folders whose names differ in case alone need a file system that tells them apart.
    folder.writeText("Dic/a.txt", "a\n");
    folder.writeText("DIC/a.txt", "A\n");
    folder.makeFolder(".Hidden");
    const QString root = folder.path();
    const QString file = root + QString::fromUtf8("BOOKS/Библия/x.INI");

    QCOMPARE(resolvePath(file), file);
    QCOMPARE(resolvePath(root + QString::fromUtf8("books\\бИБЛИЯ\\x.ini")), file);
    // Doubled separators of either kind count as one.
    QCOMPARE(resolvePath(root + QString::fromUtf8("books\\\\библия//x.ini")), file);
    // Both Dic and DIC fit "dic", and the answer has to be a fixed one: DIC, which comes first by
    // character code. The file inside then keeps its own small letters.
    QCOMPARE(resolvePath(root + "dic\\A.TXT"), root + "DIC/a.txt");
    QCOMPARE(resolvePath(root + ".hidden"), root + ".Hidden");
    // The part that exists takes its spelling from the disk, and the rest is kept as asked with
    // slashes, so the result can serve as the name of a file still to be created.
    QCOMPARE(resolvePath(root + QString::fromUtf8("books\\Псалтирь\\Ps.ini")),
             root + QString::fromUtf8("BOOKS/Псалтирь/Ps.ini"));

    QVERIFY(fileExists(root + QString::fromUtf8("books\\библия\\X.ini")));
    // A folder doesn't count as a file, though its name resolves.
    QVERIFY(!fileExists(root + "books"));
    QVERIFY(!fileExists(root + "books\\none.ini"));

    const CurrentDirectory inFolder(root);
    // A relative path is looked up from the current folder and stays relative in the result.
    QCOMPARE(resolvePath("Books\\BIBLIAJA"), QString("BOOKS/BIBLIAJA"));
    QCOMPARE(resolvePath(QString::fromUtf8("books\\библия\\x.ini")), QString::fromUtf8("BOOKS/Библия/x.INI"));
}

void TestCommon::programFolderEndsWithSeparator()
{
    FixtureFolder folder;
    {
        const CurrentDirectory inFolder(folder.path());
        // The system reports the current folder with links resolved, so the expected path has to
        // be canonical too, in case the temporary folder is reached through a link.
        QCOMPARE(currentProgramFolder(), QFileInfo(folder.path()).canonicalFilePath() + "/");
    }
    const CurrentDirectory atRoot("/");
    // The root already ends with a separator and must not get a second one.
    QCOMPARE(currentProgramFolder(), QString("/"));
    {
        // While this object lives, the program folder stays the one that was current when it was
        // made, here the root, even though the next line changes the current folder.
        const ProgramFolderKept kept;
        const CurrentDirectory inFolder(folder.path());
        QCOMPARE(currentProgramFolder(), QString("/"));
        {
            const ProgramFolderKept inner;
            QCOMPARE(currentProgramFolder(), QString("/"));
        }
        // The end of the inner object must not release the folder that the outer one still holds.
        QCOMPARE(currentProgramFolder(), QString("/"));
    }
    const CurrentDirectory inFolder(folder.path());
    // With both objects gone, the answer follows the current folder again.
    QCOMPARE(currentProgramFolder(), QFileInfo(folder.path()).canonicalFilePath() + "/");
}

void TestCommon::runGuardedShowsOneErrorBox()
{
    const MessageRecorder recorder;
    int stepsDone = 0;

    // runGuarded must catch what the step throws, or the test would end here and the two steps
    // below would never run.
    runGuarded([&] {
        ++stepsDone;
        throw AppError::cannotOpen("/p/Books/x.txt");
    });
    runGuarded([&] {
        ++stepsDone;
        // An exception that isn't an AppError is shown in the same way, with its what() as the
        // text.
        throw std::runtime_error("boom");
    });
    runGuarded([&] { ++stepsDone; });

    QCOMPARE(stepsDone, 3);
    // Three steps ran but two failed, so the successful one showed nothing.
    QCOMPARE(recorder.messages().size(), qsizetype(2));
    const ShownMessage& first = recorder.messages().first();
    QCOMPARE(first.kind, MessageKind::Error);
    QCOMPARE(first.caption, QString::fromUtf8("ТИВЕРАН в. 1.0"));
    QCOMPARE(first.text, QString("Cannot open file /p/Books/x.txt."));
    // The exception said "boom"; the full stop was added for the box, as errorBoxText does.
    QCOMPARE(recorder.texts().last(), QString("boom."));
}

void TestCommon::informationBox()
{
    const MessageRecorder recorder;
    showInformation(QString::fromUtf8("Ничего не найдено"));

    QCOMPARE(recorder.messages().size(), qsizetype(1));
    QCOMPARE(recorder.messages().first().kind, MessageKind::Information);
    QCOMPARE(recorder.messages().first().caption, QString("Information"));
    // Unlike an error, the information text is shown as given, without an added full stop.
    QCOMPARE(recorder.messages().first().text, QString::fromUtf8("Ничего не найдено"));
}

void TestCommon::scopeExitRunsOnException()
{
    bool flag = true;
    try {
        const ScopeExit clear([&] { flag = false; });
        throw AppError::noTabAt(3);
    } catch (const AppError&) {
        // Unwinding destroys the guard before the handler's body is entered, so the flag is
        // already cleared here.
        QVERIFY(!flag);
    }
    QVERIFY(!flag);

    int runs = 0;
    {
        const ScopeExit count([&] { ++runs; });
        // Making the guard must not run its function; it runs once, when the block ends normally.
        QCOMPARE(runs, 0);
    }
    QCOMPARE(runs, 1);
}

void TestCommon::onlyRegularFilesAreRead_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("folder") << "folder";
    QTest::newRow("FIFO") << "fifo";
    QTest::newRow("link to a FIFO") << "link to fifo";
    QTest::newRow("device") << "device";
}

// Opening a FIFO blocks until a writer comes: every reader must refuse it before opening.
void TestCommon::onlyRegularFilesAreRead()
{
    QFETCH(QString, kind);
    FixtureFolder folder;
    QString path = folder.filePath("special");
    if (kind == "folder") {
        folder.makeFolder("special");
    } else if (kind == "device") {
        // The device never comes to an end, so a reader that opened it and read on until the end
        // would not return.
        path = "/dev/zero";
    } else {
        const QString fifo = folder.filePath("fifo");
        // mkfifo takes bytes in the file system's encoding, hence encodeName. Nothing opens the
        // FIFO for writing, so a reader that opened it would hang the test.
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        if (kind == "fifo")
            path = fifo;
        else
            QVERIFY(QFile::link(fifo, path));
    }
    // For a link the message must name the link that was asked for, not the FIFO behind it.
    const QString expected = QString("Cannot open file ") + path;
    QCOMPARE(errorOf([&] { readCapped(path, 100); }), expected);
    QCOMPARE(errorOf([&] { readWhole(path); }), expected);
    QCOMPARE(errorOf([&] { readForRewrite(path); }), expected);
    // The ini reader takes the refusal as an empty file instead of passing on the error, as it
    // does with a missing file.
    QCOMPARE(IniFile::load(path).value("Data", "Title"), QString());
    QVERIFY(!fileExists(path));
}

void TestCommon::smallFilesHaveALimit()
{
    FixtureFolder folder;
    const QString path = folder.filePath("big.ini");
    QByteArray bytes("[Data]\r\nTitle=Big\r\n");
    // Blanks fill the file up to exactly the limit, which is still allowed. The header takes 19
    // bytes and the blanks make up the rest; being blank, they add no key.
    bytes.append(QByteArray(SmallFileLimit - bytes.size(), ' '));
    folder.writeBytes("big.ini", bytes);
    QCOMPARE(IniFile::load(path).value("Data", "Title"), QString("Big"));

    // One byte more is refused: the limit itself is the largest size that can be read.
    folder.writeBytes("big.ini", bytes + ' ');
    QCOMPARE(errorOf([&] { readWhole(path); }),
             QString("Файл %1 слишком большой: программа читает такие файлы размером не более 16777216 байт (16 МБ)").arg(path));
    // Too large a file reads as having no settings, while readWhole reports the size with a
    // message of its own.
    QCOMPARE(IniFile::load(path).value("Data", "Title"), QString());
}

// A module may bring links; one leading out of the library must not let the program read the
// user's other files, while links inside it and the program's own files at its top still work.
void TestCommon::moduleLinksStayInTheLibrary_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("refused");
    QTest::newRow("plain module file") << "Comment/mhcc/01.txt" << false;
    QTest::newRow("link to another module") << "Comment/mhcc/02.txt" << false;
    QTest::newRow("link out of the library") << "Comment/mhcc/03.txt" << true;
    // The file itself is no link; a folder above it is. The check has to cover the whole path, not
    // just its last part.
    QTest::newRow("in a folder linked from outside") << "Comment/linked/01.txt" << true;
    // The link has no target, so it isn't counted as leading out, yet reading it still fails
    // because there is nothing to open.
    QTest::newRow("link to a missing file") << "Comment/mhcc/04.txt" << false;
    QTest::newRow("relative link to another module") << "Comment/mhcc/05.txt" << false;
    QTest::newRow("relative link out of the library") << "Comment/mhcc/06.txt" << true;
    // This target lies outside as well, but the file is the program's own at the top of the
    // library, where a link is allowed.
    QTest::newRow("settings linked from outside") << "Tiveran.ini" << false;
}

void TestCommon::moduleLinksStayInTheLibrary()
{
    QFETCH(QString, file);
    QFETCH(bool, refused);
    FixtureFolder outside;
    outside.writeText("private.txt", "личное");
    outside.writeText("module/01.txt", "<1>\r\nчужое");
    FixtureFolder library;
    library.writeText("Comment/mhcc/01.txt", "<1>\r\nсвоё");
    library.writeText("Books/kjv/01.txt", "<1>\r\nкнига");
    QVERIFY(QFile::link(library.filePath("Books/kjv/01.txt"), library.filePath("Comment/mhcc/02.txt")));
    QVERIFY(QFile::link(outside.filePath("private.txt"), library.filePath("Comment/mhcc/03.txt")));
    QVERIFY(QFile::link(outside.filePath("gone.txt"), library.filePath("Comment/mhcc/04.txt")));
    QVERIFY(QFile::link(outside.filePath("module"), library.filePath("Comment/linked")));
    QVERIFY(QFile::link(outside.filePath("private.txt"), library.filePath("Tiveran.ini")));
    // A relative link counts from the folder it stands in: from Comment/mhcc two steps up is the
    // top of the library, and Books/kjv follows from there.
    QVERIFY(QFile::link("../../Books/kjv/01.txt", library.filePath("Comment/mhcc/05.txt")));
    QVERIFY(QFile::link(QDir(library.filePath("Comment/mhcc")).relativeFilePath(outside.filePath("private.txt")),
                        library.filePath("Comment/mhcc/06.txt")));

    const QString path = library.filePath(file);
    QCOMPARE(leadsOutOfLibrary(library.path(), path), refused);
    const QString previous = QDir::currentPath();
    // Declared after the fixture folders, this runs before they are destroyed, so the current
    // folder is moved out of the library before it goes. It also runs when a failed check returns
    // early.
    const ScopeExit back([&] { QDir::setCurrent(previous); });
    // readCapped is given no library folder, so the library has to be the current folder for its
    // check to apply.
    QVERIFY(QDir::setCurrent(library.path()));
    const QString read = errorOf([&] { readCapped(path, 100); });
    // Reading fails in two cases: the link was refused, or its target is missing, as for 04.txt.
    // The other rows must not give this error.
    QCOMPARE(read == QString("Cannot open file ") + path, refused || file.endsWith("04.txt"));
}

// A text read before comes from memory (the same bytes, not read again) while its file stays as it
// was; any change to the file, even one that keeps its size and modification time, reads it anew.
void TestCommon::moduleTextsAreReadAgainWhenTheyChange()
{
    FixtureFolder library;
    for (const char* name : {"01", "02", "03"})
        library.writeText(QStringLiteral("Books/a/%1.txt").arg(QLatin1String(name)), "<1>\r\nальфа");
    const QString previous = QDir::currentPath();
    const ScopeExit back([&] { QDir::setCurrent(previous); });
    QVERIFY(QDir::setCurrent(library.path()));
    // A file changed too recently isn't kept in memory. The wait, with 200 ms to spare, makes the
    // three files above old enough; 04 is written after it and so stays too new.
    QTest::qSleep(int(read_cache::SettledSeconds) * 1000 + 200);
    library.writeText("Books/a/04.txt", "<1>\r\nальфа");
    const auto path = [&](const char* name) { return library.filePath(QStringLiteral("Books/a/%1.txt").arg(QLatin1String(name))); };
    const auto text = [&](const char* name, qint64 cap = 100) { return readCapped(path(name), cap).text; };

    QCOMPARE(fromCp1251(text("01")), QStringLiteral("<1>\r\nальфа"));
    // Equal addresses show that both results share one buffer, so the second call didn't read the
    // file again. Equal bytes alone wouldn't prove that.
    QCOMPARE(text("01").constData(), text("01").constData());
    // A smaller cap must cut the text even when a longer one is in memory.
    QCOMPARE(text("01", 4), QByteArray("<1>\r"));
    // The five characters "<1>" with CR LF and the five letters, one byte each in CP1251, make 10.
    QCOMPARE(readCapped(path("01"), 100).size, 10);

    // In place, the same size and modification time.
    text("02");
    struct stat before {};
    QCOMPARE(::stat(QFile::encodeName(path("02")).constData(), &before), 0);
    // "бета!" has five characters like "альфа", so the file is again 10 bytes long.
    library.writeText("Books/a/02.txt", "<1>\r\nбета!");
    const timespec times[2] = {before.st_atim, before.st_mtim};
    // This puts back the access and modification times, but the call itself moves the file's
    // change time forward. A check of size and modification time alone would miss the new text.
    QCOMPARE(::utimensat(AT_FDCWD, QFile::encodeName(path("02")).constData(), times, 0), 0);
    QCOMPARE(fromCp1251(text("02")), QStringLiteral("<1>\r\nбета!"));

    // Replaced by another file of the same size.
    text("03");
    library.writeText("Books/a/new.txt", "<1>\r\nгамма");
    // The rename puts a different file under the old name, again of 10 bytes.
    QCOMPARE(std::rename(QFile::encodeName(library.filePath("Books/a/new.txt")).constData(),
                         QFile::encodeName(path("03")).constData()), 0);
    QCOMPARE(fromCp1251(text("03")), QStringLiteral("<1>\r\nгамма"));

    // Changed a moment ago, so not kept: a second change within the same time step could hide.
    QVERIFY(text("04").constData() != text("04").constData());

    // Replaced by a link out of the library: refused, not answered from memory.
    text("01");
    FixtureFolder outside;
    // The bytes are the same as those of 01, so the content can't give the switch away; the path
    // has to be checked before memory answers.
    outside.writeText("private.txt", "<1>\r\nальфа");
    QVERIFY(QFile::remove(path("01")));
    QVERIFY(QFile::link(outside.filePath("private.txt"), path("01")));
    QCOMPARE(errorOf([&] { text("01"); }), QString("Cannot open file ") + path("01"));
}

void TestCommon::pathsNeverClimbOut_data()
{
    QTest::addColumn<QString>("relative");
    QTest::addColumn<bool>("found");

    QTest::newRow("plain") << "Books\\a\\a.ini" << true;
    // Names that differ in case are found by looking through the folders, a second way by which
    // ".." could slip in; a row below joins the two.
    QTest::newRow("case fallback") << "books\\A\\A.INI" << true;
    QTest::newRow("parent with backslashes") << "Books\\a\\..\\..\\outside.ini" << false;
    QTest::newRow("parent with slashes") << "Books/a/../../outside.ini" << false;
    QTest::newRow("parent after case fallback") << "BOOKS\\A\\..\\..\\outside.ini" << false;
    // The path would end at a.ini inside the root, yet it is refused: a ".." part is never
    // followed, wherever it leads.
    QTest::newRow("parent that stays inside") << "Books\\a\\..\\a\\a.ini" << false;
    QTest::newRow("current folder") << "Books\\.\\a\\a.ini" << false;
    // The slash after the backslash makes an empty part, not a new root, so the path goes on
    // inside the folder.
    QTest::newRow("absolute name inside") << "Books\\a\\/a.ini" << true;
}

void TestCommon::pathsNeverClimbOut()
{
    QFETCH(QString, relative);
    QFETCH(bool, found);
    FixtureFolder outer;
    outer.writeText("outside.ini", "[Data]\nTitle=Outside\n");
    outer.writeText("root/Books/a/a.ini", "[Data]\nTitle=Inside\n");
    // The parts are joined as plain text so that dots and backslashes reach the functions
    // untouched.
    const QString path = outer.filePath("root/") + relative;

    // An empty result is how resolvePath refuses a path; a name that is merely missing comes back
    // filled in.
    QCOMPARE(resolvePath(path).isEmpty(), !found);
    QCOMPARE(fileExists(path), found);
    QCOMPARE(IniFile::load(path).value("Data", "Title"), found ? QString("Inside") : QString());
    if (!found) {
        // As there is no resolved path to name, the messages carry the path as it was asked for.
        QCOMPARE(errorOf([&] { readWhole(path); }), QString("Cannot open file ") + path);
        QCOMPARE(errorOf([&] { writeFileAtomically(path, "x"); }), QString("Cannot create file ") + path);
        // The file outside must still have its text. The fixture stores line breaks as CR LF,
        // hence the difference from the text written above.
        QCOMPARE(outer.readText("outside.ini"), QString("[Data]\r\nTitle=Outside\r\n"));
    }
}

void TestCommon::iniWriteAllIsOneReplace()
{
    FixtureFolder folder;
    const QString path = folder.filePath("Tiveran.ini");
    folder.writeText("Tiveran.ini", "; kept\n[MainWindow]\nTop=1\n[Other]\nx=y\n");
    // The three entries take the three ways of an edit: Top is replaced in place, Left joins its
    // section, and Panels is appended as a new one. Left in two sections stays two keys.
    iniWriteAll(path, {{"MainWindow", "Top", "5"}, {"MainWindow", "Left", "6"}, {"Panels", "Left", "7"}});
    QCOMPARE(folder.readText("Tiveran.ini"),
             QString("; kept\r\n[MainWindow]\r\nTop=5\r\nLeft=6\r\n[Other]\r\nx=y\r\n[Panels]\r\nLeft=7\r\n"));

    // A failure writes none of them.
    const QString blocked = folder.filePath("blocked/Tiveran.ini");
    folder.writeText("blocked", "a file where the folder would be\n");
    // With several entries the message is the same as that of a single iniWrite.
    QCOMPARE(errorOf([&] { iniWriteAll(blocked, {{"A", "b", "c"}, {"D", "e", "f"}}); }),
             QString("Unable to write to ") + blocked);
    QCOMPARE(folder.readText("blocked"), QString("a file where the folder would be\r\n"));
}

void TestCommon::cachedIniFileReadsOnlyChangedFiles()
{
    FixtureFolder folder;
    const QString path = folder.filePath("bible.ini");
    // The time is set by hand, so that two writes can carry exactly the same time or times one
    // second apart without any waiting.
    const QDateTime written = QDateTime::currentDateTime().addSecs(-100);
    // The time must be set after the bytes are written, since writing changes it. A failed QVERIFY
    // in here returns from the lambda only and doesn't stop the test.
    const auto writeWithTime = [&](const QByteArray& bytes, const QDateTime& time) {
        folder.writeBytes("bible.ini", bytes);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(time, QFileDevice::FileModificationTime));
    };
    writeWithTime("[Data]\r\nTitle=One\r\n", written);
    CachedIniFile cache;
    QCOMPARE(cache.load(path).value("Data", "Title"), QString("One"));

    // Same size and time: the file is taken as unchanged and not read again.
    writeWithTime("[Data]\r\nTitle=Two\r\n", written);
    // The file already says Two. The old answer proves that nothing was read, and shows the price:
    // a change of equal size and time goes unseen.
    QCOMPARE(cache.load(path).value("Data", "Title"), QString("One"));

    writeWithTime("[Data]\r\nTitle=Two\r\n", written.addSecs(1));
    QCOMPARE(cache.load(path).value("Data", "Title"), QString("Two"));
    // The time is the same as before, but "Three" is longer than "Two", and the other size is
    // enough to have the file read again.
    writeWithTime("[Data]\r\nTitle=Three\r\n", written.addSecs(1));
    QCOMPARE(cache.load(path).value("Data", "Title"), QString("Three"));

    folder.writeText("other.ini", "[Data]\nTitle=Other\n");
    // Another path must not be answered with the file held so far.
    QCOMPARE(cache.load(folder.filePath("other.ini")).value("Data", "Title"), QString("Other"));
    QFile::remove(path);
    // Once the file is gone the old values must go too, and the result is an empty one, not an
    // error.
    QCOMPARE(cache.load(path).value("Data", "Title"), QString());
}

// This main makes a QCoreApplication, so the tests need no display. As the Q_OBJECT class is
// defined in a .cpp file, moc's code for it has to be included below the class.
QTEST_GUILESS_MAIN(TestCommon)
#include "test_common.moc"
