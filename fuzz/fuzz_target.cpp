// SPDX-License-Identifier: GPL-2.0-or-later
#include "fuzz/fuzz_target.h"

#include <QDir>
#include <QFile>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr char SeedOption[] = "--write-seeds=";

// Exits with 0 when every seed is written, so a build script notices a seed it could not write.
[[noreturn]] void writeSeeds(const QString& folder)
{
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "cannot create %s\n", qPrintable(folder));
        std::exit(2);
    }
    const QList<QByteArray> seeds = seedInputs();
    for (qsizetype i = 0; i < seeds.size(); ++i) {
        QFile file(QDir(folder).filePath(QStringLiteral("seed-%1").arg(i + 1, 2, 10, QLatin1Char('0'))));
        if (!file.open(QIODevice::WriteOnly) || file.write(seeds[i]) != seeds[i].size() || !file.flush()) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(file.fileName()));
            std::exit(2);
        }
    }
    std::exit(0);
}

} // namespace

void propertyFailed(const char* condition, const char* file, int line)
{
    std::fprintf(stderr, "%s:%d: property does not hold: %s\n", file, line, condition);
    std::abort();
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    for (int i = 1; i < *argc; ++i) {
        const char* argument = (*argv)[i];
        if (std::strncmp(argument, SeedOption, sizeof SeedOption - 1) == 0)
            writeSeeds(QString::fromLocal8Bit(argument + sizeof SeedOption - 1));
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Raw data, not a copy: a read one byte past the input is then still outside the buffer.
    fuzzOneInput(QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size)));
    return 0;
}
