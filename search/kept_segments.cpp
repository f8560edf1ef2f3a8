// SPDX-License-Identifier: GPL-2.0-or-later
#include "search/kept_segments.h"

#include "common/read_cache.h"

#include <QCache>

namespace {

struct KeptSegments {
    QByteArray text;  // holds the bytes, so that no other text can take their place in memory
    int parts = 0;
    QList<PartSegment> segments;
};

// Mostly the texts the read cache keeps as well, so they cost no memory of their own.
QCache<QString, KeptSegments>& kept()
{
    static QCache<QString, KeptSegments> segments(read_cache::KeptBytes);
    return segments;
}

} // namespace

QList<PartSegment> keptPartSegments(const QString& path, const QByteArray& text, int parts)
{
    const KeptSegments* found = kept().object(path);
    if (found != nullptr && found->text.constData() == text.constData() && found->text.size() == text.size()
        && found->parts == parts)
        return found->segments;
    QList<PartSegment> segments = partSegments(text, parts);
    kept().insert(path, new KeptSegments{text, parts, segments}, qMax<qsizetype>(text.size(), 1));
    return segments;
}
