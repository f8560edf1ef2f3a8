// SPDX-License-Identifier: GPL-2.0-or-later
#include "fixture_folder.h"

#include "common/cp1251.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtTest>

#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>

// Gives a test a temporary program folder and fills it with files in the layout the program reads.
// The write helpers for settings, records and modules go through writeText, which sets line ends
// and encoding, and then writeBytes, which creates parent folders and stores the bytes.
// QTemporaryDir removes the folder with the object. CurrentDirectory separately switches the
// process's working directory and restores it.
FixtureFolder::FixtureFolder()
{
    QVERIFY2(dir_.isValid(), "cannot create a temporary folder");
}

QString FixtureFolder::path() const
{
    return dir_.path() + QLatin1Char('/');
}

QString FixtureFolder::filePath(const QString& relative) const
{
    return path() + relative;
}

void FixtureFolder::writeText(const QString& relative, const QString& text) const
{
    QString crlf = text;
    // Existing CR LF pairs are reduced first; otherwise "\r\n" would become "\r\r\n" in the next
    // step.
    crlf.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    crlf.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    writeBytes(relative, toCp1251(crlf));
}

void FixtureFolder::writeBytes(const QString& relative, const QByteArray& bytes) const
{
    const QString full = filePath(relative);
    QDir().mkpath(QFileInfo(full).absolutePath());
    // Opened without QIODevice::Text, so the bytes reach the disk unchanged.
    QFile file(full);
    QVERIFY2(file.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(full));
    QCOMPARE(file.write(bytes), qint64(bytes.size()));
}

void FixtureFolder::makeFolder(const QString& relative) const
{
    QDir().mkpath(filePath(relative));
}

void FixtureFolder::age(const QString& relative, int seconds) const
{
    timespec times[2] = {};
    // Entry 0 is the access time and entry 1 the modification time; both get the same value. With
    // AT_SYMLINK_NOFOLLOW a link is aged itself, not its target.
    times[0].tv_sec = times[1].tv_sec = ::time(nullptr) - seconds;
    QVERIFY2(::utimensat(AT_FDCWD, QFile::encodeName(filePath(relative)).constData(), times, AT_SYMLINK_NOFOLLOW) == 0,
             qPrintable(relative));
}

QByteArray FixtureFolder::readBytes(const QString& relative) const
{
    QFile file(filePath(relative));
    // A file that cannot be opened gives the same empty result as an empty file.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

void FixtureFolder::writeCompleteSettings(QSize window) const
{
    QString settings = QStringLiteral("[MainWindow]\nTop=100\nLeft=100\nWidth=%1\nHeight=%2\nState=Normal\n"
                                      "Position=Installed\n[Panels]\nLeft=218\nRight=168\nLeftLower=124\n"
                                      "RightLower=148\nLeftVisible=Y\n[Format]\n")
                           .arg(window.width())
                           .arg(window.height());
    for (const char* group : {"Dictionaries", "Books", "Commentaries"}) {
        // arg() replaces every %1 at once, so one group name serves all five keys, as in
        // BooksFontType and BooksFontSize.
        settings += QStringLiteral("%1FontType=Times New Roman\n%1FontStyle=Normal\n%1FontSize=12\n"
                                   "%1FontColor=0\n%1BackgroundColor=16777215\n")
                        .arg(QLatin1String(group));
    }
    writeText(QStringLiteral("Tiveran.ini"), settings);
}

void FixtureFolder::writeEmptyRecords() const
{
    writeText(QStringLiteral("Journal.rec"), QString());
    writeText(QStringLiteral("Bkmarks.rec"), QString());
}

void FixtureFolder::writeBookModule(const QString& folder, const QString& descriptor,
                                    const QMap<QString, QString>& texts) const
{
    // The descriptor bears its folder's name: folder "KJV" gives Books/KJV/KJV.ini.
    writeText(QStringLiteral("Books/%1/%1.ini").arg(folder), descriptor);
    for (auto it = texts.begin(); it != texts.end(); ++it)
        writeText(QStringLiteral("Books/%1/%2").arg(folder, it.key()), it.value());
}

void FixtureFolder::writeModuleTitle(const QString& kindFolder, const QString& folder, const QString& title) const
{
    // `kindFolder` must end in "/", as in "Books/", because nothing is put between it and the
    // folder.
    writeText(kindFolder + folder + QLatin1Char('/') + folder + QStringLiteral(".ini"),
              QStringLiteral("[Data]\nTitle=") + title + QLatin1Char('\n'));
}

QString FixtureFolder::readText(const QString& relative) const
{
    // Line ends are not turned back here, although writeText stored them as CR LF.
    return fromCp1251(readBytes(relative));
}

// The old directory is saved before the body changes it. The setting belongs to the whole process,
// so nested objects must end in reverse order.
CurrentDirectory::CurrentDirectory(const QString& path) : previous_(QDir::currentPath())
{
    QDir::setCurrent(path);
}

CurrentDirectory::~CurrentDirectory()
{
    QDir::setCurrent(previous_);
}
