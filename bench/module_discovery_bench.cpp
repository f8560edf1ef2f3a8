// SPDX-License-Identifier: GPL-2.0-or-later
// Start-up with many modules: the CPU time of the whole start of the real window (created, shown,
// the journal's place opened, laid out and painted) with 1,000 book modules against the same with
// 5, each descriptor as long as a whole Bible's. Then discovery alone, listing and one title per
// module, as a share of that start-up.
#include "bench_support.h"

#include "app/main_window.h"
#include "common/paths.h"
#include "modules/module_catalog.h"
#include "records/record_file.h"
#include "ui/banded_scroll_bar_style.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>

namespace {

// Odd, so that after sorting, index Runs / 2 = 3 is a true median with three runs on either side.
constexpr int Runs = 7;
// Highest accepted ratio of the 1,000-module start-up to the 5-module one; main's exit code
// depends on it.
constexpr double Budget = 1.5;

// Builds the descriptor text with an introduction as section 0 and 66 books after it; only the
// title differs between modules.
QString bibleDescriptor(const QString& title)
{
    QString text = QStringLiteral("[Data]\nTitle=%1\nCanonicalBible=Y\nApocrypha=N\nPictures=N\n"
                                  "[0]\nName=Введение\nParts=1\n")
                       .arg(title);
    for (int book = 1; book <= 66; ++book) {
        // The first arg fills both places marked %1, so section 19 is named "Книга 19", the name
        // the journal line refers to. Parts run from 10 (book 40) to 49 (book 39), except for 150
        // in book 19. Number is padded to two digits, so book 1 gives 01.
        text += QStringLiteral("[%1]\nName=Книга %1\nParts=%2\nZeroPart=N\nNumber=%3\n")
                    .arg(book)
                    .arg(book == 19 ? 150 : 10 + book % 40)
                    .arg(book, 2, 10, QLatin1Char('0'));
    }
    return text;
}

// The Bible the journal opens lies among the others, as "kjv" does in a real library.
QString writeProgramFolder(const QString& root, int modules)
{
    // Paths are made by plain concatenation, so root must already end in a slash.
    writeBenchFile(root + QStringLiteral("Tiveran.ini"),
                   crlfCp1251(QStringLiteral(
                       "[MainWindow]\nTop=60\nLeft=80\nWidth=900\nHeight=640\n[Panels]\nLeft=230\nRight=190\n"
                       "LeftLower=160\nRightLower=170\nLeftVisible=Y\n[Format]\nDictionariesFontSize=12\n"
                       "DictionariesFontColor=0\nDictionariesBackgroundColor=16777215\nBooksFontType=Times New Roman\n"
                       "BooksFontSize=12\nBooksFontColor=0\nBooksBackgroundColor=16777215\nCommentariesFontSize=12\n"
                       "CommentariesFontColor=0\nCommentariesBackgroundColor=16777215\n")));
    // The title, section name and part number here must match the "kjv" descriptor and its 19.txt,
    // or the start would have no such place to open.
    writeBenchFile(root + JournalFileName, crlfCp1251(QStringLiteral("Книга 19 > 119=Библия>Книга 19>119\n")));
    writeBenchFile(root + BookmarkFileName, QByteArray());
    // Only part 119 gets this long text of 176 verses; the other 149 parts hold one line each, so
    // the part being opened is the costly one to lay out.
    QString psalm;
    for (int verse = 1; verse <= 176; ++verse)
        psalm += QStringLiteral("%1 Блаженны непорочные в пути, ходящие в законе Господнем.\n").arg(verse);
    QString psalms;
    for (int chapter = 1; chapter <= 150; ++chapter)
        psalms += QStringLiteral("<%1>\n").arg(chapter) + (chapter == 119 ? psalm : QStringLiteral("1 Слово.\n"));
    for (int i = 0; i < modules; ++i) {
        // The middle index becomes "kjv": 2 of 5, or 500 of 1,000. The others take a letter that
        // cycles through a to z, so 27 gives "bmod27"; the index keeps names unique once letters
        // repeat.
        const QString folder = i == modules / 2 ? QStringLiteral("kjv") : QStringLiteral("%1mod%2").arg(QChar(u'a' + i % 26)).arg(i);
        const QString path = root + QStringLiteral("Books/") + folder + QLatin1Char('/');
        writeBenchFile(path + folder + QStringLiteral(".ini"),
                       crlfCp1251(bibleDescriptor(folder == QLatin1String("kjv") ? QStringLiteral("Библия")
                                                                                 : QStringLiteral("Модуль %1").arg(i))));
        writeBenchFile(path + QStringLiteral("00.txt"), crlfCp1251(QStringLiteral("<1>\nВведение\n")));
        // The other modules list 66 books but have a text file for the introduction only, as
        // nothing in the journal points into them.
        if (folder == QLatin1String("kjv"))
            writeBenchFile(path + QStringLiteral("19.txt"), crlfCp1251(psalms));
    }
    return root;
}

// Returns the CPU time of one start. The inner block destroys the window before the second
// reading, so closing it is counted too.
double startUp(const QString& root)
{
    // The window is given no path, so the working directory selects the library and has to be set
    // before the window is created.
    QDir::setCurrent(root);
    const double before = cpuMs();
    {
        auto window = std::make_unique<TGlOkno>();
        window->show();
        // The application's own event loop is never entered in this program, so queued work such
        // as painting gets its turn here.
        runEventsFor(300);
    }
    return cpuMs() - before;
}

} // namespace

int main(int argc, char** argv)
{
    // Has to come before the QApplication, which picks its platform plugin when constructed.
    useOffscreenUnlessSet();
    QApplication app(argc, argv);
    paintScrollBarsInBands();
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    QTemporaryDir few;
    QTemporaryDir many;
    const QString fewRoot = writeProgramFolder(few.path() + QLatin1Char('/'), 5);
    const QString manyRoot = writeProgramFolder(many.path() + QLatin1Char('/'), 1000);

    startUp(fewRoot);  // fonts and styles loaded once, outside the runs
    QList<double> fewTimes;
    QList<double> manyTimes;
    // The two sizes take turns, so a slow spell of the machine affects both sets of times.
    for (int run = 0; run < Runs; ++run) {
        fewTimes.append(startUp(fewRoot));
        manyTimes.append(startUp(manyRoot));
    }
    std::sort(fewTimes.begin(), fewTimes.end());
    std::sort(manyTimes.begin(), manyTimes.end());
    const double fewMs = fewTimes[Runs / 2];
    const double manyMs = manyTimes[Runs / 2];

    // Each run repeats the listing and reads every title again; the titles are discarded because
    // only the time matters.
    const double discovery = medianCpuMs(Runs, [&] {
        const ProgramFolderKept folderKept;
        for (const QString& folder : listModuleFolders(manyRoot, KindFolder::Books))
            readModuleTitle(manyRoot, KindFolder::Books, folder);
    });
    std::printf("start-up CPU (medians of %d, interleaved): 5 book modules %8.1f ms   1,000 %8.1f ms   "
                "ratio %.2f (at most %.1f: %s)\n",
                Runs, fewMs, manyMs, manyMs / fewMs, Budget, manyMs / fewMs <= Budget ? "met" : "MISSED");
    std::printf("discovery of the 1,000 alone:    %8.1f ms   share of that start-up %.0f%%\n", discovery,
                100.0 * discovery / manyMs);
    // A ratio exactly at the budget passes: 300 ms against 200 ms gives 1.5 and exit code 0, while
    // anything above gives 2.
    return manyMs / fewMs <= Budget ? 0 : 2;
}
