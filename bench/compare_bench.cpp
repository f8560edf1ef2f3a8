// SPDX-License-Identifier: GPL-2.0-or-later
// A chapter change to a 176-verse psalm with the second translation beside the book text, next
// to the same change with the book view alone: the second view may at most double the cost.
#include "bench_support.h"

#include "app/main_window.h"
#include "compare/comparison.h"
#include "reader/verse_numbers.h"
#include "ui/banded_scroll_bar_style.h"
#include "ui/rich_text_view.h"

#include <QAbstractTextDocumentLayout>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <cstdio>

namespace {

constexpr int Runs = 30;
constexpr int Psalms = 119;

// Psalm 119 long, every other psalm a few verses; the two translations word their verses with
// different lengths, so rows are lined up all the way down.
QString psalter(const QString& words, const QString& longer)
{
    QString text;
    for (int psalm = 1; psalm <= Psalms; ++psalm) {
        text += QStringLiteral("<%1>\n").arg(psalm);
        const int verses = psalm == Psalms ? MaxVerses : 6;
        for (int verse = 1; verse <= verses; ++verse)
            text += QString::number(verse) + QLatin1Char(' ') + (verse % 3 == 0 ? longer : words) + QLatin1Char('\n');
    }
    return text;
}

void writeModule(const QString& root, const QString& folder, const QString& title, const QString& text)
{
    writeBenchText(root + QStringLiteral("Books/%1/%1.ini").arg(folder),
              QStringLiteral("[Data]\nTitle=%1\nCanonicalBible=Y\n[0]\nName=Введение\nParts=1\n"
                             "[1]\nName=Псалтирь\nParts=%2\nNumber=19\n")
                  .arg(title)
                  .arg(Psalms));
    writeBenchText(root + QStringLiteral("Books/%1/00.txt").arg(folder), QStringLiteral("<1>\nВведение\n"));
    writeBenchText(root + QStringLiteral("Books/%1/01.txt").arg(folder), text);
}

// Qt lays the rest of a long text out on a timer after the first screenful; it is laid out here
// at once, so that both runs count the whole of the work.
void showPart(TGlOkno& window, int part)
{
    window.SpisCHasMat->setCurrentIndex(part);
    window.state.JumpPending = true;
    window.SpisCHasMatChange();
    QTextDocument* document = window.OblTekKnig->document();
    document->documentLayout()->blockBoundingRect(document->lastBlock());
    QApplication::processEvents();
}

// From psalm 118 to 119 and back, as the user picks them in the part list, until the window has
// drawn them.
double chapterChange(TGlOkno& window)
{
    return medianMs(Runs, [&window] {
        showPart(window, Psalms - 2);
        showPart(window, Psalms - 1);
    });
}

} // namespace

int main(int argc, char** argv)
{
    useOffscreenUnlessSet();
    QApplication app(argc, argv);
    paintScrollBarsInBands();
    QTemporaryDir folder;
    const QString root = folder.path() + QLatin1Char('/');
    writeBenchProgramFolder(root, 1000, 700);
    writeModule(root, QStringLiteral("first"), QStringLiteral("Синодальный"),
                psalter(QStringLiteral("Блаженны непорочные в пути, ходящие в законе Господнем."),
                        QStringLiteral("Блаженны хранящие откровения Его, всем сердцем ищущие Его, не делающие "
                                       "беззакония, ходящие путями Его.")));
    writeModule(root, QStringLiteral("second"), QStringLiteral("Второй"),
                psalter(QStringLiteral("Blessed are those whose ways are blameless, who walk according to the law "
                                       "of the LORD, who keep his statutes and seek him with all their heart."),
                        QStringLiteral("They do no wrong.")));
    QDir::setCurrent(root);

    TGlOkno window;
    window.show();
    QApplication::processEvents();
    window.SpisMatKnig->setCurrentIndex(1);
    window.state.JumpPending = true;
    window.SpisMatKnigChange();

    const double alone = chapterChange(window);
    window.comparison->toggle->trigger();
    QApplication::processEvents();
    const double both = chapterChange(window);

    std::setvbuf(stdout, nullptr, _IONBF, 0);
    std::printf("chapter change 118 -> 119 (176 verses) and back, drawn:\n");
    std::printf("  book view alone:           %8.3f ms\n", alone);
    std::printf("  with the second view:      %8.3f ms   ratio %.2f (at most 2)\n", both, both / alone);
    return both / alone <= 2.0 ? 0 : 1;
}
