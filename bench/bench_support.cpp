// SPDX-License-Identifier: GPL-2.0-or-later
#include "bench_support.h"

#include "common/cp1251.h"
#include "common/read_cache.h"
#include "records/record_file.h"

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QThread>
#include <QTimer>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>

// Prepares the files a benchmark reads and measures how long a piece of work takes. Texts go
// through the line end and CP1251 conversion and then through one writer, which ends the process
// on failure, so a measurement does not start on a missing file. The two median functions share
// one scheme: time each run alone, sort, take the middle; they differ only in the clock.
void writeBenchFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        std::exit(1);
    }
}

QByteArray crlfCp1251(const QString& text)
{
    // Existing pairs are reduced to LF first, or their LF would gain a second CR: "a\r\nb\n"
    // becomes "a\nb\n", then "a\r\nb\r\n".
    QString crlf = text;
    crlf.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    crlf.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    return toCp1251(crlf);
}

void writeBenchText(const QString& path, const QString& text)
{
    writeBenchFile(path, crlfCp1251(text));
}

void useOffscreenUnlessSet()
{
    // A variable set to an empty string counts as unset here.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

void writeBenchProgramFolder(const QString& root, int width, int height)
{
    writeBenchFile(root + JournalFileName, QByteArray());
    writeBenchFile(root + BookmarkFileName, QByteArray());
    writeBenchFile(root + QStringLiteral("Tiveran.ini"),
                   crlfCp1251(QStringLiteral("[MainWindow]\nTop=60\nLeft=80\nWidth=%1\nHeight=%2\n[Panels]\nLeft=230\n"
                                             "Right=190\nLeftLower=160\nRightLower=170\nLeftVisible=Y\n[Format]\n"
                                             "DictionariesFontSize=12\nDictionariesFontColor=0\n"
                                             "DictionariesBackgroundColor=16777215\nBooksFontType=Times New Roman\n"
                                             "BooksFontSize=12\nBooksFontColor=0\nBooksBackgroundColor=16777215\n"
                                             "CommentariesFontSize=12\nCommentariesFontColor=0\n"
                                             "CommentariesBackgroundColor=16777215\n")
                                  .arg(width)
                                  .arg(height)));
}

double cpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    // Seconds and nanoseconds both become milliseconds: 2 s and 500000000 ns give 2500.
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

double medianCpuMs(int runs, const std::function<void()>& run)
{
    QList<double> times;
    for (int i = 0; i < runs; ++i) {
        const double before = cpuMs();
        run();
        times.append(cpuMs() - before);
    }
    std::sort(times.begin(), times.end());
    // With 5 runs this is index 2, the true middle; with 4 it is also index 2, the higher of the
    // two middle values. `runs` must be at least 1.
    return times[runs / 2];
}

void letWrittenFilesSettle()
{
    // The half second on top keeps the age clear of the limit itself. The thread sleeps, so no
    // events are handled meanwhile.
    QThread::msleep(read_cache::SettledSeconds * 1000 + 500);
}

void runEventsFor(int ms)
{
    QEventLoop loop;
    // The timer fires only inside the loop started next, which then returns; events already
    // waiting are handled even for a short time.
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

double medianMs(int runs, const std::function<void()>& run)
{
    QList<double> times;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        run();
        times.append(double(timer.nsecsElapsed()) / 1e6);
    }
    std::sort(times.begin(), times.end());
    return times[runs / 2];
}
