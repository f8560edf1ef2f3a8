// SPDX-License-Identifier: GPL-2.0-or-later
#include "multi_row_tab_strip.h"

#include "common/text_case.h"
#include "ui/tab_accessibility.h"

#include <QEvent>
#include <QKeyEvent>
#include <QCursor>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <qdrawutil.h>

namespace {

constexpr int CaptionPadding = 12;
constexpr int MinimumTabWidth = 24;
// What the window's page inside the strip keeps for its frame, above and below its text.
constexpr int PageMargins = 15;

}  // namespace

MultiRowTabStrip::MultiRowTabStrip(QWidget* parent) : QWidget(parent)
{
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    installTabAccessibility();
}

void MultiRowTabStrip::addTab(const QString& caption)
{
    captions_.append(caption);
    places_.append(TabPlace{0, tabWidth(caption), 0});
    placeTab(count() - 1, rowWidth());
    if (!scrolls_ && places_.last().row >= mostShownRows())
        placeTabs();
    else
        updateRowCount();
    update();
    announceTabAdded(this, count() - 1);
}

void MultiRowTabStrip::clear()
{
    announceTabsRemoving(this);
    captions_.clear();
    places_.clear();
    select(-1);
    hovered_ = -1;
    scrolls_ = false;
    updateRowCount();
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
    select(index);
}

void MultiRowTabStrip::clickTab(int index)
{
    if (index < 0 || index >= count() || index == current_)
        return;
    select(index);
    Q_EMIT tabChangedByUser(index);
}

void MultiRowTabStrip::select(int index)
{
    const int previous = current_;
    current_ = index;
    scrollRows(0);
    update();
    announceTabSelection(this, previous, current_);
}

int MultiRowTabStrip::rowCount() const
{
    return rows_;
}

int MultiRowTabStrip::shownRowCount() const
{
    return shownRows_;
}

int MultiRowTabStrip::firstShownRow() const
{
    return firstShownRow_;
}

void MultiRowTabStrip::scrollRows(int firstRow)
{
    firstShownRow_ = qBound(0, firstRow, rows_ - shownRows_);
    if (rowScroller_ != nullptr) {
        const QSignalBlocker quiet(rowScroller_);
        rowScroller_->setValue(firstShownRow_);
    }
    update();
}

int MultiRowTabStrip::mostShownRows() const
{
    return qMax(1, (height() / 3 - PageMargins) / TabHeight);
}

int MultiRowTabStrip::rowWidth() const
{
    return scrolls_ ? width() - style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this) : width();
}

