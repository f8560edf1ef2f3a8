// SPDX-License-Identifier: GPL-2.0-or-later
#include "search/shown_results.h"

#include "common/cp1251.h"
#include "search/result_line.h"

#include <algorithm>
#include <cstring>

// Turns the search's bytes into the text shown and maps a position in that text back to a result.
// Lines are recorded in ascending order as the text is compacted, and placeAt's binary search
// depends on that order.
ResultArea resultArea(const QByteArray& searchText)
{
    ResultArea area;
    area.text = fromCp1251(searchText);
    // A result line holds no CR LF, so the first empty line ends it; the text is compacted in
    // place, a run up to the next CR at a time.
    QChar* text = area.text.data();
    const QStringView whole(area.text);
    qsizetype write = 0;
    qsizetype lineStart = 0;
    qsizetype read = 0;
    for (qsizetype cr = whole.indexOf(u'\r'); cr >= 0; cr = whole.indexOf(u'\r', cr + 1)) {
        if (!resultLineEndsAt(whole, cr))
            continue;
        // Each four-character ending shrinks to two, so write never passes read; the runs may
        // overlap, hence memmove. "A" and "B" with their endings give lines {0, 1} and {3, 1}.
        std::memmove(text + write, text + read, std::size_t(cr - read) * sizeof(QChar));
        write += cr - read;
        area.lines.append({int(lineStart), int(write - lineStart)});
        text[write++] = QChar::LineSeparator;
        text[write++] = u'\n';
        lineStart = write;
        read = cr + ResultLineEnd.size();
        // The loop searches from cr + 1, which is then the first character after the ending.
        cr = read - 1;
    }
    std::memmove(text + write, text + read, std::size_t(whole.size() - read) * sizeof(QChar));
    area.text.truncate(write + whole.size() - read);
    return area;
}

int lineBreaksBetween(const QByteArray& text, qsizetype from, qsizetype to)
{
    int breaks = 0;
    for (qsizetype i = from; i < to; ++i) {
        // A CR LF pair is counted at its LF. A CR that is last in the range counts by itself, even
        // if an LF stands at `to`.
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
