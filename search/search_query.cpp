// SPDX-License-Identifier: GPL-2.0-or-later
#include "search/search_query.h"

#include "common/cp1251.h"
#include "common/text_case.h"

#include <utility>

namespace {

using ByteTable = std::array<std::uint8_t, 256>;

ByteTable identityTable()
{
    ByteTable table{};
    for (int b = 0; b < 256; ++b)
        table[b] = std::uint8_t(b);
    return table;
}

ByteTable makeLowerCaseTable()
{
    ByteTable table = identityTable();
    for (int b = 1; b < 256; ++b) {
        const QString character = fromCp1251(QByteArray(1, char(b)));
        const QByteArray lower = toCp1251(QString(lowerLetter(character[0])));
        table[b] = std::uint8_t(lower[0]);
    }
    return table;
}

// Rough share of each lower-case letter in Russian and in English prose, in tenths of a
// percent. Only the order matters: the query's rarest byte becomes its anchor, so fewer places
// in the text need a closer look. Capitals, absent here, count as rare.
constexpr std::pair<char16_t, int> letterShares[] = {
    {u' ', 170}, {u'о', 110}, {u'е', 85}, {u'а', 80}, {u'и', 74}, {u'н', 67}, {u'т', 63}, {u'с', 55},
    {u'р', 47}, {u'в', 45}, {u'л', 44}, {u'к', 35}, {u'м', 32}, {u'д', 30}, {u'п', 28}, {u'у', 26},
    {u'я', 20}, {u'ы', 19}, {u'ь', 17}, {u'г', 18}, {u'з', 16}, {u'б', 16}, {u'ч', 14}, {u'й', 12},
    {u'х', 10}, {u'ж', 9}, {u'ш', 7}, {u'ю', 6}, {u'ц', 5}, {u'щ', 4}, {u'э', 3}, {u'ф', 3},
    {u'ъ', 1}, {u'ё', 1},
    {u'e', 127}, {u't', 91}, {u'a', 82}, {u'o', 75}, {u'i', 70}, {u'n', 67}, {u's', 63}, {u'h', 61},
    {u'r', 60}, {u'd', 43}, {u'l', 40}, {u'c', 28}, {u'u', 28}, {u'm', 24}, {u'w', 24}, {u'f', 22},
    {u'g', 20}, {u'y', 20}, {u'p', 19}, {u'b', 15}, {u'v', 10}, {u'k', 8}, {u'j', 2}, {u'x', 2},
    {u'q', 1}, {u'z', 1},
    {u'0', 10}, {u'1', 10}, {u'2', 10}, {u'3', 10}, {u'4', 10}, {u'5', 10}, {u'6', 10}, {u'7', 10},
    {u'8', 10}, {u'9', 10}, {u',', 15}, {u'.', 10}, {u'\r', 7}, {u'\n', 7},
};

const ByteTable& byteShares()
{
    static const ByteTable table = [] {
        ByteTable shares{};
        for (const auto& [character, share] : letterShares)
            shares[std::uint8_t(toCp1251(QString(QChar(character)))[0])] = std::uint8_t(share);
        return shares;
    }();
    return table;
}

// The text bytes that fold to a pattern byte: one, or a letter in both cases.
QByteArray bytesFoldingTo(const ByteTable& fold, std::uint8_t folded)
{
    QByteArray bytes;
    for (int b = 0; b < 256; ++b) {
        if (fold[b] == folded)
            bytes.append(char(b));
    }
    return bytes;
}

} // namespace

bool isWordPunctuation(char c)
{
    switch (c) {
    case '!': case '"': case '\'': case '(': case ')': case ',': case '-':
    case '.': case ':': case ';': case '?': case '[': case ']':
        return true;
    default:
        return false;
    }
}

const ByteTable& lowerCaseTable()
{
    static const ByteTable table = makeLowerCaseTable();
    return table;
}

SearchQuery::SearchQuery(const QString& query, bool matchCase, bool wholeWords) : wholeWords_(wholeWords)
{
    static const ByteTable identity = identityTable();
    fold_ = matchCase ? &identity : &lowerCaseTable();

    pattern_ = toCp1251(query);
    if (pattern_.isEmpty() || fromCp1251(pattern_) != query)
        return;
    for (char& c : pattern_) {
        c = char(fold()[std::uint8_t(c)]);
        if (wholeWords && isWordPunctuation(c))
            return;
    }
    findsNothing_ = false;

    const ByteTable& shares = byteShares();
    std::uint8_t anchor = std::uint8_t(pattern_[0]);
    for (const char c : pattern_) {
        if (shares[std::uint8_t(c)] < shares[anchor])
            anchor = std::uint8_t(c);
    }
    anchorBytes_ = bytesFoldingTo(fold(), anchor);
    for (qsizetype i = 0; i < pattern_.size(); ++i) {
        if (std::uint8_t(pattern_[i]) == anchor)
            anchorIndexes_.append(i);
    }

    if (wholeWords || anchorIndexes_.size() != 1 || pattern_.size() < 2)
        return;
    // The second rarest byte, wherever it stands: a letter beside the anchor is often half of a
    // common pair ("gh" in "light"), one further away is seldom there by chance.
    const qsizetype at = anchorIndexes_.front();
    qsizetype second = at == 0 ? 1 : 0;
    for (qsizetype i = 0; i < pattern_.size(); ++i) {
        if (i != at && shares[std::uint8_t(pattern_[i])] < shares[std::uint8_t(pattern_[second])])
            second = i;
    }
    neighbourOffset_ = second - at;
    neighbourBytes_ = bytesFoldingTo(fold(), std::uint8_t(pattern_[second]));
}
