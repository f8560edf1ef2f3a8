// SPDX-License-Identifier: GPL-2.0-or-later
// CP1251 both ways: every byte decodes to exactly one character and encodes back to itself; a
// character encodes to the byte that decodes to it, and one the code page lacks to "?".
//
// Input: bytes to decode, and the same bytes read as UTF-16 units (little-endian) to encode.
#include "fuzz/fuzz_target.h"

#include "common/cp1251.h"

#include <QHash>
#include <QString>

namespace {

// The code page as the decoder has it, turned round by a plain map.
const QHash<char16_t, char>& bytesByCharacter()
{
    static const QHash<char16_t, char> table = [] {
        QByteArray all(256, Qt::Uninitialized);
        for (int b = 0; b < 256; ++b)
            all[b] = char(b);
        const QString decoded = fromCp1251(all);
        QHash<char16_t, char> map;
        for (int b = 0; b < 256; ++b) {
            FUZZ_CHECK(!map.contains(decoded[b].unicode()));
            map.insert(decoded[b].unicode(), char(b));
        }
        return map;
    }();
    return table;
}

} // namespace

void fuzzOneInput(const QByteArray& input)
{
    const QString decoded = fromCp1251(input);
    FUZZ_CHECK(decoded.size() == input.size());
    FUZZ_CHECK(toCp1251(decoded) == input);
    for (qsizetype i = 0; i < input.size(); ++i) {
        const unsigned char byte = static_cast<unsigned char>(input[i]);
        if (byte < 0x80)
            FUZZ_CHECK(decoded[i].unicode() == byte);
        else if (byte >= 0xC0)
            FUZZ_CHECK(decoded[i].unicode() == 0x0410 + (byte - 0xC0));  // А to я in alphabet order
    }

    QString units(input.size() / 2, Qt::Uninitialized);
    for (qsizetype i = 0; i < units.size(); ++i)
        units[i] = QChar(char16_t(quint8(input[2 * i]) | quint8(input[2 * i + 1]) << 8));
    const QByteArray encoded = toCp1251(units);
    FUZZ_CHECK(encoded.size() == units.size());
    const QHash<char16_t, char>& table = bytesByCharacter();
    for (qsizetype i = 0; i < units.size(); ++i)
        FUZZ_CHECK(encoded[i] == table.value(units[i].unicode(), '?'));
}

QList<QByteArray> seedInputs()
{
    QByteArray everyByte(256, Qt::Uninitialized);
    for (int b = 0; b < 256; ++b)
        everyByte[b] = char(b);
    return {
        everyByte,
        "\xc0\xe1\xe2\xa8\xb8\x98\x00",
        // "Ёё№€" and a lone surrogate as UTF-16 units.
        bytesOf("\x01\x04\x51\x04\x16\x21\xac\x20\x00\xd8"),
        // Greek, CJK and the byte-order mark, none of them in the code page.
        bytesOf("\xa9\x03\x2d\x4e\xff\xfe"),
    };
}
