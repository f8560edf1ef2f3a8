// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

class QListWidget;

// The list scrolls sideways over the width of its widest entry in its own font plus 10 pixels;
// only the first ShownEntryLength characters of an entry are measured, however long it is.
// QListView recomputes its scroll range at every layout, so the width is held by the layout
// grid rather than set on the scroll bar.
void fitScrollExtentToEntries(QListWidget* list);

