// Handlers whose subsystems are being written; each moves to its folder.
#include "app/main_window.h"

// Handlers and steps whose subsystems are not built yet. Each moves to its subsystem's folder
// when that subsystem is written.

// Dictionaries.
void TGlOkno::PerSlovChange() {}
void TGlOkno::OknoZapSlovChange() {}
void TGlOkno::OknoZapSlovKeyDown(int) {}
void TGlOkno::SpisSlovDblClick() {}
void TGlOkno::SpisSlovKeyDown(int) {}
void TGlOkno::showRandomWord() {}


