// SPDX-License-Identifier: GPL-2.0-or-later
// Strict whole numbers: toIntStrict gives what a reference gets by checking the digits first and
// reading them into a wide number, throws exactly the conversion error where the reference finds
// none, and reads back every number written in decimal, "$" hex and "0x" hex.
//
// Input: the text in CP1251; its first four bytes are also a number to write and read back.
#include "fuzz/fuzz_target.h"

#include "common/app_error.h"
#include "common/cp1251.h"
#include "common/strict_int.h"

#include <QString>

#include <cstdint>
#include <cstring>
#include <optional>

namespace {

bool isDigitIn(QChar c, int base)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return true;
    return base == 16 && ((u >= u'a' && u <= u'f') || (u >= u'A' && u <= u'F'));
}

std::optional<int> reference(const QString& text)
{
    QStringView rest(text);
    bool negative = false;
    if (rest.startsWith(u'+') || rest.startsWith(u'-')) {
        negative = rest.front() == u'-';
        rest = rest.sliced(1);
    }
    int base = 10;
    if (rest.startsWith(u'$')) {
        base = 16;
        rest = rest.sliced(1);
    } else if (rest.startsWith(u"0x") || rest.startsWith(u"0X")) {
        base = 16;
        rest = rest.sliced(2);
    }
    if (rest.isEmpty())
        return std::nullopt;
    for (const QChar c : rest) {
        if (!isDigitIn(c, base))
            return std::nullopt;
    }
    while (rest.size() > 1 && rest.front() == u'0')
        rest = rest.sliced(1);
    if (rest.size() > (base == 16 ? 8 : 10))
        return std::nullopt;
    bool ok = false;
    const std::uint64_t magnitude = rest.toULongLong(&ok, base);
    FUZZ_CHECK(ok);
    if (base == 16) {
        if (magnitude > 0xFFFFFFFFu)
            return std::nullopt;
        const std::uint32_t bits = negative ? 0u - std::uint32_t(magnitude) : std::uint32_t(magnitude);
        return static_cast<int>(bits);
    }
    const std::int64_t value = negative ? -std::int64_t(magnitude) : std::int64_t(magnitude);
    if (value < INT32_MIN || value > INT32_MAX)
        return std::nullopt;
    return int(value);
}

std::optional<int> converted(const QString& text)
{
    try {
        return toIntStrict(text);
    } catch (const AppError& error) {
        FUZZ_CHECK(error.message() == AppError::notAnInteger(text).message());
        return std::nullopt;
    }
}

} // namespace

void fuzzOneInput(const QByteArray& input)
{
    const QString text = fromCp1251(input);
    FUZZ_CHECK(converted(text) == reference(text));

    if (input.size() < 4)
        return;
    std::int32_t number = 0;
    std::memcpy(&number, input.constData(), sizeof number);
    const std::uint32_t bits = std::uint32_t(number);
    const QString decimal = QString::number(number);
    const QString padded = number < 0 ? QStringLiteral("-000") + decimal.sliced(1) : QStringLiteral("000") + decimal;
    const QString hex = QString::number(bits, 16);
    for (const QString& written : {decimal, padded, u'$' + hex, QStringLiteral("0X") + hex.toUpper(),
                                   QStringLiteral("+0x") + hex})
        FUZZ_CHECK(converted(written) == number);
}

QList<QByteArray> seedInputs()
{
    return {"123", "-2147483648", "2147483648", "2147483647", "$FFFFFFFF", "0x7fffffff", "-$80000000",
            "+0X1aB", "", "+", "0x", "$", " 1", "1 ", "00000000000000000001", "12a", "0x1FFFFFFFF",
            "-0", "\xb9" "5"};
}
