// SPDX-License-Identifier: GPL-2.0-or-later
#include "dictionaries/type_ahead.h"

#include "common/text_case.h"

#include <array>

namespace {

// lowerLetter by table over the range that holds every letter it changes, for the inner loop.
constexpr char16_t FoldedRange = 0x0500;

// Filled on the first call; later calls return the same static table.
const std::array<char16_t, FoldedRange>& foldTable()
{
    static const std::array<char16_t, FoldedRange> table = [] {
        std::array<char16_t, FoldedRange> lower{};
        for (char16_t u = 0; u < FoldedRange; ++u)
            lower[u] = lowerLetter(QChar(u)).unicode();
        return lower;
    }();
    return table;
}

// Units from FoldedRange up would index past the table, so they come back unchanged.
inline char16_t folded(const std::array<char16_t, FoldedRange>& table, char16_t c)
{
    return c < FoldedRange ? table[c] : c;
}

} // namespace

TypeAheadIndex::TypeAheadIndex(const QStringList& headwords) : headwords_(headwords)
{
    const auto& table = foldTable();
    firstLetters_.reserve(std::size_t(headwords.size()));
    // An empty headword still gets an entry, which keeps firstLetters_[i] in step with
    // headwords_[i].
    for (const QString& headword : headwords)
        firstLetters_.push_back(headword.isEmpty() ? u'\0' : folded(table, headword.front().unicode()));
}

qsizetype TypeAheadIndex::firstStartingWith(const QString& typed) const
{
    const qsizetype words = headwords_.size();
    const qsizetype length = typed.size();
    // Must come before prefix[0] is read below, which needs at least one character.
    if (length == 0)
        return words > 0 ? 0 : -1;
    const auto& table = foldTable();
    const QChar* prefix = typed.constData();
    const char16_t first = folded(table, prefix[0].unicode());
    for (qsizetype i = 0; i < words; ++i) {
        if (firstLetters_[std::size_t(i)] != first)
            continue;
        const QString& headword = headwords_[i];
        // Keeps word[k] inside the headword, and rejects an empty headword whose stored 0 equals a
        // typed NUL.
        if (headword.size() < length)
            continue;
        const QChar* word = headword.constData();
        // Letter 0 already agreed through firstLetters_. Typing "АВ" against "Авраам" compares
        // only k = 1; k then reaches length 2 and the row is returned.
        qsizetype k = 1;
        while (k < length && folded(table, word[k].unicode()) == folded(table, prefix[k].unicode()))
            ++k;
        if (k == length)
            return i;
    }
    return -1;
}
