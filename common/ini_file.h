// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>

// Profile-file semantics on CP1251 bytes: section and key names match ignoring case, a value is
// the text after the first "=" trimmed of blanks and cut to 2047 characters, and anything missing
// reads as the empty text.
class IniFile final {
public:
    // A missing or unreadable file is an empty one.
    static IniFile load(const QString& path);
    static IniFile fromBytes(const QByteArray& bytes);

    QString value(const QString& section, const QString& key) const;

private:
    // Lower-cased section name -> lower-cased key name -> value; only the first section of a
    // name and the first key of a name in it count.
    QHash<QString, QHash<QString, QString>> sections_;
};

// A flag is on only for exactly "Y"; it is stored as "Y" or "N".
bool isYes(const QString& flag);
QString yesNo(bool yes);

// The last INI file loaded through it, read again only when its path, size or time of change
// differ: the handlers that need the current module's descriptor at every chapter read it once
// per change of module or of the file.
class CachedIniFile final {
public:
    const IniFile& load(const QString& path);

private:
    QString path_;
    qint64 size_ = -1;
    QDateTime modified_;
    IniFile file_;
};

// One-shot read of one value (opens, reads and closes the file).
QString iniRead(const QString& path, const QString& section, const QString& key);
// The value IniFile::fromBytes(bytes).value(section, key) gives, found by reading the lines only
// up to it, without keeping the others.
QString iniValueIn(const QByteArray& bytes, const QString& section, const QString& key);

// Writes one key: creates the file and the section (appended at the end) as needed, replaces an
// existing value in its place and leaves every other line byte for byte as it was. The file is
// replaced atomically; a failure throws "Unable to write to %s".
void iniWrite(const QString& path, const QString& section, const QString& key, const QString& value);

struct IniValue {
    QString section;
    QString key;
    QString value;
};

// Writes the keys in order, each as iniWrite writes one, in a single replace of the file: a
// crash or a failure leaves either all of them written or none.
void iniWriteAll(const QString& path, const QList<IniValue>& values);

// The pure edit behind iniWrite.
QByteArray iniWithValue(const QByteArray& file, const QString& section, const QString& key,
                        const QString& value);
