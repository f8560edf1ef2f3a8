// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QString>
#include <QStringList>
#include <vector>

// Search as you type over a fixed word list. The folded first letter of every headword is kept
// side by side when the list loads, so a keystroke passes over them and compares whole
// headwords only where the first letter agrees.
class TypeAheadIndex final {
public:
    TypeAheadIndex() = default;
    explicit TypeAheadIndex(const QStringList& headwords);

    // The first headword in list order that begins with `typed`, ignoring the case of Latin and
    // Cyrillic letters, or -1. An empty text matches the first headword.
    qsizetype firstStartingWith(const QString& typed) const;

private:
    QStringList headwords_;               // shares the loaded list's data
    std::vector<char16_t> firstLetters_;  // folded; 0 for an empty headword
};
