// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

class TGlOkno;

// Russian names (and, where the name alone does not say how to use a control, descriptions)
// that screen readers announce for the main window's controls.
void nameControls(TGlOkno& window);

// The order in which Tab walks the main window: the left panel's page buttons and the visible
// page from top to bottom, then the book tabs and text, then the right panel from the contents
// down to the bookmarks. Hidden controls (other pages, the verse panel) are skipped. Controls
// whose own look does not show the focus get a focus ring.
void orderTabFocus(TGlOkno& window);
