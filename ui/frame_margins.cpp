// SPDX-License-Identifier: GPL-2.0-or-later
#include "ui/frame_margins.h"

#include <QEvent>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace {

class FrameWatch final : public QObject {
public:
    FrameWatch(QWindow* window, std::function<void(QMargins)> apply)
        : QObject(window), window_(window), apply_(std::move(apply))
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == window_ && event->type() == QEvent::Expose && window_->isExposed()) {
            window_->removeEventFilter(this);
            // Runs after the expose is handled, so a change of geometry is never made inside
            // the platform's own event handling.
            QMetaObject::invokeMethod(
                this, [this] {
                    apply_(window_->frameMargins());
                    deleteLater();
                },
                Qt::QueuedConnection);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QWindow* window_;
    std::function<void(QMargins)> apply_;
};

} // namespace

void whenFrameKnown(QWidget* window, std::function<void(QMargins frame)> apply)
{
    window->winId();
    // Some platforms know the frame before the window is shown.
    const QMargins known = window->windowHandle()->frameMargins();
    if (!known.isNull())
        apply(known);
    new FrameWatch(window->windowHandle(), std::move(apply));
}

QSize clientSizeWithin(QSize outer, QMargins frame)
{
    return QSize(std::max(0, outer.width() - frame.left() - frame.right()),
                 std::max(0, outer.height() - frame.top() - frame.bottom()));
}
