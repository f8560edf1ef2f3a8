// SPDX-License-Identifier: GPL-2.0-or-later
#include "reader/book_module.h"

#include "common/ini_file.h"
#include "common/strict_int.h"
#include "modules/kind_folders.h"

#include <QStringBuilder>

namespace {

// Reads a book module's INI descriptor into plain structs and derives from them the names the
// reader works with: text file paths, part labels and chapter markers. Section [Data] gives the
// header, and numbered sections from [0] on give the materials. `Parts` stays text until
// partLabels converts it, so a malformed count does not stop the descriptor itself from being
// read.
const QString DataSection = QStringLiteral("Data");

} // namespace

BookMaterial readBookMaterial(const IniFile& descriptor, int index)
{
    const QString section = QString::number(index);
    BookMaterial material;
    material.name = descriptor.value(section, QStringLiteral("Name"));
    material.parts = descriptor.value(section, QStringLiteral("Parts"));
    material.zeroPart = isYes(descriptor.value(section, QStringLiteral("ZeroPart")));
    material.number = descriptor.value(section, QStringLiteral("Number"));
    return material;
}

BookHeader readBookHeader(const IniFile& descriptor)
{
    BookHeader header;
    header.title = descriptor.value(DataSection, QStringLiteral("Title"));
    header.canonicalBible = isYes(descriptor.value(DataSection, QStringLiteral("CanonicalBible")));
    header.apocrypha = isYes(descriptor.value(DataSection, QStringLiteral("Apocrypha")));
    header.pictures = isYes(descriptor.value(DataSection, QStringLiteral("Pictures")));
    return header;
}

BookDescriptor readBookDescriptor(const IniFile& descriptor)
{
    // The first initialiser fills the BookHeader base, the second leaves the list of materials
    // empty.
    BookDescriptor book{readBookHeader(descriptor), {}};
    // Indices stop at 99, so the file names textFileName builds for them all have two digits.
    for (int i = 0; i < MaxMaterials; ++i) {
        BookMaterial material = readBookMaterial(descriptor, i);
        if (material.name.isEmpty())
            break;
        book.materials.append(std::move(material));
    }
    return book;
}

// Paths are put together in one allocation: a search asks for one per material.
QString materialTextPath(const QString& programFolder, const QString& folder, int material)
{
    // Only the separator before the file name is added here; any other must already be in the
    // pieces.
    return programFolder % KindFolder::Books % folder % QLatin1Char('\\') % textFileName(material);
}

QString textFileName(int material)
{
    const bool oneDigit = material >= 0 && material < 10;
    return (oneDigit ? QStringLiteral("0") : QString()) % QString::number(material) % QLatin1String(".txt");
}

QString partLabel(int part)
{
    return part == 0 ? QStringLiteral("*") : QString::number(part);
}

QStringList partLabels(const BookMaterial& material)
{
    const int first = material.zeroPart ? 0 : 1;
    // `Parts` is the number of the last part, not a count: 3 gives 1, 2, 3, and with ZeroPart *,
    // 1, 2, 3.
    const int last = qMin(toIntStrict(material.parts), MaxPartNumber);
    QStringList labels;
    for (int part = first; part <= last; ++part)
        labels.append(partLabel(part));
    return labels;
}

QString chapterMarker(const QString& label)
{
    return QLatin1Char('<') + (label == QLatin1String("*") ? QStringLiteral("0") : label) + QLatin1Char('>');
}
