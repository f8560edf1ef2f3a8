// Start-up with many modules: discovers 3,000 book modules (listing and one descriptor read per
// module) and compares it with the least any discovery must do on the same folder: one plain
// listing and one plain read of every descriptor.
#include "common/cp1251.h"
#include "modules/module_catalog.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>

namespace {

constexpr int Modules = 3000;
constexpr int Runs = 9;

void writeModules(const QString& root)
{
    for (int i = 0; i < Modules; ++i) {
        const QString folder = QStringLiteral("%1mod%2").arg(QChar(u'a' + i % 26)).arg(i);
        QDir().mkpath(root + QStringLiteral("/Books/") + folder);
        QFile file(root + QStringLiteral("/Books/") + folder + QLatin1Char('/') + folder + QStringLiteral(".ini"));
        if (!file.open(QIODevice::WriteOnly))
            std::abort();
        file.write(toCp1251(QStringLiteral("[Data]\r\nTitle=Модуль %1\r\nCanonicalBible=Y\r\n[0]\r\nName=Введение\r\n").arg(i)));
    }
}

double medianMs(const std::function<qsizetype()>& run)
{
    QList<double> times;
    for (int i = 0; i < Runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        if (run() != Modules)
            std::abort();
        times.append(double(timer.nsecsElapsed()) / 1e6);
    }
    std::sort(times.begin(), times.end());
    return times[Runs / 2];
}

} // namespace

int main()
{
    QTemporaryDir dir;
    if (!dir.isValid())
        return 1;
    writeModules(dir.path());
    const QString programFolder = dir.path() + QLatin1Char('/');

    const double discovery = medianMs([&] {
        qsizetype titles = 0;
        for (const QString& folder : listModuleFolders(programFolder, KindFolder::Books)) {
            readModuleTitle(programFolder, KindFolder::Books, folder);
            ++titles;
        }
        return titles;
    });
    const double reference = medianMs([&] {
        const QDir books(programFolder + QStringLiteral("Books"));
        qsizetype read = 0;
        for (const QString& folder : books.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            QFile file(books.filePath(folder + QLatin1Char('/') + folder + QStringLiteral(".ini")));
            if (file.open(QIODevice::ReadOnly) && !file.readAll().isEmpty())
                ++read;
        }
        return read;
    });
    std::printf("discovery of %d book modules:  %8.3f ms   plain listing and reads %8.3f ms   ratio %.2f\n",
                Modules, discovery, reference, discovery / reference);
    return 0;
}
