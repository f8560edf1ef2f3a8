// Handlers whose subsystems are being written; each moves to its folder.
#include "app/main_window.h"

// Handlers and steps whose subsystems are not built yet. Each moves to its subsystem's folder
// when that subsystem is written.
