// SPDX-License-Identifier: GPL-2.0-or-later
// The commentary beside the chapter. First the commentary step's own work: one chapter's
// commentary read from a 1.5 MB commentary file with 150 chapter markers and cut out, against
// the least any commentary step must do, one plain read of the whole file. Then in the real
// window: the commentary shown after a 176-verse chapter (read, cut, set), and the whole chapter
// display with the commentaries page open against the same display without it. Last, the CPU
// time of a chapter change as the user makes it, a key on the chapter list between a 29-verse
// and a 176-verse chapter with the layout and painting that follow, page closed and open. The
// window's parts run on files old enough for the program to keep their texts, as it keeps an
// installed library's.
#include "bench_support.h"

#include "app/left_pages.h"
#include "app/main_window.h"
#include "commentaries/commentary_file.h"
#include "common/cp1251.h"
#include "reader/place_opening.h"
#include "ui/banded_scroll_bar_style.h"
#include "ui/button_page_control.h"
#include "ui/multi_row_tab_strip.h"
#include "ui/rich_text_view.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <utility>

namespace {

constexpr int Chapters = 150;
constexpr int Verses = 176;
constexpr int ShownChapter = 75;
constexpr int Runs = 41;
constexpr double CommentaryBudgetMs = 5.0;
constexpr double DisplayBudgetRatio = 2.0;
constexpr int KeyRounds = 9;
constexpr int KeysPerRound = 20;
constexpr double KeyBudgetMs = 10.0;
constexpr double OpenPageBudgetRatio = 1.2;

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

// 150 short psalms, except the one shown: 176 verses of some 130 characters, one per line. The
// whole file stays well below the cap of a book text file.
QString psalms()
{
    const QString words = QStringLiteral(
        "Блаженны непорочные в пути, ходящие в законе Господнем; блаженны хранящие откровения Его, "
        "всем сердцем ищущие Его.");
    QString text;
    for (int chapter = 1; chapter <= Chapters; ++chapter) {
        text += QStringLiteral("<%1>\n").arg(chapter);
        const int verses = chapter == ShownChapter ? Verses : chapter == ShownChapter - 1 ? 29 : 2;
        for (int verse = 1; verse <= verses; ++verse)
            text += QString::number(verse) + QLatin1Char(' ') + words + QLatin1Char('\n');
    }
    return text;
}

void writeProgramFolder(const QString& root)
{
    writeBenchFile(root + QStringLiteral("Tiveran.ini"),
              crlfCp1251(QStringLiteral(
                  "[MainWindow]\nTop=60\nLeft=80\nWidth=900\nHeight=640\n[Panels]\nLeft=230\nRight=190\n"
                  "LeftLower=160\nRightLower=170\nLeftVisible=Y\n[Format]\n"
                  "DictionariesFontSize=12\nDictionariesFontColor=0\nDictionariesBackgroundColor=16777215\n"
                  "BooksFontType=Times New Roman\nBooksFontSize=12\nBooksFontColor=0\n"
                  "BooksBackgroundColor=16777215\nCommentariesFontSize=12\nCommentariesFontColor=0\n"
                  "CommentariesBackgroundColor=16777215\n")));
    writeBenchFile(root + QStringLiteral("Journal.rec"), {});
    writeBenchFile(root + QStringLiteral("Bkmarks.rec"), {});
    writeBenchFile(root + QStringLiteral("Books/psalms/psalms.ini"),
              crlfCp1251(QStringLiteral("[Data]\nTitle=Псалтирь\nCanonicalBible=Y\n[0]\nName=Введение\nParts=1\n"
                                      "[1]\nName=Псалтирь\nParts=150\nNumber=19\n")));
    writeBenchFile(root + QStringLiteral("Books/psalms/00.txt"), crlfCp1251(QStringLiteral("<1>\nВведение\n")));
    writeBenchFile(root + QStringLiteral("Books/psalms/01.txt"), crlfCp1251(psalms()));
    writeBenchFile(root + QStringLiteral("Comment/tolk/tolk.ini"), crlfCp1251(QStringLiteral("[Data]\nTitle=Толкования\n")));
    writeBenchFile(root + QStringLiteral("Comment/tolk/19.txt"), commentaryFile());
}

const char* verdict(bool within)
{
    return within ? "within" : "OVER";
}

void measureStep(const QString& programFolder)
{
    const auto cut = [&](const QString& label, bool isLast, const QString& next) {
        return [=] {
            if (!ReadPartCommentary(programFolder, QStringLiteral("tolk"), QStringLiteral("19"), label, isLast, next))
                std::abort();
        };
    };
    const double plainRead = medianMs(Runs, [&] {
        QFile file(programFolder + QStringLiteral("Comment/tolk/19.txt"));
        if (!file.open(QIODevice::ReadOnly) || file.readAll().isEmpty())
            std::abort();
    });
    const std::pair<const char*, double> rows[] = {
        {"chapter 1", medianMs(Runs, cut(QStringLiteral("1"), false, QStringLiteral("2")))},
        {"chapter 75", medianMs(Runs, cut(QStringLiteral("75"), false, QStringLiteral("76")))},
        {"chapter 150 (last)", medianMs(Runs, cut(QStringLiteral("150"), true, QString()))},
    };
    std::printf("commentary step alone, 1.5 MB file with %d chapters\n", Chapters);
    std::printf("  plain read of the file (reference):  %8.3f ms\n", plainRead);
    for (const auto& [name, ms] : rows)
        std::printf("  read + cut, %-24s %8.3f ms   ratio to the plain read %.1f\n", name, ms, ms / plainRead);
}

void measureWindow(TGlOkno& window)
{
    PlaceOpening(window, OpeningKind::Unrecorded).openMaterial(1);
    window.SpisCHasMat->setCurrentIndex(ShownChapter - 1);

    const auto display = [&window] { PlaceOpening(window, OpeningKind::Unrecorded).showPart(); };
    const double without = medianMs(Runs, display);

    window.SlovPoiskKomParMes->setCurrentIndex(CommentariesPage);
    window.PerKom->setCurrentIndex(0);
    window.PerKomChange();
    const double with = medianMs(Runs, display);
    const double commentary = medianMs(Runs, [&window] {
        window.ShowCommentary(1, QString::number(ShownChapter), false, QString::number(ShownChapter + 1));
    });
    if (window.OblTekKnig->textLength() < 20000 || window.OblKom->textLength() < 9000)
        std::abort();

    std::printf("in the window, chapter %d of %d verses\n", ShownChapter, Verses);
    std::printf("  commentary shown (read, cut, set):  %8.3f ms   %s %.0f ms\n", commentary,
                verdict(commentary <= CommentaryBudgetMs), CommentaryBudgetMs);
    std::printf("  chapter display, page closed:       %8.3f ms (reference)\n", without);
    std::printf("  chapter display, page open:         %8.3f ms   ratio %.2f   %s %.0fx\n", with, with / without,
                verdict(with / without <= DisplayBudgetRatio), DisplayBudgetRatio);
}

// One round: Up and Down in turn on the chapter list, each followed by the events that lay out
// and paint; the CPU time per change.
double cpuPerKey(TGlOkno& window)
{
    const double before = cpuMs();
    for (int key = 0; key < KeysPerRound; ++key) {
        QKeyEvent press(QEvent::KeyPress, key % 2 == 0 ? Qt::Key_Up : Qt::Key_Down, Qt::NoModifier);
        QApplication::sendEvent(window.SpisCHasMat, &press);
        runEventsFor(50);
    }
    if (window.SpisCHasMat->currentIndex() != ShownChapter - 1)
        std::abort();
    return (cpuMs() - before) / KeysPerRound;
}

void showLeftPage(TGlOkno& window, int page)
{
    window.SlovPoiskKomParMes->setCurrentIndex(page);
    if (page == CommentariesPage)
        window.PerKomChange();
    window.SpisCHasMat->setFocus();
    runEventsFor(200);
}

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Rounds with the page closed and open take turns, so that a slower spell of a shared machine
// falls on both alike.
void measureKeys(TGlOkno& window)
{
    QList<double> closedRounds, openRounds;
    for (int round = 0; round < KeyRounds; ++round) {
        showLeftPage(window, DictionariesPage);
        closedRounds.append(cpuPerKey(window));
        showLeftPage(window, CommentariesPage);
        openRounds.append(cpuPerKey(window));
    }
    const double closed = median(closedRounds);
    const double open = median(openRounds);
    std::printf("chapter change by key, layout and paint included, CPU per change (median of %d rounds of %d, "
                "page closed and open in turn)\n",
                KeyRounds, KeysPerRound);
    std::printf("  page closed:                        %8.3f ms   %s %.0f ms\n", closed,
                verdict(closed <= KeyBudgetMs), KeyBudgetMs);
    std::printf("  commentary page open:               %8.3f ms   ratio %.2f   %s %.1fx\n", open, open / closed,
                verdict(open / closed <= OpenPageBudgetRatio), OpenPageBudgetRatio);
}

} // namespace

int main(int argc, char** argv)
{
    useOffscreenUnlessSet();
    QApplication app(argc, argv);
    paintScrollBarsInBands();
    QTemporaryDir folder;
    if (!folder.isValid())
        return 1;
    const QString root = folder.path() + QLatin1Char('/');
    writeProgramFolder(root);
    QDir::setCurrent(root);
    std::setvbuf(stdout, nullptr, _IONBF, 0);

    measureStep(root);
    letWrittenFilesSettle();
    TGlOkno window;
    window.show();
    measureWindow(window);
    measureKeys(window);
    return 0;
}
