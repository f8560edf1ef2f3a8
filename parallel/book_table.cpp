// SPDX-License-Identifier: GPL-2.0-or-later
#include "parallel/book_table.h"

#include <array>
#include <QStringView>

namespace {

// Maps a two-digit book code to its abbreviation and a written reference back to its code, both
// over one fixed table. A row's place is data: it gives the book its code and also decides which
// prefix is tried first. Codes are checked before they become an index, and an unknown code or
// text gives an empty result.
constexpr int BookCount = 66;

// Row i is book code i + 1.
constexpr std::array<QStringView, BookCount> BookAbbreviations = {
    u"Быт.",   u"Исх.",   u"Лев.",   u"Числ.",  u"Втор.",  u"Нав.",   u"Суд.",   u"Руфь ",
    u"1 Цар.", u"2 Цар.", u"3 Цар.", u"4 Цар.", u"1 Пар.", u"2 Пар.", u"Езд.",   u"Неем.",
    u"Есф.",   u"Иов.",   u"Пс.",    u"Прит.",  u"Еккл.",  u"Песн.",  u"Ис.",    u"Иер.",
    u"Плач ",  u"Иез.",   u"Дан.",   u"Ос.",    u"Иоил.",  u"Ам.",    u"Авд.",   u"Ион.",
    u"Мих.",   u"Наум ",  u"Авв.",   u"Соф.",   u"Агг.",   u"Зах.",   u"Мал.",   u"Мф.",
    u"Мк.",    u"Лк.",    u"Ин.",    u"Деян.",  u"Иак.",   u"1 Пет.", u"2 Пет.", u"1 Ин.",
    u"2 Ин.",  u"3 Ин.",  u"Иуд.",   u"Рим.",   u"1 Кор.", u"2 Кор.", u"Гал.",   u"Еф.",
    u"Флп.",   u"Кол.",   u"1 Фес.", u"2 Фес.", u"1 Тим.", u"2 Тим.", u"Тит.",   u"Флм.",
    u"Евр.",   u"Откр.",
};

bool isAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

QString codeOfRow(int row)
{
    return QString::number(row + 1).rightJustified(2, u'0');
}

} // namespace

bool isBookCode(const QString& code)
{
    if (code.size() != 2 || !isAsciiDigit(code[0]) || !isAsciiDigit(code[1]))
        return false;
    // "07" gives 0 * 10 + 7 = 7, while "00" and "67" pass the digit test and fail the range below.
    const int number = (code[0].unicode() - u'0') * 10 + (code[1].unicode() - u'0');
    return number >= 1 && number <= BookCount;
}

QString BookAbbreviation(const QString& code)
{
    if (!isBookCode(code))
        return {};
    return BookAbbreviations[code.toInt() - 1].toString();
}

std::optional<QString> bookCodeByPrefix(const QString& text)
{
    for (int row = 0; row < BookCount; ++row) {
        const QStringView prefix = BookAbbreviations[row].chopped(1);
        // left() stops at the end of the text, so a text shorter than the prefix compares unequal.
        if (QStringView(text).left(prefix.size()) == prefix)
            return codeOfRow(row);
    }
    return std::nullopt;
}
