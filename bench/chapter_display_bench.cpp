// SPDX-License-Identifier: GPL-2.0-or-later
// Shows a 176-verse chapter in the real window and prints the time it takes, then compares the
// verse marking with the naive reference: the whole text read again and searched from its start
// for every verse.
#include "bench_support.h"

#include "app/main_window.h"
#include "common/cp1251.h"
#include "reader/chapter_marking.h"
#include "reader/place_opening.h"
#include "reader/verse_numbers.h"
#include "ui/banded_scroll_bar_style.h"
#include "ui/rich_text_view.h"

#include <QApplication>
#include <QColor>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

// Number of repetitions behind each median printed below; the fast and the naive variant get the
// same count, so their ratio compares like with like.
constexpr int Runs = 40;

// A long psalm: 176 verses of some 130 characters each, numbers and all, either one verse per
// line or the whole chapter as one paragraph.
QString chapter(bool oneParagraph)
{
    const QString words = QStringLiteral(
        "Блаженны непорочные в пути, ходящие в законе Господнем; блаженны хранящие откровения Его, "
        "всем сердцем ищущие Его.");
    QString text;
    // Each verse, the last included, ends with its separator. The file written in main relies on
    // this: the final line break puts the "<2>" marker on a line of its own.
    for (int verse = 1; verse <= MaxVerses; ++verse)
        text += QString::number(verse) + QLatin1Char(' ') + words + (oneParagraph ? QStringLiteral(" ") : QStringLiteral("\n"));
    return text;
}

// The format is reset between emptying the view and filling it, so that a run starts from plain
// text and not from the small blue digits the previous run left.
void showPlain(RichTextView* view, const QString& text)
{
    view->clear();
    view->applyDefaultFormat();
    view->replaceText(text);
}

// Quadratic on purpose: each of the 176 verses fetches the whole text again and searches it from
// position 0. The first hit is still the right one, because the verse words hold no digits and a
// number never occurs inside a smaller one: "12" is first met at verse 12, not in "1" or "2".
void markNaively(RichTextView* view)
{
    const qreal size = view->defaultSize() - 2;
    for (int verse = 1; verse <= MaxVerses; ++verse) {
        const QString digits = QString::number(verse);
        const qsizetype position = view->wholeText().indexOf(digits);
        if (position < 0)
            break;
        view->selectRange(int(position), int(digits.size()));
        view->setSelectionSize(size);
        view->setSelectionColour(QColor(0, 0, 255));
        view->setSelectionStyle({.bold = false, .italic = false, .underline = true, .strikeOut = false});
    }
}

void measure(TGlOkno& window, const QString& text, const char* layout)
{
    // The line breaks tell which chapter of the material holds this text: index 0 has one verse
    // per line, index 1 is the single paragraph without any.
    window.SpisCHasMat->setCurrentIndex(text.contains(QLatin1Char('\n')) ? 0 : 1);
    const double display = medianMs(Runs, [&window] { PlaceOpening(window, OpeningKind::Unrecorded).showPart(); });
    const double withJournal = medianMs(Runs, [&window] { window.SpisCHasMatChange(); });

    RichTextView* view = window.OblTekKnig;
    // Marking changes the view, so both marking runs put the plain text back first. That cost is
    // in both figures and pulls their ratio towards 1; plainOnly below shows how large it is.
    const double fastMarking = medianMs(Runs, [&] {
        showPlain(view, text);
        markVerseNumbers(view, true);
    });
    const double naiveMarking = medianMs(Runs, [&] {
        showPlain(view, text);
        markNaively(view);
    });
    const double plainOnly = medianMs(Runs, [&] { showPlain(view, text); });

    // The finding runs only read the view, so one filling serves them both.
    showPlain(view, text);
    const double fastFinding = medianMs(Runs, [view] { firstVerseOccurrences(view->wholeText()); });
    const double naiveFinding = medianMs(Runs, [view] {
        for (int verse = 1; verse <= MaxVerses; ++verse)
            (void)view->wholeText().indexOf(QString::number(verse));
    });

    std::setvbuf(stdout, nullptr, _IONBF, 0);
    std::printf("%s (%lld characters)\n", layout, static_cast<long long>(text.size()));
    std::printf("  chapter display, whole handler:   %8.3f ms   with its journal entry %8.3f ms\n", display,
                withJournal);
    std::printf("  text shown without marking:       %8.3f ms\n", plainOnly);
    std::printf("  show + mark verses:               %8.3f ms   naive reference %8.3f ms   ratio %.1f\n",
                fastMarking, naiveMarking, naiveMarking / fastMarking);
    std::printf("  finding the 176 numbers only:     %8.3f ms   naive reference %8.3f ms   ratio %.1f\n",
                fastFinding, naiveFinding, naiveFinding / fastFinding);
}

} // namespace

int main(int argc, char** argv)
{
    // Has to come before QApplication, which chooses its platform plugin while it is constructed.
    useOffscreenUnlessSet();
    QApplication app(argc, argv);
    paintScrollBarsInBands();
    QTemporaryDir folder;
    const QString root = folder.path() + QLatin1Char('/');
    writeBenchProgramFolder(root, 900, 640);
    writeBenchText(root + QStringLiteral("Books/psalms/psalms.ini"),
              QStringLiteral("[Data]\nTitle=Псалтирь\nCanonicalBible=Y\nPictures=Y\n"
                             "[0]\nName=Введение\nParts=1\n[1]\nName=Псалтирь\nParts=2\nNumber=19\n"));
    writeBenchText(root + QStringLiteral("Books/psalms/00.txt"), QStringLiteral("<1>\nВведение\n"));
    const QString lines = chapter(false);
    const QString paragraph = chapter(true);
    // Two chapters in one material, matching Parts=2 in the ini above, so measure can switch
    // between the layouts by chapter index alone.
    writeBenchText(root + QStringLiteral("Books/psalms/01.txt"),
              QStringLiteral("<1>\n") + lines + QStringLiteral("<2>\n") + paragraph);
    // The window is given no path, so the folder is filled and made current before it is
    // constructed.
    QDir::setCurrent(root);

    TGlOkno window;
    window.show();
    PlaceOpening(window, OpeningKind::Unrecorded).openMaterial(1);
    // Only the last line break is dropped; those between verses remain, and measure needs them to
    // pick the chapter.
    measure(window, lines.chopped(1), "one verse per line");
    measure(window, paragraph, "one paragraph");
    return 0;
}
