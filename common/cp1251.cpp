// SPDX-License-Identifier: GPL-2.0-or-later
#include "common/cp1251.h"

#include <array>
#include <cstdint>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {

// Bytes 0x80-0xBF. 0x98 has no character in the code page; it keeps its own code so that every
// byte survives a round trip.
constexpr std::array<char16_t, 64> upperSpecials = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x0098, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,
};

constexpr std::array<char16_t, 256> makeDecodeTable()
{
    std::array<char16_t, 256> table{};
    for (int b = 0; b < 0x80; ++b)
        table[b] = char16_t(b);
    for (int b = 0x80; b < 0xC0; ++b)
        table[b] = upperSpecials[b - 0x80];
    for (int b = 0xC0; b < 0x100; ++b)
        table[b] = char16_t(0x0410 + (b - 0xC0));
    return table;
}

constexpr std::array<char16_t, 256> decodeTable = makeDecodeTable();

// Indexed by UTF-16 code unit; 0 means "not in the code page" (U+0000 itself is handled apart).
struct EncodeTable {
    std::array<std::uint8_t, 0x10000> bytes{};

    EncodeTable()
    {
        for (int b = 1; b < 256; ++b)
            bytes[decodeTable[b]] = std::uint8_t(b);
    }
};

const EncodeTable& encodeTable()
{
    static const EncodeTable table;
    return table;
}

} // namespace

// Below 0x80 the code page is ASCII, so sixteen such bytes are widened a step; a step holding any
// other byte goes through the table.
QString fromCp1251(const QByteArray& bytes)
{
    const qsizetype n = bytes.size();
    QString text(n, Qt::Uninitialized);
    const char* in = bytes.constData();
    char16_t* out = reinterpret_cast<char16_t*>(text.data());
    qsizetype i = 0;
#ifdef __SSE2__
    const __m128i zero = _mm_setzero_si128();
    for (; i + 16 <= n; i += 16) {
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
        if (_mm_movemask_epi8(chunk) != 0) {
            for (qsizetype j = i; j < i + 16; ++j)
                out[j] = decodeTable[static_cast<unsigned char>(in[j])];
            continue;
        }
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_unpacklo_epi8(chunk, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i + 8), _mm_unpackhi_epi8(chunk, zero));
    }
#endif
    for (; i < n; ++i)
        out[i] = decodeTable[static_cast<unsigned char>(in[i])];
    return text;
}

QByteArray toCp1251(const QString& text)
{
    const EncodeTable& table = encodeTable();
    QByteArray bytes(text.size(), Qt::Uninitialized);
    char* out = bytes.data();
    for (const QChar c : text) {
        const char16_t unit = c.unicode();
        const std::uint8_t byte = table.bytes[unit];
        *out++ = (byte != 0 || unit == 0) ? char(byte) : '?';
    }
    return bytes;
}
