// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

// Installs the presenter that shows real modal message boxes; the program does this at start.
void installMessageBoxPresenter();
