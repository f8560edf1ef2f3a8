// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "import/book_shelf.h"
#include "import/markup_renderer.h"
#include "import/progress.h"
#include "import/scripture.h"

#include <QString>
#include <memory>

enum class XmlBibleFormat { Osis, Zefania };

// The form of the file by its root element. Throws AppError when the file cannot be opened, is
// not XML (the message gives the line and column) or is neither OSIS nor Zefania.
XmlBibleFormat detectXmlBible(const QString& path);

// Streams the file (no tree of it is ever built), with verses in the container form
// (<verse osisID="Gen.1.1">...</verse>) or the milestone form (<verse sID=.../> ... <verse eID=.../>).
// Progress is reported in kilobytes read. Malformed XML throws AppError with
// "path:line:column: what is wrong"; a file without a single verse throws as well. The books
// go onto a shelf in a new folder made from `shelfFolderTemplate` (as QTemporaryDir takes it),
// so that only the book being read is in memory.
struct XmlBible {
    SourceFacts facts;
    std::unique_ptr<SpilledShelf> shelf;
};
XmlBible readXmlBible(const QString& path, NotesMode notes, const QString& shelfFolderTemplate, const ProgressCallback& progress);
