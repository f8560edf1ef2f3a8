// SPDX-License-Identifier: GPL-2.0-or-later
#include "study/typed_reference.h"

#include "common/text_case.h"
#include "study/book_names.h"

#include <QRegularExpression>

// Turns what was typed into the reference box into a material and a place in it.
// splitTypedReference only cuts the text into name, part and verse, without checking that they
// exist. materialOfName takes the name alone and compares it with the module's own names before
// trying the canonical books.
std::optional<TypedReference> splitTypedReference(QStringView text)
{
    // The name matches lazily and the pattern is anchored at the end: in "1 Cor 13" the first 1
    // cannot reach the end, so the name grows to "1 Cor" and 13 becomes the chapter.
    static const QRegularExpression withNumbers(QStringLiteral(
        R"(^(.*?)[\s.]*(\d{1,4})(?:\s*[:,.]\s*(\d{1,3}))?(?:\s*[-\x{2013}]\s*\d{1,3})?\s*$)"));
    const QString typed = text.trimmed().toString();
    if (typed.isEmpty())
        return std::nullopt;
    // Part 0 is labelled "*" in the part list.
    if (typed == u'*' || typed.endsWith(QLatin1String(" *")))
        return TypedReference{typed.chopped(1).trimmed(), QStringLiteral("*"), {}};
    const QRegularExpressionMatch match = withNumbers.match(typed);
    if (!match.hasMatch())
        return TypedReference{typed, {}, {}};
    QString name = match.captured(1).trimmed();
    // "1 Cor 13" keeps its digit; "13" alone is a chapter of the material on screen.
    return TypedReference{name, QString::number(match.captured(2).toInt()),
                          match.captured(3).isEmpty() ? QString() : QString::number(match.captured(3).toInt())};
}

int materialOfName(const QString& name, const QStringList& materialNames, const QStringList& bookCodes)
{
    QString bare = name.simplified();
    if (bare.endsWith(u'.'))
        bare.chop(1);
    // The first equal name wins, so a module's own name takes precedence over a canonical book.
    for (qsizetype i = 0; i < materialNames.size(); ++i) {
        if (equalsIgnoringCase(materialNames[i].simplified(), bare))
            return int(i);
    }
    const std::optional<BookName> book = bookByTypedName(bare);
    if (!book)
        return -1;
    const qsizetype found = bookCodes.indexOf(book->code);
    return found > 0 ? int(found) : -1;
}
