// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "rtf/styled_text.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

// What a small RTF reader finds in a file: enough of the format to check what a word processor
// would show (text, fonts, sizes, colours, styles, paragraphs), and where it stopped understanding.
struct ParsedRtf {
    int codePage = 0;
    QHash<int, QString> fonts;       // by font number
    QHash<int, int> fontCharsets;    // by font number
    QList<QColor> colours;           // entry 0 is the reader's default colour (invalid)
    QList<StyledParagraph> paragraphs;
    QString error;                   // empty when the whole file was read
};

ParsedRtf parseRtf(const QByteArray& rtf);

// The paragraphs' text, paragraphs joined by "\n".
QString plainText(const QList<StyledParagraph>& paragraphs);

// One line per paragraph, each run as "[face size #rrggbb biusx]text", with equal neighbouring
// runs joined and empty runs dropped: two descriptions are equal when the text looks the same.
QString describeRuns(const QList<StyledParagraph>& paragraphs);
