// The text search over a whole generated Bible (66 materials, about 4.5 MB) for a rare and a
// common word with every pair of options, next to two references measured in the same run on
// the same files: grep -c -F started from here (in the C locale, its fastest: it folds only
// Latin letters and its word rule for -w is its own, so its counts differ), and the plain way
// of searching (each part's markers searched from the start, every line converted on its own).
#include "bible_corpus.h"

#include "common/cp1251.h"
#include "common/ini_file.h"
#include "common/strict_int.h"
#include "modules/module_catalog.h"
#include "reader/book_module.h"
#include "search/literal_search.h"
#include "search/range_search.h"
#include "search/search_query.h"

#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

constexpr int Runs = 21;
constexpr int LiteralRuns = 3;
constexpr double GrepBudget = 1.5;
constexpr double LiteralFactor = 20.0;

struct Case {
    QString query;
    bool matchCase = false;
    bool wholeWords = false;
};

double median(QList<double> times)
{
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

double elapsedMs(const std::function<void()>& run)
{
    QElapsedTimer timer;
    timer.start();
    run();
    return double(timer.nsecsElapsed()) / 1e6;
}

// grep's total of matching lines over the files; the time includes starting it.
long long runGrep(const Case& c, const QStringList& files)
{
    QList<QByteArray> arguments = {"grep", "-c", "-F"};
    if (!c.matchCase)
        arguments.append("-i");
    if (c.wholeWords)
        arguments.append("-w");
    arguments.append("-e");
    arguments.append(toCp1251(c.query));
    for (const QString& file : files)
        arguments.append(file.toLocal8Bit());
    QList<char*> argv;
    for (QByteArray& argument : arguments)
        argv.append(argument.data());
    argv.append(nullptr);

    int out[2];
    if (pipe(out) != 0)
        std::abort();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    pid_t pid = 0;
    if (posix_spawnp(&pid, "grep", &actions, nullptr, argv.data(), environ) != 0)
        std::abort();
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    QByteArray output;
    char buffer[4096];
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;)
        output.append(buffer, n);
    close(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    long long total = 0;
    for (const QByteArray& line : output.split('\n')) {
        const qsizetype colon = line.lastIndexOf(':');
        if (colon >= 0)
            total += line.mid(colon + 1).toLongLong();
    }
    return total;
}

// The plain way over the same range: each file read whole, each material searched literally.
QByteArray literalRange(const QString& programFolder, const QString& book, const Case& c, int& total)
{
    const IniFile descriptor = IniFile::load(moduleDescriptorPath(programFolder, KindFolder::Books, book));
    QString text;
    total = 0;
    for (int material = 1; material <= 66; ++material) {
        const QByteArray bytes = literalRead(materialTextPath(programFolder, book, material).replace(u'\\', u'/'));
        const BookMaterial section = readBookMaterial(descriptor, material);
        const LiteralResults found =
            literalSearch(bytes, section.name, c.query, c.matchCase, c.wholeWords, toIntStrict(section.parts));
        if (found.count > 0) {
            total += found.count;
            text += found.block + QLatin1String("\r\n\r\n");
        }
    }
    return toCp1251(text);
}

QByteArray options(const Case& c)
{
    return QByteArray(c.matchCase ? "case counts" : "any case") + (c.wholeWords ? ", whole words" : "");
}

} // namespace

int main()
{
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    setenv("LC_ALL", "C", 1);
    QTemporaryDir dir;
    if (!dir.isValid())
        return 1;
    const QString programFolder = dir.path() + u'/';
    const BibleCorpus corpus = writeBibleCorpus(programFolder);
    std::printf("whole range: %lld materials, %.2f MB; medians of %d runs (plain way: %d)\n",
                static_cast<long long>(corpus.textFiles.size()), double(corpus.bytes) / 1e6, Runs, LiteralRuns);
    std::printf("%-12s %-26s %7s %9s %9s %9s %8s %11s %9s\n", "query", "options", "found", "ours ms", "grep ms",
                "grep found", "ours/grep", "plain ms", "plain/ours");

    QList<Case> cases;
    for (const QString& word : {corpusRareWord(), corpusCommonWord()}) {
        cases.append({word, false, false});
        cases.append({word, false, true});
        QString capitalised = word;
        capitalised[0] = capitalised[0].toUpper();
        cases.append({word == corpusCommonWord() ? capitalised : word, true, false});
        cases.append({word == corpusCommonWord() ? capitalised : word, true, true});
    }

    bool withinTargets = true;
    for (const Case& c : cases) {
        const SearchQuery query(c.query, c.matchCase, c.wholeWords);
        RangeResults ours;
        long long grepFound = 0;
        QList<double> oursTimes;
        QList<double> grepTimes;
        // Taken in turns, so a busy moment of the machine weighs on both alike.
        for (int run = 0; run < Runs; ++run) {
            oursTimes.append(elapsedMs([&] { ours = searchRange(programFolder, corpus.folder, 1, 66, query); }));
            grepTimes.append(elapsedMs([&] { grepFound = runGrep(c, corpus.textFiles); }));
        }
        int literalTotal = 0;
        QByteArray literalText;
        QList<double> literalTimes;
        for (int run = 0; run < LiteralRuns; ++run)
            literalTimes.append(elapsedMs([&] { literalText = literalRange(programFolder, corpus.folder, c, literalTotal); }));
        const double oursMs = median(oursTimes);
        const double grepMs = median(grepTimes);
        const double literalMs = median(literalTimes);
        if (literalText != ours.text || literalTotal != ours.total || !ours.failures.isEmpty()) {
            std::printf("results differ from the plain way for %s\n", toCp1251(c.query).constData());
            return 1;
        }
        const double toGrep = oursMs / grepMs;
        const double fromLiteral = literalMs / oursMs;
        withinTargets = withinTargets && toGrep <= GrepBudget && fromLiteral >= LiteralFactor;
        std::printf("%-12s %-26s %7d %9.2f %9.2f %9lld %8.2f %11.1f %9.0f\n", c.query.toUtf8().constData(),
                    options(c).constData(), ours.total, oursMs, grepMs, grepFound, toGrep, literalMs, fromLiteral);
    }
    std::printf("targets (ours at most %.1f x grep, at least %.0f x faster than the plain way): %s\n", GrepBudget,
                LiteralFactor, withinTargets ? "met" : "MISSED");
    return withinTargets ? 0 : 2;
}
