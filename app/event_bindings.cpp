// SPDX-License-Identifier: GPL-2.0-or-later
// Ties every control event of the main window to its handler, each run through the guard.
#include "app/main_window.h"

#include "common/handler_guard.h"
#include "reader/contents_tree.h"
#include "ui/button_page_control.h"
#include "ui/event_hooks.h"
#include "ui/multi_row_tab_strip.h"
#include "ui/rich_text_view.h"

#include <QAction>
#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

// Every event the window reacts to, tied to its handler. Each handler runs through the guard,
// so an error ends it with the error box and never reaches the event loop.
void TGlOkno::connectHandlers()
{
    // Turns a handler without parameters into something a signal or hook can call. The window
    // pointer and the handler are captured by value, so the result stays valid after
    // connectHandlers has returned. Qt lets a slot take fewer arguments than its signal sends, so
    // activated(int) and clicked(bool) can both drive such a handler and their argument is
    // dropped.
    const auto guarded = [this](void (TGlOkno::*handler)()) {
        return [this, handler] { runGuarded([this, handler] { (this->*handler)(); }); };
    };
    // The same wrapping for handlers that need to know which key was pressed; the key code is
    // passed through unchanged.
    const auto guardedKey = [this](void (TGlOkno::*handler)(int)) {
        return [this, handler](int key) { runGuarded([this, handler, key] { (this->*handler)(key); }); };
    };

    // The text views inside these strips are in no layout, so FormPaint has to place them again
    // whenever the room in a strip changes. The event filter reports changes of the strip's size.
    for (MultiRowTabStrip* strip : {PerSlov, PerKom, PerKnig}) {
        strip->installEventFilter(this);
        // When tabs wrap into another row the strip can keep its size while the room above the
        // tabs shrinks. No resize event tells of that, so this signal is needed besides the
        // filter.
        connect(strip, &MultiRowTabStrip::rowCountChanged, this, [this] { FormPaint(); });
    }
    OblProkIzob->installEventFilter(this);
    OblProkIzob->viewport()->installEventFilter(this);  // scroll bars come and go

    connect(SlovPoiskKomParMes, &ButtonPageControl::pageChangedByUser, this,
            guarded(&TGlOkno::SlovPoiskKomParMesChange));

    connect(PerSlov, &MultiRowTabStrip::tabChangedByUser, this, guarded(&TGlOkno::PerSlovChange));
    connect(OknoZapSlov, &QLineEdit::textChanged, this, guarded(&TGlOkno::OknoZapSlovChange));
    EventHook::onKeyDown(OknoZapSlov, guardedKey(&TGlOkno::OknoZapSlovKeyDown));
    // In Qt's item and text views the mouse events arrive at the viewport and the key events at
    // the view itself. Double clicks are therefore hooked on the viewport and keys on the view,
    // here and for the other lists.
    EventHook::onDoubleClick(SpisSlov->viewport(), guarded(&TGlOkno::SpisSlovDblClick));
    EventHook::onKeyDown(SpisSlov, guardedKey(&TGlOkno::SpisSlovKeyDown));

    // The signal activated comes when the user picks an entry, even the current one again, and not
    // when code sets the index. Filling the list or selecting in it from code therefore does not
    // run the handler.
    connect(NachDiapPois, &QComboBox::activated, this, guarded(&TGlOkno::NachDiapPoisChange));
    connect(KonDiapPois, &QComboBox::activated, this, guarded(&TGlOkno::KonDiapPoisChange));
    EventHook::onKeyDown(OknoZapPois, guardedKey(&TGlOkno::OknoZapPoisKeyDown));
    connect(Nayti, &QPushButton::clicked, this, guarded(&TGlOkno::NaytiClick));
    EventHook::onDoubleClick(OblRezPois->viewport(), guarded(&TGlOkno::openSearchResult));
    EventHook::onKeyDown(OblRezPois, guardedKey(&TGlOkno::searchResultKeyDown));

    connect(PerKom, &MultiRowTabStrip::tabChangedByUser, this, guarded(&TGlOkno::PerKomChange));
    EventHook::onDoubleClick(SpisParMest->viewport(), guarded(&TGlOkno::SpisParMestDblClick));
    EventHook::onKeyDown(SpisParMest, guardedKey(&TGlOkno::SpisParMestKeyDown));

    connect(PerKnig, &MultiRowTabStrip::tabChangedByUser, this, guarded(&TGlOkno::PerKnigChange));
    // Unlike a combo box's activated, this signal also follows text set by code, so replacing the
    // book text runs the handler too.
    connect(OblTekKnig, &QTextEdit::textChanged, this, guarded(&TGlOkno::OblTekKnigChange));
    // The hook sees a press before the view does; the handler runs once the view's own click
    // handling has put the caret where the user clicked.
    EventHook::onMouseDown(OblTekKnig->viewport(), [this](Qt::MouseButton button, QPoint position) {
        // A zero timer fires once control is back in the event loop, after the press has been
        // dealt with. The window is its context object, so the call is dropped if the window goes
        // first. The guard sits inside the timer's function because the handler runs there, long
        // after the hook has returned.
        QTimer::singleShot(0, this, [this, button, position] {
            runGuarded([this, button, position] { OblTekKnigMouseDown(button, position); });
        });
    });
    EventHook::onMouseMove(OblTekKnig->viewport(), [this](QPoint position) {
        // The hook passes the position alone, so the pressed buttons are asked from the
        // application. Unlike the press, a move is handled at once.
        const Qt::MouseButtons buttons = QGuiApplication::mouseButtons();
        runGuarded([this, buttons, position] { OblTekKnigMouseMove(buttons, position); });
    });
    connect(ZakIzob, &QToolButton::clicked, this, guarded(&TGlOkno::ZakIzobClick));

    // This connection has a function of its own because it can be taken off with detachTreeChange
    // and put back; a plain connect here would leave no handle for that.
    attachTreeChange();
    connect(DrevPredKnig, &QTreeWidget::itemCollapsed, this, guarded(&TGlOkno::DrevPredKnigCollapsed));
    connect(DrevPredKnig, &QTreeWidget::itemExpanded, this, guarded(&TGlOkno::DrevPredKnigExpanded));
    toggleMaterialsOnDoubleClick(DrevPredKnig);
    connect(DrevPredKnig, &QTreeWidget::itemDoubleClicked, this, guarded(&TGlOkno::DrevPredKnigDblClick));
    EventHook::onKeyDown(DrevPredKnig, guardedKey(&TGlOkno::DrevPredKnigKeyDown));
    connect(SpisMatKnig, &QComboBox::activated, this, guarded(&TGlOkno::SpisMatKnigChange));
    connect(SpisCHasMat, &QComboBox::activated, this, guarded(&TGlOkno::SpisCHasMatChange));
    connect(VybStih, &QToolButton::clicked, this, guarded(&TGlOkno::VybStihClick));
    connect(SpisStih, &QComboBox::activated, this, guarded(&TGlOkno::SpisStihChange));
    EventHook::onFocusLost(SpisStih, guarded(&TGlOkno::SpisStihExit));
    EventHook::onKeyDown(SpisStih, guardedKey(&TGlOkno::SpisStihKeyDown));

    // This signal also comes when code changes the page, and when the first tab is added to an
    // empty tab widget. Both tabs exist by the time connectHandlers runs, so building them does
    // not call the handler.
    connect(ZHurZak, &QTabWidget::currentChanged, this, guarded(&TGlOkno::ZHurZakChange));
    EventHook::onDoubleClick(SpisZHurZapis->viewport(), guarded(&TGlOkno::SpisZHurZapisDblClick));
    EventHook::onKeyDown(SpisZHurZapis, guardedKey(&TGlOkno::SpisZHurZapisKeyDown));
    EventHook::onKeyDown(OknoVvImenZak, guardedKey(&TGlOkno::OknoVvImenZakKeyDown));
    connect(SozZak, &QToolButton::clicked, this, guarded(&TGlOkno::SozZakClick));
    connect(UdalZak, &QToolButton::clicked, this, guarded(&TGlOkno::UdalZakClick));
    EventHook::onDoubleClick(SpisZak->viewport(), guarded(&TGlOkno::SpisZakDblClick));
    EventHook::onKeyDown(SpisZak, guardedKey(&TGlOkno::SpisZakKeyDown));

    connect(PanInsSoh, &QAction::triggered, this, guarded(&TGlOkno::PanInsSohClick));
    connect(PokSpLevPan, &QAction::triggered, this, guarded(&TGlOkno::PokSpLevPanClick));
    connect(PanInsSpravSis, &QAction::triggered, this, guarded(&TGlOkno::PanInsSpravSisClick));
    connect(GlMenFaylSoh, &QAction::triggered, this, guarded(&TGlOkno::GlMenFaylSohClick));
    connect(GlMenFaylPech, &QAction::triggered, this, guarded(&TGlOkno::GlMenFaylPechClick));
    connect(GlMenFaylVyh, &QAction::triggered, this, guarded(&TGlOkno::GlMenFaylVyhClick));
    connect(GlMenSerNas, &QAction::triggered, this, guarded(&TGlOkno::GlMenSerNasClick));
    connect(GlMenSpravSis, &QAction::triggered, this, guarded(&TGlOkno::GlMenSpravSisClick));
    connect(GlMenSpravWeb, &QAction::triggered, this, guarded(&TGlOkno::GlMenSpravWebClick));
    connect(GlMenSpravOProg, &QAction::triggered, this, guarded(&TGlOkno::GlMenSpravOProgClick));
    connect(KonMenKop, &QAction::triggered, this, guarded(&TGlOkno::KonMenKopClick));
    connect(KonMenVyd, &QAction::triggered, this, guarded(&TGlOkno::KonMenVydClick));

    connectComparison();
    for (RichTextView* view : {OblSlovStat, OblTekKnig, OblRezPois, OblKom}) {
        // One menu serves the four views. The position is relative to the viewport of the
        // scrolling view, so it is mapped from there and not from the view's frame. The signal
        // comes because the panel builders gave these views the CustomContextMenu policy.
        connect(view, &QWidget::customContextMenuRequested, this,
                [this, view](QPoint position) { KonMen->popup(view->viewport()->mapToGlobal(position)); });
    }
    connectStudyHandlers();
}
