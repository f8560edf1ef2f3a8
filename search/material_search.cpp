// SPDX-License-Identifier: GPL-2.0-or-later
#include "search/material_search.h"

#include "common/cp1251.h"
#include "reader/book_module.h"
#include "reader/part_text.h"
#include "search/anchor_scan.h"
#include "search/result_line.h"
#include "search/search_query.h"

#include <cstring>

namespace {

// The end of the last part's text. A line break that ends the text is no part of its last
// line; any other last character is, so a verse at the very end of a file keeps its last letter.
qsizetype textEnd(const QByteArray& text)
{
    const qsizetype n = text.size();
    if (n == 0)
        return 0;
    const char last = text[n - 1];
    const bool crlf = n >= 2 && text[n - 2] == '\r' && last == '\n';
    return (last == '\r' || last == '\n') && !crlf ? n - 1 : n;
}

// Looks for the query in one segment, whose lines end at CR LF (a lone CR or LF is part of the
// line). Only the places where an anchor byte stands are compared, outward from that byte; the
// rest of the text is skimmed sixteen bytes at a time.
class SegmentSearch final {
public:
    SegmentSearch(const QByteArray& text, const PartSegment& segment, const SearchQuery& query)
        : t_(text.constData()), begin_(segment.begin), end_(segment.end), query_(query),
          fold_(query.fold().data()), pattern_(query.pattern().constData()), length_(query.pattern().size())
    {
    }

    // Calls found(lineBegin, lineEnd, matchBegin, matchEnd) for each line that holds the query,
    // in text order.
    template<typename Found>
    void run(Found found)
    {
        const AnchorScan anchors(t_, end_, query_.anchorBytes(), query_.neighbourBytes(), query_.neighbourOffset());
        qsizetype from = begin_;
        qsizetype lineStart = begin_;
        while (from < end_) {
            const qsizetype candidate = anchors.next(from);
            if (candidate >= end_)
                return;
            qsizetype matchBegin = 0;
            qsizetype matchEnd = 0;
            if (matchesAt(candidate, matchBegin, matchEnd)) {
                const qsizetype lineEnd = endOfLine(candidate);
                found(startOfLine(candidate, lineStart), lineEnd, matchBegin, matchEnd);
                from = lineEnd + 2;
                lineStart = from;
            } else {
                from = candidate + 1;
            }
        }
    }

private:
    // At p the line goes on no further: the segment ends or a CR LF stands there.
    bool atLineEnd(qsizetype p) const
    {
        return p >= end_ || (t_[p] == '\r' && p + 1 < end_ && t_[p + 1] == '\n');
    }
    bool atLineStart(qsizetype p) const
    {
        return p <= begin_ || (t_[p - 1] == '\n' && p - 2 >= begin_ && t_[p - 2] == '\r');
    }

    qsizetype endOfLine(qsizetype p) const
    {
        while (!atLineEnd(p)) {
            const void* cr = std::memchr(t_ + p, '\r', size_t(end_ - p));
            if (!cr)
                return end_;
            p = static_cast<const char*>(cr) - t_;
            if (!atLineEnd(p))
                ++p;
        }
        return p;
    }
    // `known` is a line start at or before p.
    qsizetype startOfLine(qsizetype p, qsizetype known) const
    {
        while (!atLineStart(p)) {
            const void* lf = memrchr(t_ + known, '\n', size_t(p - known));
            if (!lf)
                return known;
            const qsizetype after = static_cast<const char*>(lf) - t_ + 1;
            p = atLineStart(after) ? after : after - 1;
        }
        return p;
    }

    bool same(qsizetype p, qsizetype i) const { return fold_[std::uint8_t(t_[p])] == std::uint8_t(pattern_[i]); }
    bool skipsForward(qsizetype p) const { return query_.wholeWords() && !atLineEnd(p) && isWordPunctuation(t_[p]); }
    bool skipsBackward(qsizetype p) const
    {
        return query_.wholeWords() && !atLineStart(p) && isWordPunctuation(t_[p - 1]);
    }

    // Whether the query stands in the line with one of its anchor indexes at p. For whole words
    // the line's punctuation is passed over, as if removed, and the query must be bounded by
    // spaces or the line's ends.
    bool matchesAt(qsizetype p, qsizetype& matchBegin, qsizetype& matchEnd) const
    {
        if (atLineEnd(p) || atLineStart(p + 1))
            return false;  // p is inside a CR LF
        for (const qsizetype index : query_.anchorIndexes()) {
            if (matchesAround(p, index, matchBegin, matchEnd))
                return true;
        }
        return false;
    }

    bool matchesAround(qsizetype p, qsizetype index, qsizetype& matchBegin, qsizetype& matchEnd) const
    {
        qsizetype after = p + 1;
        for (qsizetype i = index + 1; i < length_; ++i, ++after) {
            while (skipsForward(after))
                ++after;
            if (atLineEnd(after) || !same(after, i))
                return false;
        }
        qsizetype before = p;
        for (qsizetype i = index - 1; i >= 0; --i) {
            while (skipsBackward(before))
                --before;
            if (atLineStart(before) || !same(--before, i))
                return false;
        }
        matchBegin = before;
        matchEnd = after;
        if (!query_.wholeWords())
            return true;
        while (skipsForward(after))
            ++after;
        while (skipsBackward(before))
            --before;
        return (atLineEnd(after) || t_[after] == ' ') && (atLineStart(before) || t_[before - 1] == ' ');
    }

    const char* t_;
    qsizetype begin_;
    qsizetype end_;
    const SearchQuery& query_;
    const std::uint8_t* fold_;
    const char* pattern_;
    qsizetype length_;
};

} // namespace

QList<PartSegment> partSegments(const QByteArray& text, int parts)
{
    QList<PartSegment> segments;
    const int last = qMin(parts, MaxPartNumber);
    if (last < 0)
        return segments;
    const QList<qsizetype> first = firstOffsetsOfParts(text, last + 1);
    for (int part = 0; part <= last; ++part) {
        const qsizetype own = first[part];
        const qsizetype next = first[part + 1];
        if (own >= 0 && next > own)
            segments.append({part, own, next});
        else if (own >= 0 && next < 0 && part == last)
            segments.append({part, own, textEnd(text)});
    }
    return segments;
}

MaterialResults SearchMaterial(const QByteArray& text, const QString& name, const SearchQuery& query, int parts)
{
    if (query.findsNothing())
        return {};
    return SearchMaterial(text, partSegments(text, parts), name, query);
}

MaterialResults SearchMaterial(const QByteArray& text, const QList<PartSegment>& segments, const QString& name,
                               const SearchQuery& query)
{
    MaterialResults results;
    if (query.findsNothing())
        return results;
    const QByteArray nameBytes = toCp1251(name);
    for (const PartSegment& segment : segments) {
        SegmentSearch(text, segment, query).run([&](qsizetype lineBegin, qsizetype lineEnd, qsizetype matchBegin,
                                                    qsizetype matchEnd) {
            appendResultLine(results.block, nameBytes, segment.part,
                             QByteArrayView(text).sliced(lineBegin, lineEnd - lineBegin));
            results.hits.append({segment.part, lineBegin, lineEnd, matchBegin, matchEnd});
            ++results.count;
        });
    }
    return results;
}
