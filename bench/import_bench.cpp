// SPDX-License-Identifier: GPL-2.0-or-later
// Converting the whole KJV from its Debian SWORD module (engKJV2006eb) into a book module, as a
// user runs tiveran-import: read, render, transliterate, write and rename into place. The
// reference is a real exporter on the same module: libsword's own mod2imp, which reads every
// entry and writes it out as text. Both run as programs of their own, interleaved, so wall time
// and peak memory are measured alike. The goal is at most the reference's time and memory; the
// conversion must stay within 10 seconds. The benchmark itself stays small: a child's peak
// memory as the kernel reports it is never below its parent's at the spawn.
#include <QCoreApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

constexpr int Runs = 7;
constexpr double LimitMs = 10000;
const char* const Module = "engKJV2006eb";

struct Cost {
    double wallMs = 0;
    double peakMb = 0;
};

// Runs the program with its output thrown away; a failure ends the benchmark.
Cost runProgram(const QString& program, const QStringList& arguments)
{
    std::vector<QByteArray> storage{program.toLocal8Bit()};
    for (const QString& argument : arguments)
        storage.push_back(argument.toLocal8Bit());
    std::vector<char*> argv;
    for (QByteArray& argument : storage)
        argv.push_back(argument.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    timespec start{};
    clock_gettime(CLOCK_MONOTONIC, &start);
    pid_t child = 0;
    if (posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
        std::fprintf(stderr, "cannot start %s\n", argv[0]);
        std::exit(1);
    }
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    timespec end{};
    clock_gettime(CLOCK_MONOTONIC, &end);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "%s failed\n", argv[0]);
        std::exit(1);
    }
    return {double(end.tv_sec - start.tv_sec) * 1000 + double(end.tv_nsec - start.tv_nsec) / 1e6, double(usage.ru_maxrss) / 1024};
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    QProcess list;
    list.start(QStringLiteral(TIVERAN_IMPORT_EXECUTABLE), {QStringLiteral("--list")});
    list.waitForFinished();
    if (!list.readAllStandardOutput().contains(QByteArray(Module) + ' ')) {
        std::printf("the SWORD module %s is not installed (apt-get install sword-text-kjv): nothing to time\n", Module);
        return 0;
    }
    const QString exporter = QStandardPaths::findExecutable(QStringLiteral("mod2imp"));
    if (exporter.isEmpty()) {
        std::printf("mod2imp is not installed (apt-get install libsword-utils): no reference to time against\n");
        return 0;
    }

    std::vector<double> oursMs, oursMb, referenceMs, referenceMb;
    for (int run = 0; run < Runs; ++run) {
        QTemporaryDir folder;
        const Cost ours = runProgram(QStringLiteral(TIVERAN_IMPORT_EXECUTABLE), {QString::fromLatin1(Module), QStringLiteral("--to"), folder.path()});
        const Cost reference = runProgram(exporter, {QString::fromLatin1(Module)});
        oursMs.push_back(ours.wallMs);
        oursMb.push_back(ours.peakMb);
        referenceMs.push_back(reference.wallMs);
        referenceMb.push_back(reference.peakMb);
    }
    const double wall = median(oursMs);
    const double memory = median(oursMb);
    const double wallRatio = wall / median(referenceMs);
    const double memoryRatio = memory / median(referenceMb);

    std::printf("whole KJV (%s) converted into a book module: %.0f ms, peak %.1f MB (medians of %d)\n", Module, wall, memory, Runs);
    std::printf("reference, mod2imp exporting the same module: %.0f ms, peak %.1f MB\n", median(referenceMs), median(referenceMb));
    std::printf("ratio: wall %.2f, memory %.2f (goal at most 1: %s)\n", wallRatio, memoryRatio,
                wallRatio <= 1 && memoryRatio <= 1 ? "met" : "NOT MET");
    std::printf("limit %.0f ms: %s\n", LimitMs, wall <= LimitMs ? "within" : "EXCEEDED");
    return wall <= LimitMs ? 0 : 1;
}
