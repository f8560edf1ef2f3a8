// SPDX-License-Identifier: GPL-2.0-or-later
#include "records/record_labels.h"

#include "common/text_trim.h"
#include "common/cp1251.h"

#include <algorithm>

namespace {

// Builds the labels of journal entries and bookmarks, and the text a bookmark stores. Both label
// builders join their parts with the separator and finish in storableLabel. bookmarkText skips
// that step, so a character CP1251 lacks stays in it and makes recordLine refuse the line.
const QString LabelSeparator = QStringLiteral(" > ");

bool isLineBreak(QChar c)
{
    return c == u'\r' || c == u'\n' || c == QChar::ParagraphSeparator || c == QChar::LineSeparator;
}

QString firstLine(const QString& text)
{
    const auto end = std::find_if(text.cbegin(), text.cend(), isLineBreak);
    return text.left(end - text.cbegin());
}

} // namespace

QString storableLabel(const QString& label)
{
    QString storable = label;
    for (QChar& c : storable) {
        if (c == u'=')
            c = u'-';
        else if (isLineBreak(c) || c == u'\0')
            c = u' ';
    }
    return fromCp1251(toCp1251(storable));
}

QString journalLabel(const QString& materialName, const QString& partText)
{
    return storableLabel(materialName.left(LabelTextLimit) + LabelSeparator + partText);
}

QString bookmarkLabel(const QString& moduleTitle, const QString& typedName, const QString& selection)
{
    // The cut to 25 comes before the search for a line break, so a break at 30 changes nothing. A
    // typed name is neither cut nor trimmed.
    const QString name = typedName.isEmpty() ? trimControls(firstLine(selection.left(LabelTextLimit))).toString() : typedName;
    return storableLabel(moduleTitle + LabelSeparator + name);
}

QString bookmarkText(const QString& selection)
{
    return trimControls(firstLine(selection)).toString();
}
