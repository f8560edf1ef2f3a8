// SPDX-License-Identifier: GPL-2.0-or-later
// The RTF writer: whatever the runs hold (any UTF-16 text, RTF's own special characters, any
// face, size and colour), the file is 7-bit, a small RTF reader reads it to its end without
// stopping, and it gives back the same paragraphs with the same text in the same formats, as far
// as RTF records them (sizes in half points, faces without ";", a line feed as a line break).
//
// Input: paragraphs cut at 0x1E, their runs at FieldSeparator; a run is five format bytes
// (styles and colour switch, size, red, green, blue), the face up to 0x1D, then the text as
// fuzzText reads it.
#include "fuzz/fuzz_fields.h"
#include "fuzz/fuzz_target.h"

#include "rtf/rtf_writer.h"
#include "tests/rtf_reader.h"

namespace {

StyledRun runFrom(const QByteArray& bytes)
{
    const QByteArray format = bytes.left(5).leftJustified(5, '\0');
    const auto byte = [&](int i) { return quint8(format[i]); };
    StyledRun run;
    run.format.bold = byte(0) & 1;
    run.format.italic = byte(0) & 2;
    run.format.underline = byte(0) & 4;
    run.format.strikeOut = byte(0) & 8;
    if (byte(0) & 16)
        run.format.colour = QColor(byte(2), byte(3), byte(4));
    run.format.pointSize = (byte(1) | (byte(0) >> 5) << 8) / 8.0;
    const QByteArray rest = bytes.mid(5);
    const qsizetype faceEnd = rest.indexOf('\x1d');
    run.format.face = fuzzText(rest.left(faceEnd));
    run.text = faceEnd < 0 ? QString() : fuzzText(rest.mid(faceEnd + 1));
    return run;
}

// What the file can hold of a run: RTF keeps half points, a face ends at ";", and a line feed
// is written as the line break it stands for.
StyledRun asRecorded(StyledRun run)
{
    run.format.face.remove(u';').replace(u'\n', QChar::LineSeparator);
    run.format.pointSize = qMax(1, qRound(run.format.pointSize * 2)) / 2.0;
    run.text.replace(u'\n', QChar::LineSeparator);
    return run;
}

} // namespace

void fuzzOneInput(const QByteArray& input)
{
    QList<StyledParagraph> paragraphs;
    QList<StyledParagraph> recorded;
    if (!input.isEmpty()) {
        for (const QByteArray& paragraphBytes : input.split('\x1e')) {
            StyledParagraph paragraph;
            StyledParagraph expected;
            for (const QByteArray& runBytes : paragraphBytes.split(FieldSeparator)) {
                paragraph.runs.append(runFrom(runBytes));
                expected.runs.append(asRecorded(paragraph.runs.last()));
            }
            paragraphs.append(paragraph);
            recorded.append(expected);
        }
    }

    const QByteArray rtf = writeRtf(paragraphs);
    for (const char c : rtf)
        FUZZ_CHECK(quint8(c) < 0x80);
    const ParsedRtf parsed = parseRtf(rtf);
    FUZZ_CHECK(parsed.error.isEmpty());
    FUZZ_CHECK(parsed.codePage == 1251);
    // A reader sees one paragraph in a file without any.
    FUZZ_CHECK(parsed.paragraphs.size() == qMax<qsizetype>(1, paragraphs.size()));
    FUZZ_CHECK(describeRuns(parsed.paragraphs) == describeRuns(recorded));
}

QList<QByteArray> seedInputs()
{
    // Format bytes: styles and colour switch, size in eighths of a point, red, green, blue.
    const QByteArray times12 = bytesOf("\x00\x60\x00\x00\x00") + "Times New Roman\x1d";
    const QByteArray verse = bytesOf("\x14\x50\x00\x00\xff") + "Times New Roman\x1d";
    const QByteArray link = bytesOf("\x14\x54\x00\x80\x00") + "Arial\x1d";
    return {
        "",
        times12 + "In the beginning",
        verse + "1" + FieldSeparator + times12 + " \xc2 \xed\xe0\xf7\xe0\xeb\xe5" + FieldSeparator + link
            + "\xd0\xe8\xf1\xf3\xed\xee\xea" + "\x1e" + times12 + "\x1e" + times12 + "2 end",
        times12 + "a\\b {c} \\par \\'41 \\u65?",
        times12 + "tab\there\nline\r\x01\x28\x20para\x01\x29\x20" "end",
        times12 + bytesOf("\x01\xa9\x03 \x01\x2d\x4e \x01\x3d\xd8\x01\x00\xde \x01\x00\xd8 \x01\x01\xfb \x01\x00\x00"),
        bytesOf("\x0f\x01\x12\x34\x56") + "F;a{c}e\\\x1d" "x" + FieldSeparator + bytesOf("\xef\xff\xff\xff\xff") + "\x1d"
            + FieldSeparator + bytesOf("\x00\x61\x00\x00\x00") + "Times New Roman\x1d  12 ",
        bytesOf("\x00\x00\x00\x00\x00") + "\xd8\xf0\xe8\xf4\xf2\x01\xa9\x03\x1dtiny",
    };
}
