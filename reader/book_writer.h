// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "reader/book_module.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// One part of a material as it is written: its label ("*" for part 0, else the number) and its
// lines.
struct WrittenPart {
    QString label;
    QStringList lines;
};

// The descriptor as one text: [Data] with Title and the three flags, then [0], [1], ... with
// Name, Parts, ZeroPart and, where the material has one, Number. A value that the reader would
// not read back as written (a line break, blanks at its ends, more than 2047 characters) is
// written in the form the reader reads: breaks become blanks, the ends are trimmed, the rest cut.
QByteArray bookDescriptorText(const BookDescriptor& book);

// The descriptor of a dictionary or commentary module: [Data] with its Title alone.
QByteArray titleDescriptorText(const QString& title);

// A material's text file: each part's marker on a line of its own, then its lines, every line
// ended by CR LF. A "<digits>" inside a line would be taken for a chapter marker, so its "<" is
// written as "‹".
QByteArray materialText(const QList<WrittenPart>& parts);

// Writes a book module material by material into `folderPath`, so that only one material's
// text need be in memory: each text file in one atomic save as it comes, the descriptor
// (folder name + ".ini") last. Throws AppError as writeFileAtomically does.
class BookModuleWriter final {
public:
    BookModuleWriter(const QString& folderPath, const QString& folderName);
    void writeMaterial(const QList<WrittenPart>& parts);
    void finish(const BookDescriptor& descriptor);

private:
    QString folder_;
    QString folderName_;
    int materials_ = 0;
};

