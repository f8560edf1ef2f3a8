// SPDX-License-Identifier: GPL-2.0-or-later
// referenceBoxEnter: going to the place typed into the reference box; offerMaterialNames.
#include "app/main_window.h"

#include "reader/book_module.h"
#include "study/book_names.h"
#include "study/study_window.h"
#include "study/typed_reference.h"
#include "ui/multi_row_tab_strip.h"

#include <QComboBox>
#include <QCompleter>
#include <QLineEdit>
#include <QStringListModel>
#include <QToolTip>

namespace {

// One line under the box; it goes when the user types on.
void tellUnderBox(QLineEdit* box, const QString& text)
{
    QToolTip::showText(box->mapToGlobal(QPoint(0, box->height())), text, box);
}

} // namespace

// Refills the completer's model in place, with the item texts of SpisMatKnig ahead of the fixed
// book names, so the completer itself is never replaced.
void offerMaterialNames(TGlOkno& window)
{
    QStringList materials;
    for (int i = 0; i < window.SpisMatKnig->count(); ++i)
        materials.append(window.SpisMatKnig->itemText(i));
    // The completer is built from a string list in buildStudyTools, which gives it a
    // QStringListModel. With a model of another class this cast would yield null.
    auto* names = qobject_cast<QStringListModel*>(window.referenceBox->completer()->model());
    if (names->stringList().mid(0, materials.size()) != materials)
        names->setStringList(materials + allBookNames());
}

void TGlOkno::referenceBoxEnter()
{
    const QString typed = referenceBox->text();
    const std::optional<TypedReference> reference = splitTypedReference(typed);
    if (!reference)
        return;
    // Everything below reads the open book, so this check has to come before the descriptor is
    // read.
    if (PerKnig->currentIndex() < 0 || state.CurrentBook.isEmpty()) {
        tellUnderBox(referenceBox, QStringLiteral("Нет открытой книги."));
        return;
    }
    const BookDescriptor book = readBookDescriptor(bookDescriptor());
    QStringList names;
    QStringList codes;
    for (const BookMaterial& material : book.materials) {
        names.append(material.name);
        codes.append(material.number);
    }
    // A reference without a name stays in the material now selected. The index serves both
    // SpisMatKnig and book.materials, so the two must keep the same order.
    const int material = reference->name.isEmpty() ? SpisMatKnig->currentIndex()
                                                   : materialOfName(reference->name, names, codes);
    // Also catches a current index of -1, when the list has no selection.
    if (material < 0 || material >= SpisMatKnig->count()) {
        tellUnderBox(referenceBox, QStringLiteral("В текущей книге нет «%1».").arg(reference->name));
        return;
    }
    const QStringList parts = partLabels(book.materials[material]);
    // A reference without a part opens the first one: with parts "1", "2", "3" it becomes "1". If
    // the material has no parts, the empty string stays and fails the next check.
    const QString part = reference->part.isEmpty() && !parts.isEmpty() ? parts.first() : reference->part;
    if (!parts.contains(part)) {
        tellUnderBox(referenceBox, QStringLiteral("В «%1» нет главы %2.").arg(book.materials[material].name, part));
        return;
    }
    openPlace(*this, PerKnig->currentIndex(), material, part, reference->verse);
    // Must come after openPlace: only then does SpisStih show the verse reached, and a different
    // text there means the chapter lacks the one typed.
    if (!reference->verse.isEmpty() && SpisStih->currentText() != reference->verse)
        tellUnderBox(referenceBox, QStringLiteral("В этой главе нет стиха %1.").arg(reference->verse));
}
