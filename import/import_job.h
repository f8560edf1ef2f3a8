// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "import/markup_renderer.h"

#include <QString>
#include <QStringList>
#include <QTextStream>

struct ImportOptions {
    QString programFolder;  // --to
    QString folderName;     // --name; empty: made from the source's name
    QString title;          // --title; empty: the source's own title
    NotesMode notes = NotesMode::Drop;
    bool replace = false;
    bool showProgress = false;  // a progress bar per module, for a terminal
};

// Converts each source in turn and reports what was written, the warnings and the CP1251
// substitutions; a source that fails is reported on `err` and the others still go ahead.
// Returns 0 when every source was converted, 1 otherwise.
int runImport(const QStringList& sources, const ImportOptions& options, QTextStream& out, QTextStream& err);

// The installed SWORD modules and what each would become. Returns 0.
int runList(QTextStream& out);
