// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "common/file_text.h"

#include <QString>

#include <optional>
#include <sys/stat.h>

// Module texts already read, each with the identity of the file it was read from (device, inode,
// size, modification and status-change times): reading a book chapter after chapter, or searching
// a whole Bible again, then costs a status call per file instead of its reading (and an open, where
// the file's name had to be found ignoring case). A file changed since is read again. One changed in the last few seconds is not kept, since a second
// change within the file system's time step would leave the identity as it was.
namespace read_cache {

// Texts kept in all, in bytes: a whole Bible, its commentary and a dictionary's articles.
inline constexpr qint64 KeptBytes = 24 * 1024 * 1024;
// How old a file's last change must be for its text to be kept.
inline constexpr qint64 SettledSeconds = 3;

std::optional<CappedFile> find(const QString& key, const struct stat& status);
void keep(const QString& key, const struct stat& status, const CappedFile& file);

} // namespace read_cache
