// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QByteArray>
#include <QList>

// What every fuzz target defines; fuzz_target.cpp turns them into the libFuzzer entry points.

// Runs one input and checks the target's property on it; a property that does not hold calls
// propertyFailed, so libFuzzer keeps the input as a crash.
void fuzzOneInput(const QByteArray& input);

// Small inputs that reach the target's main paths. "--write-seeds=DIR" writes them to DIR as
// seed-01, seed-02, ... and exits.
QList<QByteArray> seedInputs();

// A string literal's bytes, NUL bytes inside it included.
template <qsizetype N>
QByteArray bytesOf(const char (&text)[N])
{
    return QByteArray(text, N - 1);
}

[[noreturn]] void propertyFailed(const char* condition, const char* file, int line);

#define FUZZ_CHECK(condition) ((condition) ? void(0) : propertyFailed(#condition, __FILE__, __LINE__))
