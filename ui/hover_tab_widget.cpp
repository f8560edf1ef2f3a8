// SPDX-License-Identifier: GPL-2.0-or-later
#include "ui/hover_tab_widget.h"

#include <QMouseEvent>
#include <QPainter>
#include <QTabBar>

namespace {

// Tracks the tab under the pointer and paints a translucent highlight over it. Moving over the bar
// and leaving it both go through setHovered(), which asks for a repaint only when the index
// changes.
class HoverTabBar final : public QTabBar {
public:
    explicit HoverTabBar(QWidget* parent) : QTabBar(parent) { setMouseTracking(true); }

protected:
    void mouseMoveEvent(QMouseEvent* event) override
    {
        setHovered(tabAt(event->position().toPoint()));
        QTabBar::mouseMoveEvent(event);
    }

    void leaveEvent(QEvent* event) override
    {
        setHovered(-1);
        QTabBar::leaveEvent(event);
    }

    void paintEvent(QPaintEvent* event) override
    {
        QTabBar::paintEvent(event);
        // Tabs may have been removed since the last mouse move, so the stored index is checked
        // against count().
        if (hovered_ < 0 || hovered_ >= count() || hovered_ == currentIndex())
            return;
        QColor glow = palette().color(QPalette::Highlight);
        glow.setAlpha(70);
        QPainter painter(this);
        painter.fillRect(tabRect(hovered_).adjusted(2, 2, -2, -2), glow);
    }

private:
    void setHovered(int index)
    {
        if (index == hovered_)
            return;
        hovered_ = index;
        update();
    }

    int hovered_ = -1;
};

}  // namespace

HoverTabWidget::HoverTabWidget(QWidget* parent) : QTabWidget(parent)
{
    // Qt requires the tab bar to be replaced before any page is added.
    setTabBar(new HoverTabBar(this));
}
