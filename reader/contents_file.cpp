// SPDX-License-Identifier: GPL-2.0-or-later
#include "reader/contents_file.h"

// Writes and reads the indentation that carries the contents tree: one blank in front of a label
// puts a part under its material.
QString contentsPartLine(const QString& label)
{
    return QLatin1Char(' ') + label;
}

QList<IndentedNode> parseIndentedLines(const QStringList& lines)
{
    QList<IndentedNode> nodes;
    nodes.reserve(lines.size());
    QList<int> open;  // the last line seen at each level, from the top
    for (const QString& line : lines) {
        qsizetype level = 0;
        while (level < line.size() && (line[level] == u' ' || line[level] == u'\t'))
            ++level;
        // A line goes at most one level below the previous one: three blanks after a top-level
        // line still give depth 1. Cutting `open` to that depth leaves the parent last.
        const qsizetype depth = qMin(level, open.size());
        open.resize(depth);
        const int index = int(nodes.size());
        nodes.append({line.mid(level), open.isEmpty() ? -1 : open.back()});
        open.append(index);
    }
    return nodes;
}
