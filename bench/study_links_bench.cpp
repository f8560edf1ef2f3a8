// SPDX-License-Identifier: GPL-2.0-or-later
// Reference links on the longest article of the converted topical Bible and the largest chapter
// of the converted concise commentary: finding the references (budget 1 ms each), against one
// scan of the same text by a regular expression of the simplest reference shape; then marking
// them in a view, against putting the same text into it, as every article and commentary is.
#include "bench_support.h"

#include "common/cp1251.h"
#include "reader/part_text.h"
#include "study/reference_finder.h"
#include "study/reference_links.h"
#include "ui/rich_text_view.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cstdio>

namespace {

// Times reference finding on two large texts and turns the result into an exit code. The texts
// come from a library folder given as the first argument, or from one converted into a temporary
// folder by the importer. One function picks the longest article, another the largest chapter, and
// each goes through the same measurement, which prints its figures and tells whether the finding
// kept to the budget. The program returns 0 when both did, 1 when either did not, and 2 when there
// was nothing to measure.
constexpr int Runs = 41;
constexpr double FindBudgetMs = 1.0;

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Articles begin with a line "#HEADWORD".
QString longestArticle(const QString& articles)
{
    // A view into `articles`, so a new longest one costs no copy; only the winner is copied on
    // return.
    QStringView longest;
    qsizetype start = articles.indexOf(u'#');
    while (start >= 0) {
        qsizetype next = articles.indexOf(QLatin1String("\n#"), start);
        // The line break before the next "#" still belongs to this article. In "#A\nx\n#BC\n" the
        // break is found at 4, so the first article is 0 to 5 and the next starts at 5.
        const qsizetype end = next < 0 ? articles.size() : next + 1;
        if (end - start > longest.size())
            longest = QStringView(articles).mid(start, end - start);
        start = next < 0 ? -1 : next + 1;
    }
    return longest.toString();
}

QString largestChapter(const QString& folder)
{
    QString largest;
    for (const QString& name : QDir(folder).entryList({QStringLiteral("*.txt")})) {
        const QByteArray text = readAll(folder + u'/' + name);
        const MarkerIndex markers(text);
        const auto marked = [&](int chapter) { return markers.firstOffset(QStringLiteral("<%1>").arg(chapter)) >= 0; };
        // Chapters are taken from <1> upwards until a number has no marker, so a file without <1>
        // adds nothing.
        for (int chapter = 1; marked(chapter); ++chapter) {
            const bool last = !marked(chapter + 1);
            const QByteArray part = extractPart(markers, text.size(), QString::number(chapter), last,
                                                QString::number(chapter + 1));
            // Bytes are compared with characters, which works because CP1251 gives one character
            // for each byte.
            if (part.size() > largest.size())
                largest = fromCp1251(part);
        }
    }
    return largest;
}

bool measure(const char* what, const QString& text)
{
    static const QRegularExpression shape(QStringLiteral(R"(\b[1-3]?[A-Z][a-z]+\.? \d+:\d+)"));
    int found = 0;
    const double finding = medianMs(Runs, [&] { found = int(findReferences(text).size()); });
    const double scanning = medianMs(Runs, [&] {
        int n = 0;
        // Matches are found as the iterator advances, so it has to run to the end for the whole
        // text to be scanned.
        for (auto it = shape.globalMatch(text); it.hasNext(); it.next())
            ++n;
        (void)n;
    });
    RichTextView view;
    view.resize(400, 600);
    const double putting = medianMs(Runs, [&] { view.replaceText(text); });
    const double marking = medianMs(Runs, [&] {
        // The text is put in anew for each run so that marking starts from unmarked text. The time
        // therefore includes the putting: 2.5 ms against 2.0 ms alone prints a ratio of 1.25.
        view.replaceText(text);
        markReferenceLinks(&view);
    });
    std::printf("%s: %lld characters, %d references\n", what, static_cast<long long>(text.size()), found);
    std::printf("  finding   %8.3f ms  (one regular-expression scan %8.3f ms, ratio %.2f; budget %.1f ms)\n",
                finding, scanning, finding / scanning, FindBudgetMs);
    std::printf("  put+mark  %8.3f ms  (putting the text alone %8.3f ms, ratio %.2f)\n", marking, putting,
                marking / putting);
    // Only the finding decides the result; the other times are just printed.
    return finding <= FindBudgetMs;
}

} // namespace

int main(int argc, char** argv)
{
    // Has to come before QApplication, which chooses its platform when constructed.
    useOffscreenUnlessSet();
    QApplication app(argc, argv);
    QTemporaryDir converted;
    QString library = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    if (library.isEmpty()) {
        library = converted.path();
        const QString importer = QCoreApplication::applicationDirPath() + QStringLiteral("/../import/tiveran-import");
        QProcess import;
        import.start(importer, {"MHCC", "Nave", "--to", library});
        // Waits at most five minutes; an importer that cannot start also ends up here.
        if (!import.waitForFinished(300000) || import.exitCode() != 0) {
            std::fprintf(stderr, "usage: %s [library folder with Dic/nave and Comment/mhcc]\n"
                                 "(converting the SWORD modules MHCC and Nave failed)\n", argv[0]);
            return 2;
        }
    }
    const QString article = longestArticle(fromCp1251(readAll(library + QStringLiteral("/Dic/nave/Articles.txt"))));
    const QString chapter = largestChapter(library + QStringLiteral("/Comment/mhcc"));
    if (article.isEmpty() || chapter.isEmpty()) {
        std::fprintf(stderr, "no topical Bible or commentary in %s\n", qPrintable(library));
        return 2;
    }
    // Both are measured before the results are combined, so the second is printed even when the
    // first is over budget.
    const bool articleFits = measure("longest article", article);
    const bool chapterFits = measure("largest commentary chapter", chapter);
    return articleFits && chapterFits ? 0 : 1;
}
