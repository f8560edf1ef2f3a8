// SPDX-License-Identifier: GPL-2.0-or-later
#include "search/result_line.h"

#include "common/text_trim.h"
#include "common/cp1251.h"

void appendResultLine(QByteArray& searchText, QByteArrayView materialName, int part, QByteArrayView line)
{
    searchText += materialName;
    searchText += ' ';
    searchText += QByteArray::number(part);
    searchText += " > ";
    searchText += trimControls(line);
    searchText += ResultLineEnd;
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
    return resultLine.endsWith(fromCp1251(trimControls(line).toByteArray()));
}
