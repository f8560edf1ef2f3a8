// SPDX-License-Identifier: GPL-2.0-or-later
#include "common/text_case.h"

#include <algorithm>

QChar lowerLetter(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'A' && u <= u'Z')
        return QChar(char16_t(u + 0x20));
    if (u >= 0x0410 && u <= 0x042F)  // А..Я
        return QChar(char16_t(u + 0x20));
    // Ё and the other capitals of the code page (Ђ Ѓ Є Ѕ І Ї Ј Љ Њ Ћ Ќ Ў Џ); U+0400 and U+040D
    // are not in it.
    if (u >= 0x0401 && u <= 0x040F && u != 0x040D)
        return QChar(char16_t(u + 0x50));
    if (u == 0x0490)  // Ґ
        return QChar(char16_t(0x0491));
    return c;
}

// A text without capitals is given back as it is, sharing its characters: names looked up in an
// INI file mostly are.
QString lowerText(const QString& text)
{
    const auto capital = std::find_if(text.cbegin(), text.cend(), [](QChar c) { return lowerLetter(c) != c; });
    if (capital == text.cend())
        return text;
    QString result = text;
    for (auto c = result.begin() + (capital - text.cbegin()); c != result.end(); ++c)
        *c = lowerLetter(*c);
    return result;
}

bool equalsIgnoringCase(QStringView a, QStringView b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (lowerLetter(a[i]) != lowerLetter(b[i]))
            return false;
    }
    return true;
}

bool startsWithIgnoringCase(const QString& text, const QString& prefix)
{
    if (prefix.size() > text.size())
        return false;
    for (qsizetype i = 0; i < prefix.size(); ++i) {
        if (lowerLetter(text[i]) != lowerLetter(prefix[i]))
            return false;
    }
    return true;
}

bool isLatinLetter(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}
