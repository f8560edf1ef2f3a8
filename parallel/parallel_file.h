// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// One parallel-passage file per canonical book: Parallel\<book code>.ini, a section per chapter
// and a key per verse. The book code comes from a module descriptor, so only a real book code
// ("01" to "66") ever becomes part of the path.
std::optional<QString> ParallelFilePath(const QString& programFolder, const QString& bookCode);

struct VerseReferences {
    enum class Outcome { FileMissing, NoReferences, Found };

    Outcome outcome = Outcome::FileMissing;
    QStringList references;  // in stored order, when found
};

// Reads the file once; a code that is not a book code counts as a book without a file.
VerseReferences ReadVerseReferences(const QString& programFolder, const QString& bookCode,
                                    const QString& chapter, const QString& verse);
