// SPDX-License-Identifier: GPL-2.0-or-later
#include "commentaries/commentary_file.h"

#include "common/file_text.h"
#include "common/paths.h"
#include "modules/kind_folders.h"
#include "parallel/book_table.h"
#include "reader/part_text.h"

// Builds the path of a book's commentary file, then reads that file and cuts one part out of it; a
// missing name, code or file gives no value rather than an error.
std::optional<QString> CommentaryFilePath(const QString& programFolder, const QString& commentary,
                                          const QString& bookCode)
{
    if (commentary.isEmpty() || !isBookCode(bookCode))
        return std::nullopt;
    return programFolder + KindFolder::Commentaries + commentary + u'\\' + bookCode + QStringLiteral(".txt");
}

std::optional<QByteArray> ReadPartCommentary(const QString& programFolder, const QString& commentary,
                                             const QString& bookCode, const QString& label, bool isLast,
                                             const QString& nextLabel)
{
    const std::optional<QString> path = CommentaryFilePath(programFolder, commentary, bookCode);
    if (!path || !fileExists(*path))
        return std::nullopt;
    // A file that exists but cannot be opened throws AppError here.
    const CappedFile file = readCapped(*path, CommentaryTextCap);
    // The size passed is that of the file on disk, which can exceed the length of the text read.
    return extractPart(MarkerIndex(file.text), file.size, label, isLast, nextLabel);
}
