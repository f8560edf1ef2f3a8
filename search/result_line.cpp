// SPDX-License-Identifier: GPL-2.0-or-later
#include "search/result_line.h"

#include "common/text_trim.h"
#include "common/cp1251.h"

#include <charconv>
#include <cstring>

// The pieces are copied into room made once: the search writes a line for every place found.
void appendResultLine(QByteArray& searchText, QByteArrayView materialName, int part, QByteArrayView line)
{
    // Sixteen bytes hold the longest 32-bit int, 11 characters with its sign. std::to_chars writes
    // no terminating zero, so the length comes from the end pointer it returns.
    char number[16];
    const QByteArrayView digits(number, std::to_chars(number, number + sizeof number, part).ptr - number);
    const QByteArrayView found = trimControls(line);
    const QByteArrayView pieces[] = {materialName, " ", digits, " > ", found, ResultLineEnd};
    qsizetype at = searchText.size();
    qsizetype length = 0;
    for (const QByteArrayView piece : pieces)
        length += piece.size();
    // Name "Gen", part 3 and line "abc" add 3 + 1 + 1 + 3 + 3 + 4 = 15 bytes. The resize may move
    // the buffer, so data() is taken only after it.
    searchText.resize(at + length);
    char* out = searchText.data();
    for (const QByteArrayView piece : pieces) {
        // An empty view may hold a null pointer, which memcpy must not be given even for zero
        // bytes.
        if (!piece.isEmpty())
            std::memcpy(out + at, piece.data(), std::size_t(piece.size()));
        at += piece.size();
    }
}

bool resultLineEndsAt(QStringView searchText, qsizetype at)
{
    if (searchText.size() - at < ResultLineEnd.size())
        return false;
    for (qsizetype i = 0; i < ResultLineEnd.size(); ++i) {
        if (searchText[at + i] != QLatin1Char(ResultLineEnd[i]))
            return false;
    }
    return true;
}

bool resultLineShows(const QString& resultLine, QByteArrayView line)
{
    // Only the end is compared, so the material name and part number before it play no role.
    return resultLine.endsWith(fromCp1251(trimControls(line).toByteArray()));
}
