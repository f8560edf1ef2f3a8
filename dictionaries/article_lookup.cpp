// SPDX-License-Identifier: GPL-2.0-or-later
#include "dictionaries/article_lookup.h"

#include "common/cp1251.h"
#include "common/file_text.h"

namespace {

bool isBreak(char c)
{
    return c == '\r' || c == '\n';
}

bool startsLine(const QByteArray& text, qsizetype position)
{
    return position == 0 || isBreak(text[position - 1]);
}

bool endsLine(const QByteArray& text, qsizetype position)
{
    return position == text.size() || isBreak(text[position]);
}

// Every "#" is a candidate: in an article file they are few, so hopping from one to the next
// beats a general substring search.
qsizetype occurrence(const QByteArray& text, const QByteArray& marker, qsizetype from)
{
    const QByteArrayView rest = QByteArrayView(marker).sliced(1);
    for (qsizetype at = text.indexOf('#', from); at >= 0; at = text.indexOf('#', at + 1)) {
        if (QByteArrayView(text).sliced(at + 1).startsWith(rest))
            return at;
    }
    return -1;
}

struct Marker {
    qsizetype position = -1;
    bool ownLine = false;
};

Marker findMarker(const QByteArray& text, const QString& headword, qsizetype from)
{
    const QByteArray marker = '#' + toCp1251(headword);
    const qsizetype first = occurrence(text, marker, from);
    for (qsizetype at = first; at >= 0; at = occurrence(text, marker, at + 1)) {
        if (startsLine(text, at) && endsLine(text, at + marker.size()))
            return {at, true};
    }
    return {first, false};
}

// The line break in front of a marker on its own line, whichever form it has.
qsizetype breakBefore(const QByteArray& text, qsizetype position)
{
    if (position >= 2 && text[position - 2] == '\r' && text[position - 1] == '\n')
        return 2;
    return position >= 1 && isBreak(text[position - 1]) ? 1 : 0;
}

qsizetype nextHashLine(const QByteArray& text, qsizetype from)
{
    for (qsizetype at = text.indexOf('#', from); at >= 0; at = text.indexOf('#', at + 1)) {
        if (startsLine(text, at))
            return at;
    }
    return -1;
}

} // namespace

QByteArray readArticleText(const QString& path)
{
    return readCapped(path, ArticlesCap).text;
}

std::optional<QString> findArticle(const QByteArray& text, const QString& headword,
                                   const std::optional<QString>& nextHeadword)
{
    const Marker own = findMarker(text, headword, 0);
    if (own.position < 0)
        return std::nullopt;
    const qsizetype begin = own.position + 1;
    const qsizetype afterOwn = begin + headword.size();

    qsizetype end = text.size();
    if (nextHeadword) {
        const Marker next = findMarker(text, *nextHeadword, afterOwn);
        if (next.position >= 0) {
            // A marker found inside a line keeps the old rule of two characters in front of it.
            end = next.position - (next.ownLine ? breakBefore(text, next.position) : 2);
        } else if (const qsizetype hash = nextHashLine(text, afterOwn); hash >= 0) {
            end = hash - breakBefore(text, hash);
        }
    }
    return fromCp1251(text.mid(begin, qMax<qsizetype>(end - begin, 0)));
}
