// SPDX-License-Identifier: GPL-2.0-or-later
#include "search/literal_search.h"

#include "common/text_trim.h"
#include "common/cp1251.h"
#include "common/text_case.h"
#include "reader/book_module.h"
#include "reader/part_text.h"

#include <QFile>

namespace {

const QString WordPunctuation = QStringLiteral("!\"'(),-.:;?[]");

// The closing bracket keeps part 1 from matching at part 10: "<1>" does not occur in "<10>".
QString marker(int part)
{
    return QStringLiteral("<%1>").arg(part);
}

// Line and query are taken by value, so folding and stripping here leave the caller's line intact
// for the result text and the offsets.
bool lineMatches(QString line, QString query, bool matchCase, bool wholeWords)
{
    if (!matchCase) {
        line = lowerText(line);
        query = lowerText(query);
    }
    if (!wholeWords)
        return line.contains(query);
    for (const QChar c : WordPunctuation)
        line.remove(c);
    // The added spaces let a word at either end of the line match: "the cat." becomes " the cat ",
    // which holds " cat ". Only the line loses its punctuation; the query is compared as given.
    return (u' ' + line + u' ').contains(u' ' + query + u' ');
}

} // namespace

// Two changes make the plain way sound: a part without its marker, or (but for the last part)
// without the next part's marker, has no text; the last part's final line loses its last
// character only when that is a line break.
LiteralResults literalSearch(const QByteArray& bytes, const QString& name, const QString& query, bool matchCase,
                             bool wholeWords, int parts)
{
    LiteralResults results;
    if (query.isEmpty())
        return results;
    const QString text = fromCp1251(bytes);
    const int last = qMin(parts, MaxPartNumber);
    for (int part = 0; part <= last; ++part) {
        const qsizetype a = text.indexOf(marker(part));
        qsizetype b = text.indexOf(marker(part + 1));
        const bool toEnd = b < 0;
        if (a < 0 || (toEnd && part < last) || (!toEnd && b < a))
            continue;
        if (toEnd)
            b = text.size();
        // Takes one character beyond the segment, the "<" of the next marker, which the last line
        // drops again below. In "<0>\r\nab<1>" a is 0 and b is 7, so rest ends in "ab<" and the
        // line becomes "ab". At the end of the text there is no such character and mid() stops
        // short.
        QString rest = text.mid(a, b - a + 1);
        qsizetype offset = a;
        for (;;) {
            const qsizetype crlf = rest.indexOf(QLatin1String("\r\n"));
            QString line = crlf < 0 ? rest : rest.left(crlf);
            if (crlf < 0 && (!toEnd || line.endsWith(u'\r') || line.endsWith(u'\n')))
                line.chop(1);
            if (lineMatches(line, query, matchCase, wholeWords)) {
                results.block += name + u' ' + QString::number(part) + QLatin1String(" > ")
                                 + trimControls(line).toString() + QLatin1String("\r\n\r\n");
                // CP1251 has one byte per character, so these positions in the converted text are
                // also positions in the bytes. The end leaves out the CR LF and any chopped
                // character.
                results.hits.append({part, offset, offset + line.size()});
                ++results.count;
            }
            if (crlf < 0)
                break;
            rest = rest.mid(crlf + 2);
            offset += crlf + 2;
        }
    }
    return results;
}

QByteArray literalRead(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QByteArray text = file.readAll().left(BookTextCap);
    const qsizetype nul = text.indexOf('\0');
    return nul < 0 ? text : text.left(nul);
}
