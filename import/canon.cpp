// SPDX-License-Identifier: GPL-2.0-or-later
#include "import/canon.h"

#include <array>

namespace {

// Maps between the ways sources name a Bible book and the two-digit code used here, and gives book
// names in English or Russian. The code of a canonical book is its place in the table, "01" to
// "66", so reordering the rows changes every code after the change. codeOfIndex and indexOfCode
// convert between place and code, and the lookups search the tables from the start. Books outside
// the 66 have no code and are found by their OSIS name alone. Whatever is not found gives an empty
// string.
struct CanonicalBook {
    const char* osisName;
    int zefaniaNumber;
    const char* english;
    const char16_t* russian;
};

// Indexed by book code - 1.
constexpr std::array<CanonicalBook, 66> canonicalBooks = {{
    {"Gen", 1, "Genesis", u"Бытие"},
    {"Exod", 2, "Exodus", u"Исход"},
    {"Lev", 3, "Leviticus", u"Левит"},
    {"Num", 4, "Numbers", u"Числа"},
    {"Deut", 5, "Deuteronomy", u"Второзаконие"},
    {"Josh", 6, "Joshua", u"Иисус Навин"},
    {"Judg", 7, "Judges", u"Судьи"},
    {"Ruth", 8, "Ruth", u"Руфь"},
    {"1Sam", 9, "1 Samuel", u"1 Царств"},
    {"2Sam", 10, "2 Samuel", u"2 Царств"},
    {"1Kgs", 11, "1 Kings", u"3 Царств"},
    {"2Kgs", 12, "2 Kings", u"4 Царств"},
    {"1Chr", 13, "1 Chronicles", u"1 Паралипоменон"},
    {"2Chr", 14, "2 Chronicles", u"2 Паралипоменон"},
    {"Ezra", 15, "Ezra", u"Ездра"},
    {"Neh", 16, "Nehemiah", u"Неемия"},
    {"Esth", 17, "Esther", u"Есфирь"},
    {"Job", 18, "Job", u"Иов"},
    {"Ps", 19, "Psalms", u"Псалтирь"},
    {"Prov", 20, "Proverbs", u"Притчи"},
    {"Eccl", 21, "Ecclesiastes", u"Екклесиаст"},
    {"Song", 22, "Song of Solomon", u"Песнь песней"},
    {"Isa", 23, "Isaiah", u"Исаия"},
    {"Jer", 24, "Jeremiah", u"Иеремия"},
    {"Lam", 25, "Lamentations", u"Плач Иеремии"},
    {"Ezek", 26, "Ezekiel", u"Иезекииль"},
    {"Dan", 27, "Daniel", u"Даниил"},
    {"Hos", 28, "Hosea", u"Осия"},
    {"Joel", 29, "Joel", u"Иоиль"},
    {"Amos", 30, "Amos", u"Амос"},
    {"Obad", 31, "Obadiah", u"Авдий"},
    {"Jonah", 32, "Jonah", u"Иона"},
    {"Mic", 33, "Micah", u"Михей"},
    {"Nah", 34, "Nahum", u"Наум"},
    {"Hab", 35, "Habakkuk", u"Аввакум"},
    {"Zeph", 36, "Zephaniah", u"Софония"},
    {"Hag", 37, "Haggai", u"Аггей"},
    {"Zech", 38, "Zechariah", u"Захария"},
    {"Mal", 39, "Malachi", u"Малахия"},
    {"Matt", 40, "Matthew", u"От Матфея"},
    {"Mark", 41, "Mark", u"От Марка"},
    {"Luke", 42, "Luke", u"От Луки"},
    {"John", 43, "John", u"От Иоанна"},
    {"Acts", 44, "Acts", u"Деяния"},
    {"Jas", 59, "James", u"Иакова"},
    {"1Pet", 60, "1 Peter", u"1 Петра"},
    {"2Pet", 61, "2 Peter", u"2 Петра"},
    {"1John", 62, "1 John", u"1 Иоанна"},
    {"2John", 63, "2 John", u"2 Иоанна"},
    {"3John", 64, "3 John", u"3 Иоанна"},
    {"Jude", 65, "Jude", u"Иуды"},
    {"Rom", 45, "Romans", u"К Римлянам"},
    {"1Cor", 46, "1 Corinthians", u"1 Коринфянам"},
    {"2Cor", 47, "2 Corinthians", u"2 Коринфянам"},
    {"Gal", 48, "Galatians", u"К Галатам"},
    {"Eph", 49, "Ephesians", u"К Ефесянам"},
    {"Phil", 50, "Philippians", u"К Филиппийцам"},
    {"Col", 51, "Colossians", u"К Колоссянам"},
    {"1Thess", 52, "1 Thessalonians", u"1 Фессалоникийцам"},
    {"2Thess", 53, "2 Thessalonians", u"2 Фессалоникийцам"},
    {"1Tim", 54, "1 Timothy", u"1 Тимофею"},
    {"2Tim", 55, "2 Timothy", u"2 Тимофею"},
    {"Titus", 56, "Titus", u"К Титу"},
    {"Phlm", 57, "Philemon", u"К Филимону"},
    {"Heb", 58, "Hebrews", u"К Евреям"},
    {"Rev", 66, "Revelation", u"Откровение"},
}};

// There is no number here because these books get no code: the OSIS name is the only key, and the
// first match wins.
struct DeuterocanonicalBook {
    const char* osisName;
    const char* english;
    const char16_t* russian;
};

// Different keys may share a display name, as the last two rows do. The Russian numbering of the
// Esdras books is one higher than the English: "1Esd" is shown as 2 Ездры.
constexpr std::array<DeuterocanonicalBook, 22> deuterocanonicalBooks = {{
    {"Tob", "Tobit", u"Товит"},
    {"Jdt", "Judith", u"Иудифь"},
    {"EsthGr", "Esther (Greek)", u"Есфирь (греческая)"},
    {"AddEsth", "Additions to Esther", u"Дополнения к Есфири"},
    {"Wis", "Wisdom of Solomon", u"Премудрость Соломона"},
    {"Sir", "Sirach", u"Премудрость Иисуса, сына Сирахова"},
    {"Bar", "Baruch", u"Варух"},
    {"EpJer", "Letter of Jeremiah", u"Послание Иеремии"},
    {"PrAzar", "Prayer of Azariah", u"Молитва Азарии"},
    {"Sus", "Susanna", u"Сусанна"},
    {"Bel", "Bel and the Dragon", u"Вил и дракон"},
    {"DanGr", "Daniel (Greek)", u"Даниил (греческий)"},
    {"AddDan", "Additions to Daniel", u"Дополнения к Даниилу"},
    {"1Macc", "1 Maccabees", u"1 Маккавейская"},
    {"2Macc", "2 Maccabees", u"2 Маккавейская"},
    {"3Macc", "3 Maccabees", u"3 Маккавейская"},
    {"4Macc", "4 Maccabees", u"4 Маккавейская"},
    {"1Esd", "1 Esdras", u"2 Ездры"},
    {"2Esd", "2 Esdras", u"3 Ездры"},
    {"PrMan", "Prayer of Manasseh", u"Молитва Манассии"},
    {"AddPs", "Psalm 151", u"Псалом 151"},
    {"Ps151", "Psalm 151", u"Псалом 151"},
}};

// Index 8 becomes "09". The leading zero keeps every code two characters long, which indexOfCode
// insists on.
QString codeOfIndex(int index)
{
    return QStringLiteral("%1").arg(index + 1, 2, 10, QLatin1Char('0'));
}

// The inverse of codeOfIndex: "09" gives 8. The length check turns away "9" and "009", and the
// range check "00" and "67"; these all give -1, which callers must test before using the table.
int indexOfCode(const QString& code)
{
    bool ok = false;
    const int number = code.toInt(&ok);
    return (ok && code.size() == 2 && number >= 1 && number <= 66) ? number - 1 : -1;
}

} // namespace

