// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The temporary contents file of the program folder, rewritten at each change of book module.
inline const QString ContentsFileName = QStringLiteral("Tree.tmp");

// The contents file lists each material's name, and under it one line per part: a blank and
// the part's label.
QString contentsPartLine(const QString& label);

// One node of an indented text: the blanks and tabs in front of a line give its level, and a
// line deeper than the one before it becomes that line's child.
struct IndentedNode {
    QString text;
    int parent = -1;  // index of the parent line, -1 at the top level
};

QList<IndentedNode> parseIndentedLines(const QStringList& lines);
