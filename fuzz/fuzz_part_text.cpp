// SPDX-License-Identifier: GPL-2.0-or-later
// Chapter markers and part extraction: the marker index finds the first occurrence of a marker
// as a plain search from the start of the text does, a part comes out exactly as cutting the
// text by those first occurrences gives it (the CR LF after its marker and before the next
// one left out, the last part running to the file's end), and a material written marker by
// marker gives back each part's text.
//
// Input: switches, the part's label, the next part's label and the file's bytes (the text ends
// at the first NUL, the file's size is all of it), cut at FieldSeparator.
#include "fuzz/fuzz_fields.h"
#include "fuzz/fuzz_target.h"

#include "common/cp1251.h"
#include "reader/part_text.h"

#include <QStringList>

#include <cstring>

namespace {

qsizetype plainFind(const QByteArray& text, const QByteArray& needle)
{
    for (qsizetype at = 0; at + needle.size() <= text.size(); ++at) {
        if (std::memcmp(text.constData() + at, needle.constData(), std::size_t(needle.size())) == 0)
            return at;
    }
    return -1;
}

QByteArray markerOf(const QString& label)
{
    return '<' + (label == u"*" ? QByteArray("0") : toCp1251(label)) + '>';
}

QByteArray referencePart(const QByteArray& text, qint64 fileSize, const QString& label, bool isLast,
                         const QString& nextLabel)
{
    if (label.isEmpty())
        return {};
    const QByteArray marker = markerOf(label);
    const qsizetype own = plainFind(text, marker);
    if (own < 0)
        return {};
    const qint64 begin = own + marker.size() + 2;
    qint64 end = qMin<qint64>(fileSize, text.size());
    if (!isLast) {
        const qsizetype next = plainFind(text, markerOf(nextLabel));
        if (next < 0)
            return {};
        end = next - 2;
    }
    return begin < end ? text.mid(begin, end - begin) : QByteArray();
}

// Parts from the bodies, each under its marker on a line of its own, the file ending in CR LF.
void checkWrittenMaterial(const QByteArray& bodies, bool zeroPart)
{
    QList<QByteArray> parts = bodies.split('\x1e');
    QStringList labels;
    QByteArray file;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        parts[i].replace('<', '(').replace('\0', ' ');
        labels.append(zeroPart && i == 0 ? QStringLiteral("*") : QString::number(zeroPart ? i : i + 1));
        file += markerOf(labels.last()) + "\r\n" + parts[i] + "\r\n";
    }
    const MarkerIndex index(file);
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const bool last = i + 1 == parts.size();
        const QByteArray expected = last ? parts[i] + "\r\n" : parts[i];
        FUZZ_CHECK(extractPart(index, file.size(), labels[i], last, last ? QString() : labels[i + 1]) == expected);
    }
}

} // namespace

void fuzzOneInput(const QByteArray& input)
{
    FuzzFields fields(input);
    const quint8 switches = fields.nextByte();
    const QString label = fromCp1251(fields.next());
    const QString nextLabel = fromCp1251(fields.next());
    const QByteArray file = fields.rest();
    const qsizetype nul = file.indexOf('\0');
    const QByteArray text = nul < 0 ? file : file.left(nul);

    const MarkerIndex index(text);
    for (int part = 0; part <= 12; ++part) {
        const QString marker = QStringLiteral("<%1>").arg(part);
        FUZZ_CHECK(index.firstOffset(marker) == plainFind(text, toCp1251(marker)));
    }
    for (const QString& marker : {label, QString(u'<' + label + u'>'), QString(u'<' + nextLabel + u'>')})
        FUZZ_CHECK(index.firstOffset(marker) == plainFind(text, toCp1251(marker)));

    const bool isLast = switches & 1;
    FUZZ_CHECK(extractPart(index, file.size(), label, isLast, nextLabel)
               == referencePart(text, file.size(), label, isLast, nextLabel));

    checkWrittenMaterial(text, switches & 2);
}

QList<QByteArray> seedInputs()
{
    const QByteArray chapters = "<1>\r\n1 In the beginning\r\n2 And\r\n<2>\r\n1 Thus\r\n<3>\r\n1 End\r\n";
    return {
        joinFields({"", "1", "2", chapters}),
        joinFields({"\x01", "3", "", chapters}),
        joinFields({"\x01", "2", "", bytesOf("<1>\r\nabcd\r\n<2>\r\nefgh\0tail")}),
        joinFields({"\x02", "*", "1", "intro<0>\r\nzero\r\n<1>\r\none <1> quoted\r\n"}),
        joinFields({"", "2", "3", "<3>\r\nbackwards\r\n<2>\r\nx\r\n"}),
        joinFields({"", "1", "2", "<<1>>\r\n<01>\r\n<1>\r\n<2"}),
        joinFields({"", "", "1", "<>\r\n<1>"}),
        joinFields({"\x03", "12", "13", "\x1e<12>\r\n\xc2 \xed\xe0\xf7\xe0\xeb\xe5\r\n<13>\r\n"}),
    };
}
