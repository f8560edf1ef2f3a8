// SPDX-License-Identifier: GPL-2.0-or-later
// SpisParMestDblClick and SpisParMestKeyDown: following a listed parallel passage.
#include "app/main_window.h"

#include "common/ini_file.h"
#include "common/messages.h"
#include "parallel/references.h"
#include "reader/book_module.h"
#include "reader/place_opening.h"
#include "ui/list_lookup.h"

#include <QComboBox>
#include <QListWidget>

namespace {

constexpr int LastBookSection = 66;

} // namespace

void TGlOkno::SpisParMestDblClick()
{
    const QListWidgetItem* item = SpisParMest->currentItem();
    if (item == nullptr || item->text().isEmpty())
        return;
    const ParsedReference target = ParseReference(item->text());
    // Entries that name no book or no chapter cannot be followed.
    if (!target.bookCode || !target.chapter)
        return;

    const IniFile& descriptor = bookDescriptor();
    for (int material = 1; material <= LastBookSection; ++material) {
        const BookMaterial section = readBookMaterial(descriptor, material);
        const QString& number = section.number;
        // A section beyond the material list cannot be selected.
        if (number.isEmpty() || (number == *target.bookCode && material >= SpisMatKnig->count())) {
            showInformation(QStringLiteral("В текущем модуле эта книга отсутствует."));
            return;
        }
        if (number != *target.bookCode)
            continue;
        // A chapter the material lacks leaves everything as it is.
        if (!partLabels(section).contains(*target.chapter))
            return;

        PlaceOpening opening(*this, OpeningKind::Recorded);
        opening.openMaterial(material);
        opening.openPart(findEntryIgnoringCase(SpisCHasMat, *target.chapter));
        opening.openVerse(target.verse);
        return;
    }
}

void TGlOkno::SpisParMestKeyDown(int key)
{
    if (key == Qt::Key_Return || key == Qt::Key_Enter)
        SpisParMestDblClick();
}
