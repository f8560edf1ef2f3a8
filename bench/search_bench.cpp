// SPDX-License-Identifier: GPL-2.0-or-later
// The text search over a whole generated Bible (66 materials, about 4.5 MB) for a rare and a
// common word with every pair of options, next to two references measured in the same run on
// the same files: grep -c -F started from here (in the C locale, its fastest; its word rule for -w
// is its own, so its counts may differ; as it folds only Latin letters there, a Cyrillic word in
// any case is given to it as one bracket of both cases per letter, so it does the same work as
// ours), and the plain way
// of searching (each part's markers searched from the start, every line converted on its own).
// Then the whole click on "Найти" in the real window, until the results are on screen, for a
// word found on some 25,000 lines and one found on some 400, next to filling the same results
// in line by line; and the CPU time of that press until the count is shown and the results are
// laid out and painted, next to grep -c -i -F over the same files, for the whole Bible, five
// books and one book, so that what a press costs whatever the size shows too. The window's part
// runs on files old enough for the program to keep their texts after the first press, as it keeps
// an installed library's.
#include "bench_support.h"
#include "bible_corpus.h"

#include "app/left_pages.h"
#include "app/main_window.h"
#include "common/messages.h"
#include "ui/banded_scroll_bar_style.h"
#include "ui/button_page_control.h"
#include "ui/rich_text_view.h"

#include "common/cp1251.h"
#include "common/ini_file.h"
#include "common/strict_int.h"
#include "modules/module_catalog.h"
#include "reader/book_module.h"
#include "search/literal_search.h"
#include "search/range_search.h"
#include "search/search_query.h"
#include "search/shown_results.h"

#include <QApplication>
#include <QComboBox>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <QPushButton>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

constexpr int Runs = 21;
constexpr int LiteralRuns = 3;
constexpr double GrepBudget = 1.5;
constexpr double LiteralFactor = 20.0;
constexpr int ClickRuns = 9;
constexpr double PressBudget = 1.5;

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
    QList<QByteArray> arguments = {"grep", "-c"};
    const QByteArray query = toCp1251(c.query);
    const bool cyrillic = std::any_of(query.begin(), query.end(), [](char b) { return uchar(b) >= 0x80; });
    QByteArray pattern = query;
    if (c.matchCase || !cyrillic) {
        arguments.append("-F");
        if (!c.matchCase)
            arguments.append("-i");
    } else {
        pattern.clear();
        for (const QChar letter : c.query) {
            const QByteArray lower = toCp1251(QString(letter.toLower()));
            const QByteArray upper = toCp1251(QString(letter.toUpper()));
            if (lower != upper)
                pattern += '[' + lower + upper + ']';
            else
                pattern += (QByteArrayView(".[]*^$\\").contains(lower.front()) ? "\\" : "") + lower;
        }
    }
    if (c.wholeWords)
        arguments.append("-w");
    arguments.append("-e");
    arguments.append(pattern);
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
            text += found.block;
        }
    }
    return toCp1251(text);
}

QByteArray options(const Case& c)
{
    return QByteArray(c.matchCase ? "case counts" : "any case") + (c.wholeWords ? ", whole words" : "");
}

void writeFile(const QString& path, const QString& text)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(toCp1251(text)) < 0)
        std::abort();
}

struct ClickCase {
    Case search;
    double budgetMs = 0;
};

