#include "app/main_window.h"

#include <QListWidget>

// Handlers and steps whose subsystems are not built yet. Each moves to its subsystem's folder
// when that subsystem is written.

// Settings file.
void TGlOkno::FormClose() {}

// Left panel pages (commentaries).
void TGlOkno::SlovPoiskKomParMesChange() {}

// Dictionaries.
void TGlOkno::PerSlovChange() {}
void TGlOkno::OknoZapSlovChange() {}
void TGlOkno::OknoZapSlovKeyDown(int) {}
void TGlOkno::SpisSlovDblClick() {}
void TGlOkno::SpisSlovKeyDown(int) {}
void TGlOkno::ShowRandomWord() {}

// Search.
void TGlOkno::NachDiapPoisChange() {}
void TGlOkno::KonDiapPoisChange() {}
void TGlOkno::OknoZapPoisKeyDown(int) {}
void TGlOkno::NaytiClick() {}

// Commentaries and parallel passages.
void TGlOkno::PerKomChange() {}
void TGlOkno::ShowPartCommentary(int, const QString&, bool, const QString&) {}
void TGlOkno::SpisParMestDblClick() {}
void TGlOkno::SpisParMestKeyDown(int) {}

// Book reader.
void TGlOkno::PerKnigChange() {}
void TGlOkno::OblTekKnigChange() {}
void TGlOkno::OblTekKnigMouseDown(Qt::MouseButton, QPoint) {}
void TGlOkno::OblTekKnigMouseMove(QPoint) {}
void TGlOkno::ZakIzobClick() {}
void TGlOkno::DrevPredKnigChange() {}
void TGlOkno::DrevPredKnigCollapsed() {}
void TGlOkno::DrevPredKnigDblClick() {}
void TGlOkno::DrevPredKnigDeletion() {}
void TGlOkno::DrevPredKnigExpanded() {}
void TGlOkno::DrevPredKnigKeyDown(int) {}
void TGlOkno::SpisMatKnigChange() {}
void TGlOkno::SpisCHasMatChange() {}
void TGlOkno::VybStihClick() {}
void TGlOkno::SpisStihChange() {}
void TGlOkno::SpisStihExit() {}
void TGlOkno::SpisStihKeyDown(int) {}

// Journal and bookmarks.
void TGlOkno::LoadRecordLabels(const QString&, QListWidget*) {}
void TGlOkno::AddJournalEntry() {}
void TGlOkno::UpdateJournalListWidth() {}
void TGlOkno::ZHurZakChange() {}
void TGlOkno::SpisZHurZapisDblClick() {}
void TGlOkno::SpisZHurZapisKeyDown(int) {}
void TGlOkno::OknoVvImenZakKeyDown(int) {}
void TGlOkno::SozZakClick() {}
void TGlOkno::UdalZakClick() {}
void TGlOkno::SpisZakDblClick() {}
void TGlOkno::SpisZakKeyDown(int) {}

// Window commands.
void TGlOkno::GlMenFaylSohClick() {}
void TGlOkno::GlMenFaylPechClick() {}
