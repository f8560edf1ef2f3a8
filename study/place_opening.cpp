// SPDX-License-Identifier: GPL-2.0-or-later
// openPlace, canonicalBible and locateBiblePlace: where the study tools find a place and how they open it.
#include "study/study_window.h"

#include "app/main_window.h"
#include "common/ini_file.h"
#include "modules/module_catalog.h"
#include "reader/book_module.h"
#include "reader/place_opening.h"
#include "study/reference_finder.h"
#include "ui/list_lookup.h"
#include "ui/multi_row_tab_strip.h"

#include <QComboBox>

namespace {

// Opens a place in the window, and finds where a Bible passage stands among the installed books. A
// passage is located in two steps: canonicalBible picks a module and loads its descriptor, then
// locateInBible looks through that module's materials 1 to 66 for the book and chapter. The result
// carries the tab, material and part label that openPlace takes.
constexpr int LastBookSection = 66;

} // namespace

void openPlace(TGlOkno& window, int tab, int material, const QString& part, const QString& verse)
{
    PlaceOpening opening(window, OpeningKind::Recorded);
    if (tab != window.PerKnig->currentIndex())
        opening.openBook(tab);
    // The part is looked up only after its material is open, and the verse only after its part, so
    // each search sees the list that belongs to the place.
    opening.openMaterial(material);
    opening.openPart(findEntryIgnoringCase(window.SpisCHasMat, part));
    // A verse the chapter lacks leaves the chapter at its start.
    if (!verse.isEmpty() && findEntryIgnoringCase(window.SpisStih, verse) >= 0)
        opening.openVerse(verse);
}

std::optional<CanonicalBible> canonicalBible(const TGlOkno& window)
{
    const QString& folder = window.state.CurrentBook;
    const QStringList folders = folderListNames(window.state.BookFolders);
    const auto descriptorOf = [&window](const QString& name) {
        return IniFile::load(moduleDescriptorPath(window.state.ProgramFolder, KindFolder::Books, name));
    };
    qsizetype tab = folders.indexOf(folder);
    IniFile descriptor = descriptorOf(folder);
    // The current book is preferred when it is in the folder list and marked canonical; otherwise
    // the first marked one in list order is taken.
    if (tab < 0 || !readBookHeader(descriptor).canonicalBible) {
        tab = -1;
        for (qsizetype i = 0; i < folders.size() && tab < 0; ++i) {
            // The loop ends as soon as tab is set, so descriptor still belongs to the module
            // found.
            descriptor = descriptorOf(folders[i]);
            if (readBookHeader(descriptor).canonicalBible)
                tab = i;
        }
        if (tab < 0)
            return std::nullopt;
    }
    return CanonicalBible{int(tab), folders[tab], std::move(descriptor)};
}

std::optional<BibleLocation> locateInBible(const CanonicalBible& bible, const BiblePlace& place)
{
    for (int material = 1; material <= LastBookSection; ++material) {
        const BookMaterial section = readBookMaterial(bible.descriptor, material);
        // A material without a name ends the search, even before 66.
        if (section.name.isEmpty())
            return std::nullopt;
        // Books are matched by code, so their order in the module does not matter.
        if (section.number != place.bookCode)
            continue;
        const QStringList parts = partLabels(section);
        const QString part = QString::number(place.chapter);
        if (!parts.contains(part))
            return std::nullopt;
        return BibleLocation{bible.tab, bible.folder, material, part, parts};
    }
    return std::nullopt;
}

// Loads descriptors anew on each call; for many places, call canonicalBible once and locateInBible
// for each.
std::optional<BibleLocation> locateBiblePlace(const TGlOkno& window, const BiblePlace& place)
{
    const std::optional<CanonicalBible> bible = canonicalBible(window);
    return bible ? locateInBible(*bible, place) : std::nullopt;
}

QString missingPlaceText()
{
    return QStringLiteral("Этого места нет в установленных Библиях.");
}
