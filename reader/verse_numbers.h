// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QList>
#include <QStringView>

inline constexpr int MaxVerses = 176;

// For n from 1 to MaxVerses, at [n - 1], the position of the first occurrence of the decimal
// digits of n anywhere in the text ("12" inside "123" counts), or -1. One pass over the text.
QList<int> firstVerseOccurrences(QStringView text);
