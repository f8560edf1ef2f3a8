// SPDX-License-Identifier: GPL-2.0-or-later
#include "parallel/references.h"

#include "parallel/book_table.h"

#include <QStringView>

namespace {

// Takes written references apart and builds them. Parsing is anchored on the first comma: the
// chapter is searched for to its left and the verse to its right, while the book comes from the
// start of the text on its own. Each part can therefore be missing without affecting the others.
constexpr int HighestChapter = 150;

// The largest number from 1 to 150 whose decimal text ends right before `comma`, so that
// "Пс.119,1" reads 119 and "Пс.151,1" reads 51.
std::optional<QString> chapterBefore(const QString& entry, qsizetype comma)
{
    const QStringView before = QStringView(entry).first(comma);
    // Counting down makes the longest match win: going up, "119" would already match at 9. A text
    // ending in "200" matches nothing.
    for (int n = HighestChapter; n >= 1; --n) {
        const QString digits = QString::number(n);
        if (before.endsWith(digits))
            return digits;
    }
    return std::nullopt;
}

QString verseAfter(const QString& entry, qsizetype comma)
{
    const QStringView rest = QStringView(entry).sliced(comma + 1);
    // The hyphen is looked for first, so "3-10" gives "3"; "3 (исходный)" has none and is cut at
    // the blank.
    qsizetype end = rest.indexOf(u'-');
    if (end < 0)
        end = rest.indexOf(u' ');
    return (end < 0 ? rest : rest.first(end)).toString();
}

} // namespace

ParsedReference ParseReference(const QString& entry)
{
    ParsedReference parsed;
    parsed.bookCode = bookCodeByPrefix(entry);
    const qsizetype comma = entry.indexOf(u',');
    if (comma >= 0) {
        parsed.chapter = chapterBefore(entry, comma);
        parsed.verse = verseAfter(entry, comma);
    }
    return parsed;
}

QString MakeOriginEntry(const QString& bookCode, const QString& chapter, const QString& verse)
{
    return BookAbbreviation(bookCode) + chapter + u',' + verse + QStringLiteral(" (исходный)");
}

QStringList splitReferences(const QString& value)
{
    QStringList references;
    qsizetype start = 0;
    for (qsizetype semicolon = value.indexOf(u';'); semicolon >= 0;
         semicolon = value.indexOf(u';', start)) {
        references.append(value.mid(start, semicolon - start));
        // For "a;" the semicolon is at 1 and 1 + 2 passes the size 2, so the start is held at the
        // end.
        start = qMin(semicolon + 2, value.size());
    }
    references.append(value.mid(start));
    return references;
}
