// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// A reference reads "Мф.5,3-10": a book abbreviation, the chapter right before the first comma
// and the first verse right after it; whatever follows is only shown.
struct ParsedReference {
    std::optional<QString> bookCode;
    std::optional<QString> chapter;  // "1" to "150"
    QString verse;
};

ParsedReference ParseReference(const QString& entry);

// Stands for the verse whose passages are listed; ParseReference reads it back to that verse.
QString MakeOriginEntry(const QString& bookCode, const QString& chapter, const QString& verse);

// A stored value holds references separated by "; ". The character after every ";" is dropped
// whatever it is, and a value ending in ";" gives a last, empty reference.
QStringList splitReferences(const QString& value);
