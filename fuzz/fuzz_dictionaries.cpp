// SPDX-License-Identifier: GPL-2.0-or-later
// The dictionary word list and article lookup: search as you type finds the first headword that a
// plain case-folded comparison of its beginning finds; in an article file written headword by
// headword ("#" and the headword on a line of their own, then the article) every headword finds
// exactly its own article; in any text an article found starts right after a "#" followed by the
// headword, and none is found where that mark does not occur.
//
// Input: switches, the typed text, Words.txt and Articles.txt, cut at FieldSeparator; the
// article file's pieces cut at 0x1E are the articles written.
#include "fuzz/fuzz_fields.h"
#include "fuzz/fuzz_target.h"

#include "common/cp1251.h"
#include "common/file_text.h"
#include "common/text_case.h"
#include "dictionaries/article_lookup.h"
#include "dictionaries/type_ahead.h"

#include <QStringList>

namespace {

// Each headword's lookup reads the whole file, so the written file keeps to this many.
constexpr qsizetype MaxWrittenHeadwords = 48;

QByteArray beforeNul(const QByteArray& bytes)
{
    const qsizetype nul = bytes.indexOf('\0');
    return nul < 0 ? bytes : bytes.left(nul);
}

qsizetype plainFirstStartingWith(const QStringList& headwords, const QString& typed)
{
    for (qsizetype i = 0; i < headwords.size(); ++i) {
        if (headwords[i].size() >= typed.size() && lowerText(headwords[i].left(typed.size())) == lowerText(typed))
            return i;
    }
    return -1;
}

// An article's text with no line of its own that opens with "#".
QByteArray articleBody(QByteArray body)
{
    body.replace('\0', ' ');
    for (qsizetype i = 0; i < body.size(); ++i) {
        if (body[i] == '#' && (i == 0 || body[i - 1] == '\r' || body[i - 1] == '\n'))
            body[i] = '*';
    }
    return body;
}

void checkWrittenFile(const QStringList& headwords, const QByteArray& articles)
{
    QStringList words;
    for (const QString& word : headwords) {
        if (!words.contains(word) && words.size() < MaxWrittenHeadwords)
            words.append(word);
    }
    const QList<QByteArray> pieces = articles.split('\x1e');
    QList<QByteArray> bodies;
    QByteArray file;
    for (qsizetype i = 0; i < words.size(); ++i) {
        bodies.append(articleBody(pieces[i % pieces.size()]));
        file += '#' + toCp1251(words[i]) + "\r\n" + bodies[i] + "\r\n";
    }
    for (qsizetype i = 0; i < words.size(); ++i) {
        const bool last = i + 1 == words.size();
        const std::optional<QString> article = findArticle(file, words[i], last ? std::nullopt : std::optional(words[i + 1]));
        FUZZ_CHECK(article == words[i] + QStringLiteral("\r\n") + fromCp1251(last ? bodies[i] + "\r\n" : bodies[i]));
    }
}

void checkAnyText(const QByteArray& text, const QString& headword, const std::optional<QString>& next)
{
    const std::optional<QString> article = findArticle(text, headword, next);
    const QByteArray marker = '#' + toCp1251(headword);
    if (!article) {
        FUZZ_CHECK(!text.contains(marker));
        return;
    }
    const QByteArray found = toCp1251(*article);
    bool atAMarker = false;
    for (qsizetype at = text.indexOf(marker); at >= 0 && !atAMarker; at = text.indexOf(marker, at + 1))
        atAMarker = text.sliced(at + 1).startsWith(found);
    FUZZ_CHECK(atAMarker);
}

} // namespace

void fuzzOneInput(const QByteArray& input)
{
    FuzzFields fields(input);
    const quint8 switches = fields.nextByte();
    const QString typed = fuzzText(fields.next());
    const QStringList headwords = splitLines(fromCp1251(beforeNul(fields.next())));
    const QByteArray articles = fields.rest();

    FUZZ_CHECK(TypeAheadIndex(headwords).firstStartingWith(typed) == plainFirstStartingWith(headwords, typed));
    checkWrittenFile(headwords, articles);

    const QString headword = headwords.isEmpty() ? typed : headwords[switches % headwords.size()];
    const qsizetype next = plainFirstStartingWith(headwords, headword) + 1;
    checkAnyText(beforeNul(articles), headword,
                 next > 0 && next < headwords.size() ? std::optional(headwords[next]) : std::nullopt);
}

QList<QByteArray> seedInputs()
{
    // Авраам, Авр, Бог, а: one headword begins another, and two differ only in case.
    const QByteArray words = "\xc0\xe2\xf0\xe0\xe0\xec\r\n\xc0\xe2\xf0\r\n\xc1\xee\xe3\r\n\xe0\r\n\xc0";
    const QByteArray articles = "#\xc0\xe2\xf0\xe0\xe0\xec\r\nfather of many\r\n#\xc0\xe2\xf0\r\nshort\r\n"
                                "#\xc1\xee\xe3\r\n#not a marker line\r\n";
    return {
        joinFields({"", "\xe0\xe2", words, articles}),
        joinFields({"\x01", "\xc0\xc2\xd0", words, "first\x1esecond # inside\r\n\x1e#third\r\n\x1e"}),
        joinFields({"\x02", "", "\r\n\r\n#\r\nx", "\x1e"}),
        joinFields({"\x03", "zz", "a\rb\nc", bytesOf("#a\ncut\0#b\r\n#c")}),
        joinFields({"", "\x01\xa9\x03", "", "#\xc0\xe2\xf0 inside a line\r\n#\xc0\xe2\xf0"}),
    };
}
