// SPDX-License-Identifier: GPL-2.0-or-later
#include "import/transliteration.h"

#include "common/cp1251.h"

#include <QList>
#include <algorithm>
#include <array>
#include <bitset>

namespace {

// One code point and the UTF-16 text that stands for it, which may be several letters or empty. An
// empty text is a mapping in its own right and means that the character is dropped.
struct Replacement {
    char32_t from;
    const char16_t* to;
};

// Our own table: Greek and Hebrew letters in a plain Latin transcription, the typographic
// characters that CP1251 lacks, and the letters that have no decomposition into a base letter.
constexpr Replacement table[] = {
    // Greek capitals and small letters
    {U'Α', u"A"}, {U'Β', u"B"}, {U'Γ', u"G"}, {U'Δ', u"D"}, {U'Ε', u"E"}, {U'Ζ', u"Z"},
    {U'Η', u"E"}, {U'Θ', u"Th"}, {U'Ι', u"I"}, {U'Κ', u"K"}, {U'Λ', u"L"}, {U'Μ', u"M"},
    {U'Ν', u"N"}, {U'Ξ', u"X"}, {U'Ο', u"O"}, {U'Π', u"P"}, {U'Ρ', u"R"}, {U'Σ', u"S"},
    {U'Τ', u"T"}, {U'Υ', u"Y"}, {U'Φ', u"Ph"}, {U'Χ', u"Ch"}, {U'Ψ', u"Ps"}, {U'Ω', u"O"},
    {U'α', u"a"}, {U'β', u"b"}, {U'γ', u"g"}, {U'δ', u"d"}, {U'ε', u"e"}, {U'ζ', u"z"},
    {U'η', u"e"}, {U'θ', u"th"}, {U'ι', u"i"}, {U'κ', u"k"}, {U'λ', u"l"}, {U'μ', u"m"},
    {U'ν', u"n"}, {U'ξ', u"x"}, {U'ο', u"o"}, {U'π', u"p"}, {U'ρ', u"r"}, {U'σ', u"s"},
    {U'ς', u"s"}, {U'τ', u"t"}, {U'υ', u"y"}, {U'φ', u"ph"}, {U'χ', u"ch"}, {U'ψ', u"ps"},
    {U'ω', u"o"}, {U'ϐ', u"b"}, {U'ϑ', u"th"}, {U'ϕ', u"ph"}, {U'ϖ', u"p"}, {U'ϱ', u"r"},
    {U'ϲ', u"s"}, {U'Ϲ', u"S"}, {U'ϝ', u"w"}, {U'Ϝ', u"W"},
    // Hebrew letters, final forms and ligatures
    {U'א', u"'"}, {U'ב', u"b"}, {U'ג', u"g"}, {U'ד', u"d"}, {U'ה', u"h"}, {U'ו', u"v"},
    {U'ז', u"z"}, {U'ח', u"ch"}, {U'ט', u"t"}, {U'י', u"y"}, {U'ך', u"k"}, {U'כ', u"k"},
    {U'ל', u"l"}, {U'ם', u"m"}, {U'מ', u"m"}, {U'ן', u"n"}, {U'נ', u"n"}, {U'ס', u"s"},
    {U'ע', u"'"}, {U'ף', u"p"}, {U'פ', u"p"}, {U'ץ', u"ts"}, {U'צ', u"ts"}, {U'ק', u"q"},
    {U'ר', u"r"}, {U'ש', u"sh"}, {U'ת', u"t"}, {U'װ', u"vv"}, {U'ױ', u"oy"}, {U'ײ', u"ey"},
    // Hebrew punctuation
    {U'\u05BE', u"-"}, {U'\u05C0', u"|"}, {U'\u05C3', u":"}, {U'\u05F3', u"'"}, {U'\u05F4', u"\""},
    // quotes, primes, dashes, minus
    {U'\u201B', u"'"}, {U'\u201F', u"\""}, {U'\u2032', u"'"}, {U'\u2033', u"\""}, {U'\u00B4', u"'"},
    {U'\u02BC', u"'"}, {U'\u02BB', u"'"}, {U'\u02BE', u"'"}, {U'\u02BF', u"'"}, {U'\u2010', u"-"},
    {U'\u2011', u"-"}, {U'\u2012', u"-"}, {U'\u2015', u"\u2014"}, {U'\u2E3A', u"\u2014"},
    {U'\u2E3B', u"\u2014"}, {U'\u2212', u"-"}, {U'\u2043', u"-"}, {U'\u00A1', u"!"}, {U'\u00BF', u"?"},
    {U'\u2027', u"\u00B7"},
    // spaces and invisible characters
    {U'\u2000', u" "}, {U'\u2001', u" "}, {U'\u2002', u" "}, {U'\u2003', u" "}, {U'\u2004', u" "},
    {U'\u2005', u" "}, {U'\u2006', u" "}, {U'\u2007', u" "}, {U'\u2008', u" "}, {U'\u2009', u" "},
    {U'\u200A', u" "}, {U'\u205F', u" "}, {U'\u3000', u" "}, {U'\u202F', u"\u00A0"},
    {U'\u200B', u""}, {U'\u200C', u""}, {U'\u200D', u""}, {U'\u200E', u""}, {U'\u200F', u""},
    {U'\u2060', u""}, {U'\uFEFF', u""}, {U'\u034F', u""},
    // letters without a base letter to fall back to
    {U'ß', u"ss"}, {U'æ', u"ae"}, {U'Æ', u"AE"}, {U'œ', u"oe"}, {U'Œ', u"OE"}, {U'ø', u"o"},
    {U'Ø', u"O"}, {U'ł', u"l"}, {U'Ł', u"L"}, {U'đ', u"d"}, {U'Đ', u"D"}, {U'ð', u"d"},
    {U'Ð', u"D"}, {U'þ', u"th"}, {U'Þ', u"Th"}, {U'ı', u"i"}, {U'ŋ', u"n"}, {U'Ŋ', u"N"},
    {U'ħ', u"h"}, {U'Ħ', u"H"}, {U'ŧ', u"t"}, {U'Ŧ', u"T"}, {U'ſ', u"s"}, {U'ƒ', u"f"},
    // Church Slavonic and pre-reform Cyrillic letters
    {U'ѣ', u"е"}, {U'Ѣ', u"Е"}, {U'ѳ', u"ф"}, {U'Ѳ', u"Ф"}, {U'ѵ', u"и"}, {U'Ѵ', u"И"},
    {U'ѡ', u"о"}, {U'Ѡ', u"О"}, {U'ѯ', u"кс"}, {U'Ѯ', u"КС"}, {U'ѱ', u"пс"}, {U'Ѱ', u"ПС"},
    {U'ѫ', u"у"}, {U'Ѫ', u"У"}, {U'ѧ', u"я"}, {U'Ѧ', u"Я"}, {U'ꙋ', u"у"}, {U'Ꙋ', u"У"},
    // symbols
    {U'\u2192', u"->"}, {U'\u2190', u"<-"}, {U'\u2194', u"<->"}, {U'\u21D2', u"=>"}, {U'\u00D7', u"x"},
    {U'\u00F7', u"/"}, {U'\u2044', u"/"}, {U'\u2605', u"*"}, {U'\u2606', u"*"}, {U'\u203B', u"*"},
    {U'\u2042', u"***"}, {U'\u271D', u"+"}, {U'\u2720', u"+"}, {U'\u2629', u"+"}, {U'\u25CF', u"\u2022"},
    {U'\u25E6', u"\u2022"}, {U'\u2219', u"\u00B7"},
};

// The values serve as indexes into kindNames and into the groups of report(), so both lists have
// to keep the same order and length. The order is also that of the lines in the report.
enum class Kind { Greek, Hebrew, Mark, Punctuation, Space, Latin, Cyrillic, Control, Symbol, Unmapped };

constexpr std::array<const char*, 10> kindNames = {
    "Greek letters",
    "Hebrew letters",
    "accents and vowel points dropped",
    "quotes and dashes",
    "spaces and invisible characters",
    "Latin letters with marks",
    "Cyrillic letters outside CP1251",
    "control characters dropped",
    "other symbols",
    "characters without a CP1251 form, written as \"?\"",
};

// Characters that CP1251 holds and that a line of text may carry: no C0 or C1 control other
// than the tab.
const std::bitset<0x10000>& plainCharacters()
{
    static const std::bitset<0x10000> plain = [] {
        std::bitset<0x10000> set;
        for (int byte = 0; byte < 256; ++byte) {
            // Decoding all 256 bytes gives the set from the code page itself: byte 0xC0, for
            // instance, adds U+0410, the Cyrillic capital A.
            const char16_t unit = fromCp1251(QByteArray(1, char(byte))).at(0).unicode();
            // Line breaks are controls as well, so they are not plain and transliterate() drops
            // them: "a\nb" comes out as "ab". Text has to be split into lines before it gets
            // there.
            const bool control = unit < 0x20 || (unit >= 0x7F && unit < 0xA0);
            if (!control || unit == u'\t')
                set.set(unit);
        }
        return set;
    }();
    return plain;
}

bool isPlain(char32_t c)
{
    // The range is checked first because test() throws for a position beyond the set.
    return c < 0x10000 && plainCharacters().test(c);
}

// Tells through found whether the character is in the table, since an empty result is also what a
// dropped character gives: U+200B is found and maps to nothing. It is a linear search, which
// transliterate() makes bearable by caching.
QString fromTable(char32_t c, bool* found)
{
    for (const Replacement& entry : table) {
        if (entry.from == c) {
            *found = true;
            return QString::fromUtf16(entry.to);
        }
    }
    *found = false;
    return {};
}

// The plain characters of the character's decomposition, each mapped through the table, the
// marks left out: "é" gives "e", "ἀ" gives "a", "ﬁ" gives "fi".
constexpr char32_t RoughBreathing = 0x0314;

QString fromDecomposition(char32_t c)
{
    // The compatibility form also takes ligatures and fractions apart: "½" becomes "1", U+2044 and
    // "2", and with the table's "/" for the middle part the result is "1/2".
    const QString decomposed = QString::fromUcs4(&c, 1).normalized(QString::NormalizationForm_KD);
    if (decomposed.size() == 1 && decomposed.at(0).unicode() == c)
        return {};
    QString result;
    bool rough = false;
    for (const char32_t part : decomposed.toUcs4()) {
        if (isPlain(part)) {
            result += QString::fromUcs4(&part, 1);
            continue;
        }
        // The breathing is a mark and adds no text in the loop. It is only remembered, because its
        // "h" depends on the letters that come out.
        rough = rough || part == RoughBreathing;
        bool found = false;
        const QString mapped = fromTable(part, &found);
        if (found)
            result += mapped;
    }
    // The rough breathing is an "h": before a vowel ("ὁ" is "ho"), after a rho ("ῥ" is "rh").
    if (rough && !result.isEmpty()) {
        if (result.front().toLower() == u'r')
            result += u'h';
        else if (result.front().isUpper())
            result = u'H' + result.front().toLower() + result.mid(1);
        else
            result.prepend(u'h');
    }
    return result;
}

// The Greek letter under the marks of a Greek character, or 0.
char32_t greekBase(char32_t c)
{
    if (!((c >= 0x0370 && c <= 0x03FF) || (c >= 0x1F00 && c <= 0x1FFF)))
        return 0;
    // The canonical form puts the letter first and its marks after it, so "ύ" gives "υ".
    // Characters outside the two Greek blocks give 0, which closesDiphthong() does not accept as a
    // vowel.
    const QList<uint> parts = QString::fromUcs4(&c, 1).normalized(QString::NormalizationForm_D).toUcs4();
    return parts.isEmpty() ? 0 : parts.front();
}

// Upsilon after alpha, epsilon, eta or omicron closes a diphthong: "ου" is "ou", not "oy".
bool closesDiphthong(char32_t previousBase, char32_t base)
{
    const auto isFirstVowel = [](char32_t v) {
        return v == U'α' || v == U'ε' || v == U'η' || v == U'ο' || v == U'Α' || v == U'Ε' || v == U'Η' || v == U'Ο';
    };
    return (base == U'υ' || base == U'Υ') && isFirstVowel(previousBase);
}

QString replacementOf(char32_t c)
{
    // The table comes first so that its entries win over a decomposition. The order of the later
    // steps matters too, as each one takes only what those before it left.
    bool found = false;
    QString mapped = fromTable(c, &found);
    if (found)
        return mapped;
    const QChar::Category category = QChar::category(c);
    // Handled before the decomposition because a lone accent such as U+0301 has none and would end
    // up as a question mark.
    if (category == QChar::Mark_NonSpacing || category == QChar::Mark_Enclosing
        || category == QChar::Mark_SpacingCombining || category == QChar::Other_Control)
        return {};
    mapped = fromDecomposition(c);
    if (!mapped.isEmpty())
        return mapped;
    // Reached by spaces that neither the table nor a decomposition covers, such as U+1680.
    if (category == QChar::Separator_Space)
        return QStringLiteral(" ");
    if (category == QChar::Other_Format)
        return {};
    return QStringLiteral("?");
}

Kind kindOf(char32_t c)
{
    // Script comes before mapping: a Greek character is reported as Greek whatever it was replaced
    // by. Marks are tested before the Hebrew range, so vowel points count as marks and not as
    // letters.
    if ((c >= 0x0370 && c <= 0x03FF) || (c >= 0x1F00 && c <= 0x1FFF))
        return Kind::Greek;
    const QChar::Category category = QChar::category(c);
    if (category == QChar::Mark_NonSpacing || category == QChar::Mark_Enclosing || category == QChar::Mark_SpacingCombining)
        return Kind::Mark;
    if ((c >= 0x0590 && c <= 0x05FF) || (c >= 0xFB1D && c <= 0xFB4F))
        return (c >= 0x05D0 && c <= 0x05F2) || c >= 0xFB1D ? Kind::Hebrew : Kind::Punctuation;
    if (category == QChar::Other_Control)
        return Kind::Control;
    if (category == QChar::Separator_Space || category == QChar::Other_Format)
        return Kind::Space;
    bool inTable = false;
    fromTable(c, &inTable);
    // Uses the same two lookups as replacementOf(). Marks, controls, spaces and format characters
    // have left by now, so what fails both is what was written as a question mark.
    if (!inTable && fromDecomposition(c).isEmpty())
        return Kind::Unmapped;
    if (category >= QChar::Punctuation_Connector && category <= QChar::Punctuation_Other)
        return Kind::Punctuation;
    if (c >= 0x0400 && c <= 0x052F)
        return Kind::Cyrillic;
    if (QChar::isLetter(c))
        return Kind::Latin;
    return Kind::Symbol;
}

// Characters that cannot be seen or that would attach to their neighbour are shown by code, with
// at least four digits: U+0301, U+200B.
QString shown(char32_t c)
{
    const QChar::Category category = QChar::category(c);
    if (category == QChar::Mark_NonSpacing || category == QChar::Mark_Enclosing || category == QChar::Other_Control
        || category == QChar::Other_Format || category == QChar::Separator_Space)
        return QStringLiteral("U+") + QString::number(quint32(c), 16).toUpper().rightJustified(4, u'0');
    return QString::fromUcs4(&c, 1);
}

} // namespace

