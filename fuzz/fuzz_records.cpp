// SPDX-License-Identifier: GPL-2.0-or-later
// Record lines and places: recordLine makes a line exactly when the format can hold the label and
// place, and that line, put on top of a record file and read back through CP1251 and the line
// splitting, leads to the same place; a line of the file with all its fields is made again from
// its own label and place; the first line whose label matches ignoring case is the one found;
// the labels the program builds are always storable; the journal keeps its limit.
//
// Input: switches, label, module title, material name, part text, bookmark text and the record
// file's bytes, cut at FieldSeparator (text fields as fuzzText reads them).
#include "fuzz/fuzz_fields.h"
#include "fuzz/fuzz_target.h"

#include "common/cp1251.h"
#include "common/file_text.h"
#include "common/text_case.h"
#include "records/record_file.h"
#include "records/record_labels.h"
#include "records/record_line.h"

#include <algorithm>

namespace {

bool holdsBreak(const QString& text)
{
    return std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c == u'\r' || c == u'\n' || c == u'\0'; });
}

bool inCodePage(const QString& text)
{
    return fromCp1251(toCp1251(text)) == text;
}

// A label as the record list may show it.
bool storable(const QString& label)
{
    return !label.contains(u'=') && !holdsBreak(label) && !label.contains(QChar::LineSeparator)
        && !label.contains(QChar::ParagraphSeparator) && inCodePage(label);
}

int fieldsBefore(RecordKind kind)
{
    return kind == RecordKind::Journal ? 2 : 3;
}

QStringList fileLines(const QByteArray& bytes)
{
    const qsizetype nul = bytes.indexOf('\0');
    return splitLines(fromCp1251(nul < 0 ? bytes : bytes.left(nul)));
}

std::optional<RecordPlace> plainFind(const QStringList& lines, const QString& label, RecordKind kind)
{
    for (const QString& line : lines) {
        const qsizetype equals = line.indexOf(u'=');
        if (equals >= 0 && equalsIgnoringCase(line.left(equals), label))
            return splitPlace(line.mid(equals + 1), kind);
    }
    return std::nullopt;
}

void checkMadeLine(RecordKind kind, const QString& label, const RecordPlace& place, const QByteArray& file)
{
    QString written = label + u'=' + place.moduleTitle + u'>' + place.materialName + u'>' + place.partText;
    if (kind == RecordKind::Bookmarks)
        written += u'>' + place.bookmarkText;
    const bool holdable = !label.contains(u'=') && !place.moduleTitle.contains(u'>')
        && !place.materialName.contains(u'>') && (kind == RecordKind::Journal || !place.partText.contains(u'>'))
        && !holdsBreak(written) && inCodePage(written);

    const std::optional<QString> line = recordLine(kind, label, place);
    FUZZ_CHECK(line.has_value() == holdable);
    if (!line)
        return;
    FUZZ_CHECK(*line == written);
    const QStringList lines = fileLines(toCp1251(*line) + "\r\n" + file);
    FUZZ_CHECK(findPlaceInLines(lines, label, kind) == place);
    FUZZ_CHECK(findPlaceInLines(lines, lowerText(label), kind) == place);
}

void checkFileLines(RecordKind kind, const QStringList& lines)
{
    for (const QString& line : lines) {
        const qsizetype equals = line.indexOf(u'=');
        if (equals < 0)
            continue;
        const QString label = line.left(equals);
        FUZZ_CHECK(entryLabel(line) == label);
        const RecordPlace place = splitPlace(line.mid(equals + 1), kind);
        const bool whole = line.mid(equals + 1).count(u'>') >= fieldsBefore(kind);
        FUZZ_CHECK((recordLine(kind, label, place) == line) == whole);
        FUZZ_CHECK(findPlaceInLines(lines, label, kind) == plainFind(lines, label, kind));
    }
}

} // namespace

void fuzzOneInput(const QByteArray& input)
{
    FuzzFields fields(input);
    const RecordKind kind = fields.nextByte() & 1 ? RecordKind::Bookmarks : RecordKind::Journal;
    const QString label = fuzzText(fields.next());
    RecordPlace place;
    place.moduleTitle = fuzzText(fields.next());
    place.materialName = fuzzText(fields.next());
    place.partText = fuzzText(fields.next());
    const QString bookmark = fuzzText(fields.next());
    if (kind == RecordKind::Bookmarks)
        place.bookmarkText = bookmark;
    const QByteArray file = fields.rest();

    checkMadeLine(kind, label, place, file);
    const QStringList lines = fileLines(file);
    checkFileLines(kind, lines);

    const QString journal = journalLabel(place.materialName, place.partText);
    FUZZ_CHECK(storable(journal) && journal.startsWith(storableLabel(place.materialName.left(LabelTextLimit))));
    FUZZ_CHECK(storable(bookmarkLabel(place.moduleTitle, label, bookmark)));
    FUZZ_CHECK(storable(bookmarkLabel(place.moduleTitle, QString(), bookmark)));
    const QString text = bookmarkText(bookmark);
    FUZZ_CHECK(!text.contains(u'\r') && !text.contains(u'\n') && !text.contains(QChar::LineSeparator)
               && !text.contains(QChar::ParagraphSeparator));
    FUZZ_CHECK(text.isEmpty() || (text.front().unicode() > 32 && text.back().unicode() > 32));

    QStringList entries = lines;
    insertJournalEntry(entries, label);
    FUZZ_CHECK(entries.size() == (lines.size() < JournalLimit ? lines.size() + 1 : lines.size()));
    FUZZ_CHECK(entries.front() == label && entries.mid(1) == lines.first(entries.size() - 1));
}

QList<QByteArray> seedInputs()
{
    const QByteArray journal = "\xc1\xfb\xf2\xe8\xe5 > 1=Bible>\xc1\xfb\xf2\xe8\xe5>1\r\n"
                               "Exodus > 2=Bible>Exodus>2\r\nno label\r\n=empty>label>x\r\n";
    QByteArray full;
    for (int i = 0; i < 55; ++i)
        full += "Entry " + QByteArray::number(i) + "=M>N>" + QByteArray::number(i) + "\r\n";
    return {
        joinFields({"", "Genesis > 1", "Bible", "Genesis", "1", "", journal}),
        joinFields({"\x01", "Bible > In the beginning", "Bible", "Genesis", "1", "In the beginning", journal}),
        joinFields({"", "a=b", "t>t", "m", "p>q", "", "x=y>z\r\nA=b>c>d>e"}),
        joinFields({"\x01", "\xc0\xc1", "t", "m", "p>q", "b>c", "\xe0\xe1=t>m>p>b\r\n\xc0\xc1=T>M>P>B"}),
        joinFields({"", "Omega \x01\xa9\x03", "t", "m", "p", "", bytesOf("cut=a>b>c\0after=d>e>f")}),
        joinFields({"", "new", "t", "m", "1", "", full}),
        joinFields({"\x01", "", "", "", "", "  \t selected line \r\nsecond", "\r\r\n\n"}),
    };
}
