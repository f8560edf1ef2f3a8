// SPDX-License-Identifier: GPL-2.0-or-later
#include "parallel/parallel_file.h"

#include "common/ini_file.h"
#include "common/paths.h"
#include "modules/kind_folders.h"
#include "parallel/book_table.h"
#include "parallel/references.h"

// Turns a book, chapter and verse into an ini path, section and key, checking the book code before
// the disk is touched, and reports a missing file and a verse with nothing stored as different
// outcomes.
std::optional<QString> ParallelFilePath(const QString& programFolder, const QString& bookCode)
{
    if (!isBookCode(bookCode))
        return std::nullopt;
    return programFolder + KindFolder::Parallel + bookCode + QStringLiteral(".ini");
}

VerseReferences ReadVerseReferences(const QString& programFolder, const QString& bookCode,
                                    const QString& chapter, const QString& verse)
{
    const std::optional<QString> path = ParallelFilePath(programFolder, bookCode);
    if (!path || !fileExists(*path))
        return {};
    const QString value = iniRead(*path, chapter, verse);
    // Caught here because splitReferences would turn an empty value into a list with one empty
    // reference.
    if (value.isEmpty())
        return {VerseReferences::Outcome::NoReferences, {}};
    return {VerseReferences::Outcome::Found, splitReferences(value)};
}
