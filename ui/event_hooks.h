// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QObject>
#include <QPoint>
#include <functional>

class QWidget;

// Hands chosen events of a widget to a handler without consuming them, the way the window's
// handlers expect: key down (the key code), focus lost, mouse down and mouse move (the position
// in the widget's own coordinates) and double click. The focus counts as lost only when it goes
// somewhere outside the widget: not into the widget's own pop-up or its view, and not when a
// menu opens over it while it keeps the focus.
class EventHook final : public QObject {
    Q_OBJECT

public:
    static void onKeyDown(QWidget* widget, std::function<void(int key)> handler);
    static void onFocusLost(QWidget* widget, std::function<void()> handler);
    static void onMouseDown(QWidget* widget, std::function<void(Qt::MouseButton, QPoint)> handler);
    static void onMouseMove(QWidget* widget, std::function<void(QPoint)> handler);
    static void onDoubleClick(QWidget* widget, std::function<void()> handler);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit EventHook(QWidget* widget);

    std::function<void(int)> keyDown_;
    std::function<void()> focusLost_;
    std::function<void(Qt::MouseButton, QPoint)> mouseDown_;
    std::function<void(QPoint)> mouseMove_;
    std::function<void()> doubleClick_;

    static EventHook* hookOf(QWidget* widget);
};
