// SPDX-License-Identifier: GPL-2.0-or-later
// The search matcher: SearchMaterial finds the same lines, in the same parts and places, with the
// same result text, as the literal way (each part cut by its markers, split at CR LF line by line,
// every line case-folded, stripped of punctuation for whole words and searched on its own).
//
// Input: switches (bit 0 match case, bit 1 whole words, the rest the number of parts), the
// query and the material's text, cut at FieldSeparator.
#include "fuzz/fuzz_fields.h"
#include "fuzz/fuzz_target.h"

#include "common/cp1251.h"
#include "search/literal_search.h"
#include "search/material_search.h"
#include "search/search_query.h"

void fuzzOneInput(const QByteArray& input)
{
    FuzzFields fields(input);
    const quint8 switches = fields.nextByte();
    const QString query = fuzzText(fields.next());
    const QByteArray text = fields.rest();
    const bool matchCase = switches & 1;
    const bool wholeWords = switches & 2;
    const int parts = (switches >> 2) - 1;  // -1 to 62
    const QString name = QStringLiteral("Книга 2");

    const MaterialResults fast = SearchMaterial(text, name, SearchQuery(query, matchCase, wholeWords), parts);
    const LiteralResults literal = literalSearch(text, name, query, matchCase, wholeWords, parts);
    FUZZ_CHECK(fast.count == literal.count);
    FUZZ_CHECK(fast.hits.size() == literal.hits.size());
    for (qsizetype i = 0; i < fast.hits.size() && i < literal.hits.size(); ++i) {
        const SearchHit& hit = fast.hits[i];
        FUZZ_CHECK((LiteralHit {hit.part, hit.lineBegin, hit.lineEnd}) == literal.hits[i]);
    }
    FUZZ_CHECK(fromCp1251(fast.block) == literal.block);
}

QList<QByteArray> seedInputs()
{
    // Parts 0 to 3; "Бог", "бог," and "Боги" for case and whole words.
    const QByteArray material = "<0>\r\nintro\r\n<1>\r\n1 \xc2 \xed\xe0\xf7\xe0\xeb\xe5 \xc1\xee\xe3.\r\n"
                                "2 \xe1\xee\xe3, \xc1\xee\xe3\xe8\r\n<2>\r\n1 (\xc1\xee\xe3)\r\n<3>\r\n1 end \xc1\xee\xe3";
    return {
        joinFields({"\x10", "\xc1\xee\xe3", material}),
        joinFields({"\x11", "\xc1\xee\xe3", material}),
        joinFields({"\x12", "\xe1\xee\xe3", material}),
        joinFields({"\x13", "\xc1\xee\xe3", material}),
        joinFields({"\x0c", "a b", "<1>\r\na  b\r\na b\ra b\r\n<2>\r\n-a- b\r\n<3>x"}),
        joinFields({"\x0e", "a", "<2>\r\nbefore\r\n<1>\r\na\r\n<3>\r\na\r\n"}),
        joinFields({"\x08", "\r\n", "<1>\r\n\r\n\r\n<2>\r\n"}),
        joinFields({"\x06", "\x01\xa9\x03", "<0>\r\n\xd8 omega\r\n"}),
        joinFields({"\x0a", ".", "<1>\r\n. , ;\r\n<2>\n"}),
    };
}
