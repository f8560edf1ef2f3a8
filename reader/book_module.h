// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class IniFile;

inline constexpr int MaxMaterials = 100;
// No real book has this many chapters; a larger `Parts` would only fill the lists without end.
inline constexpr int MaxPartNumber = 9999;

// Section [i] of a book module's descriptor.
struct BookMaterial {
    QString name;
    QString parts;  // as written: it is converted only where the parts are needed
    bool zeroPart = false;
    QString number;
};

// The [Data] values of a book module's descriptor.
struct BookHeader {
    QString title;
    bool canonicalBible = false;
    bool apocrypha = false;
    bool pictures = false;
};

struct BookDescriptor : BookHeader {
    // [0], [1], ... up to the first section without a name; a section after a gap never counts.
    QList<BookMaterial> materials;
};

BookMaterial readBookMaterial(const IniFile& descriptor, int index);
// For a caller that needs only the header: a Bible has some seventy materials to read besides.
BookHeader readBookHeader(const IniFile& descriptor);
BookDescriptor readBookDescriptor(const IniFile& descriptor);

QString materialTextPath(const QString& programFolder, const QString& folder, int material);
// 00.txt to 09.txt, then 10.txt to 99.txt.
QString textFileName(int material);

// "*" for part 0, else the number.
QString partLabel(int part);
// The labels of the material's parts in order, at most up to MaxPartNumber; none when `Parts`
// is below the first part number. A `Parts` that is not a whole number throws the conversion
// error.
QStringList partLabels(const BookMaterial& material);
// "<" + label + ">", with "<0>" for the label "*".
QString chapterMarker(const QString& label);
