// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>
#include <optional>

// What the reference box takes: a name, then a chapter (or part, "*" for part 0), then a verse
// after ":", "," or "."; a last verse after "-" is allowed and not read. "Ин.3,16", "1 Cor 13",
// "Быт", "Matthew *".
struct TypedReference {
    QString name;     // may be empty: the material on screen
    QString part;     // empty: the first part
    QString verse;    // empty: the part as a whole
};

std::optional<TypedReference> splitTypedReference(QStringView text);

// The material a typed name stands for: one of the module's own material names (ignoring letter
// case and a full stop at the end) first, then a canonical book by its Russian or English name,
// found among the materials by book code. -1 when it names none of them.
int materialOfName(const QString& name, const QStringList& materialNames, const QStringList& bookCodes);
