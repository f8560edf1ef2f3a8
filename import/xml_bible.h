#pragma once

#include "import/markup_renderer.h"
#include "import/progress.h"
#include "import/scripture.h"

#include <QString>

enum class XmlBibleFormat { Osis, Zefania };

// The form of the file by its root element. Throws AppError when the file cannot be opened, is
// not XML (the message gives the line and column) or is neither OSIS nor Zefania.
XmlBibleFormat detectXmlBible(const QString& path);

// Streams the file (no tree of it is ever built), with verses in the container form
// (<verse osisID="Gen.1.1">...</verse>) or the milestone form (<verse sID=.../> ... <verse eID=.../>).
// Progress is reported in kilobytes read. Malformed XML throws AppError with
// "path:line:column: what is wrong"; a file without a single verse throws as well.
ScriptureText readXmlBible(const QString& path, NotesMode notes, const ProgressCallback& progress);
