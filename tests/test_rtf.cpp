// SPDX-License-Identifier: GPL-2.0-or-later
#include "office_conversion.h"
#include "rtf_reader.h"

#include "rtf/document_runs.h"
#include "rtf/rtf_writer.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>
#include <QtTest>

// Qt Test keeps row values in QVariant, so addColumn and QFETCH in the roundTrip pair need this
// type registered. The macro specializes a Qt template and therefore stands outside the anonymous
// namespace.
Q_DECLARE_METATYPE(QList<StyledParagraph>)

namespace {

const QColor verseBlue(0, 0, 255);
const QColor linkGreen(0, 128, 0);

// Without a third argument the colour stays an invalid QColor, which stands for a run with no
// colour of its own.
RunFormat format(const QString& face, qreal size, const QColor& colour = QColor())
{
    RunFormat f;
    f.face = face;
    f.pointSize = size;
    f.colour = colour;
    return f;
}

RunFormat styled(RunFormat f, bool bold, bool italic, bool underline, bool strikeOut)
{
    f.bold = bold;
    f.italic = italic;
    f.underline = underline;
    f.strikeOut = strikeOut;
    return f;
}

StyledParagraph paragraph(std::initializer_list<StyledRun> runs)
{
    return StyledParagraph{QList<StyledRun>(runs)};
}

const RunFormat times12 = format(QStringLiteral("Times New Roman"), 12);

// A function, not the u8 literal prefix: the parenthesis before the quote keeps the two apart.
QString u8(const char* text)
{
    return QString::fromUtf8(text);
}

// The digits 1 and 2 and the word Рисунок occur once each, because bookChapter() finds its places
// by first occurrence. The text has no white space at its ends, so the trimmed word processor
// output can equal it.
const char chapterText[] = "1 В начале было Слово,\n\n2 и\u00A0Слово было у Бога. Рисунок";

// A chapter styled the way the book view shows one: small blue underlined verse numbers, a
// green underlined picture link, an empty line and a no-break space.
QTextDocument* bookChapter(QObject* parent)
{
    // The parent owns the document; the tests pass a local QObject, so it is deleted when the test
    // returns.
    auto* document = new QTextDocument(parent);
    document->setDefaultFont(QFont(QStringLiteral("DejaVu Serif"), 14));
    const QString text = u8(chapterText);
    document->setPlainText(text);
    // An index in the string serves as a cursor position because setPlainText() turns each newline
    // into one block separator, which also counts as one position.
    auto style = [&](const QString& what, const QColor& colour, qreal size) {
        const int start = int(text.indexOf(what));
        QTextCursor cursor(document);
        cursor.setPosition(start);
        cursor.setPosition(start + int(what.size()), QTextCursor::KeepAnchor);
        QTextCharFormat f;
        f.setForeground(colour);
        f.setFontUnderline(true);
        // Zero leaves the size unset, so the picture link falls back to the default font's 14
        // points while the verse numbers get 10.
        if (size > 0)
            f.setFontPointSize(size);
        cursor.mergeCharFormat(f);
    };
    style(QStringLiteral("1"), verseBlue, 10);
    style(QStringLiteral("2"), verseBlue, 10);
    style(u8("Рисунок"), linkGreen, 0);
    return document;
}

} // namespace

// Qt Test runs the private slots in order of declaration; a slot with the suffix _data fills the
// table, and the slot of the same name then runs once per row.
class TestRtf final : public QObject {
    Q_OBJECT

private slots:
    void roundTrip_data();
    void roundTrip();
    void escapes_data();
    void escapes();
    void tablesHoldWhatIsUsed();
    void formatsEqualInRtfAddNoSpace();
    void emptyDocument();
    void documentRunsResolveFormats();
    void chapterSurvivesTheWordProcessor();
};

