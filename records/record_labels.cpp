#include "records/record_labels.h"

#include "common/cp1251.h"

#include <algorithm>

namespace {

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

QString trimmedControl(const QString& text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && text[start].unicode() <= 32)
        ++start;
    while (end > start && text[end - 1].unicode() <= 32)
        --end;
    return text.mid(start, end - start);
}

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
    const QString name = typedName.isEmpty() ? trimmedControl(firstLine(selection.left(LabelTextLimit))) : typedName;
    return storableLabel(moduleTitle + LabelSeparator + name);
}

QString bookmarkText(const QString& selection)
{
    return trimmedControl(firstLine(selection));
}
