// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "reader/part_text.h"

#include <QString>
#include <map>

class TGlOkno;
struct BiblePlace;

// The starts of Bible places as previews, at most `limit` characters each, for one operation:
// every material file is read once however many places fall in it. A place the installed Bibles
// lack or a text that cannot be read is said in the preview itself, never in an error box.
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

    const TGlOkno& window_;
    int limit_;
    std::map<QString, MaterialText> texts_;
};
