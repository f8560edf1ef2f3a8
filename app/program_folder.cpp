// SPDX-License-Identifier: GPL-2.0-or-later
#include "app/program_folder.h"

#include "common/app_error.h"
#include "common/messages.h"
#include "common/paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

// The installed layout: bin/tiveran and share/tiveran/sample under one prefix.
const QString SampleFromBinary = QStringLiteral("../share/tiveran/sample");

QString shown(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

AppError cannotCreateLibrary(const QString& folder)
{
    return AppError(QStringLiteral("Не удаётся создать личную библиотеку в папке %1. "
                                   "Проверьте, что эта папка доступна для записи")
                        .arg(shown(folder)));
}

// Copies the tree under `from` into the existing folder `to`. Copies of installed files keep
// their read-only mode, so each one is made writable: the program rewrites its files in place.
void copyTree(const QString& from, const QString& to, const QString& library)
{
    const QFileInfoList entries = QDir(from).entryInfoList(
        QDir::Dirs | QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo& entry : entries) {
        const QString target = to + u'/' + entry.fileName();
        if (entry.isDir()) {
            if (!QDir().mkdir(target))
                throw cannotCreateLibrary(library);
            copyTree(entry.filePath(), target, library);
            continue;
        }
        if (!QFile::copy(entry.filePath(), target))
            throw cannotCreateLibrary(library);
        QFile::setPermissions(target, QFile::permissions(target) | QFile::ReadOwner | QFile::WriteOwner);
    }
}

// Without a sample the user still gets a library to put modules into, with the settings and
// records built into the program.
void makeEmptyLibrary(const QString& to, const QString& library)
{
    copyTree(QStringLiteral(":/new-library"), to, library);
    for (const QString& kind : {QStringLiteral("Books"), QStringLiteral("Dic"), QStringLiteral("Comment")}) {
        if (!QDir(to).mkdir(kind))
            throw cannotCreateLibrary(library);
    }
}

// The library is made in a hidden folder beside it and renamed into place only when complete,
// so a full disk or a crash never leaves a half library that later starts would reuse. Returns
// the notice for a library made without its sample.
QString createLibrary(const QString& library, const QString& sample)
{
    const QString parent = QFileInfo(library).absolutePath();
    if (!QDir().mkpath(parent))
        throw cannotCreateLibrary(library);
    QTemporaryDir draft(parent + QStringLiteral("/.tiveran-XXXXXX"));
    if (!draft.isValid())
        throw cannotCreateLibrary(library);
    QString notice;
    if (QFileInfo(sample).isDir()) {
        copyTree(sample, draft.path(), library);
    } else {
        makeEmptyLibrary(draft.path(), library);
        notice = QStringLiteral("Не найдена библиотека-образец %1. Создана пустая личная библиотека %2")
                     .arg(shown(sample), shown(library));
    }
    if (QDir().rename(draft.path(), library))
        return notice;
    // Another copy of the program, started at the same moment, may have put its library there.
    if (!QFileInfo(library).isDir())
        throw cannotCreateLibrary(library);
    return {};
}

bool holdsBooksFolder(const QString& folder)
{
    return QFileInfo(resolvePath(folder + QStringLiteral("/Books"))).isDir();
}

} // namespace

ProgramFolderPlaces installedPlaces()
{
    return ProgramFolderPlaces{
        QDir::currentPath(),
        perUserLibraryFolder(),
        QDir::cleanPath(QCoreApplication::applicationDirPath() + u'/' + SampleFromBinary),
    };
}

QString perUserLibraryFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
           + QStringLiteral("/tiveran");
}

ProgramFolderChoice chooseProgramFolder(const QStringList& arguments, const ProgramFolderPlaces& places)
{
    if (arguments.size() > 1)
        throw AppError(QStringLiteral("Программе можно указать только одну папку"));
    if (arguments.size() == 1) {
        const QString folder = QDir::cleanPath(QDir(places.currentDirectory).absoluteFilePath(arguments[0]));
        if (!QFileInfo(folder).isDir())
            throw AppError(QStringLiteral("Папка %1 не найдена").arg(shown(folder)));
        return {folder, {}};
    }
    if (holdsBooksFolder(places.currentDirectory))
        return {QDir::cleanPath(places.currentDirectory), {}};
    const QString library = QDir::cleanPath(places.perUserLibrary);
    if (QFileInfo(library).isDir())
        return {library, {}};
    return {library, createLibrary(library, places.sampleLibrary)};
}

bool enterProgramFolder(const QStringList& arguments)
{
    try {
        const ProgramFolderChoice choice = chooseProgramFolder(arguments, installedPlaces());
        if (!QDir::setCurrent(choice.folder))
            throw AppError(QStringLiteral("Не удаётся открыть папку %1").arg(shown(choice.folder)));
        if (!choice.notice.isEmpty())
            showErrorBox(choice.notice);
        return true;
    } catch (const AppError& error) {
        showErrorBox(error.message());
        return false;
    }
}

QString perUserLibraryNote(const QString& programFolder)
{
    const QString library = QFileInfo(perUserLibraryFolder()).canonicalFilePath();
    if (library.isEmpty() || QFileInfo(programFolder).canonicalFilePath() != library)
        return {};
    return QStringLiteral("Личная библиотека модулей: %1").arg(shown(library));
}
