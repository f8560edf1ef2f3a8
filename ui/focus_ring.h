// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

class QWidget;

// Shows the keyboard focus on a control whose own look does not change with it (a read-only
// text view, a list or tree without a current entry): while the control has the focus, a frame
// in the highlight colour lies over its edge. It takes no mouse input.
void showFocusRing(QWidget* control);