QString Cp1251Transliterator::transliterate(QStringView text)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    // Most of the cost is saved for text that is plain throughout: it is returned unchanged, with
    // no table search and no counting. Otherwise the plain beginning is copied in one piece and
    // the loop starts at the first character to replace.
    while (i < n && isPlain(text[i].unicode()))
        ++i;
    if (i == n)
        return text.toString();

    QString result;
    result.reserve(n);
    result.append(text.first(i));
    char32_t previousBase = 0;
    while (i < n) {
        const QChar unit = text[i];
        if (isPlain(unit.unicode())) {
            result.append(unit);
            // A plain character in between breaks a diphthong, so an upsilon after it is a "y"
            // again.
            previousBase = 0;
            ++i;
            continue;
        }
        char32_t c = unit.unicode();
        if (unit.isHighSurrogate() && i + 1 < n && text[i + 1].isLowSurrogate()) {
            // A surrogate pair is one character and is looked up and counted as one, which takes a
            // second step of i. Half a pair on its own stays as it is and ends as a question mark.
            c = QChar::surrogateToUcs4(unit, text[i + 1]);
            ++i;
        }
        ++i;
        const char32_t base = greekBase(c);
        QString replacement;
        // This case goes round the cache, which is keyed by the character alone, while the result
        // here depends on the letter before. In "ού" the first letter leaves omicron as
        // previousBase, so the accented upsilon becomes "u" and the whole "ou".
        if (closesDiphthong(previousBase, base)) {
            replacement = base == U'Υ' ? QStringLiteral("U") : QStringLiteral("u");
        } else {
            auto cached = replacements_.constFind(c);
            if (cached == replacements_.constEnd())
                cached = replacements_.insert(c, replacementOf(c));
            replacement = *cached;
        }
        previousBase = base;
        result.append(replacement);
        // Counted by character and replacement together, so an upsilon written as "u" and one
        // written as "y" are separate entries. The counts add up over all calls on the same
        // object, and dropped characters are included.
        ++counts_[{c, replacement}];
    }
    return result;
}

