// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QString>
#include <QStringList>

// The places the program folder is chosen among at start.
struct ProgramFolderPlaces {
    QString currentDirectory;
    QString perUserLibrary;  // used, and created when missing, when nothing else applies
    QString sampleLibrary;   // the installed library that a new per-user library copies
};

// This installation's places: the current directory, the per-user library in the user's data
// folder and the sample library installed beside the program.
ProgramFolderPlaces installedPlaces();

// "tiveran" inside the user's data folder (~/.local/share/tiveran by default).
QString perUserLibraryFolder();

struct ProgramFolderChoice {
    QString folder;  // absolute
    QString notice;  // for the user before the window opens; empty when all went as expected
};

// The program folder for the command-line arguments (without the program's name): the one
// folder given; else the current directory when it holds a Books folder in any letter case;
// else the per-user library, copied from the sample library the first time. Without a sample
// the per-user library is made with empty module folders, the sample's settings and records
// built into the program, and the notice says so. Throws
// AppError with a message for the user when the folder does not exist or cannot be made.
ProgramFolderChoice chooseProgramFolder(const QStringList& arguments, const ProgramFolderPlaces& places);

// Chooses the program folder for this installation and makes it the current directory, so the
// window finds its data there; a notice is shown in the error box. On failure it shows the error
// box and returns false, with the current directory unchanged.
bool enterProgramFolder(const QStringList& arguments);

// The line the About box adds when the program folder is the per-user library, naming where it
// lives so the user can add modules there; empty for any other program folder.
QString perUserLibraryNote(const QString& programFolder);
