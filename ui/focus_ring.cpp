// SPDX-License-Identifier: GPL-2.0-or-later
#include "ui/focus_ring.h"

#include <QEvent>
#include <QPainter>
#include <QWidget>

namespace {

// Lays a child widget over a control and shows it while the control has the keyboard focus. The
// ring follows the control through an event filter: focus in fits, shows and raises it, focus out
// hides it, and a resize refits it. The control owns the ring, so no caller keeps or deletes it.
constexpr int RingWidth = 2;

class FocusRing final : public QWidget {
public:
    explicit FocusRing(QWidget* control) : QWidget(control), control_(control)
    {
        setObjectName(QStringLiteral("focusRing"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
        hide();
        control->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::FocusIn:
            setGeometry(control_->rect());
            show();
            raise();
            break;
        case QEvent::FocusOut:
            hide();
            break;
        case QEvent::Resize:
            setGeometry(control_->rect());
            break;
        default:
            break;
        }
        return QWidget::eventFilter(watched, event);
    }

    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        QPen pen(palette().color(QPalette::Highlight), RingWidth);
        pen.setJoinStyle(Qt::MiterJoin);
        painter.setPen(pen);
        // A pen is centred on its path, so the rectangle moves in by half the width: 1 pixel for a
        // 2 pixel pen, which keeps the stroke inside the widget.
        painter.drawRect(QRectF(rect()).adjusted(RingWidth / 2.0, RingWidth / 2.0, -RingWidth / 2.0, -RingWidth / 2.0));
    }

private:
    QWidget* control_ = nullptr;
};

}  // namespace

void showFocusRing(QWidget* control)
{
    new FocusRing(control);
}
