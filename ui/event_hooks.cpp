// SPDX-License-Identifier: GPL-2.0-or-later
#include "event_hooks.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>

namespace {

// Across window boundaries, since a drop-down's pop-up is a window of its own.
bool belongsTo(const QWidget* widget, const QWidget* owner)
{
    // The walk starts at the widget itself, so an owner belongs to itself; a null start, as when
    // nothing has the focus or no pop-up is open, gives false.
    for (; widget != nullptr; widget = widget->parentWidget()) {
        if (widget == owner)
            return true;
    }
    return false;
}

// The focus reason cannot tell: the first pop-up of a run may announce itself with another
// reason than later ones, so only where the focus went counts.
bool focusStaysWith(const QWidget* widget)
{
    // The second test covers an open pop-up of the widget while the focus widget is elsewhere or
    // there is none.
    return belongsTo(QApplication::focusWidget(), widget)
           || belongsTo(QApplication::activePopupWidget(), widget);
}

}  // namespace

// As a child of the widget, the hook is deleted with it and can be found again by hookOf().
EventHook::EventHook(QWidget* widget) : QObject(widget)
{
    setObjectName(QStringLiteral("EventHook"));
    widget->installEventFilter(this);
}

// One hook serves all handlers of a widget, each in its own field. Registering the same kind twice
// therefore replaces the earlier handler, and an empty function switches it off.
EventHook* EventHook::hookOf(QWidget* widget)
{
    for (QObject* child : widget->children()) {
        if (auto* hook = qobject_cast<EventHook*>(child))
            return hook;
    }
    return new EventHook(widget);
}

void EventHook::onKeyDown(QWidget* widget, std::function<void(int)> handler)
{
    hookOf(widget)->keyDown_ = std::move(handler);
}

void EventHook::onFocusLost(QWidget* widget, std::function<void()> handler)
{
    hookOf(widget)->focusLost_ = std::move(handler);
}

void EventHook::onMouseDown(QWidget* widget, std::function<void(Qt::MouseButton, QPoint)> handler)
{
    hookOf(widget)->mouseDown_ = std::move(handler);
}

void EventHook::onMouseMove(QWidget* widget, std::function<void(QPoint)> handler)
{
    // Without tracking, Qt sends move events only while a button is held down.
    widget->setMouseTracking(true);
    hookOf(widget)->mouseMove_ = std::move(handler);
}

void EventHook::onDoubleClick(QWidget* widget, std::function<void()> handler)
{
    hookOf(widget)->doubleClick_ = std::move(handler);
}

// Each case ends in the base call, which returns false, so the widget still handles the event
// after the handler has run.
bool EventHook::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
        if (keyDown_)
            keyDown_(static_cast<QKeyEvent*>(event)->key());
        break;
    case QEvent::FocusOut:
        if (focusLost_ && !focusStaysWith(static_cast<QWidget*>(watched)))
            focusLost_();
        break;
    case QEvent::MouseButtonPress:
        if (mouseDown_) {
            auto* mouse = static_cast<QMouseEvent*>(event);
            mouseDown_(mouse->button(), mouse->position().toPoint());
        }
        break;
    case QEvent::MouseMove:
        if (mouseMove_)
            mouseMove_(static_cast<QMouseEvent*>(event)->position().toPoint());
        break;
    // Qt sends this in place of the second press, so mouseDown_ runs once for a double click.
    case QEvent::MouseButtonDblClick:
        if (doubleClick_)
            doubleClick_();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
