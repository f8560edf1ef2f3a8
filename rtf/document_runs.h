// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "rtf/styled_text.h"

#include <QList>

class QColor;
class QTextDocument;

// The document's blocks as paragraphs of runs, every format resolved: what a character leaves
// unset comes from the document's default font, and text without a colour of its own takes
// `defaultColour`, the colour the view draws it in.
QList<StyledParagraph> styledParagraphs(const QTextDocument& document, const QColor& defaultColour);
