// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

inline constexpr qint64 CommentaryTextCap = 1500001;

// Comment\<commentary>\<book code>.txt. The book code comes from a module descriptor, so only a
// real book code ("01" to "66") of a bound commentary module names a file; anything else is a
// book without a commentary and never leads outside the module's folder.
std::optional<QString> CommentaryFilePath(const QString& programFolder, const QString& commentary,
                                          const QString& bookCode);

// The commentary on one part of a book, cut from the book's commentary file exactly as a part is
// cut from a book text file: the file is read once, at most CommentaryTextCap bytes and up to the
// first NUL. No value when the module has no commentary file for the book.
std::optional<QByteArray> ReadPartCommentary(const QString& programFolder, const QString& commentary,
                                             const QString& bookCode, const QString& label, bool isLast,
                                             const QString& nextLabel);
