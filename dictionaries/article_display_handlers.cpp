// SPDX-License-Identifier: GPL-2.0-or-later
// SpisSlovDblClick and showRandomWord: the article of the selected headword.
#include "app/main_window.h"

#include "common/app_error.h"
#include "dictionaries/article_lookup.h"
#include "study/reference_links.h"
#include "ui/rich_text_view.h"

#include <QListWidget>

void TGlOkno::SpisSlovDblClick()
{
    // Whatever cannot be shown (no headword selected, no readable Articles.txt, no marker of
    // the headword) leaves the view empty rather than showing another article.
    OblSlovStat->clear();
    const int row = SpisSlov->currentRow();
    if (row < 0)
        return;
    QByteArray text;
    try {
        text = readArticleText(dictionaryFilePath(QStringLiteral("Articles.txt")));
    } catch (const AppError&) {
        return;
    }
    const std::optional<QString> next =
        row + 1 < SpisSlov->count() ? std::optional<QString>(SpisSlov->item(row + 1)->text()) : std::nullopt;
    const std::optional<QString> article = findArticle(text, SpisSlov->item(row)->text(), next);
    if (!article)
        return;
    OblSlovStat->applyDefaultFormat();
    OblSlovStat->replaceText(*article);
    markReferenceLinks(OblSlovStat);
}

void TGlOkno::showRandomWord()
{
    const int count = SpisSlov->count();
    if (count == 0)
        return;
    selectHeadword(int(randomWords.bounded(count)));
    SpisSlovDblClick();
}
