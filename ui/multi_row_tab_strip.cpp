#include "multi_row_tab_strip.h"

#include "common/text_case.h"
#include "ui/tab_accessibility.h"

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
    installTabAccessibility();
}

void MultiRowTabStrip::addTab(const QString& caption)
{
    captions_.append(caption);
    places_.append(TabPlace{0, tabWidth(caption), 0});
    placeTab(count() - 1);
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
    update();
    announceTabSelection(this, previous, current_);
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

void MultiRowTabStrip::setHovered(int index)
{
    if (index == hovered_)
        return;
    hovered_ = index;
    update();
}

QRect MultiRowTabStrip::pageRect() const
{
    return {0, 0, width(), height() - rows_ * TabHeight};
}

// As native tabs below a page: the selected tab is raised, two pixels wider on each side and
// drawn over the page's lower edge in the page's own face, so tab and page read as one; the
// others lie recessed behind that edge, shorter and darker.
void MultiRowTabStrip::drawTab(QPainter& painter, int index) const
{
    const QPalette& colours = palette();
    const bool selected = index == current_;
    const QRect tab = selected ? tabRect(index).adjusted(-2, -2, 2, 0)
                               : tabRect(index).adjusted(0, 0, 0, -2);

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

void MultiRowTabStrip::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    qDrawWinPanel(&painter, pageRect(), palette(), false);

    // The selected tab goes last so it lies over the page's edge and its neighbours.
    for (int i = 0; i < count(); ++i) {
        if (i != current_)
            drawTab(painter, i);
    }
    if (current_ >= 0)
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
