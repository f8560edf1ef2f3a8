#pragma once

#include <QRandomGenerator>

// The generator of the random word: seeded from the clock, once per run.
QRandomGenerator clockSeededGenerator();
