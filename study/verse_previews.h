// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "reader/part_text.h"
#include "study/study_window.h"

#include <QHash>
#include <QString>
#include <map>
#include <optional>

class TGlOkno;
struct BiblePlace;

// The starts of Bible places as previews, at most `limit` characters each, for one operation:
// the Bible is found once and every material file and chapter read once, however many places
// fall in them. A place the installed Bibles lack or a text that cannot be read is said in the
// preview itself, never in an error box.
class VersePreviews final {
public:
    VersePreviews(const TGlOkno& window, int limit);
    QString of(const BiblePlace& place);

private:
    struct MaterialText {
        MarkerIndex markers;
        qint64 size;
    };
    const MaterialText& materialText(const QString& path);
    // None when the Bible lacks the chapter.
    const std::optional<QString>& chapterText(const BiblePlace& place);

    const TGlOkno& window_;
    int limit_;
    std::optional<std::optional<CanonicalBible>> bible_;  // outer: not looked for yet
    std::map<QString, MaterialText> texts_;
    QHash<QString, std::optional<QString>> chapters_;  // "book code:chapter"
};