void TestRtf::roundTrip_data()
{
    QTest::addColumn<QList<StyledParagraph>>("paragraphs");

    const RunFormat arial = format(QStringLiteral("Arial"), 10.5, QColor(200, 10, 20));
    QTest::newRow("plain ASCII") << QList<StyledParagraph>{paragraph({{QStringLiteral("In the beginning"), times12}})};
    QTest::newRow("Cyrillic and CP1251 punctuation")
        << QList<StyledParagraph>{paragraph({{u8("Ёлка, ёж, «цитата» — № 5…"), times12}})};
    QTest::newRow("backslash and braces") << QList<StyledParagraph>{paragraph({{u8("a\\b {c} \\par"), times12}})};
    QTest::newRow("outside CP1251")
        << QList<StyledParagraph>{paragraph({{u8("Ωμέγα 中文 😀 א"), times12}})};
    QTest::newRow("tab and line break") << QList<StyledParagraph>{paragraph({{u8("a\tb\u2028c"), times12}})};
    // From b to i bold has to go off as italic comes on, and the last run drops all four styles,
    // so switching off is tested as much as switching on.
    QTest::newRow("every style and back")
        << QList<StyledParagraph>{paragraph({{QStringLiteral("b"), styled(times12, true, false, false, false)},
               {QStringLiteral("i"), styled(times12, false, true, false, false)},
               {QStringLiteral("u"), styled(times12, false, false, true, false)},
               {QStringLiteral("s"), styled(times12, false, false, false, true)},
               {QStringLiteral("all"), styled(times12, true, true, true, true)},
               {QStringLiteral("none"), times12}})};
    QTest::newRow("fonts sizes colours across paragraphs")
        << QList<StyledParagraph>{paragraph({{QStringLiteral("1"), format(QStringLiteral("Times New Roman"), 9, verseBlue)},
                                      {u8(" текст "), arial}, {QStringLiteral("x"), times12}}),
               paragraph({{QString(), arial}}),
               paragraph({{u8("ссылка"), styled(format(QStringLiteral("Arial"), 10.5, linkGreen), false, false, true, false)}}),
               paragraph({{u8("конец"), arial}})};
    // One space after a control word is its delimiter, and digits after it join its number.
    // Without a delimiter, \fs18 followed by "  12 " would lose the first space of the text.
    QTest::newRow("text starting with digits and spaces after a change")
        << QList<StyledParagraph>{paragraph({{QStringLiteral("a"), format(QStringLiteral("A"), 8)},
               {QStringLiteral("  12 "), format(QStringLiteral("A"), 9)}})};
    QTest::newRow("control characters") << QList<StyledParagraph>{paragraph({{u8("a\u0001\u007Fb"), times12}})};
}

void TestRtf::roundTrip()
{
    QFETCH(QList<StyledParagraph>, paragraphs);
    const QByteArray rtf = writeRtf(paragraphs);
    const ParsedRtf parsed = parseRtf(rtf);
    QVERIFY2(parsed.error.isEmpty(), qPrintable(parsed.error + "\n" + QString::fromLatin1(rtf)));
    QCOMPARE(parsed.paragraphs.size(), paragraphs.size());
    QCOMPARE(describeRuns(parsed.paragraphs), describeRuns(paragraphs));
    for (const char byte : rtf)
        QVERIFY2(static_cast<unsigned char>(byte) < 0x80, "RTF must be 7-bit");
}

void TestRtf::escapes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("written");

    QTest::newRow("backslash") << u8("\\") << QByteArray("\\\\");
    QTest::newRow("braces") << u8("{}") << QByteArray("\\{\\}");
    QTest::newRow("Cyrillic capital") << u8("Ж") << QByteArray("\\'c6");
    QTest::newRow("yo") << u8("ё") << QByteArray("\\'b8");
    QTest::newRow("no-break space") << u8("\u00A0") << QByteArray("\\'a0");
    QTest::newRow("em dash") << u8("—") << QByteArray("\\'97");
    QTest::newRow("Greek omega") << u8("Ω") << QByteArray("\\u937?");
    QTest::newRow("above 32767") << u8("\uFB01") << QByteArray("\\u-1279?");
    // Each half of the pair is written on its own: 0xD83D gives 55357 - 65536 = -10179 and 0xDE00
    // gives 56832 - 65536 = -8704.
    QTest::newRow("surrogate pair") << u8("😀") << QByteArray("\\u-10179?\\u-8704?");
    QTest::newRow("tab") << u8("\t") << QByteArray("\\tab ");
}

void TestRtf::escapes()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, written);
    // The angle brackets need no escape and frame the character, so the check fails on a stray
    // byte before or after the expected ones.
    const QByteArray rtf = writeRtf({paragraph({{u8("<") + text + u8(">"), times12}})});
    QVERIFY2(rtf.contains("<" + written + ">"), rtf.constData());
}

void TestRtf::tablesHoldWhatIsUsed()
{
    const RunFormat georgia = format(QStringLiteral("Georgia"), 12, verseBlue);
    const RunFormat times = format(QStringLiteral("Times New Roman"), 12, linkGreen);
    const QByteArray rtf = writeRtf({paragraph({{QStringLiteral("a"), georgia}, {QStringLiteral("b"), times}}),
        paragraph({{QStringLiteral("c"), georgia}, {QStringLiteral("d"), times12}})});
    QVERIFY2(rtf.startsWith("{\\rtf1\\ansi\\ansicpg1251\\deff0"), rtf.constData());
    // Fonts are numbered by first use, and c and d, which use the same two again, add no entry.
    QVERIFY2(rtf.contains("{\\fonttbl{\\f0\\fnil\\fcharset204 Georgia;}{\\f1\\fnil\\fcharset204 Times New Roman;}}"),
        rtf.constData());
    // The empty first entry is index 0, the reader's default colour, so blue is 1 and green 2.
    QVERIFY2(rtf.contains("{\\colortbl ;\\red0\\green0\\blue255;\\red0\\green128\\blue0;}"), rtf.constData());

    const ParsedRtf parsed = parseRtf(rtf);
    QVERIFY2(parsed.error.isEmpty(), qPrintable(parsed.error));
    QCOMPARE(parsed.codePage, 1251);
    QCOMPARE(parsed.fonts.size(), 2);
    QCOMPARE(parsed.fontCharsets.value(0), 204);
    QCOMPARE(parsed.fontCharsets.value(1), 204);
    // A run with no colour of its own goes back to the reader's default colour.
    QCOMPARE(parsed.paragraphs.at(1).runs.last().text, QStringLiteral("d"));
    QVERIFY(!parsed.paragraphs.at(1).runs.last().format.colour.isValid());
}

