// SPDX-License-Identifier: GPL-2.0-or-later
#include "study/verse_previews.h"

#include "app/main_window.h"
#include "common/app_error.h"
#include "common/cp1251.h"
#include "reader/book_module.h"
#include "study/reference_finder.h"
#include "study/verse_text.h"

// Builds previews of Bible places from the installed module, keeping what it has read for the
// object's lifetime. A call to of() goes through chapterText, which finds the place in the Bible
// and has materialText load the file, and versePreview then cuts the verse out. The two caches are
// filled on the way, so the window passed in must outlive the object.
VersePreviews::VersePreviews(const TGlOkno& window, int limit) : window_(window), limit_(limit)
{
}

QString VersePreviews::of(const BiblePlace& place)
{
    try {
        const std::optional<QString>& chapter = chapterText(place);
        if (!chapter)
            return missingPlaceText();
        return versePreview(*chapter, place.verse, limit_);
    } catch (const AppError& error) {
        return error.message();
    }
}

// The reference points into the hash, where a later insert may move entries, so use it before
// asking for another chapter.
const std::optional<QString>& VersePreviews::chapterText(const BiblePlace& place)
{
    const QString key = place.bookCode + u':' + QString::number(place.chapter);
    const auto known = chapters_.constFind(key);
    if (known != chapters_.constEnd())
        return *known;
    // An empty inner value means the search ran and found nothing; it is not repeated for the next
    // place.
    if (!bible_)
        bible_ = canonicalBible(window_);
    const std::optional<BibleLocation> location = *bible_ ? locateInBible(**bible_, place) : std::nullopt;
    // A missing chapter is stored too, so it is looked up only once.
    if (!location)
        return *chapters_.insert(key, std::nullopt);
    const MaterialText& file =
        materialText(materialTextPath(window_.state.ProgramFolder, location->folder, location->material));
    const qsizetype index = location->parts.indexOf(location->part);
    const bool isLast = index == location->parts.size() - 1;
    const QByteArray part = extractPart(file.markers, file.size, location->part, isLast,
                                        isLast ? QString() : location->parts[index + 1]);
    return *chapters_.insert(key, fromCp1251(part));
}

const VersePreviews::MaterialText& VersePreviews::materialText(const QString& path)
{
    const auto known = texts_.find(path);
    if (known != texts_.end())
        return known->second;
    const CappedFile file = readMaterialText(path);
    // References into a std::map stay valid when more files are added.
    return texts_.emplace(path, MaterialText{MarkerIndex(file.text), file.size}).first->second;
}