// The selected tab's row is drawn next to the page and the rows after it follow in turn, as
// native multi-row tabs do.
QRect MultiRowTabStrip::tabRect(int index) const
{
    if (index < 0 || index >= count())
        return {};
    const TabPlace& place = places_[index];
    const int selectedRow = current_ >= 0 ? places_[current_].row : 0;
    const int shownRow = (place.row - selectedRow + rows_) % rows_ - firstShownRow_;
    if (shownRow < 0 || shownRow >= shownRows_)
        return {};
    const int top = height() - (shownRows_ - shownRow) * TabHeight;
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
void MultiRowTabStrip::placeTab(int index, int rowWidth)
{
    TabPlace& place = places_[index];
    place.left = 0;
    place.row = 0;
    if (index == 0)
        return;
    const TabPlace& before = places_[index - 1];
    const int right = before.left + before.width;
    if (right + place.width > rowWidth) {
        place.row = before.row + 1;
    } else {
        place.left = right;
        place.row = before.row;
    }
}

// Rows that do not all fit leave room beside them for the scroll bar.
void MultiRowTabStrip::placeTabs()
{
    scrolls_ = false;
    for (int i = 0; i < count(); ++i)
        placeTab(i, width());
    if (!places_.isEmpty() && places_.last().row >= mostShownRows()) {
        scrolls_ = true;
        for (int i = 0; i < count(); ++i)
            placeTab(i, rowWidth());
    }
    updateRowCount();
    update();
}

void MultiRowTabStrip::updateRowCount()
{
    const int rows = places_.isEmpty() ? 1 : places_.last().row + 1;
    const int shown = qMin(rows, mostShownRows());
    const bool changed = shown != shownRows_;
    rows_ = rows;
    shownRows_ = shown;
    updateScrollBar();
    if (changed)
        Q_EMIT rowCountChanged(shownRows_);
}

// Made the first time the rows do not all fit, so a strip with few tabs has no child of its own.
void MultiRowTabStrip::updateScrollBar()
{
    if (rowScroller_ == nullptr) {
        if (rows_ == shownRows_)
            return;
        rowScroller_ = new QScrollBar(Qt::Vertical, this);
        rowScroller_->setObjectName(QStringLiteral("rowScroller"));
        rowScroller_->setFocusPolicy(Qt::NoFocus);
        connect(rowScroller_, &QScrollBar::valueChanged, this, [this](int row) {
            firstShownRow_ = row;
            setHovered(tabAt(mapFromGlobal(QCursor::pos())));
            update();
        });
    }
    rowScroller_->setVisible(rows_ > shownRows_);
    const int extent = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    rowScroller_->setGeometry(width() - extent, height() - shownRows_ * TabHeight, extent, shownRows_ * TabHeight);
    {
        const QSignalBlocker quiet(rowScroller_);
        rowScroller_->setRange(0, rows_ - shownRows_);
        rowScroller_->setPageStep(shownRows_);
    }
    scrollRows(firstShownRow_);
}

int MultiRowTabStrip::tabAt(const QPoint& point) const
{
    for (int i = 0; i < count(); ++i) {
        if (tabRect(i).contains(point))
            return i;
    }
    return -1;
}

void MultiRowTabStrip::setHovered(int index)
{
    if (index == hovered_)
        return;
    hovered_ = index;
    update();
}

QRect MultiRowTabStrip::pageRect() const
{
    return {0, 0, width(), height() - shownRows_ * TabHeight};
}

// As native tabs below a page: the selected tab is raised, two pixels wider on each side and
// drawn over the page's lower edge in the page's own face, so tab and page read as one; the
// others lie recessed behind that edge, shorter and darker.
// The selected tab stands out by two pixels on three sides; the others are two pixels short.
QRect MultiRowTabStrip::drawnTabRect(int index) const
{
    return index == current_ ? tabRect(index).adjusted(-2, -2, 2, 0) : tabRect(index).adjusted(0, 0, 0, -2);
}

void MultiRowTabStrip::drawTab(QPainter& painter, int index) const
{
    const QPalette& colours = palette();
    const bool selected = index == current_;
    const QRect tab = drawnTabRect(index);

    QColor face = colours.color(QPalette::Window);
    if (!selected) {
        face = face.darker(112);
        if (index == hovered_) {
            const QColor glow = colours.color(QPalette::Highlight);
            face = QColor((face.red() * 2 + glow.red()) / 3, (face.green() * 2 + glow.green()) / 3,
                          (face.blue() * 2 + glow.blue()) / 3);
        }
    }
    painter.fillRect(tab, face);

    const int left = qMax(tab.left(), 0);
    painter.setPen(colours.color(QPalette::Light));
    painter.drawLine(left, tab.top(), left, tab.bottom() - 1);
    painter.setPen(colours.color(QPalette::Shadow));
    painter.drawLine(left + 1, tab.bottom(), tab.right() - 1, tab.bottom());
    painter.drawLine(tab.right(), tab.top(), tab.right(), tab.bottom() - 1);
    if (selected) {
        painter.setPen(colours.color(QPalette::Dark));
        painter.drawLine(left + 1, tab.bottom() - 1, tab.right() - 1, tab.bottom() - 1);
        painter.drawLine(tab.right() - 1, tab.top(), tab.right() - 1, tab.bottom() - 2);
    }

    painter.setPen(colours.color(QPalette::ButtonText));
    const QRect captionArea = selected ? tabRect(index) : tab;
    painter.drawText(captionArea, Qt::AlignCenter | Qt::TextSingleLine, captions_[index]);
}

// The strip lies under its page's widgets, so it is painted wherever one of them is: only the
// tabs in the region painted are drawn, each caption being laid out anew.
void MultiRowTabStrip::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    qDrawWinPanel(&painter, pageRect(), palette(), false);

    const QRegion& painted = event->region();
    const auto shown = [&](int i) { return !tabRect(i).isEmpty() && painted.intersects(drawnTabRect(i)); };
    // The selected tab goes last so it lies over the page's edge and its neighbours.
    for (int i = 0; i < count(); ++i) {
        if (i != current_ && shown(i))
            drawTab(painter, i);
    }
    if (current_ >= 0 && shown(current_))
        drawTab(painter, current_);

    // Before anything is selected the focus shows on the tab a key would select first, and
    // without tabs on the empty row.
    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = count() > 0 ? tabRect(current_ >= 0 ? current_ : 0).adjusted(3, 2, -3, -3)
                                 : QRect(0, pageRect().bottom() + 1, width(), TabHeight).adjusted(2, 2, -2, -2);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
    }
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
    clickTab(tabAt(point));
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

void MultiRowTabStrip::wheelEvent(QWheelEvent* event)
{
    const int notches = event->angleDelta().y() / 120;
    if (rows_ == shownRows_ || notches == 0 || event->position().y() < pageRect().bottom()) {
        QWidget::wheelEvent(event);
        return;
    }
    scrollRows(firstShownRow_ - notches);
    setHovered(tabAt(event->position().toPoint()));
}

// Ctrl+Tab and Ctrl+Shift+Tab go round, as in native tab controls; the arrow keys stop at the
// first and last tab.
void MultiRowTabStrip::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    if (count() > 0 && event->modifiers().testFlag(Qt::ControlModifier)
        && (key == Qt::Key_Tab || key == Qt::Key_Backtab)) {
        const bool back = key == Qt::Key_Backtab || event->modifiers().testFlag(Qt::ShiftModifier);
        const int from = current_ >= 0 ? current_ : (back ? 0 : -1);
        clickTab((from + (back ? -1 : 1) + count()) % count());
        return;
    }
    if (count() == 0 || (key != Qt::Key_Left && key != Qt::Key_Right)) {
        QWidget::keyPressEvent(event);
        return;
    }
    if (key == Qt::Key_Right)
        clickTab(current_ < 0 ? 0 : current_ + 1);
    else
        clickTab(current_ < 0 ? count() - 1 : current_ - 1);
}

void MultiRowTabStrip::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    announceTabFocus(this);
}
