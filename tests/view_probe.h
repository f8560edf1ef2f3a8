// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QTextCharFormat>

class RichTextView;

// The format of the character at `position` (the cursor would report the one before it).
QTextCharFormat formatAt(const RichTextView* view, int position);

// Leaves the view as a user may before its next text comes: the first ten characters restyled,
// scrolled to the end, a few characters inside the restyled run selected.
void restyleScrollAndSelect(RichTextView* view);

// What the view keeps of a text left by restyleScrollAndSelect once its next text is shown: empty
// when it shows that text from the top, unselected, the first character in `plain`'s colour and size.
QString leftoversOfTheLastText(const RichTextView* view, const QTextCharFormat& plain);
