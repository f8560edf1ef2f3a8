// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <array>
#include <cstdint>

// ! " ' ( ) , - . : ; ? [ ] and nothing else: guillemets and the long dash are not among them.
bool isWordPunctuation(char c);

// CP1251 lower case of Latin and Cyrillic letters, one byte to one byte.
const std::array<std::uint8_t, 256>& lowerCaseTable();

// A query prepared once for a whole search: its bytes in the code page of the texts (lower-cased
// when letter case does not count) and the byte by which candidate places are found.
class SearchQuery final {
public:
    SearchQuery(const QString& query, bool matchCase, bool wholeWords);

    // True for a query that no line can match: empty, holding a character the code page lacks,
    // or, for whole words, holding word punctuation (it is removed from the lines, not the query).
    bool findsNothing() const { return findsNothing_; }
    bool wholeWords() const { return wholeWords_; }
    const QByteArray& pattern() const { return pattern_; }
    // Identity when letter case counts, else the lower-case table.
    const std::array<std::uint8_t, 256>& fold() const { return *fold_; }

    // The text bytes that fold to the anchor byte of the pattern (one or two of them) and the
    // indexes in the pattern where the anchor stands. Every match holds one of these bytes at
    // one of these indexes, so only their places in a text need a closer look.
    const QByteArray& anchorBytes() const { return anchorBytes_; }
    const QList<qsizetype>& anchorIndexes() const { return anchorIndexes_; }

    // For a query searched without whole words whose anchor stands in it once: the text bytes
    // that fold to the pattern's second rarest byte, and where that byte stands from the anchor
    // (never 0). A match holds one of them there as well, so a place without one needs no closer
    // look. Empty otherwise: with whole words, punctuation may stand between the two in the text.
    const QByteArray& neighbourBytes() const { return neighbourBytes_; }
    qsizetype neighbourOffset() const { return neighbourOffset_; }

private:
    QByteArray pattern_;
    const std::array<std::uint8_t, 256>* fold_ = nullptr;
    bool wholeWords_ = false;
    bool findsNothing_ = true;
    QByteArray anchorBytes_;
    QList<qsizetype> anchorIndexes_;
    QByteArray neighbourBytes_;
    qsizetype neighbourOffset_ = 0;
};
