// SPDX-License-Identifier: GPL-2.0-or-later
#include "study/verse_previews.h"

#include "app/main_window.h"
#include "common/app_error.h"
#include "common/cp1251.h"
#include "reader/book_module.h"
#include "study/reference_finder.h"
#include "study/study_window.h"
#include "study/verse_text.h"

VersePreviews::VersePreviews(const TGlOkno& window, int limit) : window_(window), limit_(limit)
{
}

QString VersePreviews::of(const BiblePlace& place)
{
    try {
        const std::optional<BibleLocation> location = locateBiblePlace(window_, place);
        if (!location)
            return QStringLiteral("Этого места нет в установленных Библиях.");
        const MaterialText& file =
            materialText(materialTextPath(window_.state.ProgramFolder, location->folder, location->material));
        const qsizetype index = location->parts.indexOf(location->part);
        const bool isLast = index == location->parts.size() - 1;
        const QByteArray part = extractPart(file.markers, file.size, location->part, isLast,
                                            isLast ? QString() : location->parts[index + 1]);
        return versePreview(fromCp1251(part), place.verse, limit_);
    } catch (const AppError& error) {
        return error.message();
    }
}

const VersePreviews::MaterialText& VersePreviews::materialText(const QString& path)
{
    const auto known = texts_.find(path);
    if (known != texts_.end())
        return known->second;
    const CappedFile file = readMaterialText(path);
    return texts_.emplace(path, MaterialText{MarkerIndex(file.text), file.size}).first->second;
}
