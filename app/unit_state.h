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

    bool JumpPending = false;
    bool TreeJump = false;
    bool BookmarkJump = false;
    bool ParallelJump = false;

    // Our own: the journal could not be read at start-up, so no entry is added to it this run.
    bool journalUnreadable = false;
    // Our own: the titles each discovery read, by kind folder, kept only while start-up runs, so
    // opening the first modules does not read every descriptor a second time.
    QHash<QString, DiscoveredTitles> startupTitles;
};
