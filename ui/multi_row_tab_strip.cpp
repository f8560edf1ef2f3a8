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
    relayout();
}

void MultiRowTabStrip::addTab(const QString& caption)
{
    captions_.append(caption);
    relayout();
}

void MultiRowTabStrip::clear()
{
    captions_.clear();
    current_ = -1;
    hovered_ = -1;
    relayout();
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
    placeRows();
}

int MultiRowTabStrip::rowCount() const
{
    return rows_;
}

QRect MultiRowTabStrip::tabRect(int index) const
{
    return index >= 0 && index < places_.size() ? places_[index].rect : QRect();
}

QSize MultiRowTabStrip::sizeHint() const
{
    int oneRow = 0;
    for (const QString& text : captions_)
        oneRow += tabWidth(text);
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

void MultiRowTabStrip::relayout()
{
    places_.resize(captions_.size());
    int row = 0;
    int x = 0;
    for (int i = 0; i < count(); ++i) {
        const int w = tabWidth(captions_[i]);
        if (x > 0 && x + w > width()) {
            ++row;
            x = 0;
        }
        places_[i].row = row;
        places_[i].rect = QRect(x, 0, w, TabHeight);
        x += w;
    }
    const int rows = row + 1;
    const bool changed = rows != rows_;
    rows_ = rows;
    placeRows();
    if (changed)
        Q_EMIT rowCountChanged(rows_);
}

// Rows are rotated, not reordered, so the rows keep their cyclic order around the selected one.
void MultiRowTabStrip::placeRows()
{
    const int selectedRow = current_ >= 0 ? places_[current_].row : 0;
    const int top = height() - rows_ * TabHeight;
    for (TabPlace& place : places_) {
        const int shown = (place.row - selectedRow + rows_) % rows_;
        place.rect.moveTop(top + shown * TabHeight);
    }
    update();
}

int MultiRowTabStrip::tabAt(const QPoint& point) const
{
    for (int i = 0; i < places_.size(); ++i) {
        if (places_[i].rect.contains(point))
            return i;
    }
    return -1;
}

void MultiRowTabStrip::selectByUser(int index)
{
    if (index < 0 || index >= count() || index == current_)
        return;
    current_ = index;
    placeRows();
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
    const QRect tab = selected ? places_[index].rect.adjusted(0, -1, 0, 0)
                               : places_[index].rect.adjusted(0, 0, 0, -2);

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
    relayout();
}

void MultiRowTabStrip::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        relayout();
}

void MultiRowTabStrip::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    selectByUser(tabAt(event->position().toPoint()));
    // The selected row may have moved under the pointer.
    setHovered(tabAt(event->position().toPoint()));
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
