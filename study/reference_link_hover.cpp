// SPDX-License-Identifier: GPL-2.0-or-later
#include "study/reference_link_hover.h"

#include "study/reference_finder.h"
#include "study/reference_links.h"
#include "ui/rich_text_view.h"

#include <QMouseEvent>

// The filter sits on the viewport, which receives the mouse events, but is a child of the view and
// is deleted with it. Call this once per view: a second filter would run the click handler twice.
void ReferenceLinkHover::watch(RichTextView* view, Handler click, Handler tip)
{
    view->viewport()->installEventFilter(new ReferenceLinkHover(view, std::move(click), std::move(tip)));
}

ReferenceLinkHover::ReferenceLinkHover(RichTextView* view, Handler click, Handler tip)
    : QObject(view), view_(view), click_(std::move(click)), tip_(std::move(tip))
{
}

bool ReferenceLinkHover::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseMove: {
        const auto* move = static_cast<QMouseEvent*>(event);
        // A held button counts as not over a link, so the hand disappears while text is being
        // dragged over.
        const bool overLink =
            move->buttons() == Qt::NoButton && referenceLinkAt(view_, move->position().toPoint()).has_value();
        QWidget* viewport = view_->viewport();
        if (overLink && !handShown_) {
            // The shape is saved only on the way onto a link. Saving it again while the hand is
            // shown would store the hand and lose the shape to restore.
            shapeBefore_ = viewport->cursor().shape();
            viewport->setCursor(Qt::PointingHandCursor);
        } else if (!overLink && handShown_) {
            viewport->setCursor(shapeBefore_);
        }
        handShown_ = overLink;
        break;
    }
    case QEvent::MouseButtonPress: {
        const auto* press = static_cast<QMouseEvent*>(event);
        pressedAt_ = press->position().toPoint();
        break;
    }
    case QEvent::MouseButtonRelease: {
        const auto* release = static_cast<QMouseEvent*>(event);
        const QPoint at = release->position().toPoint();
        // The two distances are added: a shift of 2 across and 1 down is still a click, 2 and 2 is
        // not. The handler runs before the view itself gets the release.
        if (release->button() == Qt::LeftButton && (at - pressedAt_).manhattanLength() <= 3)
            click_(at);
        break;
    }
    case QEvent::ToolTip: {
        const QPoint at = static_cast<QHelpEvent*>(event)->pos();
        if (!referenceLinkAt(view_, at))
            break;
        tip_(at);
        // The only event held back from the view, so its own tooltip handling cannot replace the
        // preview.
        return true;
    }
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
