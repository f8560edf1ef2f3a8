// SPDX-License-Identifier: GPL-2.0-or-later
// openSearchResult and searchResultKeyDown: a result line leads back to its place in the reader.
#include "app/main_window.h"

#include "common/cp1251.h"
#include "common/ini_file.h"
#include "modules/module_catalog.h"
#include "reader/book_module.h"
#include "reader/part_text.h"
#include "reader/place_opening.h"
#include "search/result_line.h"
#include "search/shown_results.h"
#include "ui/multi_row_tab_strip.h"
#include "ui/rich_text_view.h"

#include <QComboBox>
#include <QTextBlock>
#include <QTextDocument>

#include <optional>

namespace {

constexpr qsizetype LineBreak = 2;  // the CR LF that ends a marker's line

// The found line as the part on screen holds it: its number among the view's lines, where the
// query stands in it and what it reads there.
struct LineOnScreen {
    int line = 0;
    int offset = 0;
    QString matched;
};

// The part on screen is cut from the file after its marker's line, so the found line is counted
// from there. None for the marker's own line, which is not shown, and for a file that changed
// since the search.
std::optional<LineOnScreen> findLineAgain(const QString& path, const QString& label, const SearchHit& hit,
                                          const QString& resultLine)
{
    const QByteArray text = readMaterialText(path).text;
    const QString marker = chapterMarker(label);
    const qsizetype markerAt = MarkerIndex(text).firstOffset(marker);
    const qsizetype partStart = markerAt + marker.size() + LineBreak;
    if (markerAt < 0 || hit.lineBegin < partStart || hit.lineEnd > text.size()
        || !resultLineShows(resultLine, QByteArrayView(text).sliced(hit.lineBegin, hit.lineEnd - hit.lineBegin)))
        return std::nullopt;
    return LineOnScreen{lineBreaksBetween(text, partStart, hit.lineBegin), int(hit.matchBegin - hit.lineBegin),
                        fromCp1251(text.mid(hit.matchBegin, hit.matchEnd - hit.matchBegin))};
}

} // namespace

void TGlOkno::openSearchResult()
{
    const int index = shownResults->placeAt(OblRezPois->textCursor().position());
    if (index < 0)
        return;
    const FoundPlace place = shownResults->places[index];
    const ResultLine shown = shownResults->lines[index];
    const QString book = shownResults->book;
    const int tab = int(folderListNames(state.BookFolders).indexOf(book));
    if (tab < 0)
        return;
    const BookMaterial section =
        readBookMaterial(IniFile::load(moduleDescriptorPath(state.ProgramFolder, KindFolder::Books, book)), place.material);
    const QString label = partLabel(place.hit.part);
    // A part the part list lacks (part 0 of a material without one) cannot be shown.
    if (section.name.isEmpty() || !partLabels(section).contains(label))
        return;

    PlaceOpening opening(*this, OpeningKind::Recorded);
    if (state.CurrentBook != book)
        opening.openBook(tab);
    if (place.material >= SpisMatKnig->count())
        return;
    opening.openMaterial(place.material);
    opening.openPart(SpisCHasMat->findText(label));

    const QString resultLine = OblRezPois->document()->toRawText().mid(shown.start, shown.length);
    const std::optional<LineOnScreen> found =
        findLineAgain(materialTextPath(state.ProgramFolder, book, place.material), label, place.hit, resultLine);
    const QTextBlock block = OblTekKnig->document()->findBlockByNumber(found ? found->line : 0);
    OblTekKnig->setFocus();
    OblTekKnig->bringToTop(block.isValid() ? block.position() : 0);
    if (!found || !block.isValid())
        return;
    // Picture links lose their marks on screen, so the query may stand further left there.
    const int expected = block.position() + found->offset;
    const int at = OblTekKnig->wholeText().mid(expected, found->matched.size()) == found->matched
                       ? expected
                       : OblTekKnig->find(found->matched, block.position(), block.position() + block.length(), true);
    if (at >= 0)
        OblTekKnig->selectRange(at, int(found->matched.size()));
}

void TGlOkno::searchResultKeyDown(int key)
{
    if (key == Qt::Key_Return || key == Qt::Key_Enter)
        openSearchResult();
}