qint64 Cp1251Transliterator::substitutions() const
{
    qint64 total = 0;
    for (const qint64 count : counts_)
        total += count;
    return total;
}

QStringList Cp1251Transliterator::report() const
{
    struct Entry {
        char32_t c;
        QString to;
        qint64 count;
    };
    std::array<QList<Entry>, kindNames.size()> byKind;
    for (auto it = counts_.constBegin(); it != counts_.constEnd(); ++it) {
        const Kind kind = kindOf(it.key().first);
        byKind[size_t(kind)].append({it.key().first, it.key().second, it.value()});
    }

    constexpr qsizetype ShownCharacters = 12;
    QStringList lines;
    for (size_t k = 0; k < byKind.size(); ++k) {
        QList<Entry>& entries = byKind[k];
        if (entries.isEmpty())
            continue;
        std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
            // The most frequent come first. Ties are settled by code point and then by
            // replacement, so equal counts give the same report each time.
            return a.count != b.count ? a.count > b.count : (a.c != b.c ? a.c < b.c : a.to < b.to);
        });
        qint64 total = 0;
        QStringList shownEntries;
        for (const Entry& entry : entries) {
            // The total covers all entries of the group, including those beyond the twelve that
            // are listed.
            total += entry.count;
            if (shownEntries.size() < ShownCharacters) {
                shownEntries.append(QStringLiteral("%1 \"%2\" %3").arg(shown(entry.c), entry.to).arg(entry.count));
            }
        }
        if (entries.size() > ShownCharacters)
            shownEntries.append(QStringLiteral("…"));
        // The joined list is filled in last, so a percent sign in it cannot be taken for a place
        // marker. A line reads like: Greek letters: 45 (ο "o" 42, υ "u" 3).
        lines.append(QStringLiteral("%1: %2 (%3)").arg(QLatin1String(kindNames[k])).arg(total).arg(shownEntries.join(QLatin1String(", "))));
    }
    return lines;
}
