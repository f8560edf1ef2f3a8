// SPDX-License-Identifier: GPL-2.0-or-later
#include "common/text_trim.h"

#include <cstdint>

// Trims spaces and control characters, codes 0 to 32, from bytes or from UTF-16 text.
QByteArrayView trimControls(QByteArrayView text)
{
    // Where char is signed, bytes from 128 up are negative and would pass as controls without the
    // cast.
    return trimmedWhere(text, [](char c) { return std::uint8_t(c) <= 32; });
}

QStringView trimControls(QStringView text)
{
    return trimmedWhere(text, [](QChar c) { return c.unicode() <= 32; });
}
