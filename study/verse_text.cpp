// SPDX-License-Identifier: GPL-2.0-or-later
#include "study/verse_text.h"

#include "reader/verse_numbers.h"

namespace {

// Cleans a stretch of view text for the clipboard. A verse's range runs up to the start of the
// next one, so it can end in breaks or blanks, which are dropped here.
QString asLines(QStringView text)
{
    QString lines = text.toString();
    lines.replace(QChar::ParagraphSeparator, u'\n');
    while (lines.endsWith(u'\n') || lines.endsWith(u' '))
        lines.chop(1);
    return lines;
}

// The verse whose text holds the position: the last one starting at or before it.
qsizetype verseAt(const QList<int>& starts, int position)
{
    qsizetype verse = 0;
    // A position before the first start keeps index 0 and so counts as verse 1.
    for (qsizetype i = 0; i < starts.size(); ++i) {
        if (starts[i] <= position)
            verse = i;
    }
    return verse;
}

} // namespace

QList<int> verseStarts(QStringView partText)
{
    QList<int> starts = firstVerseOccurrences(partText);
    // Index i must stand for verse i + 1 without gaps, so the list is cut at the first -1: {0, 40,
    // -1, 90} becomes {0, 40}.
    const qsizetype missing = starts.indexOf(-1);
    if (missing >= 0)
        starts.resize(missing);
    return starts;
}

QString copyWithReference(const CopySource& source)
{
    const QString title = QStringLiteral(" (%1)").arg(source.moduleTitle);
    if (source.verses.isEmpty()) {
        const QStringView selected = QStringView(source.text).mid(source.from, source.to - source.from);
        return source.materialName + u' ' + source.part + title + u'\n' + asLines(selected);
    }
    const qsizetype first = verseAt(source.verses, source.from);
    // `to` is exclusive. With verses at 0, 40 and 90, a selection from 10 to 90 ends at character
    // 89 and gives 1-2; verse 3 is not drawn in.
    const qsizetype last = source.to > source.from ? qMax(first, verseAt(source.verses, source.to - 1)) : first;
    const int start = source.verses[first];
    const int end = last + 1 < source.verses.size() ? source.verses[last + 1] : int(source.text.size());
    QString reference = QStringLiteral("%1 %2:%3").arg(source.materialName, source.part).arg(first + 1);
    if (last > first)
        reference += QStringLiteral("-%1").arg(last + 1);
    return reference + title + u'\n' + asLines(QStringView(source.text).mid(start, qMax(0, end - start)));
}

QString versePreview(QStringView partText, int verse, int limit)
{
    const QList<int> starts = verseStarts(partText);
    const int start = verse >= 1 && verse <= starts.size() ? starts[verse - 1] : 0;
    // Line breaks and runs of blanks shrink to one blank, so more than the limit is read.
    const QString text = partText.mid(start, 2 * limit + 2).toString().simplified();
    if (text.size() <= limit)
        return text;
    // The search starts at index `limit`, so a word ending exactly there is kept. With limit 10,
    // "In the beginning God" is cut at blank 6 to "In the…". A first word longer than the limit is
    // cut inside.
    qsizetype cut = text.lastIndexOf(u' ', limit);
    if (cut <= 0)
        cut = limit;
    return text.left(cut) + u'…';
}