// The click on "Найти" as the user makes it, until the view has painted what it shows.
bool measureClicks(TGlOkno& window, const QStringList& files)
{
    std::printf("\nclick to results in the window (medians of %d runs; line by line: 1 run)\n", ClickRuns);
    std::printf("%-12s %-26s %7s %9s %11s %12s %9s\n", "query", "options", "found", "click ms", "budget ms",
                "lines ms", "lines/click");
    bool within = true;
    for (const ClickCase& c : {ClickCase{{corpusFrequentWord(), false, true}, 250.0},
                               ClickCase{{corpusRareWord(), false, false}, 20.0}}) {
        window.OknoZapPois->setText(c.search.query);
        window.UchetReg->setChecked(c.search.matchCase);
        window.SlovaCel->setChecked(c.search.wholeWords);
        QList<double> times;
        for (int run = 0; run < ClickRuns; ++run) {
            times.append(elapsedMs([&] {
                window.NaytiClick();
                window.OblRezPois->viewport()->repaint();
            }));
        }
        const double clickMs = median(times);
        const int found = int(window.shownResults->places.size());

        // The same lines appended one by one, each followed by its empty line.
        const QStringList lines = window.OblRezPois->toPlainText().split(QStringLiteral("\n\n"), Qt::SkipEmptyParts);
        const double appendMs = elapsedMs([&] {
            window.OblRezPois->clear();
            for (const QString& line : lines) {
                window.OblRezPois->append(line);
                window.OblRezPois->append(QString());
            }
            window.OblRezPois->viewport()->repaint();
        });
        within = within && clickMs <= c.budgetMs;
        std::printf("%-12s %-26s %7d %9.1f %11.0f %12.1f %9.0f\n", c.search.query.toUtf8().constData(),
                    options(c.search).constData(), found, clickMs, c.budgetMs, appendMs, appendMs / clickMs);
    }

    // The press as the user makes it, every event after it included, against grep's CPU time over
    // the same files, for ranges of several sizes.
    window.OknoZapPois->setText(corpusRareWord());
    window.UchetReg->setChecked(false);
    window.SlovaCel->setChecked(false);
    struct Range {
        const char* name;
        int first;
        int last;
    };
    for (const Range& range : {Range{"whole Bible", 1, 66}, Range{"books 1-5", 1, 5}, Range{"Psalms", 19, 19}}) {
        window.KonDiapPois->setCurrentIndex(range.last - 1);
        window.NachDiapPois->setCurrentIndex(range.first - 1);
        const QStringList rangeFiles = files.mid(range.first - 1, range.last - range.first + 1);
        const double pressCpu = medianCpuMs(ClickRuns, [&] {
            window.Nayti->click();
            runEventsFor(100);
        });
        QList<double> grepCpu;
        for (int run = 0; run < ClickRuns; ++run) {
            rusage before{};
            rusage after{};
            getrusage(RUSAGE_CHILDREN, &before);
            runGrep({corpusRareWord(), false, false}, rangeFiles);
            getrusage(RUSAGE_CHILDREN, &after);
            const auto ms = [](const rusage& u) {
                return (double(u.ru_utime.tv_sec) + double(u.ru_stime.tv_sec)) * 1e3
                       + (double(u.ru_utime.tv_usec) + double(u.ru_stime.tv_usec)) / 1e3;
            };
            grepCpu.append(ms(after) - ms(before));
        }
        const double grepMs = median(grepCpu);
        const bool pressWithin = pressCpu <= PressBudget * grepMs;
        within = within && pressWithin;
        std::printf("press to count shown, %s any case, %-11s CPU: ours %5.1f ms   grep -c -i -F %5.1f ms   ratio %.2f "
                    "(at most %.1f: %s)\n",
                    corpusRareWord().toUtf8().constData(), range.name, pressCpu, grepMs, pressCpu / grepMs,
                    PressBudget, pressWithin ? "met" : "MISSED");
    }
    return within;
}

} // namespace

int main(int argc, char** argv)
{
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    setenv("LC_ALL", "C", 1);
    useOffscreenUnlessSet();
    QApplication app(argc, argv);
    paintScrollBarsInBands();
    setMessagePresenter([](const ShownMessage& message) { std::printf("message: %s\n", message.text.toUtf8().constData()); });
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
            oursTimes.append(elapsedMs([&] { ours = searchRange(programFolder, corpus.folder,
                                         IniFile::load(moduleDescriptorPath(programFolder, KindFolder::Books, corpus.folder)), 1, 66, query); }));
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

    QString settings = QStringLiteral("[MainWindow]\r\nTop=60\r\nLeft=80\r\nWidth=1000\r\nHeight=700\r\n"
                                      "State=Normal\r\nPosition=Installed\r\n[Panels]\r\nLeft=300\r\nRight=190\r\n"
                                      "LeftLower=160\r\nRightLower=170\r\nLeftVisible=Y\r\n[Format]\r\n");
    for (const char* group : {"Dictionaries", "Books", "Commentaries"}) {
        settings += QStringLiteral("%1FontType=Times New Roman\r\n%1FontStyle=Normal\r\n%1FontSize=12\r\n"
                                   "%1FontColor=0\r\n%1BackgroundColor=16777215\r\n")
                        .arg(QLatin1String(group));
    }
    writeFile(programFolder + QStringLiteral("Tiveran.ini"), settings);
    writeFile(programFolder + QStringLiteral("Journal.rec"), QString());
    writeFile(programFolder + QStringLiteral("Bkmarks.rec"), QString());
    QDir::setCurrent(programFolder);
    letWrittenFilesSettle();
    TGlOkno window;
    window.show();
    QApplication::processEvents();
    window.SlovPoiskKomParMes->setCurrentIndex(SearchPage);
    QApplication::processEvents();
    const bool clicksWithin = measureClicks(window, corpus.textFiles);
    std::printf("targets (click to results within budget, press to count at most %.1f x grep): %s\n", PressBudget,
                clicksWithin ? "met" : "MISSED");
    return withinTargets && clicksWithin ? 0 : 2;
}
