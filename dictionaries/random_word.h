// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QRandomGenerator>

// The generator of the random word: seeded from the clock, once per run.
QRandomGenerator clockSeededGenerator();
