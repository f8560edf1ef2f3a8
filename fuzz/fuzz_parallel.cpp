// SPDX-License-Identifier: GPL-2.0-or-later
// Parallel-passage values and references: ParseReference reads the book, chapter and verse that a
// plain reading gives (first matching abbreviation prefix in code order, the largest number up
// to 150 ending right before the first comma, the verse up to a hyphen or else a blank); a
// stored value splits as the literal rule splits it, references joined by "; " split back, and
// every origin entry reads back to its own book, chapter and verse.
//
// Input: switches, an entry, a stored value and a parallel-passage file, cut at FieldSeparator.
#include "fuzz/fuzz_fields.h"
#include "fuzz/fuzz_target.h"

#include "common/ini_file.h"
#include "parallel/book_table.h"
#include "parallel/references.h"

#include <QStringList>

namespace {

constexpr int Books = 66;
constexpr int HighestChapter = 150;

QString codeOf(int book)
{
    return QStringLiteral("%1").arg(book, 2, 10, QLatin1Char('0'));
}

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

ParsedReference plainParse(const QString& entry)
{
    ParsedReference parsed;
    for (int book = 1; book <= Books && !parsed.bookCode; ++book) {
        const QString prefix = BookAbbreviation(codeOf(book)).chopped(1);
        if (entry.left(prefix.size()) == prefix)
            parsed.bookCode = codeOf(book);
    }
    const qsizetype comma = entry.indexOf(u',');
    if (comma < 0)
        return parsed;
    qsizetype digits = comma;
    while (digits > 0 && isDigit(entry[digits - 1]))
        --digits;
    int best = 0;
    for (qsizetype length = 1; length <= qMin<qsizetype>(3, comma - digits); ++length) {
        const QString tail = entry.mid(comma - length, length);
        const int value = tail.toInt();
        if (tail.front() != u'0' && value <= HighestChapter)
            best = qMax(best, value);
    }
    if (best > 0)
        parsed.chapter = QString::number(best);
    QString verse = entry.mid(comma + 1);
    const qsizetype hyphen = verse.indexOf(u'-');
    parsed.verse = verse.left(hyphen >= 0 ? hyphen : verse.indexOf(u' '));
    return parsed;
}

void checkParse(const QString& entry)
{
    const ParsedReference parsed = ParseReference(entry);
    const ParsedReference plain = plainParse(entry);
    FUZZ_CHECK(parsed.bookCode == plain.bookCode);
    FUZZ_CHECK(parsed.chapter == plain.chapter);
    FUZZ_CHECK(parsed.verse == plain.verse);
}

// Each ";" ends a reference, and the character after it is dropped whatever it is.
QStringList plainSplit(QString value)
{
    QStringList references;
    for (qsizetype semicolon = value.indexOf(u';'); semicolon >= 0; semicolon = value.indexOf(u';')) {
        references.append(value.left(semicolon));
        value.remove(0, semicolon + 2);
    }
    references.append(value);
    return references;
}

void checkValue(const QString& value)
{
    FUZZ_CHECK(splitReferences(value) == plainSplit(value));
    const QStringList pieces = value.split(u';');
    FUZZ_CHECK(splitReferences(pieces.join(QStringLiteral("; "))) == pieces);
}

} // namespace

void fuzzOneInput(const QByteArray& input)
{
    FuzzFields fields(input);
    const QByteArray switches = fields.next().leftJustified(3, '\0');
    const QString entry = fuzzText(fields.next());
    const QString value = fuzzText(fields.next());
    const QByteArray file = fields.rest();

    checkParse(entry);
    checkValue(value);

    FUZZ_CHECK(isBookCode(entry) == (entry.size() == 2 && isDigit(entry[0]) && isDigit(entry[1])
                                     && entry.toInt() >= 1 && entry.toInt() <= Books));
    FUZZ_CHECK(isBookCode(entry) != BookAbbreviation(entry).isEmpty());

    const QString code = codeOf(1 + quint8(switches[0]) % Books);
    const QString abbreviation = BookAbbreviation(code);
    FUZZ_CHECK(abbreviation.endsWith(u'.') || abbreviation.endsWith(u' '));
    const QString chapter = QString::number(1 + quint8(switches[1]) % HighestChapter);
    const QString verse = QString(entry).remove(u'-').remove(u' ');
    const ParsedReference origin = ParseReference(MakeOriginEntry(code, chapter, verse));
    FUZZ_CHECK(origin.bookCode == code && origin.chapter == chapter && origin.verse == verse);

    // A stored value of the verse of that chapter, as the passage list reads it.
    const QString stored = IniFile::fromBytes(file).value(chapter, QString::number(1 + quint8(switches[2]) % 176));
    FUZZ_CHECK(stored.size() <= 2047);
    checkValue(stored);
    for (const QString& reference : splitReferences(stored))
        checkParse(reference);
}

QList<QByteArray> seedInputs()
{
    // Мф.5,3-10; Лк.6,20 and the like, in CP1251.
    const QByteArray file = "[5]\r\n3=\xcc\xf4.5,3-10; \xcb\xea.6,20\r\n[1]\r\n1=\xc8\xf1.40,3;\xc8\xf1\xf5.20,1;\r\n";
    return {
        joinFields({bytesOf("\x27\x04\x02"), "\xcc\xf4.5,3-10", "\xcc\xf4.5,3; \xcb\xea.6,20", file}),
        joinFields({bytesOf("\x12\x75\x00"), "\xcf\xf1.119,176", "\xcc\xf4.5,3;\xcb\xea.6,20", file}),
        joinFields({bytesOf("\x2f\x02\x0f"), "1 \xc8\xed.3,16", "a;", ""}),
        joinFields({bytesOf("\x07\x01\x02"), "\xd0\xf3\xf4\xfc 1,16", "", "[2]\r\n3=\xd0\xf3\xf4\xfc 2,3\r\n"}),
        joinFields({bytesOf("\x00\x00\x00"), "\xc1\xfb\xf2.1,1 (\xe8\xf1\xf5\xee\xe4\xed\xfb\xe9)", ";;;", ""}),
        joinFields({bytesOf("\x16\x95\x05"), "\xcf\xf1.151,1", "x; y; z", ""}),
        joinFields({bytesOf("\x41\x00\x00"), "\xcf\xf1.0150,6 2", "no semicolon", ""}),
        joinFields({"", "\xc8\xf1\xf5", "\xcf\xf1.,", ""}),
        joinFields({"", "66", "", ""}),
    };
}
