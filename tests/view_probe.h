#pragma once

#include <QTextCharFormat>

class RichTextView;

// The format of the character at `position` (the cursor would report the one before it).
QTextCharFormat formatAt(const RichTextView* view, int position);
