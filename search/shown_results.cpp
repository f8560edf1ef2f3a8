// SPDX-License-Identifier: GPL-2.0-or-later
#include "search/shown_results.h"

#include "common/cp1251.h"
#include "search/result_line.h"

#include <algorithm>

ResultArea resultArea(const QByteArray& searchText)
{
    ResultArea area;
    area.text = fromCp1251(searchText);
    // A result line holds no CR LF, so the first empty line ends it; the text is compacted in place.
    QChar* text = area.text.data();
    const qsizetype n = area.text.size();
    qsizetype write = 0;
    qsizetype lineStart = 0;
    for (qsizetype read = 0; read < n;) {
        if (text[read] == u'\r' && resultLineEndsAt(area.text, read)) {
            area.lines.append({int(lineStart), int(write - lineStart)});
            text[write++] = QChar::LineSeparator;
            text[write++] = u'\n';
            lineStart = write;
            read += ResultLineEnd.size();
        } else {
            text[write++] = text[read++];
        }
    }
    area.text.truncate(write);
    return area;
}

int lineBreaksBetween(const QByteArray& text, qsizetype from, qsizetype to)
{
    int breaks = 0;
    for (qsizetype i = from; i < to; ++i) {
        if (text[i] == '\n' || (text[i] == '\r' && !(i + 1 < to && text[i + 1] == '\n')))
            ++breaks;
    }
    return breaks;
}

int ShownResults::placeAt(int position) const
{
    const auto after = std::upper_bound(lines.begin(), lines.end(), position,
                                        [](int p, const ResultLine& line) { return p < line.start; });
    if (after == lines.begin())
        return -1;
    const ResultLine& line = *(after - 1);
    return position <= line.start + line.length ? int(after - 1 - lines.begin()) : -1;
}
