// SPDX-License-Identifier: GPL-2.0-or-later
#include "compare/second_place.h"

#include "common/app_error.h"
#include "reader/book_module.h"

namespace {

// Finds the counterpart of the part on screen in two steps: the material, by code or by index,
// then the part, by its label in that material's list. A step that finds nothing ends the search
// without a place.
int materialOfCode(const BookDescriptor& book, const QString& code)
{
    for (qsizetype i = 0; i < book.materials.size(); ++i) {
        if (book.materials[i].number == code)
            return int(i);
    }
    return -1;
}

} // namespace

std::optional<SecondPlace> secondPlace(const BookDescriptor& first, int material, const QString& label,
                                       const BookDescriptor& second)
{
    if (material < 0 || material >= first.materials.size() || label.isEmpty())
        return std::nullopt;
    const QString& code = first.materials[material].number;
    const bool byCode = first.canonicalBible && second.canonicalBible && !code.isEmpty();
    // A code the second Bible lacks gives -1 and so no place; the index is not tried instead,
    // since it could name a different book.
    const int target = byCode ? materialOfCode(second, code) : material;
    if (target < 0 || target >= second.materials.size())
        return std::nullopt;

    QStringList labels;
    try {
        labels = partLabels(second.materials[target]);
    } catch (const AppError&) {
        return std::nullopt;
    }
    const qsizetype part = labels.indexOf(label);
    if (part < 0)
        return std::nullopt;
    const bool isLast = part == labels.size() - 1;
    // With labels 1, 2, 3, label 2 gives nextLabel 3, while label 3 gives isLast and an empty
    // nextLabel.
    return SecondPlace{target, label, isLast, isLast ? QString() : labels[part + 1]};
}
