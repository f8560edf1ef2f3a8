#include "multi_row_tab_strip.h"

#include "common/text_case.h"

#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <qdrawutil.h>

namespace {

constexpr int CaptionPadding = 12;
constexpr int MinimumTabWidth = 24;

}  // namespace

MultiRowTabStrip::MultiRowTabStrip(QWidget* parent) : QWidget(parent)
{
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
}

void MultiRowTabStrip::addTab(const QString& caption)
{
    captions_.append(caption);
    places_.append(TabPlace{0, tabWidth(caption), 0});
    placeTab(count() - 1);
    updateRowCount();
    update();
}

void MultiRowTabStrip::clear()
{
    captions_.clear();
    places_.clear();
    current_ = -1;
    hovered_ = -1;
    updateRowCount();
    update();
}

int MultiRowTabStrip::count() const
{
    return int(captions_.size());
}

QString MultiRowTabStrip::caption(int index) const
{
    return captions_.value(index);
}

int MultiRowTabStrip::indexOfCaption(const QString& text) const
{
    for (int i = 0; i < count(); ++i) {
        if (equalsIgnoringCase(captions_[i], text))
            return i;
    }
    return -1;
}

int MultiRowTabStrip::currentIndex() const
{
    return current_;
}

void MultiRowTabStrip::setCurrentIndex(int index)
{
    if (index < -1 || index >= count() || index == current_)
        return;
    current_ = index;
    update();
}

int MultiRowTabStrip::rowCount() const
{
    return rows_;
}

// The selected tab's row is drawn next to the page and the rows after it follow in turn, as
// native multi-row tabs do.
QRect MultiRowTabStrip::tabRect(int index) const
{
    if (index < 0 || index >= count())
        return {};
    const TabPlace& place = places_[index];
    const int selectedRow = current_ >= 0 ? places_[current_].row : 0;
    const int shownRow = (place.row - selectedRow + rows_) % rows_;
    const int top = height() - (rows_ - shownRow) * TabHeight;
    return {place.left, top, place.width, TabHeight};
}

QSize MultiRowTabStrip::sizeHint() const
{
    int oneRow = 0;
    for (const TabPlace& place : places_)
        oneRow += place.width;
    return {qMax(oneRow, 200), TabHeight + 100};
}

QSize MultiRowTabStrip::minimumSizeHint() const
{
    return {40, TabHeight + 20};
}

int MultiRowTabStrip::tabWidth(const QString& caption) const
{
    return qMax(fontMetrics().horizontalAdvance(caption) + CaptionPadding, MinimumTabWidth);
}

// A tab that does not fit after the one before it starts a new row; a tab wider than the
// whole strip still gets a row of its own.
void MultiRowTabStrip::placeTab(int index)
{
    TabPlace& place = places_[index];
    place.left = 0;
    place.row = 0;
    if (index == 0)
        return;
    const TabPlace& before = places_[index - 1];
    const int right = before.left + before.width;
    if (right + place.width > width()) {
        place.row = before.row + 1;
    } else {
        place.left = right;
        place.row = before.row;
    }
}

void MultiRowTabStrip::placeTabs()
{
    for (int i = 0; i < count(); ++i)
        placeTab(i);
    updateRowCount();
    update();
}

void MultiRowTabStrip::updateRowCount()
{
    const int rows = places_.isEmpty() ? 1 : places_.last().row + 1;
    if (rows == rows_)
        return;
    rows_ = rows;
    Q_EMIT rowCountChanged(rows_);
}

int MultiRowTabStrip::tabAt(const QPoint& point) const
{
    for (int i = 0; i < count(); ++i) {
        if (tabRect(i).contains(point))
            return i;
    }
    return -1;
}

void MultiRowTabStrip::selectByUser(int index)
{
    if (index < 0 || index >= count() || index == current_)
        return;
    current_ = index;
    update();
    Q_EMIT tabChangedByUser(index);
}

void MultiRowTabStrip::setHovered(int index)
{
    if (index == hovered_)
        return;
    hovered_ = index;
    update();
}

// Unselected tabs are two pixels shorter and the selected one covers the page's lower edge, so
// the selected tab looks raised and joined to the page above it.
void MultiRowTabStrip::drawTab(QPainter& painter, int index) const
{
    const QPalette& colours = palette();
    const bool selected = index == current_;
    const QRect tab = selected ? tabRect(index).adjusted(0, -1, 0, 0)
                               : tabRect(index).adjusted(0, 0, 0, -2);

    QColor face = colours.color(QPalette::Button);
    if (!selected)
        face = face.darker(108);
    if (index == hovered_ && !selected) {
        const QColor glow = colours.color(QPalette::Highlight);
        face = QColor((face.red() * 3 + glow.red()) / 4, (face.green() * 3 + glow.green()) / 4,
                      (face.blue() * 3 + glow.blue()) / 4);
    }
    painter.fillRect(tab, face);

    painter.setPen(colours.color(QPalette::Light));
    painter.drawLine(tab.topLeft(), tab.bottomLeft());
    painter.setPen(colours.color(QPalette::Dark));
    painter.drawLine(tab.bottomLeft(), tab.bottomRight());
    painter.drawLine(tab.topRight(), tab.bottomRight());

    painter.setPen(colours.color(QPalette::ButtonText));
    painter.drawText(tab, Qt::AlignCenter | Qt::TextSingleLine, captions_[index]);

    if (selected && hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = tab.adjusted(3, 2, -3, -2);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
    }
}

void MultiRowTabStrip::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRect page(0, 0, width(), height() - rows_ * TabHeight);
    qDrawShadePanel(&painter, page, palette(), false, 1);

    // The selected tab goes last so it lies over the page's edge.
    for (int i = 0; i < count(); ++i) {
        if (i != current_)
            drawTab(painter, i);
    }
    if (current_ >= 0)
        drawTab(painter, current_);
}

void MultiRowTabStrip::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeTabs();
}

void MultiRowTabStrip::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
        for (int i = 0; i < count(); ++i)
            places_[i].width = tabWidth(captions_[i]);
        placeTabs();
    }
}

void MultiRowTabStrip::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    const QPoint point = event->position().toPoint();
    selectByUser(tabAt(point));
    // The selected tab's row may have moved under the pointer.
    setHovered(tabAt(point));
}

void MultiRowTabStrip::mouseMoveEvent(QMouseEvent* event)
{
    setHovered(tabAt(event->position().toPoint()));
    QWidget::mouseMoveEvent(event);
}

void MultiRowTabStrip::leaveEvent(QEvent* event)
{
    setHovered(-1);
    QWidget::leaveEvent(event);
}

void MultiRowTabStrip::keyPressEvent(QKeyEvent* event)
{
    if (count() == 0 || (event->key() != Qt::Key_Left && event->key() != Qt::Key_Right)) {
        QWidget::keyPressEvent(event);
        return;
    }
    if (event->key() == Qt::Key_Right)
        selectByUser(current_ < 0 ? 0 : current_ + 1);
    else
        selectByUser(current_ < 0 ? count() - 1 : current_ - 1);
}
