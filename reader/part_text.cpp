// SPDX-License-Identifier: GPL-2.0-or-later
#include "reader/part_text.h"

#include "common/cp1251.h"
#include "reader/book_module.h"

#include <cstring>

namespace {

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Only "<", digits, ">" can be looked up in the index; anything else is searched in the text.
bool isDigitMarker(const QByteArray& marker)
{
    if (marker.size() < 2 || marker.front() != '<' || marker.back() != '>')
        return false;
    for (qsizetype i = 1; i + 1 < marker.size(); ++i) {
        if (!isDigit(marker[i]))
            return false;
    }
    return true;
}

constexpr qsizetype LineBreak = 2;  // the CR LF after a marker and before the next one

} // namespace

CappedFile readMaterialText(const QString& path)
{
    return readCapped(path, BookTextCap);
}

// Every occurrence of a digit marker starts at a "<" that is followed by the longest run of
// digits there and then ">", so looking at each "<" once finds all of them.
MarkerIndex::MarkerIndex(const QByteArray& text) : text_(text)
{
    const qsizetype n = text_.size();
    const char* bytes = text_.constData();
    for (qsizetype i = 0; i < n; ++i) {
        // memchr skips the text between markers many bytes at a time.
        const void* found = std::memchr(bytes + i, '<', std::size_t(n - i));
        if (found == nullptr)
            break;
        i = static_cast<const char*>(found) - bytes;
        qsizetype end = i + 1;
        while (end < n && isDigit(bytes[end]))
            ++end;
        if (end < n && bytes[end] == '>') {
            const QByteArray digits(bytes + i + 1, end - i - 1);
            if (!first_.contains(digits))
                first_.insert(digits, i);
        }
        i = end - 1;
    }
}

QList<qsizetype> firstOffsetsOfParts(const QByteArray& text, int last)
{
    QList<qsizetype> first(qMax(last + 1, 0), -1);
    const qsizetype n = text.size();
    const char* bytes = text.constData();
    for (qsizetype i = 0; i < n; ++i) {
        const void* found = std::memchr(bytes + i, '<', std::size_t(n - i));
        if (found == nullptr)
            break;
        i = static_cast<const char*>(found) - bytes;
        qsizetype end = i + 1;
        qint64 number = 0;
        for (; end < n && isDigit(bytes[end]); ++end) {
            if (number <= last)
                number = number * 10 + (bytes[end] - '0');
        }
        const qsizetype digits = end - i - 1;
        const bool written = digits == 1 || (digits > 1 && bytes[i + 1] != '0');  // as the number is
        if (end < n && bytes[end] == '>' && written && number <= last && first[number] < 0)
            first[number] = i;
        i = end - 1;
    }
    return first;
}

qsizetype MarkerIndex::firstOffset(const QString& marker) const
{
    const QByteArray bytes = toCp1251(marker);
    if (!isDigitMarker(bytes))
        return text_.indexOf(bytes);
    return first_.value(bytes.mid(1, bytes.size() - 2), -1);
}

qsizetype MarkerIndex::firstOffsetOfPart(int part) const
{
    return first_.value(QByteArray::number(part), -1);
}

QByteArray extractPart(const MarkerIndex& markers, qint64 fileSize, const QString& label, bool isLast,
                       const QString& nextLabel)
{
    if (label.isEmpty())
        return {};
    const QString marker = chapterMarker(label);
    const qsizetype own = markers.firstOffset(marker);
    if (own < 0)
        return {};
    const QByteArray& text = markers.text();
    const qint64 begin = qint64(own) + marker.size() + LineBreak;
    qint64 end = 0;
    if (isLast) {
        end = qMin<qint64>(fileSize, text.size());
    } else {
        const qsizetype next = markers.firstOffset(chapterMarker(nextLabel));
        if (next < 0)
            return {};
        end = qint64(next) - LineBreak;
    }
    if (begin >= end)
        return {};
    return text.mid(begin, end - begin);
}
