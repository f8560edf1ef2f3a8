// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QByteArrayView>
#include <QStringView>

// The text without the characters at either end for which `trimmed` holds.
template<typename View, typename Trimmed>
View trimmedWhere(View text, Trimmed trimmed)
{
    qsizetype from = 0;
    qsizetype to = text.size();
    while (from < to && trimmed(text[from]))
        ++from;
    while (to > from && trimmed(text[to - 1]))
        --to;
    return text.sliced(from, to - from);
}

// The text without the characters of code 32 and below (the space and the control characters)
// at either end; whatever lies between stays as it is, line breaks and NULs included.
QByteArrayView trimControls(QByteArrayView text);
QStringView trimControls(QStringView text);
