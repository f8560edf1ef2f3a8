// SPDX-License-Identifier: GPL-2.0-or-later
#include "dictionaries/random_word.h"

#include <chrono>

// Seeds the generator from the system clock's tick count, XORing its high half into the low 32
// bits.
QRandomGenerator clockSeededGenerator()
{
    const auto ticks = quint64(std::chrono::system_clock::now().time_since_epoch().count());
    return QRandomGenerator(quint32(ticks ^ (ticks >> 32)));
}
