// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "modules/module_catalog.h"

#include <QHash>
#include <QString>

// What several subsystems share between events: where the data lives, which modules are
// discovered and in use, and the four flags that steer the selection cascade.
struct UnitState {
    QString ProgramFolder;

    QString DictionaryFolders;
    QString CommentaryFolders;
    QString BookFolders;

    QString CurrentDictionary;
    QString CurrentCommentary;
    QString CurrentBook;

    // The cascade's flags. A book tab selects its first material, a material its first part, and
    // a part is shown with a journal entry; the flags hold parts of that back.
    //
    // JumpPending: a place is being opened step by step, or the part on screen is shown again.
    //   Set by PlaceOpening (reader/place_opening.h) and only there: for the whole opening of a
    //   journal entry, the commentary tab and the settings dialog's OK, and up to the part's
    //   display for a search result or a parallel passage. Read by PerKnigChange and
    //   SpisMatKnigChange (no first entry is selected) and by SpisCHasMatChange (no journal
    //   entry). Cleared by SpisCHasMatChange when it skips the entry, and by PlaceOpening when
    //   the opening ends, also by an error.
    // TreeJump: the contents tree chose the place, so the tree's selection stays where it is.
    //   Set by PlaceOpening for a tree node. Read and cleared by whichever of SpisMatKnigChange
    //   and SpisCHasMatChange runs first; cleared by PlaceOpening when the opening ends.
    // BookmarkJump: a bookmark is being opened. Set by PlaceOpening for a bookmark. Read by
    //   PerKnigChange and SpisMatKnigChange (no first entry is selected). Cleared by
    //   PlaceOpening when the opening ends.
    // ParallelJump: a followed passage chose the verse, so the passage list is kept. Set by
    //   PlaceOpening::openVerse. Read and cleared by SpisStihChange; cleared by PlaceOpening
    //   when the opening ends.
    bool JumpPending = false;
    bool TreeJump = false;
    bool BookmarkJump = false;
    bool ParallelJump = false;

    // Our own: the journal could not be read at start-up, so no entry is added to it this run.
    bool journalUnreadable = false;
    // Our own: the user has been told that a place could not be recorded in the journal.
    bool journalRefusalShown = false;
    // Our own: the titles each discovery read, by kind folder, kept only while start-up runs, so
    // opening the first modules does not read every descriptor a second time.
    QHash<QString, DiscoveredTitles> startupTitles;
};
