// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QString>
#include <optional>

struct BookDescriptor;

// Where the second translation shows the part on screen in the first: the material and part to
// cut from its text file, with what the extraction needs to know of the part list.
struct SecondPlace {
    int material = 0;
    QString label;
    bool isLast = false;
    QString nextLabel;

    bool operator==(const SecondPlace&) const = default;
};

// Two canonical Bibles meet at the same book code and chapter; any other pair, and a material
// without a book code, at the same material index and part label. None when the second module
// lacks that material or part, or when its part count is no whole number: the second view is
// only a companion, so a broken second module leaves it empty rather than raising an error.
std::optional<SecondPlace> secondPlace(const BookDescriptor& first, int material, const QString& label,
                                       const BookDescriptor& second);
