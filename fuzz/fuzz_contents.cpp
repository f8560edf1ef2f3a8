// SPDX-License-Identifier: GPL-2.0-or-later
// The contents lines: parseIndentedLines gives each line the parent that a plain rule gives (a
// line is one level deeper than the line before at most, and its parent is the nearest line
// above it one level up), and the contents of a book descriptor, written as the contents file
// holds them and read back, give each material with its part labels in order.
//
// Input: the lines of an indented file, then a book descriptor, cut at FieldSeparator.
#include "fuzz/fuzz_fields.h"
#include "fuzz/fuzz_target.h"

#include "common/app_error.h"
#include "common/cp1251.h"
#include "common/file_text.h"
#include "common/ini_file.h"
#include "common/strict_int.h"
#include "reader/book_module.h"
#include "reader/contents_file.h"

#include <optional>

namespace {

// Enough for the shape of any contents; a descriptor asking for more is cut there.
constexpr qsizetype MaxContentsLines = 20000;

qsizetype indentOf(const QString& line)
{
    qsizetype level = 0;
    while (level < line.size() && (line[level] == u' ' || line[level] == u'\t'))
        ++level;
    return level;
}

void checkParents(const QStringList& lines)
{
    const QList<IndentedNode> nodes = parseIndentedLines(lines);
    FUZZ_CHECK(nodes.size() == lines.size());
    QList<qsizetype> depth;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const qsizetype indent = indentOf(lines[i]);
        depth.append(i == 0 ? 0 : qMin(indent, depth[i - 1] + 1));
        qsizetype parent = -1;
        for (qsizetype j = i - 1; j >= 0 && depth[i] > 0; --j) {
            if (depth[j] == depth[i] - 1) {
                parent = j;
                break;
            }
        }
        FUZZ_CHECK(nodes[i].parent == parent);
        FUZZ_CHECK(nodes[i].text == lines[i].mid(indent));
    }
}

std::optional<QStringList> labelsOf(const BookMaterial& material)
{
    try {
        return partLabels(material);
    } catch (const AppError&) {
        return std::nullopt;
    }
}

void checkDescriptorContents(const QByteArray& descriptor)
{
    const BookDescriptor book = readBookDescriptor(IniFile::fromBytes(descriptor));
    FUZZ_CHECK(book.materials.size() <= MaxMaterials);
    QStringList lines;
    QList<QStringList> labels;
    for (const BookMaterial& material : book.materials) {
        FUZZ_CHECK(!material.name.isEmpty());
        const std::optional<QStringList> parts = labelsOf(material);
        if (!parts)
            break;  // the program stops at a Parts that is no number too
        const int first = material.zeroPart ? 0 : 1;
        const int last = qMin(toIntStrict(material.parts), MaxPartNumber);
        FUZZ_CHECK(parts->size() == qMax(0, last - first + 1));
        if (!parts->isEmpty()) {
            FUZZ_CHECK(parts->front() == (first == 0 ? QStringLiteral("*") : QStringLiteral("1")));
            FUZZ_CHECK(parts->back() == (last == 0 ? QStringLiteral("*") : QString::number(last)));
        }
        if (lines.size() + 1 + parts->size() > MaxContentsLines)
            break;
        lines.append(material.name);
        for (const QString& label : *parts)
            lines.append(contentsPartLine(label));
        labels.append(*parts);
    }

    // Through the file's bytes: CP1251, CR LF after every line.
    QByteArray file;
    for (const QString& line : lines)
        file += toCp1251(line) + "\r\n";
    const QStringList reread = splitLines(fromCp1251(file));
    FUZZ_CHECK(reread == lines);

    const QList<IndentedNode> nodes = parseIndentedLines(reread);
    qsizetype at = 0;
    for (qsizetype m = 0; m < labels.size(); ++m) {
        const qsizetype materialNode = at;
        FUZZ_CHECK(nodes[at].parent == -1 && nodes[at].text == book.materials[m].name);
        ++at;
        for (const QString& label : labels[m]) {
            FUZZ_CHECK(nodes[at].parent == materialNode && nodes[at].text == label);
            ++at;
        }
    }
    FUZZ_CHECK(at == nodes.size());
}

} // namespace

void fuzzOneInput(const QByteArray& input)
{
    FuzzFields fields(input);
    checkParents(splitLines(fromCp1251(fields.next())));
    checkDescriptorContents(fields.rest());
}

QList<QByteArray> seedInputs()
{
    return {
        joinFields({"Genesis\r\n 1\r\n 2\r\nExodus\r\n *\r\n 1\r\n", ""}),
        joinFields({"a\r\n\t\t\tdeep\r\n  b\r\n c\r\nd\r\n\r\n  \r\n", ""}),
        joinFields({"", "[Data]\r\nTitle=Book\r\n[0]\r\nName=Intro\r\nParts=1\r\n[1]\r\nName= \xc1\xfb\xf2\xe8\xe5 \r\n"
                        "ZeroPart=Y\r\nParts=3\r\n[2]\r\nName=None\r\nParts=0\r\n[4]\r\nName=After a gap\r\nParts=2\r\n"}),
        joinFields({"", "[0]\r\nName=Hex\r\nParts=$A\r\n[1]\r\nName=Bad\r\nParts=x\r\n[2]\r\nName=Never\r\nParts=1\r\n"}),
        joinFields({"", "[0]\r\nName=Negative\r\nParts=-5\r\nZeroPart=Y\r\n[1]\r\nName=Only zero\r\nParts=0\r\nZeroPart=Y\r\n"
                        "[2]\r\nName=Many\r\nParts=99999\r\n"}),
    };
}
