// SPDX-License-Identifier: GPL-2.0-or-later
// Bible references in a text: each one found lies inside the text, after the one before it, and
// names a book code with a chapter and verse that book can have; a typed reference and a verse
// preview of the same text never exceed what they were given.
//
// Input: CP1251 text.
#include "fuzz/fuzz_target.h"

#include "common/cp1251.h"
#include "study/reference_finder.h"
#include "study/typed_reference.h"
#include "study/verse_text.h"

#include <QString>

void fuzzOneInput(const QByteArray& input)
{
    const QString text = fromCp1251(input);
    int end = 0;
    for (const FoundReference& found : findReferences(text)) {
        FUZZ_CHECK(found.start >= end && found.length > 0 && found.start + found.length <= text.size());
        FUZZ_CHECK(found.place.bookCode.size() == 2 && found.place.chapter >= 1 && found.place.chapter <= 150);
        FUZZ_CHECK(found.place.verse >= 0 && found.place.verse <= 176);
        end = found.start + found.length;
    }
    if (const std::optional<TypedReference> typed = splitTypedReference(text))
        FUZZ_CHECK(typed->name.size() <= text.size());
    FUZZ_CHECK(versePreview(text, 3, 300).size() <= 301);
}

QList<QByteArray> seedInputs()
{
    return {"-> Lineage of Ex 6:16-20; Jos 21:4,10; 1Ch 6:2,3; 23:13\r\n", "Ex 28; 29; Le 8",
            "\xc8\xed.1,1-2 \xcf\xf1 2:4", "He 2:11, 14. Ep 2:4, 5, we", "Jr 1-20; 22; 39:15-18, 1-14;",
            "Jude 3; Ob 21", "Song of Solomon 2:1", "1 Cor 13", "I 3", "", "Ge 1:1-2:3;;; 4:"};
}
