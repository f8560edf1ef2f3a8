// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QColor>
#include <QList>
#include <QString>

// How one stretch of text looks. An invalid colour means the reader's default text colour.
struct RunFormat {
    QString face;
    qreal pointSize = 12;
    QColor colour;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;

    bool operator==(const RunFormat&) const = default;
};

// Text of one format inside a paragraph. It holds no paragraph break; a tab or a line
// separator (U+2028) inside it stays a tab or a line break within the paragraph.
struct StyledRun {
    QString text;
    RunFormat format;
};

// An empty paragraph may still carry one empty run: its format gives the empty line its height.
struct StyledParagraph {
    QList<StyledRun> runs;
};
