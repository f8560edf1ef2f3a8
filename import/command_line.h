// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "import/import_job.h"

#include <QString>
#include <QStringList>

struct CommandLine {
    enum class Mode { Help, List, Import };
    Mode mode = Mode::Import;
    QStringList sources;
    ImportOptions options;
};

// The arguments after the program's name. A wrong command line throws AppError with a message
// for the user; options may be given as "--to FOLDER" or "--to=FOLDER", and "--" ends them.
CommandLine parseCommandLine(const QStringList& arguments);

// The manual page shown by --help.
QString helpText();
