// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QPoint>
#include <optional>

class QTextCharFormat;
class RichTextView;
struct BiblePlace;

// Bible references in a text view shown as links: purple and underlined, a colour neither a
// verse number nor a picture link has, so the readers of those marks never take a link for one.
// A reference that runs into a verse number or a picture link is left as it is.
void markReferenceLinks(RichTextView* view);

bool isReferenceLinkFormat(const QTextCharFormat& format);
// The place of the link under the point (viewport coordinates), if a link is there.
std::optional<BiblePlace> referenceLinkAt(const RichTextView* view, QPoint position);
