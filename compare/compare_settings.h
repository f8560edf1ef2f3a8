// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QString>

class IniFile;

// The section of Tiveran.ini that remembers the second translation.
namespace CompareKey {
inline const QString Section = QStringLiteral("SecondTranslation");
inline const QString Visible = QStringLiteral("Visible");
inline const QString Title = QStringLiteral("Title");
inline const QString Share = QStringLiteral("Share");
} // namespace CompareKey

// The book view's share of the width, in percent, while the second view is shown.
inline constexpr int MinimumShare = 10;
inline constexpr int MaximumShare = 90;
inline constexpr int DefaultShare = 50;

struct CompareState {
    bool visible = false;
    QString title;  // the second module's title
    int share = DefaultShare;

    bool operator==(const CompareState&) const = default;
};

// A file without the section, or with values we did not write, reads as the defaults key by
// key: a share that is no whole number is the default one, one out of range is brought inside.
CompareState readCompareState(const IniFile& file);
