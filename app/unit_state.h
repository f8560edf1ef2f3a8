#pragma once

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
    // Our own: the user has been told that a place could not be recorded in the journal.
    bool journalRefusalShown = false;
};