TextLanguage languageFromCode(const QString& code)
{
    const QString lower = code.trimmed().toLower();
    // Case and outer blanks do not matter: " RU-ru " becomes "ru-ru" and matches the prefix "ru-".
    // The separator is part of the prefix so that other words starting with "ru" do not match.
    const bool russian = lower == QLatin1String("ru") || lower == QLatin1String("rus")
                         || lower.startsWith(QLatin1String("ru-")) || lower.startsWith(QLatin1String("ru_"))
                         || lower == QLatin1String("russian") || lower == QStringLiteral("русский");
    // Any other code, the empty one included, falls back to English.
    return russian ? TextLanguage::Russian : TextLanguage::English;
}

// The comparison is exact, case included: "Gen" gives "01", while "gen" gives an empty string. A
// deuterocanonical name also gives an empty string, as it is not in this table.
QString bookCodeOfOsisName(const QString& osisName)
{
    for (int i = 0; i < int(canonicalBooks.size()); ++i) {
        if (osisName == QLatin1String(canonicalBooks[i].osisName))
            return codeOfIndex(i);
    }
    return {};
}

// The number cannot serve as an index, because the rows follow another order from James on: James
// is 59 but has code "45", and Romans is 45 but has code "52". Hence the search.
QString bookCodeOfZefaniaNumber(int number)
{
    for (int i = 0; i < int(canonicalBooks.size()); ++i) {
        if (canonicalBooks[i].zefaniaNumber == number)
            return codeOfIndex(i);
    }
    return {};
}

// Code "45" gives "James" or "Иакова". An invalid code returns before the table is touched, as its
// index would be -1.
QString canonicalBookName(const QString& code, TextLanguage language)
{
    const int index = indexOfCode(code);
    if (index < 0)
        return {};
    const CanonicalBook& book = canonicalBooks[index];
    // The two names are stored in different encodings, so each needs its own conversion.
    return language == TextLanguage::Russian ? QString::fromUtf16(book.russian) : QString::fromLatin1(book.english);
}

// Takes the OSIS name, not a code. A canonical name such as "Gen" gives an empty string here.
QString deuterocanonicalBookName(const QString& osisName, TextLanguage language)
{
    for (const DeuterocanonicalBook& book : deuterocanonicalBooks) {
        if (osisName == QLatin1String(book.osisName))
            return language == TextLanguage::Russian ? QString::fromUtf16(book.russian) : QString::fromLatin1(book.english);
    }
    return {};
}

bool isOldTestamentCode(const QString& code)
{
    const int index = indexOfCode(code);
    // The first 39 rows run from Genesis to Malachi, so "39" is the last code to give true and
    // "40", Matthew, gives false. An invalid code has index -1 and gives false too.
    return index >= 0 && index < 39;
}
