// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

class QCoreApplication;

// Makes Qt's own texts (file, print, font and colour dialogs, standard buttons, accessible
// names) Russian: Qt's translation from the system's translations folder, then ours for the
// few texts that one leaves in English. Without Qt's file the dialogs stay English and the
// program runs on.
void installRussianTranslations(QCoreApplication& application);
