// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QTextCharFormat>

class RichTextView;

// The format of the character at `position` (the cursor would report the one before it).
QTextCharFormat formatAt(const RichTextView* view, int position);
