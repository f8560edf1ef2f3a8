// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "import/markup_renderer.h"
#include "import/progress.h"
#include "import/scripture.h"

#include <QList>
#include <QString>
#include <memory>
#include <optional>

namespace sword {
class SWMgr;
class SWModule;
}

enum class SwordKind { Bible, Commentary, Dictionary, Other };

struct SwordModuleInfo {
    QString name;
    QString description;
    QString abbreviation;
    QString language;
    QString versification;
    QString typeName;  // as libsword names it: "Biblical Texts", "Generic Books", ...
    SwordKind kind = SwordKind::Other;
};

// The SWORD modules that libsword finds (SWORD_PATH, ~/.sword, /usr/share/sword), read entry by
// entry. A module whose configuration names the wrong index format (a 4-byte index driver for a
// module written with 2-byte entry sizes, or the other way round) is opened with the driver that
// its index files fit.
class SwordLibrary final {
public:
    SwordLibrary();
    ~SwordLibrary();
    SwordLibrary(const SwordLibrary&) = delete;
    SwordLibrary& operator=(const SwordLibrary&) = delete;

    QList<SwordModuleInfo> modules() const;
    // By its exact name, else ignoring case.
    std::optional<SwordModuleInfo> find(const QString& name) const;
    // A Bible with text in books outside the 66 (read from the first verse of each such book).
    bool hasBooksOutsideCanon(const QString& name) const;

    ScriptureText readBible(const QString& name, NotesMode notes, const ProgressCallback& progress) const;
    CommentaryText readCommentary(const QString& name, NotesMode notes, const ProgressCallback& progress) const;
    DictionaryText readDictionary(const QString& name, NotesMode notes, const ProgressCallback& progress) const;

private:
    sword::SWModule* module(const QString& name) const;
    // The module, or AppError "no SWORD module named ... is installed".
    sword::SWModule* installedModule(const QString& name) const;

    std::unique_ptr<sword::SWMgr> manager_;
};

// The About text of a module configuration in lines: "\par" breaks a line, "\uN?" is a
// character, other RTF control words and the braces of groups are dropped.
QStringList aboutLines(const QString& about);
