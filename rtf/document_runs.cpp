// SPDX-License-Identifier: GPL-2.0-or-later
#include "rtf/document_runs.h"

#include <QBrush>
#include <QFont>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextDocument>

namespace {

// Flattens a text document into paragraphs of runs whose formats stand on their own.
// styledParagraphs walks the blocks in order and the fragments inside each, and runFormat settles
// the format of one fragment. What the fragment leaves unset comes from the document's default
// font and the given colour.
RunFormat runFormat(const QTextCharFormat& format, const QFont& base, const QColor& defaultColour)
{
    const QFont font = format.font().resolve(base);
    RunFormat run;
    run.face = font.family();
    // A size given in pixels is taken at the 96 dots per inch of the screen.
    run.pointSize = font.pointSizeF() > 0 ? font.pointSizeF() : font.pixelSize() * 72.0 / 96.0;
    const QBrush foreground = format.foreground();
    // An unset foreground comes back as a brush without style whose colour is black, so the style
    // has to be tested before the colour is used.
    run.colour = foreground.style() == Qt::NoBrush ? defaultColour : foreground.color();
    run.bold = font.bold();
    run.italic = font.italic();
    run.underline = font.underline();
    run.strikeOut = font.strikeOut();
    return run;
}

} // namespace

QList<StyledParagraph> styledParagraphs(const QTextDocument& document, const QColor& defaultColour)
{
    const QFont base = document.defaultFont();
    QList<StyledParagraph> paragraphs;
    paragraphs.reserve(document.blockCount());
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        StyledParagraph paragraph;
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (fragment.isValid())
                paragraph.runs.append({fragment.text(), runFormat(fragment.charFormat(), base, defaultColour)});
        }
        // An empty block has no fragments. A run of empty text carries its format instead, so a
        // blank line keeps its font and size.
        if (paragraph.runs.isEmpty())
            paragraph.runs.append({QString(), runFormat(block.charFormat(), base, defaultColour)});
        paragraphs.append(paragraph);
    }
    return paragraphs;
}
