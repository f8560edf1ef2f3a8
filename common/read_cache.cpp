// SPDX-License-Identifier: GPL-2.0-or-later
#include "common/read_cache.h"

#include <QCache>
#include <QMutex>
#include <QMutexLocker>

#include <algorithm>
#include <ctime>

namespace {

// Keeps file texts in memory under a caller's key and gives one back only while the file's status
// still matches the one stored with it. The caller supplies that status to both find and keep;
// nothing here opens a file. One mutex guards the shared cache, which drops the least recently
// used texts once their total cost passes KeptBytes.
struct Identity {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};
    timespec changed{};

    explicit Identity(const struct stat& status)
        : device(status.st_dev), inode(status.st_ino), size(status.st_size), modified(status.st_mtim),
          changed(status.st_ctim)
    {
    }

    bool operator==(const Identity& other) const
    {
        return device == other.device && inode == other.inode && size == other.size
               && modified.tv_sec == other.modified.tv_sec && modified.tv_nsec == other.modified.tv_nsec
               && changed.tv_sec == other.changed.tv_sec && changed.tv_nsec == other.changed.tv_nsec;
    }
};

struct Entry {
    Identity identity;
    CappedFile file;
};

// Lookups need the mutex as well, since QCache::object changes the order of use.
struct Cache {
    QMutex mutex;
    QCache<QString, Entry> entries{read_cache::KeptBytes};
};

Cache& cache()
{
    static Cache instance;
    return instance;
}

// The later of the two times counts; one in the future gives a negative age, so such a file is not
// settled.
bool settled(const struct stat& status)
{
    const time_t now = std::time(nullptr);
    const time_t latest = std::max(status.st_mtim.tv_sec, status.st_ctim.tv_sec);
    return now - latest >= read_cache::SettledSeconds;
}

} // namespace

namespace read_cache {

std::optional<CappedFile> find(const QString& key, const struct stat& status)
{
    Cache& kept = cache();
    const QMutexLocker lock(&kept.mutex);
    const Entry* entry = kept.entries.object(key);
    if (entry == nullptr || !(entry->identity == Identity(status)))
        return std::nullopt;
    // Copied while the lock is held, because the cache owns the entry and a later insert may
    // delete it.
    return entry->file;
}

void keep(const QString& key, const struct stat& status, const CappedFile& file)
{
    // A text can be empty though the file is not, when it begins with a NUL; a cost of 1 makes
    // such entries count towards the limit too.
    const qint64 cost = qMax<qint64>(file.text.size(), 1);
    if (status.st_size <= 0 || !settled(status) || cost > KeptBytes)
        return;
    Cache& kept = cache();
    const QMutexLocker lock(&kept.mutex);
    kept.entries.insert(key, new Entry{Identity(status), file}, cost);
}

} // namespace read_cache
