// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QByteArray>

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define ANCHOR_SCAN_WIDE 1
#endif

// Finds the next place in a text that holds one of one or two given bytes (a letter in both
// cases), and, when neighbour bytes are given, one of those at the given offset from it. Sixteen
// places are compared at a time where the processor allows it, thirty-two where it has AVX2, since
// in a long text most of the search's time is spent here.
class AnchorScan final {
public:
    AnchorScan(const char* text, qsizetype end, const QByteArray& bytes, const QByteArray& neighbours = {},
               qsizetype offset = 0)
        : t_(text), end_(end), first_(bytes[0]), second_(bytes.size() > 1 ? bytes[1] : bytes[0]),
          offset_(neighbours.isEmpty() ? 0 : offset), near1_(neighbours.isEmpty() ? 0 : neighbours[0]),
          near2_(neighbours.size() > 1 ? neighbours[1] : near1_)
    {
    }

    // The first position at or after `from` that holds one of the bytes (with a neighbour byte at
    // the offset, inside [0, end)), or the end.
    qsizetype next(qsizetype from) const
    {
        from = std::max<qsizetype>(from, -offset_);
#if defined(ANCHOR_SCAN_WIDE)
        static const bool wide = __builtin_cpu_supports("avx2");
        if (wide)
            from = skimWide(from);
#endif
#if defined(__SSE2__)
        const __m128i first = _mm_set1_epi8(first_);
        const __m128i second = _mm_set1_epi8(second_);
        const __m128i near1 = _mm_set1_epi8(near1_);
        const __m128i near2 = _mm_set1_epi8(near2_);
        for (; from + 16 + std::max<qsizetype>(offset_, 0) <= end_; from += 16) {
            const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(t_ + from));
            __m128i hits = _mm_or_si128(_mm_cmpeq_epi8(block, first), _mm_cmpeq_epi8(block, second));
            if (offset_ != 0) {
                const __m128i beside = _mm_loadu_si128(reinterpret_cast<const __m128i*>(t_ + from + offset_));
                hits = _mm_and_si128(hits, _mm_or_si128(_mm_cmpeq_epi8(beside, near1), _mm_cmpeq_epi8(beside, near2)));
            }
            const int found = _mm_movemask_epi8(hits);
            if (found != 0)
                return from + __builtin_ctz(unsigned(found));
        }
#endif
        for (; from < end_; ++from) {
            if (t_[from] != first_ && t_[from] != second_)
                continue;
            if (offset_ == 0)
                return from;
            const qsizetype beside = from + offset_;
            if (beside < end_ && (t_[beside] == near1_ || t_[beside] == near2_))
                return from;
        }
        return end_;
    }

private:
#if defined(ANCHOR_SCAN_WIDE)
    // The first place of a 32-byte step that holds a candidate, or where fewer than a step's bytes
    // are left; the narrower loops below take it from there.
    __attribute__((target("avx2"))) qsizetype skimWide(qsizetype from) const
    {
        const __m256i first = _mm256_set1_epi8(first_);
        const __m256i second = _mm256_set1_epi8(second_);
        const __m256i near1 = _mm256_set1_epi8(near1_);
        const __m256i near2 = _mm256_set1_epi8(near2_);
        for (; from + 32 + std::max<qsizetype>(offset_, 0) <= end_; from += 32) {
            const __m256i block = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(t_ + from));
            __m256i hits = _mm256_or_si256(_mm256_cmpeq_epi8(block, first), _mm256_cmpeq_epi8(block, second));
            if (offset_ != 0) {
                const __m256i beside = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(t_ + from + offset_));
                hits = _mm256_and_si256(
                    hits, _mm256_or_si256(_mm256_cmpeq_epi8(beside, near1), _mm256_cmpeq_epi8(beside, near2)));
            }
            const unsigned found = unsigned(_mm256_movemask_epi8(hits));
            if (found != 0)
                return from + __builtin_ctz(found);
        }
        return from;
    }
#endif

    const char* t_;
    qsizetype end_;
    char first_;
    char second_;
    qsizetype offset_;
    char near1_;
    char near2_;
};
