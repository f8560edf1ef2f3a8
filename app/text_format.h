// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QPalette>

struct TextFormat;
class QColor;
class QFont;
class QString;
class QTextEdit;

// Applies one group's stored format to a view: the text already there, the default format of
// text put there later, and the background. Each number is converted where it is used, so a bad
// one ends the step there with the conversion error and leaves what came before applied.
void ApplyTextFormat(QTextEdit* view, const TextFormat& format);

// A stored colour converted strictly; a system colour is taken from the application palette,
// `fallback` standing in for an index that names none.
QColor storedColor(const QString& text, QPalette::ColorRole fallback);

// Face, style and size of a stored format; the size is converted strictly.
QFont storedFont(const TextFormat& format);
