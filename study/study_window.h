// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "common/ini_file.h"

#include <QPoint>
#include <QString>
#include <QStringList>
#include <optional>

class RichTextView;
class TGlOkno;
struct BiblePlace;

// Opens a part of a material of the book module on tab `tab` with the verse (when given and
// the part has it) at the top, as following a parallel passage does: the lists and the tree show
// it and the journal gets its entry.
void openPlace(TGlOkno& window, int tab, int material, const QString& part, const QString& verse);

// A reference link of `view` followed, by a click or from the list of links: the place opened as
// above, or where the installed Bibles lack it a line saying so at `position` of the viewport.
void followReferenceLink(TGlOkno& window, RichTextView* view, const BiblePlace& place, QPoint position);

// The reference box completes the material names of the module on screen before the book names.
void offerMaterialNames(TGlOkno& window);

// The book module on screen when it is a canonical Bible, else the first canonical one; none when
// no canonical Bible is installed.
struct CanonicalBible {
    int tab = -1;
    QString folder;
    IniFile descriptor;
};
std::optional<CanonicalBible> canonicalBible(const TGlOkno& window);

// Where a Bible place lies among the book modules: in the canonical Bible above.
struct BibleLocation {
    int tab = -1;
    QString folder;
    int material = -1;
    QString part;
    QStringList parts;  // the material's part labels
};
// None when no canonical Bible is installed or that one lacks the book or the chapter.
std::optional<BibleLocation> locateBiblePlace(const TGlOkno& window, const BiblePlace& place);
std::optional<BibleLocation> locateInBible(const CanonicalBible& bible, const BiblePlace& place);
// What a link to a place the installed Bibles lack says when followed or previewed.
QString missingPlaceText();
