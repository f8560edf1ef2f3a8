// SPDX-License-Identifier: GPL-2.0-or-later
#include "common/strict_int.h"

#include "common/app_error.h"

#include <cstdint>

namespace {

// Converts text to a 32-bit integer, rejecting whatever does not fit the form exactly. toIntStrict
// takes the sign, then the base prefix, then adds up digits through digitValue, where -1 marks a
// character that is no digit of the base.
int digitValue(char16_t c, int base)
{
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (base == 16) {
        if (c >= u'a' && c <= u'f')
            return c - u'a' + 10;
        if (c >= u'A' && c <= u'F')
            return c - u'A' + 10;
    }
    return -1;
}

} // namespace

int toIntStrict(const QString& text)
{
    const qsizetype n = text.size();
    qsizetype i = 0;
    bool negative = false;
    if (i < n && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }
    int base = 10;
    // The prefix follows the sign, so "-$10" is -16. A lone "0" stays decimal, and "$" or "0x"
    // without digits fails the check below.
    if (i < n && text[i] == u'$') {
        base = 16;
        ++i;
    } else if (i + 1 < n && text[i] == u'0' && (text[i + 1] == u'x' || text[i + 1] == u'X')) {
        base = 16;
        i += 2;
    }
    if (i == n)
        throw AppError::notAnInteger(text);

    // Hexadecimal takes the full 32-bit pattern ("$FFFFFFFF" is -1); decimal stays in range.
    const std::uint64_t limit = base == 16 ? 0xFFFFFFFFu : (negative ? 0x80000000u : 0x7FFFFFFFu);
    std::uint64_t value = 0;
    for (; i < n; ++i) {
        const int digit = digitValue(text[i].unicode(), base);
        if (digit < 0)
            throw AppError::notAnInteger(text);
        value = value * std::uint64_t(base) + std::uint64_t(digit);
        // Checked after each digit, so value stays within 32 bits before the next multiplication
        // and the 64-bit sum cannot overflow.
        if (value > limit)
            throw AppError::notAnInteger(text);
    }
    std::uint32_t bits = std::uint32_t(value);
    // Negated as unsigned, because 2147483648 has no positive int: "-2147483648" keeps the bits
    // 0x80000000, which read as the lowest int.
    if (negative)
        bits = 0u - bits;
    return static_cast<int>(bits);
}
