// SPDX-License-Identifier: GPL-2.0-or-later
#include "import/import_job.h"

#include "common/app_error.h"
#include "common/ini_file.h"
#include "common/paths.h"
#include "import/module_composer.h"
#include "import/module_install.h"
#include "import/sword_library.h"
#include "import/transliteration.h"
#include "import/xml_bible.h"
#include "modules/kind_folders.h"

#include <QDir>
#include <QFileInfo>
#include <memory>

namespace {

QString shown(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

// Another module of the same kind with the same title: the program would open only the first
// of the two from either tab.
QStringList sameTitleWarnings(const QString& programFolder, const ComposedModule& module)
{
    QStringList warnings;
    const QDir folder(resolvePath(programFolder + module.kindFolder));
    // A kind folder that does not exist yet lists no entries, so a first import gives no warnings
    // here.
    for (const QString& entry : folder.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        // The module's own folder is passed over, whatever its case, so replacing a module does
        // not warn about the copy being replaced.
        if (entry.compare(module.folderName, Qt::CaseInsensitive) == 0)
            continue;
        // A module's descriptor carries its folder's name, as in Books/kjv/kjv.ini; a folder
        // without such a file is ignored. Titles must match exactly, including case.
        const QString descriptor = folder.filePath(entry + u'/' + entry + QStringLiteral(".ini"));
        if (QFileInfo::exists(descriptor) && IniFile::load(descriptor).value(QStringLiteral("Data"), QStringLiteral("Title")) == module.title)
            warnings.append(QStringLiteral("%1 has the same title; the program opens only one of the two")
                                .arg(shownTarget({module.kindFolder, entry})));
    }
    return warnings;
}

// Why the program folder cannot take modules, or an empty text. A missing folder whose parent
// exists is created, as a first import into a new library needs.
QString programFolderProblem(const QString& path)
{
    // Cleaning the path drops a trailing "/". With it, QFileInfo would take "/a/lib" as the parent
    // of "/a/lib/", and the test of the parent below would look at the missing folder itself.
    const QFileInfo folder(QDir::cleanPath(path));
    if (folder.exists() && !folder.isDir())
        return QStringLiteral("the program folder %1 is a file, not a folder").arg(shown(path));
    if (!folder.exists()) {
        const QFileInfo parent(folder.absolutePath());
        if (!parent.isDir())
            return QStringLiteral("the program folder %1 does not exist, nor does the folder it would be made in").arg(shown(path));
        // mkdir makes one level only, so a path with several missing folders ends in an error
        // above and is not built up.
        if (!QDir().mkdir(folder.absoluteFilePath()))
            return QStringLiteral("cannot create the program folder %1").arg(shown(path));
    }
    // A fresh QFileInfo is needed: the one above may have cached that the folder was missing,
    // before mkdir made it.
    if (!QFileInfo(folder.absoluteFilePath()).isWritable())
        return QStringLiteral("the program folder %1 is read-only").arg(shown(path));
    return {};
}

// A SOURCE that names a file rather than a SWORD module: it ends in ".xml" or holds a "/".
bool isFileSource(const QString& source)
{
    // "KJV" is looked up as a SWORD module, while "./KJV" and "synodal.XML" are read as files.
    return source.endsWith(QLatin1String(".xml"), Qt::CaseInsensitive) || source.contains(u'/');
}

// What a source became: its modules and, for a Bible, the shelf its books wait on until they are
// written.
struct ReadSource {
    // Null for commentaries and dictionaries. Declared ahead of the modules so that it is
    // destroyed after them, since Bible modules are composed from the books on it.
    std::unique_ptr<BookShelf> shelf;
    QList<ComposedModule> modules;
};

// Serves a whole run: one SWORD library, opened on first need, is shared by the sources, while
// each source gets its own transliterator. It keeps references to the options and the output
// stream, so both must outlive it.
class Importer final {
public:
    Importer(const ImportOptions& options, QTextStream& out) : options_(options), out_(out) {}

    // Reads and composes the whole source first, then checks its targets, then installs module by
    // module. A failure leaves by exception and is reported by runImport(); modules of the source
    // already installed by then stay in place.
    void convert(const QString& source)
    {
        Cp1251Transliterator transliterator;
        ReadSource read = this->read(source, transliterator);
        // A source can give several modules, so all their folders are checked before the first is
        // written: a taken "kjv-apocrypha" stops the import before "kjv" is installed.
        for (const ComposedModule& module : std::as_const(read.modules))
            checkTargetFree(options_.programFolder, {module.kindFolder, module.folderName}, options_.replace);
        for (ComposedModule& module : read.modules) {
            const QStringList titleWarnings = sameTitleWarnings(options_.programFolder, module);
            installModule(options_.programFolder, {module.kindFolder, module.folderName}, options_.replace,
                          [&](const QString& folder) { writeComposedModule(module, folder); });
            // Printed only after the install has returned, so a module whose writing throws is not
            // listed as written.
            out_ << shownTarget({module.kindFolder, module.folderName}) << ": " << module.title << " - " << module.summary << '\n';
            for (const QString& warning : module.warnings + titleWarnings)
                out_ << "  warning: " << warning << '\n';
        }
        // The modules of a source share one transliterator, so the counts cover them together, and
        // start from nothing for the next source.
        const QStringList substitutions = transliterator.report();
        if (substitutions.isEmpty()) {
            out_ << "  every character fits CP1251\n";
        } else {
            out_ << "  CP1251 substitutions: " << transliterator.substitutions() << '\n';
            for (const QString& line : substitutions)
                out_ << "    " << line << '\n';
        }
        out_.flush();
    }

private:
    QString folderFor(const QString& sourceName) const
    {
        return options_.folderName.isEmpty() ? folderNameFrom(sourceName) : options_.folderName;
    }

    QString titleFor(const QString& sourceTitle) const
    {
        return options_.title.isEmpty() ? sourceTitle : options_.title;
    }

    // Each branch checks the target folder before the long read, so that a taken name fails at
    // once. For a Bible only the main folder is known at that point; convert() checks the full
    // list once the books have been read.
    ReadSource read(const QString& source, Cp1251Transliterator& transliterator)
    {
        if (isFileSource(source)) {
            // The directory and the last suffix are dropped: "texts/synodal.v2.xml" gives
            // "synodal.v2", from which the folder name is made unless --name was given.
            const QString folder = folderFor(QFileInfo(source).completeBaseName());
            const ModuleTarget target{KindFolder::Books, folder};
            checkTargetFree(options_.programFolder, target, options_.replace);
            XmlBible bible = [&] {
                // The shelf stands beside the module's place; a file that fails to read leaves
                // the program folder as it was.
                const QString kind = resolvePath(options_.programFolder + target.kindFolder);
                // Noted before the read starts, so that the cleanup can tell a kind folder that
                // was already there from one that appeared during the read.
                const bool kindExisted = QFileInfo(kind).isDir();
                try {
                    TerminalProgress progress(out_, options_.showProgress, QFileInfo(source).fileName(), QStringLiteral("KB"));
                    return readXmlBible(source, options_.notes, stagingFolderTemplate(options_.programFolder, target), progress.callback());
                } catch (...) {
                    // rmdir removes only an empty folder, so a kind folder that holds something is
                    // left alone. The exception then goes on to runImport().
                    if (!kindExisted)
                        QDir().rmdir(kind);
                    throw;
                }
            }();
            // Moving the pointer does not move the shelf itself, so what the modules refer to
            // stays valid when this result is returned to convert().
            ReadSource read{std::move(bible.shelf), {}};
            read.modules = composeBible(bible.facts, *read.shelf, folder, titleFor(bible.facts.title), transliterator);
            return read;
        }

        // The library is first touched here, so a run with XML files only does not open SWORD at
        // all.
        const std::optional<SwordModuleInfo> info = library().find(source);
        if (!info)
            throw AppError(QStringLiteral("no SWORD module named %1 is installed (tiveran-import --list shows those that are)").arg(source));
        // runList() derives the name by the same rule; keep the two in step, or the list will
        // announce other folders than an import without --name writes.
        const QString folder = folderFor(info->abbreviation.isEmpty() ? info->name : info->abbreviation);
        switch (info->kind) {
        case SwordKind::Bible: {
            checkTargetFree(options_.programFolder, {KindFolder::Books, folder}, options_.replace);
            TerminalProgress progress(out_, options_.showProgress, info->name, QStringLiteral("books"));
            ScriptureText text = library().readBible(info->name, options_.notes, progress.callback());
            progress.finish();
            // The books are moved to a shelf in memory, unlike the XML branch, whose shelf is set
            // up at a staging path on disk. The facts stay in `text` and are still used below.
            ReadSource read{std::make_unique<InMemoryShelf>(std::move(text.books)), {}};
            read.modules = composeBible(text.facts, *read.shelf, folder, titleFor(text.facts.title), transliterator);
            return read;
        }
        case SwordKind::Commentary: {
            checkTargetFree(options_.programFolder, {KindFolder::Commentaries, folder}, options_.replace);
            TerminalProgress progress(out_, options_.showProgress, info->name, QStringLiteral("books"));
            const CommentaryText text = library().readCommentary(info->name, options_.notes, progress.callback());
            progress.finish();
            return {nullptr, {composeCommentary(text, folder, titleFor(text.facts.title), transliterator)}};
        }
        case SwordKind::Dictionary: {
            checkTargetFree(options_.programFolder, {KindFolder::Dictionaries, folder}, options_.replace);
            TerminalProgress progress(out_, options_.showProgress, info->name, QStringLiteral("headwords"));
            const DictionaryText text = library().readDictionary(info->name, options_.notes, progress.callback());
            progress.finish();
            // Composing a dictionary returns a list, since a long one may be split into volumes;
            // the commentary above is wrapped into a list of one.
            return {nullptr, composeDictionary(text, folder, titleFor(text.facts.title), transliterator)};
        }
        case SwordKind::Other:
            break;
        }
        throw AppError(QStringLiteral("%1 is a module of the kind \"%2\"; only Bibles, commentaries and dictionaries are converted")
                           .arg(info->name, info->typeName));
    }

    SwordLibrary& library()
    {
        // The pointer is set only once the constructor has succeeded, so if opening the library
        // throws, the next SWORD source tries again.
        if (!library_)
            library_ = std::make_unique<SwordLibrary>();
        return *library_;
    }

    const ImportOptions& options_;
    QTextStream& out_;
    std::unique_ptr<SwordLibrary> library_;
};

} // namespace

int runImport(const QStringList& sources, const ImportOptions& options, QTextStream& out, QTextStream& err)
{
    // A folder that cannot be used ends the run before any source is read, with a single error for
    // all of them.
    const QString problem = programFolderProblem(options.programFolder);
    if (!problem.isEmpty()) {
        err << "tiveran-import: " << problem << '\n';
        err.flush();
        return 1;
    }
    // Paths are built by plain joining of the program folder and the kind folder, so a "/" must
    // end the first: "/lib" and "Books" would otherwise run together. The copy lives in this
    // function, as the importer only refers to it.
    ImportOptions normalized = options;
    if (!normalized.programFolder.endsWith(u'/'))
        normalized.programFolder += u'/';
    Importer importer(normalized, out);
    int status = 0;
    for (const QString& source : sources) {
        // The try stands inside the loop so that one failed source does not stop the others; once
        // set to 1, the status stays so.
        try {
            importer.convert(source);
        } catch (const AppError& error) {
            // Flushing the output first keeps the lines in order when both streams go to the same
            // terminal.
            out.flush();
            err << "tiveran-import: " << source << ": " << error.message() << '\n';
            err.flush();
            status = 1;
        } catch (const std::exception& error) {
            out.flush();
            err << "tiveran-import: " << source << ": " << error.what() << '\n';
            err.flush();
            status = 1;
        }
    }
    return status;
}

int runList(QTextStream& out)
{
    SwordLibrary library;
    const QList<SwordModuleInfo> modules = library.modules();
    if (modules.isEmpty()) {
        out << "No SWORD modules are installed (libsword looks in SWORD_PATH, ~/.sword and /usr/share/sword).\n";
        out.flush();
        return 0;
    }
    for (const SwordModuleInfo& info : modules) {
        const QString folder = folderNameFrom(info.abbreviation.isEmpty() ? info.name : info.abbreviation);
        QString kind;
        QString becomes;
        switch (info.kind) {
        case SwordKind::Bible:
            kind = QStringLiteral("Bible");
            becomes = shownTarget({KindFolder::Books, folder});
            // This second lookup is made for Bibles only, as only they can give an apocrypha
            // module beside the main one.
            if (library.hasBooksOutsideCanon(info.name))
                becomes += QStringLiteral(" + ") + shownTarget({KindFolder::Books, folder + QStringLiteral("-apocrypha")});
            break;
        case SwordKind::Commentary:
            kind = QStringLiteral("commentary");
            becomes = shownTarget({KindFolder::Commentaries, folder});
            break;
        case SwordKind::Dictionary:
            kind = QStringLiteral("dictionary");
            becomes = shownTarget({KindFolder::Dictionaries, folder});
            break;
        case SwordKind::Other:
            kind = info.typeName;
            becomes = QStringLiteral("(not converted)");
            break;
        }
        // The widths are minimums: leftJustified pads a short text but does not cut a long one, so
        // a name of 20 letters pushes the later columns right and stays whole.
        out << info.name.leftJustified(16) << ' ' << kind.leftJustified(11) << ' ' << becomes.leftJustified(34) << ' '
            << info.description << '\n';
    }
    out.flush();
    return 0;
}
