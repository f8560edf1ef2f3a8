// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "common/file_text.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

inline constexpr qint64 BookTextCap = 1000001;

// A material's text file as the parts are cut from it: at most BookTextCap bytes, ended before
// the first NUL, with the whole file's size. A missing file throws "Cannot open file %s".
CappedFile readMaterialText(const QString& path);

// The first offset of every chapter marker ("<" + digits + ">") of a text, found in one pass,
// so cutting any number of parts out of one text stays linear.
class MarkerIndex final {
public:
    explicit MarkerIndex(const QByteArray& text);

    const QByteArray& text() const { return text_; }
    // Offset of the first occurrence of `marker` in the text, or -1.
    qsizetype firstOffset(const QString& marker) const;

private:
    QByteArray text_;
    // Offset of the first "<" + n + ">" for each n up to the highest part number, -1 where none;
    // digits written otherwise (with a leading zero, none, a larger number) are looked up by text.
    QList<qsizetype> byNumber_;
    QHash<QByteArray, qsizetype> others_;
};

// The first offset of each of "<0>" to "<last>" in a text (the number written without leading
// zeros), -1 for a part without one: the offsets MarkerIndex gives for those markers, found
// without a table of every marker.
QList<qsizetype> firstOffsetsOfParts(const QByteArray& text, int last);

// The text of the part `label`: from the end of its marker's line up to the line break before
// the next part's marker, or for the last part to the end of the file (cut where the text ends).
// An empty label, a missing marker of the part or of the next part, and an empty or backward
// range all give the empty text.
QByteArray extractPart(const MarkerIndex& markers, qint64 fileSize, const QString& label, bool isLast,
                       const QString& nextLabel);
