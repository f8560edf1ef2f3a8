// SPDX-License-Identifier: GPL-2.0-or-later
#include "records/record_line.h"

#include "common/cp1251.h"
#include "common/text_case.h"

#include <algorithm>

namespace {

// Converts between a line of a record file and its label and place. Reading cuts at the first "="
// and then takes fields off the front at each ">". Writing joins the same pieces and runs the
// result through those readers, so a change to one side of the format must be matched on the other
// or recordLine returns nothing.
constexpr QChar LabelEnd = u'=';
constexpr QChar FieldEnd = u'>';

// Takes the text before the next ">" out of `rest`, the ">" with it; without one, all of it.
QString takeField(QStringView& rest)
{
    const qsizetype end = rest.indexOf(FieldEnd);
    if (end < 0) {
        const QString field = rest.toString();
        rest = {};
        return field;
    }
    const QString field = rest.left(end).toString();
    rest = rest.mid(end + 1);
    return field;
}

bool breaksLine(QChar c)
{
    return c == u'\r' || c == u'\n' || c == u'\0';
}

} // namespace

QString entryLabel(const QString& line)
{
    const qsizetype end = line.indexOf(LabelEnd);
    return end < 0 ? QString() : line.left(end);
}

RecordPlace splitPlace(const QString& place, RecordKind kind)
{
    QStringView rest(place);
    RecordPlace fields;
    fields.moduleTitle = takeField(rest);
    fields.materialName = takeField(rest);
    if (kind == RecordKind::Journal) {
        fields.partText = rest.toString();
    } else {
        fields.partText = takeField(rest);
        fields.bookmarkText = rest.toString();
    }
    return fields;
}

std::optional<RecordPlace> findPlaceInLines(const QStringList& lines, const QString& label, RecordKind kind)
{
    for (const QString& line : lines) {
        const qsizetype end = line.indexOf(LabelEnd);
        // With the lengths equal, a prefix match covers the whole label; the prefix alone would
        // let "Ab" find the line of "Abc".
        if (end >= 0 && end == label.size() && startsWithIgnoringCase(line, label))
            return splitPlace(line.mid(end + 1), kind);
    }
    return std::nullopt;
}

std::optional<QString> recordLine(RecordKind kind, const QString& label, const RecordPlace& place)
{
    QString line = label + LabelEnd + place.moduleTitle + FieldEnd + place.materialName + FieldEnd + place.partText;
    if (kind == RecordKind::Bookmarks)
        line += FieldEnd + place.bookmarkText;
    if (std::any_of(line.cbegin(), line.cend(), breaksLine) || fromCp1251(toCp1251(line)) != line)
        return std::nullopt;
    // A module title "A>B" with material "C" would read back as title "A" and material "B", so it
    // is refused here. A ">" in a journal's part text passes, as that field is last.
    if (entryLabel(line) != label || splitPlace(line.mid(label.size() + 1), kind) != place)
        return std::nullopt;
    return line;
}