void TestRtf::formatsEqualInRtfAddNoSpace()
{
    // 12 and 12.1 points are both 24 half-points: nothing to switch, so nothing may be written.
    const QByteArray rtf = writeRtf({paragraph({{QStringLiteral("ab"), times12},
        {QStringLiteral("cd"), format(QStringLiteral("Times New Roman"), 12.1)}})});
    const ParsedRtf parsed = parseRtf(rtf);
    QVERIFY2(parsed.error.isEmpty(), qPrintable(parsed.error));
    // Only the text is compared, since 12.1 points cannot come back from half-points. A needless
    // delimiter would show up as "ab cd".
    QCOMPARE(plainText(parsed.paragraphs), QStringLiteral("abcd"));
}

void TestRtf::emptyDocument()
{
    const ParsedRtf parsed = parseRtf(writeRtf({}));
    QVERIFY2(parsed.error.isEmpty(), qPrintable(parsed.error));
    QCOMPARE(plainText(parsed.paragraphs), QString());
}

void TestRtf::documentRunsResolveFormats()
{
    QObject owner;
    const QTextDocument* document = bookChapter(&owner);
    const QColor textColour(40, 40, 40);
    const QList<StyledParagraph> paragraphs = styledParagraphs(*document, textColour);

    QCOMPARE(plainText(paragraphs), u8(chapterText));
    const QString face = QStringLiteral("DejaVu Serif");
    const RunFormat verse = styled(format(face, 10, verseBlue), false, false, true, false);
    const RunFormat link = styled(format(face, 14, linkGreen), false, false, true, false);
    const RunFormat text = format(face, 14, textColour);
    // The expected empty line has no runs, whereas the real one has one run without text;
    // describeRuns() has to give the same for both.
    QCOMPARE(describeRuns(paragraphs),
        describeRuns({paragraph({{QStringLiteral("1"), verse}, {u8(" В начале было Слово,"), text}}), paragraph({}),
            paragraph({{QStringLiteral("2"), verse}, {u8(" и\u00A0Слово было у Бога. "), text}, {u8("Рисунок"), link}})}));
    // The empty line keeps the size of the text around it.
    QCOMPARE(paragraphs.at(1).runs.size(), 1);
    QCOMPARE(paragraphs.at(1).runs.at(0).format, text);

    const ParsedRtf parsed = parseRtf(writeRtf(paragraphs));
    QVERIFY2(parsed.error.isEmpty(), qPrintable(parsed.error));
    QCOMPARE(describeRuns(parsed.paragraphs), describeRuns(paragraphs));
}

void TestRtf::chapterSurvivesTheWordProcessor()
{
    if (officeProgram().isEmpty())
        QFAIL(officeMissingMessage);
    QObject owner;
    const QTextDocument* document = bookChapter(&owner);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(u8("Бытие.rtf"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(writeRtf(styledParagraphs(*document, Qt::black)));
    file.close();
    const QString expected = u8(chapterText);

    QString text = QString::fromUtf8(convertWithOffice(path, QStringLiteral("txt:Text (encoded):UTF8"), QStringLiteral("txt")));
    // A byte order mark, CR LF line ends and white space at the end may come from the text export
    // and would break the exact comparison.
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QCOMPARE(text.trimmed(), expected);

    // The printed pages hold the same words; the layout decides where lines break.
    convertWithOffice(path, QStringLiteral("pdf"), QStringLiteral("pdf"));
    // The PDF is expected beside the RTF under the same base name; the bytes returned by that
    // conversion are not used.
    const QString printed = pdfText(dir.filePath(u8("Бытие.pdf")));
    // simplified() squeezes runs of white space to one space, so the empty line and the page's own
    // line breaks count alike. No-break spaces become plain ones on both sides; expected is const,
    // hence the copy.
    QCOMPARE(printed.simplified().replace(QChar(0xA0), u' '), QString(expected).replace(QChar(0xA0), u' ').simplified());

    // The word processor keeps the colours and the underlining of verse numbers and links.
    const QByteArray flat = convertWithOffice(path, QStringLiteral("fodt"), QStringLiteral("fodt"));
    QVERIFY(flat.contains("fo:color=\"#0000ff\""));
    QVERIFY(flat.contains("fo:color=\"#008000\""));
    QVERIFY(flat.contains("style:text-underline-style=\"solid\""));
}

// Fonts and text documents need a GUI application object, which QTEST_MAIN sets up when the test
// is built with Qt GUI.
QTEST_MAIN(TestRtf)
#include "test_rtf.moc"
