// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QByteArray>
#include <QMap>
#include <QSize>
#include <QString>
#include <QTemporaryDir>

// A throw-away program folder. Text files are written in CP1251 with CR LF line ends, so a test
// shows its data as ordinary string literals with "\n".
class FixtureFolder final {
public:
    FixtureFolder();

    // The folder with a trailing "/", as the program's ProgramFolder.
    QString path() const;
    QString filePath(const QString& relative) const;

    // `relative` uses "/" separators; parent folders are created.
    void writeText(const QString& relative, const QString& text) const;
    void writeBytes(const QString& relative, const QByteArray& bytes) const;
    void makeFolder(const QString& relative) const;
    QByteArray readBytes(const QString& relative) const;
    // Sets the file's or folder's modification time `seconds` into the past.
    void age(const QString& relative, int seconds) const;

    // A settings file with every key, so the window starts without a conversion error: the
    // window at 100,100 with the given outer size, the design panel sizes, Times New Roman 12.
    void writeCompleteSettings(QSize window) const;
    // Empty Journal.rec and Bkmarks.rec, which start-up expects.
    void writeEmptyRecords() const;
    // A book module under Books/: its descriptor and its text files ("00.txt" -> text).
    void writeBookModule(const QString& folder, const QString& descriptor,
                         const QMap<QString, QString>& texts) const;
    // A module descriptor holding only its title.
    void writeModuleTitle(const QString& kindFolder, const QString& folder, const QString& title) const;
    QString readText(const QString& relative) const;

private:
    QTemporaryDir dir_;
};

// Makes the fixture the current directory for the lifetime of the object.
class CurrentDirectory final {
public:
    explicit CurrentDirectory(const QString& path);
    ~CurrentDirectory();
    CurrentDirectory(const CurrentDirectory&) = delete;
    CurrentDirectory& operator=(const CurrentDirectory&) = delete;

private:
    QString previous_;
};
