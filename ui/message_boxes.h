#pragma once

// Installs the presenter that shows real modal message boxes; the program does this at start.
void installMessageBoxPresenter();
