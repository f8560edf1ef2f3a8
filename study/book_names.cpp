// SPDX-License-Identifier: GPL-2.0-or-later
#include "study/book_names.h"

#include "common/text_case.h"

#include <QHash>
#include <QStringList>
#include <array>
#include <bitset>

namespace {

// Finds a Bible book by its name through hash tables built once from a constant list of rows. The
// row index ties everything together: the hashes map a name to it, and the book's code and chapter
// count are read by it. Names are stored without the blank after a book number, so each look-up
// removes that blank from its key first. Exact look-up keeps letter case; typed look-up tidies and
// lower-cases the name before using the second hash.
struct BookRow {
    int chapters;
    const char16_t* names;  // separated by "|"; numbered books written without the blank
};

// Row i is book code i + 1, in the order of the parallel-passage tables.
constexpr std::array<BookRow, 66> Rows = {{
    {50, u"Genesis|Gen|Ge|Gn|Бытие|Быт"},
    {40, u"Exodus|Exod|Exo|Ex|Исход|Исх"},
    {27, u"Leviticus|Lev|Le|Lv|Левит|Лев"},
    {36, u"Numbers|Num|Nu|Nm|Числа|Числ|Чис"},
    {34, u"Deuteronomy|Deut|De|Dt|Второзаконие|Втор"},
    {24, u"Joshua|Josh|Jos|Иисус Навин|Иисуса Навина|Навин|Нав"},
    {21, u"Judges|Judg|Jdg|Jud|Судьи|Судей|Суд"},
    {4, u"Ruth|Ru|Rth|Руфь|Руф"},
    {31, u"1Samuel|1Sam|1Sa|1Sm|1Царств|1Цар"},
    {24, u"2Samuel|2Sam|2Sa|2Sm|2Царств|2Цар"},
    {22, u"1Kings|1Kgs|1Kin|1Ki|3Царств|3Цар"},
    {25, u"2Kings|2Kgs|2Kin|2Ki|4Царств|4Цар"},
    {29, u"1Chronicles|1Chron|1Chr|1Ch|1Паралипоменон|1Пар"},
    {36, u"2Chronicles|2Chron|2Chr|2Ch|2Паралипоменон|2Пар"},
    {10, u"Ezra|Ezr|Ездра|Ездры|Езд"},
    {13, u"Nehemiah|Neh|Ne|Неемия|Неемии|Неем"},
    {10, u"Esther|Esth|Est|Es|Есфирь|Есфири|Есф"},
    {42, u"Job|Jb|Иов|Иова"},
    {150, u"Psalms|Psalm|Psa|Pss|Ps|Псалтирь|Псалом|Псалмы|Пс"},
    {31, u"Proverbs|Prov|Pro|Pr|Притчи|Прит"},
    {12, u"Ecclesiastes|Eccles|Eccl|Ecc|Ec|Екклесиаст|Еккл|Екк"},
    {8, u"Song of Solomon|Song of Songs|Song|So|Песнь Песней|Песнь|Песн"},
    {66, u"Isaiah|Isa|Is|Исаия|Исаии|Ис"},
    {52, u"Jeremiah|Jer|Jr|Иеремия|Иеремии|Иер"},
    {5, u"Lamentations|Lam|La|Плач Иеремии|Плач"},
    {48, u"Ezekiel|Ezek|Eze|Ezk|Иезекииль|Иезекииля|Иез"},
    {12, u"Daniel|Dan|Da|Dn|Даниил|Даниила|Дан"},
    {14, u"Hosea|Hos|Ho|Осия|Осии|Ос"},
    {3, u"Joel|Joe|Jl|Иоиль|Иоиля|Иоил"},
    {9, u"Amos|Am|Амос|Амоса|Ам"},
    {1, u"Obadiah|Obad|Ob|Авдий|Авдия|Авд"},
    {4, u"Jonah|Jon|Jnh|Иона|Ионы|Ион"},
    {7, u"Micah|Mic|Mi|Михей|Михея|Мих"},
    {3, u"Nahum|Nah|Na|Наум|Наума"},
    {3, u"Habakkuk|Hab|Ha|Аввакум|Аввакума|Авв"},
    {3, u"Zephaniah|Zeph|Zep|Софония|Софонии|Соф"},
    {2, u"Haggai|Hag|Hg|Аггей|Аггея|Агг"},
    {14, u"Zechariah|Zech|Zec|Захария|Захарии|Зах"},
    {4, u"Malachi|Mal|Малахия|Малахии|Мал"},
    {28, u"Matthew|Matt|Mat|Mt|Матфей|Матфея|Мф|Мтф"},
    {16, u"Mark|Mk|Mr|Марк|Марка|Мк|Мр"},
    {24, u"Luke|Luk|Lk|Lu|Лука|Луки|Лк"},
    {21, u"John|Joh|Jn|Иоанн|Иоанна|Иоан|Ин"},
    {28, u"Acts|Ac|Деяния|Деян"},
    {5, u"James|Jas|Jam|Иаков|Иакова|Иак"},
    {5, u"1Peter|1Pet|1Pe|1Pt|1Петра|1Пет"},
    {3, u"2Peter|2Pet|2Pe|2Pt|2Петра|2Пет"},
    {5, u"1John|1Jn|1Jo|1Иоанна|1Ин"},
    {1, u"2John|2Jn|2Jo|2Иоанна|2Ин"},
    {1, u"3John|3Jn|3Jo|3Иоанна|3Ин"},
    {1, u"Jude|Иуда|Иуды|Иуд"},
    {16, u"Romans|Rom|Ro|Rm|Римлянам|Рим"},
    {16, u"1Corinthians|1Cor|1Co|1Коринфянам|1Кор"},
    {13, u"2Corinthians|2Cor|2Co|2Коринфянам|2Кор"},
    {6, u"Galatians|Gal|Ga|Галатам|Гал"},
    {6, u"Ephesians|Eph|Ep|Ефесянам|Еф"},
    {4, u"Philippians|Phil|Php|Филиппийцам|Флп"},
    {4, u"Colossians|Col|Колоссянам|Кол"},
    {5, u"1Thessalonians|1Thess|1Th|1Фессалоникийцам|1Фес"},
    {3, u"2Thessalonians|2Thess|2Th|2Фессалоникийцам|2Фес"},
    {6, u"1Timothy|1Tim|1Ti|1Тимофею|1Тим"},
    {4, u"2Timothy|2Tim|2Ti|2Тимофею|2Тим"},
    {3, u"Titus|Tit|Титу|Тит"},
    {1, u"Philemon|Philem|Phm|Филимону|Флм"},
    {13, u"Hebrews|Heb|He|Евреям|Евр"},
    {22, u"Revelation|Rev|Re|Rv|Откровение|Апокалипсис|Откр|Апок"},
}};

struct Tables {
    QHash<QString, int> exact;   // name as written, blank after a leading digit dropped
    QHash<QString, int> folded;  // the same, lower-cased
    QStringList names;
    QStringList codes;  // of row i, made once: every reference found carries one
    BookNameInitials initials;  // the first characters of the names
};

// A leading book number may stand alone ("1 Cor") or touch the name ("1Cor").
QString withoutBlankAfterNumber(QStringView name)
{
    // Only a single digit followed by one blank and something more is joined: "1 Cor" becomes
    // "1Cor", while "10 Cor" and a bare "1 " stay as they are.
    if (name.size() > 2 && name[0].isDigit() && name[1] == u' ')
        return name.left(1).toString() + name.mid(2).toString();
    return name.toString();
}

// Built on the first call and unchanged afterwards, so references into it stay valid for the rest
// of the run.
const Tables& tables()
{
    static const Tables built = [] {
        Tables t;
        for (int row = 0; row < int(Rows.size()); ++row) {
            // Row 0 gives "01" and row 65 gives "66", so moving a row changes the code of every
            // book it passes.
            t.codes.append(QString::number(row + 1).rightJustified(2, u'0'));
            const QStringList names = QString::fromUtf16(Rows[row].names).split(u'|');
            for (const QString& name : names) {
                // A name written in two rows would belong to the later one, since insert replaces
                // the earlier value.
                t.exact.insert(name, row);
                // Reads the first character unchecked, so a row must have no empty name, such as a
                // doubled or trailing "|" would make. The case is kept as written, which makes
                // these initials fit the exact look-up and not the typed one.
                t.initials.set(name[0].unicode());
                t.folded.insert(lowerText(name), row);
                // Type-ahead offers "1 Samuel" for the stored "1Samuel"; both look-ups drop the
                // blank again, so the offered form is found.
                t.names.append(name.size() > 1 && name[0].isDigit() ? name.left(1) + u' ' + name.mid(1) : name);
            }
        }
        return t;
    }();
    return built;
}

BookName bookOfRow(int row)
{
    // The row is not checked here; it must come from one of the hashes, whose values are indexes
    // of Rows.
    return {tables().codes[row], Rows[row].chapters};
}

std::optional<BookName> lookUp(const QHash<QString, int>& table, const QString& key)
{
    const auto found = table.constFind(key);
    if (found == table.cend())
        return std::nullopt;
    return bookOfRow(*found);
}

} // namespace

std::optional<BookName> bookByExactName(QStringView name)
{
    // Nothing else is tidied: "1 Cor" is found, but "1 cor", "Cor." or a name with outer blanks is
    // not.
    return lookUp(tables().exact, withoutBlankAfterNumber(name));
}

const BookNameInitials& bookNameInitials()
{
    return tables().initials;
}

std::optional<BookName> bookByTypedName(QStringView name)
{
    // The order matters: outer blanks would hide the full stop, and runs of blanks must shrink to
    // one before the blank after the number can be recognised. " 1  COR. " becomes "1  COR", then
    // "1 COR", "1COR" and "1cor". One full stop is dropped, so "Gen.." finds nothing, and neither
    // does an empty name.
    QStringView trimmed = name.trimmed();
    if (trimmed.endsWith(u'.'))
        trimmed.chop(1);
    const QString simplified = trimmed.toString().simplified();
    return lookUp(tables().folded, lowerText(withoutBlankAfterNumber(simplified)));
}

QStringList allBookNames()
{
    return tables().names;
}
