// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QObject>
#include <QPoint>
#include <functional>

class RichTextView;

// The pointer over a text view's reference links: the hand over a link, a click (a press and a
// release in one place, so selecting by dragging never follows one) and the tooltip request over
// a link, each handed on with the position in the viewport. The view's own handling goes on.
class ReferenceLinkHover final : public QObject {
    Q_OBJECT

public:
    using Handler = std::function<void(QPoint)>;
    static void watch(RichTextView* view, Handler click, Handler tip);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    ReferenceLinkHover(RichTextView* view, Handler click, Handler tip);

    RichTextView* view_;
    Handler click_;
    Handler tip_;
    QPoint pressedAt_;
    bool handShown_ = false;
    Qt::CursorShape shapeBefore_ = Qt::ArrowCursor;
};
