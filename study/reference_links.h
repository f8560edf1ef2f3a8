// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "study/reference_finder.h"

#include <QList>
#include <QPoint>
#include <QString>
#include <optional>

class QTextCharFormat;
class RichTextView;

// Bible references in a text view shown as links: purple and underlined, a colour neither a
// verse number nor a picture link has, so the readers of those marks never take a link for one.
// A reference that runs into a verse number or a picture link is left as it is.
void markReferenceLinks(RichTextView* view);

bool isReferenceLinkFormat(const QTextCharFormat& format);
// The place of the link under the point (viewport coordinates), if a link is there.
std::optional<BiblePlace> referenceLinkAt(const RichTextView* view, QPoint position);

struct ReferenceLink {
    QString written;  // the reference as the text has it
    BiblePlace place;
};
// The links of the view in text order, found in one pass.
QList<ReferenceLink> referenceLinksOf(const RichTextView* view);
