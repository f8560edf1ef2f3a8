// The commentary of one chapter cut from a 1.5 MB commentary file with 150 chapter markers (read
// capped and cut, as the chapter display does it for every part while the commentaries page is
// open), against the least any commentary step must do: one plain read of the whole file.
#include "commentaries/commentary_file.h"
#include "common/cp1251.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <utility>

namespace {

constexpr int Chapters = 150;
constexpr int Runs = 41;
constexpr double BudgetMs = 5.0;

// Some 9,900 bytes of commentary per chapter, so the file stays just under the cap.
QByteArray commentaryFile()
{
    const QByteArray line = toCp1251(QStringLiteral(
        "Толкование стиха: слово о пути праведных и о законе, который хранят всем сердцем.\r\n"));
    QByteArray file;
    for (int chapter = 1; chapter <= Chapters; ++chapter) {
        file += '<' + QByteArray::number(chapter) + ">\r\n";
        while (file.size() < qsizetype(chapter) * 9900)
            file += line;
    }
    if (file.size() >= CommentaryTextCap)
        std::abort();
    return file;
}

double medianMs(const std::function<qsizetype()>& run)
{
    QList<double> times;
    for (int i = 0; i < Runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        if (run() <= 0)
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
    const QString programFolder = dir.path() + QLatin1Char('/');
    QDir().mkpath(programFolder + QStringLiteral("Comment/tolk"));
    const QString path = programFolder + QStringLiteral("Comment/tolk/19.txt");
    const QByteArray bytes = commentaryFile();
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size())
        return 1;
    out.close();

    const auto cut = [&](const QString& label, bool isLast, const QString& next) {
        return [=] {
            return ReadPartCommentary(programFolder, QStringLiteral("tolk"), QStringLiteral("19"), label, isLast, next)
                .value_or(QByteArray())
                .size();
        };
    };
    const double first = medianMs(cut(QStringLiteral("1"), false, QStringLiteral("2")));
    const double middle = medianMs(cut(QStringLiteral("75"), false, QStringLiteral("76")));
    const double last = medianMs(cut(QStringLiteral("150"), true, QString()));
    const double plainRead = medianMs([&] {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            std::abort();
        return file.readAll().size();
    });

    std::setvbuf(stdout, nullptr, _IONBF, 0);
    std::printf("commentary file: %lld bytes, %d chapters\n", static_cast<long long>(bytes.size()), Chapters);
    std::printf("  plain read of the file (reference): %8.3f ms\n", plainRead);
    const std::pair<const char*, double> rows[] = {
        {"chapter 1", first}, {"chapter 75", middle}, {"chapter 150 (last)", last}};
    for (const auto& [name, ms] : rows)
        std::printf("  read + cut, %-20s %8.3f ms   ratio %.2f   %s %.0f ms\n", name, ms, ms / plainRead,
                    ms <= BudgetMs ? "within" : "OVER", BudgetMs);
    return 0;
}
