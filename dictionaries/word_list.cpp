// SPDX-License-Identifier: GPL-2.0-or-later
#include "dictionaries/word_list.h"

#include "common/cp1251.h"
#include "common/file_text.h"

// Reads the whole file, decodes it from CP1251, then splits the lines.
QStringList readWordList(const QString& path)
{
    return splitLines(fromCp1251(readWhole(path)));
}
