// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

// What the benchmarks share: their data files and their clock.

// Writes the bytes, making the parent folders; a failure ends the benchmark.
void writeBenchFile(const QString& path, const QByteArray& bytes);
// CP1251 with CR LF line ends, as the program's files are.
QByteArray crlfCp1251(const QString& text);

// CP1251 text with CR LF line ends, written as writeBenchFile does.
void writeBenchText(const QString& path, const QString& text);

// The program folder `root` (ending in "/") for a window of the given size: a Tiveran.ini with
// the panel sizes of the design and the book text in Times New Roman 12, and empty records.
void writeBenchProgramFolder(const QString& root, int width, int height);

// The benchmarks draw offscreen unless told otherwise (QT_QPA_PLATFORM set); before QApplication.
void useOffscreenUnlessSet();

// The median wall-clock time of `runs` runs, in milliseconds.
double medianMs(int runs, const std::function<void()>& run);
// The median CPU time of the whole process (every thread) over `runs` runs, in milliseconds.
double medianCpuMs(int runs, const std::function<void()>& run);
double cpuMs();
// Runs the event loop for a while, so that layout and painting left for later happen too.
void runEventsFor(int ms);
// Waits until files written just now count as settled, so that the program keeps their texts as
// it keeps those of an installed library.
void letWrittenFilesSettle();
