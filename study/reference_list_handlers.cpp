// SPDX-License-Identifier: GPL-2.0-or-later
// referenceListKey: the reference links of a text view as a list that the keyboard reaches, each
// entry followed as a click on its link is.
#include "app/main_window.h"

#include "common/handler_guard.h"
#include "study/reference_links.h"
#include "study/study_window.h"
#include "study/verse_previews.h"
#include "ui/rich_text_view.h"

#include <QMenu>
#include <QToolTip>

namespace {

constexpr int EntryPreviewLength = 60;

// A menu entry takes "&" for a mnemonic and a tab for the start of a shortcut.
QString entryText(const ReferenceLink& link, const QString& preview)
{
    QString text = link.written + QStringLiteral(" — ") + preview;
    text.replace(u'&', QStringLiteral("&&"));
    text.replace(u'\t', u' ');
    return text;
}

} // namespace

void TGlOkno::referenceListKey(RichTextView* view)
{
    const QPoint corner(0, 0);
    const QPoint at = view->viewport()->mapToGlobal(corner);
    const QList<ReferenceLink> links = referenceLinksOf(view);
    if (links.isEmpty()) {
        QToolTip::showText(at, QStringLiteral("В этом тексте нет ссылок на места Библии."), view);
        return;
    }
    auto* list = new QMenu(view);
    list->setObjectName(QStringLiteral("referenceList"));
    list->setTitle(QStringLiteral("Ссылки в тексте"));
    list->setAccessibleName(list->title());
    connect(list, &QMenu::aboutToHide, list, &QObject::deleteLater);
    VersePreviews previews(*this, EntryPreviewLength);
    for (const ReferenceLink& link : links) {
        QAction* entry = list->addAction(entryText(link, previews.of(link.place)));
        connect(entry, &QAction::triggered, this, [this, view, place = link.place, corner] {
            runGuarded([&] { followReferenceLink(*this, view, place, corner); });
        });
    }
    // One column that scrolls: an article can cite thousands of places.
    list->setStyleSheet(QStringLiteral("QMenu { menu-scrollable: 1; }"));
    list->popup(at);
    list->setActiveAction(list->actions().constFirst());
}
