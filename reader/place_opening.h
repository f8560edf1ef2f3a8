// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

class QString;
class TGlOkno;

// How the chapter display treats a place opened step by step.
enum class OpeningKind {
    // Shown without a journal entry: a journal entry followed, or the part on screen shown again.
    Unrecorded,
    // A new place, recorded in the journal when its part is shown: a search result, a passage.
    Recorded,
    // A bookmark: recorded like a new place, under the bookmark's own flag.
    Bookmark,
    // A node of the contents tree: recorded, and the tree keeps the selection the user made.
    FromTree,
};

// Opening a place step by step: book tab, material, part, verse. Each step selects the entry and
// runs its change handler, while the cascade's flags keep the handlers from choosing a first
// entry of their own. The flags are set here and cleared when the opening ends, also when a step
// throws, so a failed opening never steers the user's next change of place.
class PlaceOpening final {
public:
    PlaceOpening(TGlOkno& window, OpeningKind kind);
    ~PlaceOpening();
    PlaceOpening(const PlaceOpening&) = delete;
    PlaceOpening& operator=(const PlaceOpening&) = delete;

    // Selects the book tab and fills the book's lists and tree.
    void openBook(int tab);
    // Selects the material and fills its part list.
    void openMaterial(int index);
    // Selects the part and shows it; -1 selects nothing, as a list lookup that failed does.
    void openPart(int index);
    // Shows the part the part list has selected.
    void showPart();
    // Selects the verse in the verse list and brings it to the top of the view, keeping the
    // parallel-passage list as it is.
    void openVerse(const QString& verse);

private:
    TGlOkno& window_;
    const OpeningKind kind_;
};
