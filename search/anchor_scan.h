// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QByteArray>

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// Finds the next place in a text that holds one of one or two given bytes (a letter in both
// cases). Sixteen bytes are compared at a time where the processor allows it, since in a long
// text most of the search's time is spent here.
class AnchorScan final {
public:
    AnchorScan(const char* text, qsizetype end, const QByteArray& bytes)
        : t_(text), end_(end), first_(bytes[0]), second_(bytes.size() > 1 ? bytes[1] : bytes[0])
    {
    }

    // The first position at or after `from` that holds one of the bytes, or the end.
    qsizetype next(qsizetype from) const
    {
#if defined(__SSE2__)
        const __m128i first = _mm_set1_epi8(first_);
        const __m128i second = _mm_set1_epi8(second_);
        for (; from + 16 <= end_; from += 16) {
            const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(t_ + from));
            const int found = _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(block, first), _mm_cmpeq_epi8(block, second)));
            if (found != 0)
                return from + __builtin_ctz(unsigned(found));
        }
#endif
        for (; from < end_; ++from) {
            if (t_[from] == first_ || t_[from] == second_)
                return from;
        }
        return end_;
    }

private:
    const char* t_;
    qsizetype end_;
    char first_;
    char second_;
};
