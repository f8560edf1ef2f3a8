// SPDX-License-Identifier: GPL-2.0-or-later
#include "view_probe.h"

#include "ui/rich_text_view.h"

#include <QTextBlock>
#include <QTextDocument>

QTextCharFormat formatAt(const RichTextView* view, int position)
{
    const QTextBlock block = view->document()->findBlock(position);
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        if (fragment.contains(position))
            return fragment.charFormat();
    }
    return {};
}
