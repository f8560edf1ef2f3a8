// SPDX-License-Identifier: GPL-2.0-or-later
// buildStudyTools and connectStudyHandlers: the reference box, back and forward, the keys that
// move by part, copy with the reference and list the links of a text.
#include "app/main_window.h"

#include "common/handler_guard.h"
#include "study/book_names.h"
#include "study/place_history.h"
#include "study/reference_link_hover.h"
#include "ui/event_hooks.h"
#include "ui/rich_text_view.h"

#include <QAction>
#include <QCompleter>
#include <QLineEdit>
#include <QToolBar>

namespace {

// Adding the action to its owner is what makes the shortcut work, even for actions that appear on
// no toolbar. The owner also deletes it.
QAction* windowAction(QWidget* owner, const char* name, const QString& text, const QKeySequence& keys)
{
    auto* action = new QAction(text, owner);
    action->setObjectName(QLatin1String(name));
    action->setShortcut(keys);
    action->setShortcutContext(Qt::WindowShortcut);
    owner->addAction(action);
    return action;
}

} // namespace

// Must run before connectStudyHandlers, which connects the actions and the box created here.
void TGlOkno::buildStudyTools()
{
    placeHistory = std::make_shared<PlaceHistory>();

    // Takes up the spare width of the toolbar, so the tools added after it stand at the far end.
    auto* stretch = new QWidget(PanIns);
    stretch->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // addWidget returns the action that wraps the widget, and the name is set on that action.
    PanIns->addWidget(stretch)->setObjectName(QStringLiteral("studyToolsGap"));

    goBack = windowAction(this, "goBack", QStringLiteral("Назад"), QKeySequence(Qt::ALT | Qt::Key_Left));
    goBack->setIcon(QIcon(QStringLiteral(":/icons/go_back.svg")));
    goForward = windowAction(this, "goForward", QStringLiteral("Вперёд"), QKeySequence(Qt::ALT | Qt::Key_Right));
    goForward->setIcon(QIcon(QStringLiteral(":/icons/go_forward.svg")));
    for (QAction* action : {goBack, goForward}) {
        // The key text is taken from the shortcut itself, so the tooltip follows if the keys are
        // changed above.
        action->setToolTip(action->text() + u' ' + action->shortcut().toString(QKeySequence::NativeText));
        // Both start disabled, as the place history has only just been created.
        action->setEnabled(false);
        PanIns->addAction(action);
    }

    referenceBox = new QLineEdit(PanIns);
    referenceBox->setObjectName(QStringLiteral("referenceBox"));
    referenceBox->setPlaceholderText(QStringLiteral("Ин 3:16"));
    // The keys are written out here by hand and must match the shortcut of focusReferenceBox
    // below.
    referenceBox->setToolTip(QStringLiteral("Перейти к месту Ctrl+L"));
    referenceBox->setFixedWidth(150);
    auto* names = new QCompleter(allBookNames(), referenceBox);
    names->setCaseSensitivity(Qt::CaseInsensitive);
    // Inline completion writes the rest of the name into the box as selected text, so
    // referenceBoxEnter reads the completed name and typing on replaces it.
    names->setCompletionMode(QCompleter::InlineCompletion);
    referenceBox->setCompleter(names);
    PanIns->addWidget(referenceBox)->setObjectName(QStringLiteral("referenceBoxTool"));

    focusReferenceBox = windowAction(this, "focusReferenceBox", QStringLiteral("Перейти к месту"),
                                     QKeySequence(Qt::CTRL | Qt::Key_L));
    nextPart = windowAction(this, "nextPart", QStringLiteral("Следующая глава"),
                            QKeySequence(Qt::CTRL | Qt::Key_PageDown));
    previousPart = windowAction(this, "previousPart", QStringLiteral("Предыдущая глава"),
                                QKeySequence(Qt::CTRL | Qt::Key_PageUp));
    // Not made by windowAction, which would add it to the window. A widget shortcut fires only
    // while a widget holding the action has the focus, and connectStudyHandlers chooses that
    // widget.
    copyReferenced = new QAction(QStringLiteral("Копировать со ссылкой"), this);
    copyReferenced->setObjectName(QStringLiteral("copyReferenced"));
    copyReferenced->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C));
    copyReferenced->setShortcutContext(Qt::WidgetShortcut);
    listReferences = new QAction(QStringLiteral("Ссылки в тексте"), this);
    listReferences->setObjectName(QStringLiteral("listReferences"));
    listReferences->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_L));
    listReferences->setShortcutContext(Qt::WidgetShortcut);
}

void TGlOkno::connectStudyHandlers()
{
    // Turns a member function without arguments into a slot that runs inside runGuarded. The
    // handler is captured by value because the slot outlives this call.
    const auto guarded = [this](void (TGlOkno::*handler)()) {
        return [this, handler] { runGuarded([this, handler] { (this->*handler)(); }); };
    };
    connect(focusReferenceBox, &QAction::triggered, this, [this] {
        referenceBox->setFocus(Qt::ShortcutFocusReason);
        // With the old reference selected, the next key typed replaces it.
        referenceBox->selectAll();
    });
    connect(referenceBox, &QLineEdit::returnPressed, this, guarded(&TGlOkno::referenceBoxEnter));
    connect(goBack, &QAction::triggered, this, guarded(&TGlOkno::goBackClick));
    connect(goForward, &QAction::triggered, this, guarded(&TGlOkno::goForwardClick));
    connect(nextPart, &QAction::triggered, this, guarded(&TGlOkno::nextPartClick));
    connect(previousPart, &QAction::triggered, this, guarded(&TGlOkno::previousPartClick));
    // Only this view gets the action, so Ctrl+Shift+C copies with the reference only while the
    // book text has the focus.
    OblTekKnig->addAction(copyReferenced);
    connect(copyReferenced, &QAction::triggered, this, guarded(&TGlOkno::copyWithReferenceClick));

    connect(listReferences, &QAction::triggered, this, [this] {
        // The three views share one action, and its signal does not tell which of them it came
        // from. The focus decides, and without it in any of them nothing happens.
        for (RichTextView* view : {OblTekKnig, OblSlovStat, OblKom}) {
            if (view->hasFocus())
                runGuarded([=, this] { referenceListKey(view); });
        }
    });
    // The view is captured by value, so each handler keeps its own view after the loop has moved
    // on. Clicks and tooltips run inside runGuarded like the slots above, since they arrive from
    // an event filter and not from a guarded signal.
    for (RichTextView* view : {OblTekKnig, OblSlovStat, OblKom}) {
        view->addAction(listReferences);
        ReferenceLinkHover::watch(
            view,
            [this, view](QPoint position) { runGuarded([=, this] { referenceLinkClick(view, position); }); },
            [this, view](QPoint position) { runGuarded([=, this] { referenceLinkTip(view, position); }); });
    }
}
