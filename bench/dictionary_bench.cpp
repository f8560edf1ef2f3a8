// SPDX-License-Identifier: GPL-2.0-or-later
// Dictionaries on a generated module of 100,000 headwords: one keystroke of the search as you
// type against the literal scan that folds every headword on every keystroke; one article
// lookup (file read included) in a 4 MB Articles.txt and in one over the size limit, against a
// plain read of the same file; and the change of dictionary tab in the real window, to a filled
// and laid-out list, against a plain list of rows of one height filled from the same lines in one
// call, the fastest a list widget is filled.
#include "bench_support.h"

#include "app/main_window.h"
#include "common/cp1251.h"
#include "common/text_case.h"
#include "dictionaries/article_lookup.h"
#include "dictionaries/literal_scan.h"
#include "dictionaries/type_ahead.h"
#include "dictionaries/word_list.h"
#include "records/record_file.h"
#include "ui/banded_scroll_bar_style.h"
#include "ui/multi_row_tab_strip.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QFile>
#include <QListWidget>
#include <QRandomGenerator>
#include <QScrollBar>
#include <QStringList>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>

namespace {

constexpr int Headwords = 100000;
constexpr int Runs = 15;

double medianMs(const std::function<void()>& run)
{
    QList<double> times;
    for (int i = 0; i < Runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        run();
        times.append(double(timer.nsecsElapsed()) / 1e6);
    }
    std::sort(times.begin(), times.end());
    return times[Runs / 2];
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        std::abort();
}

// Headwords of 3 to 14 letters, four in five Cyrillic, capitalised now and then, in roughly
// alphabetical order as dictionaries keep them.
QStringList generateHeadwords(QRandomGenerator& random)
{
    const QString cyrillic = QStringLiteral("абвгдеёжзийклмнопрстуфхцчшщъыьэюя");
    const QString latin = QStringLiteral("abcdefghijklmnopqrstuvwxyz");
    QStringList words;
    words.reserve(Headwords);
    for (int i = 0; i < Headwords; ++i) {
        const QString& letters = random.bounded(5) == 0 ? latin : cyrillic;
        QString word;
        const int length = 3 + random.bounded(12);
        for (int k = 0; k < length; ++k)
            word += letters[random.bounded(int(letters.size()))];
        if (random.bounded(3) == 0)
            word[0] = word[0].toUpper();
        words.append(word);
    }
    std::sort(words.begin(), words.end(),
              [](const QString& a, const QString& b) { return lowerText(a) < lowerText(b); });
    return words;
}

// What a user types: growing prefixes of headwords all over the list, in other letter case,
// and a word no headword begins with (the whole list is scanned for it).
QStringList keystrokes(QRandomGenerator& random, const QStringList& words)
{
    QStringList typed;
    for (int i = 0; i < 40; ++i) {
        const QString word = words[random.bounded(int(words.size()))].toUpper();
        for (int length = 1; length <= qMin<qsizetype>(word.size(), 6); ++length)
            typed.append(word.left(length));
    }
    typed.append(words.back());
    typed.append(QStringLiteral("ъъъъ"));
    return typed;
}

void benchTypeAhead(QRandomGenerator& random)
{
    const QStringList words = generateHeadwords(random);
    const QStringList typed = keystrokes(random, words);

    TypeAheadIndex index;
    const double build = medianMs([&] { index = TypeAheadIndex(words); });
    for (const QString& text : typed) {
        if (index.firstStartingWith(text) != literalScan(words, text))
            std::abort();
    }
    qsizetype sink = 0;
    const double ours = medianMs([&] {
        for (const QString& text : typed)
            sink += index.firstStartingWith(text);
    }) / double(typed.size());
    const double literal = medianMs([&] {
        for (const QString& text : typed)
            sink += literalScan(words, text);
    }) / double(typed.size());
    const double worst = medianMs([&] { sink += index.firstStartingWith(QStringLiteral("ъъъъ")); });
    const double literalWorst = medianMs([&] { sink += literalScan(words, QStringLiteral("ъъъъ")); });

    std::printf("type-ahead, %d headwords (index built at load: %.3f ms)\n", Headwords, build);
    std::printf("  one keystroke, mean of %lld:      %8.4f ms   literal scan %8.4f ms   ratio %.1f\n",
                static_cast<long long>(typed.size()), ours, literal, literal / ours);
    std::printf("  prefix no headword has:         %8.4f ms   literal scan %8.4f ms   ratio %.1f\n", worst,
                literalWorst, literalWorst / worst);
    if (sink == 42)
        std::printf("\n");
}

// Articles of about 180 bytes, "#" + headword on its own line, CR LF throughout, until the
// file has `size` bytes.
QStringList writeArticles(const QString& path, qint64 size)
{
    QStringList words;
    QByteArray bytes;
    bytes.reserve(size + 512);
    const QByteArray body = toCp1251(QStringLiteral(
        "сущ. м. р. Толкование слова с примерами употребления, ссылками на другие статьи словаря "
        "и указанием происхождения."));
    while (bytes.size() < size) {
        const QString word = QStringLiteral("Слово%1").arg(words.size());
        words.append(word);
        bytes += '#' + toCp1251(word) + "\r\n" + body + "\r\n";
    }
    bytes.truncate(size);
    writeFile(path, bytes);
    return words;
}

void benchLookup(const QString& folder, qint64 size, const char* label)
{
    const QString path = folder + QStringLiteral("/Articles.txt");
    const QStringList words = writeArticles(path, size);
    // The last pair of headwords whose markers the lookup can still see: both scans run over
    // nearly the whole text.
    const QByteArray seen = readArticleText(path);
    qsizetype last = words.size() - 2;
    while (last > 0 && !seen.contains(toCp1251(QStringLiteral("#%1\r\n").arg(words[last + 1]))))
        --last;
    qsizetype shown = 0;
    const double lookup = medianMs([&] {
        shown += findArticle(readArticleText(path), words[last], words[last + 1]).value_or(QString()).size();
    });
    const double absent = medianMs([&] {
        shown += findArticle(readArticleText(path), QStringLiteral("Нет такого"), words[0]).has_value();
    });
    const double plainRead = medianMs([&] {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            std::abort();
        shown += file.readAll().size();
    });
    std::printf("article lookup, %s (%lld bytes, %lld headwords)\n", label, static_cast<long long>(size),
                static_cast<long long>(words.size()));
    std::printf("  article near the end:           %8.3f ms   plain read %8.3f ms   ratio %.2f\n", lookup,
                plainRead, lookup / plainRead);
    std::printf("  headword without a marker:      %8.3f ms   plain read %8.3f ms   ratio %.2f\n", absent,
                plainRead, absent / plainRead);
    if (shown == 42)
        std::printf("\n");
}

QByteArray crlfLines(const QStringList& lines)
{
    QByteArray bytes;
    for (const QString& line : lines)
        bytes += toCp1251(line) + "\r\n";
    return bytes;
}

// A large and a small dictionary; every timed run changes from the small one to the large one,
// until the list is laid out and can be scrolled.
void benchTabChange(const QString& root, QRandomGenerator& random)
{
    const QStringList words = generateHeadwords(random);
    writeFile(root + QStringLiteral("Dic/big/big.ini"), toCp1251(QStringLiteral("[Data]\r\nTitle=Большой\r\n")));
    writeFile(root + QStringLiteral("Dic/big/Words.txt"), crlfLines(words));
    QByteArray articles;
    for (const QString& word : words)
        articles += '#' + toCp1251(word) + "\r\nстатья\r\n";
    writeFile(root + QStringLiteral("Dic/big/Articles.txt"), articles);
    writeFile(root + QStringLiteral("Dic/small/small.ini"), toCp1251(QStringLiteral("[Data]\r\nTitle=Малый\r\n")));
    writeFile(root + QStringLiteral("Dic/small/Words.txt"), "a\r\n");
    writeFile(root + QStringLiteral("Dic/small/Articles.txt"), "#a\r\n");
    QByteArray settings = "[MainWindow]\r\nTop=60\r\nLeft=80\r\nWidth=900\r\nHeight=640\r\n[Panels]\r\nLeft=230\r\n"
                          "Right=190\r\nLeftLower=160\r\nRightLower=170\r\nLeftVisible=Y\r\n[Format]\r\n";
    for (const char* group : {"Dictionaries", "Books", "Commentaries"}) {
        settings += QByteArray(group) + "FontType=Times New Roman\r\n" + group + "FontSize=12\r\n" + group +
                    "FontColor=0\r\n" + group + "BackgroundColor=16777215\r\n";
    }
    writeFile(root + QStringLiteral("Tiveran.ini"), settings);
    writeFile(root + JournalFileName, {});
    writeFile(root + BookmarkFileName, {});
    QDir::setCurrent(root);

    TGlOkno window;
    window.show();
    QCoreApplication::processEvents();
    const int big = window.PerSlov->indexOfCaption(QStringLiteral("Большой"));
    const int small = window.PerSlov->indexOfCaption(QStringLiteral("Малый"));
    const auto change = [&window](int tab) {
        window.PerSlov->setCurrentIndex(tab);
        window.PerSlovChange();
        QCoreApplication::processEvents();
    };
    QList<double> times;
    for (int i = 0; i < Runs; ++i) {
        change(small);
        QElapsedTimer timer;
        timer.start();
        change(big);
        times.append(double(timer.nsecsElapsed()) / 1e6);
        if (window.SpisSlov->count() != Headwords || window.SpisSlov->verticalScrollBar()->maximum() <= 0)
            std::abort();
    }
    std::sort(times.begin(), times.end());
    const double total = times[Runs / 2];

    const QString wordsPath = root + QStringLiteral("Dic/big/Words.txt");
    QListWidget plain;
    plain.setUniformItemSizes(true);
    plain.resize(window.SpisSlov->size());
    plain.show();
    const double reference = medianMs([&] {
        plain.clear();
        QCoreApplication::processEvents();
        plain.addItems(readWordList(wordsPath));
        QCoreApplication::processEvents();
        if (plain.verticalScrollBar()->maximum() <= 0)
            std::abort();
    });
    std::printf("change of dictionary tab, %d headwords, list laid out\n", Headwords);
    std::printf("  whole change:                   %8.3f ms   plain list filled at once %8.3f ms   ratio %.2f\n",
                total, reference, total / reference);
}

} // namespace

int main(int argc, char** argv)
{
    useOffscreenUnlessSet();
    QApplication app(argc, argv);
    paintScrollBarsInBands();
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    QRandomGenerator random(12);
    benchTypeAhead(random);

    QTemporaryDir dir;
    if (!dir.isValid())
        return 1;
    benchLookup(dir.path(), 4000000, "4 MB file");
    benchLookup(dir.path(), 6000000, "6 MB file, over the size limit");

    QTemporaryDir programFolder;
    if (!programFolder.isValid())
        return 1;
    benchTabChange(programFolder.path() + QLatin1Char('/'), random);
    return 0;
}
