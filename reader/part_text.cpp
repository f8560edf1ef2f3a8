// SPDX-License-Identifier: GPL-2.0-or-later
#include "reader/part_text.h"

#include "common/cp1251.h"
#include "reader/book_module.h"

#include <cstring>
#include <optional>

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

namespace {

// Calls found(start, end) for each "<" + digits + ">" of a text, `start` at the "<" and `end` at
// the ">". Every occurrence starts at a "<" that is followed by the longest run of digits there
// and then ">", so looking at each "<" once finds all of them.
template<typename Found>
void forEachDigitMarker(const QByteArray& text, Found found)
{
    const qsizetype n = text.size();
    const char* bytes = text.constData();
    for (qsizetype i = 0; i < n; ++i) {
        // memchr skips the text between markers many bytes at a time.
        const void* at = std::memchr(bytes + i, '<', std::size_t(n - i));
        if (at == nullptr)
            break;
        i = static_cast<const char*>(at) - bytes;
        qsizetype end = i + 1;
        while (end < n && isDigit(bytes[end]))
            ++end;
        if (end < n && bytes[end] == '>')
            found(i, end);
        i = end - 1;
    }
}

// The number of a marker's digits when they are written as the number is (no leading zero, at
// most nine digits), else none.
std::optional<int> writtenNumber(QByteArrayView digits)
{
    const bool written = digits.size() == 1 || (digits.size() > 1 && digits.front() != '0');
    if (!written || digits.size() > 9)
        return std::nullopt;
    int number = 0;  // at most nine digits: no overflow
    for (const char digit : digits)
        number = number * 10 + (digit - '0');
    return number;
}

} // namespace

MarkerIndex::MarkerIndex(const QByteArray& text) : text_(text)
{
    forEachDigitMarker(text_, [this](qsizetype start, qsizetype end) {
        const QByteArrayView digits = QByteArrayView(text_).sliced(start + 1, end - start - 1);
        if (const std::optional<int> number = writtenNumber(digits); number && *number <= MaxPartNumber) {
            if (*number >= byNumber_.size())
                byNumber_.resize(*number + 1, -1);
            if (byNumber_[*number] < 0)
                byNumber_[*number] = start;
        } else if (const QByteArray written = digits.toByteArray(); !others_.contains(written)) {
            others_.insert(written, start);
        }
    });
}

QList<qsizetype> firstOffsetsOfParts(const QByteArray& text, int last)
{
    QList<qsizetype> first(qMax(last + 1, 0), -1);
    forEachDigitMarker(text, [&](qsizetype start, qsizetype end) {
        const std::optional<int> number = writtenNumber(QByteArrayView(text).sliced(start + 1, end - start - 1));
        if (number && *number <= last && first[*number] < 0)
            first[*number] = start;
    });
    return first;
}

qsizetype MarkerIndex::firstOffset(const QString& marker) const
{
    const QByteArray bytes = toCp1251(marker);
    if (!isDigitMarker(bytes))
        return text_.indexOf(bytes);
    const QByteArrayView digits = QByteArrayView(bytes).sliced(1, bytes.size() - 2);
    if (const std::optional<int> number = writtenNumber(digits); number && *number <= MaxPartNumber)
        return *number < byNumber_.size() ? byNumber_[*number] : -1;
    return others_.value(digits.toByteArray(), -1);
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
