// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QColor>
#include <QStringList>

class RichTextView;

// The display contract of the book view, read back by the pointer: a clickable verse number is
// blue and a picture link green, each underlined only.
inline const QColor VerseNumberColour(0, 0, 255);
inline const QColor PictureLinkColour(0, 128, 0);

// Marks verse numbers 1, 2, ... at the first occurrence of their digits in the view's text,
// stopping at the first number that does not occur: 2 points below the default size and blue,
// and, when they can be clicked, underlined only. Returns the numbers marked, in order.
QStringList markVerseNumbers(RichTextView* view, bool clickable);

// Turns every "[!" key "!]" into the key alone, green and underlined only. A "[!" without a later
// "!]" and all text after it stay as they are.
void markPictureLinks(RichTextView* view);
