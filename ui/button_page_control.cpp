// SPDX-License-Identifier: GPL-2.0-or-later
#include "button_page_control.h"

#include "ui/page_button.h"
#include "ui/tab_accessibility.h"

#include <QResizeEvent>
#include <QStackedWidget>

namespace {
// Keeps a row of buttons and a stack of pages in step: the button and the page of one tab share an
// index, fixed when the page is added. Clicks and calls from code both go through showPage, which
// switches the stack, sets the checked states and announces the change; only a click then emits
// the signal. Adding a page or resizing the control lays the buttons out again, and the stack gets
// the height left below them.
constexpr int ButtonHeight = 22;
constexpr int Gap = 2;
}

ButtonPageControl::ButtonPageControl(QWidget* parent) : QWidget(parent), pages_(new QStackedWidget(this))
{
    installTabAccessibility();
}

void ButtonPageControl::addPage(QWidget* page, const QIcon& icon, const QString& caption)
{
    const int index = int(buttons_.size());
    auto* button = new PageButton(this);
    button->setIcon(icon);
    button->setText(caption);
    connect(button, &QToolButton::clicked, this, [this, index] {
        // A click can toggle the button of the current page off, so it is checked again, and no
        // signal goes out because the page stays the same.
        if (index == currentIndex()) {
            buttons_[index]->setChecked(true);
            return;
        }
        showPage(index);
        // Emitted last, so that a receiver asking for currentIndex already gets the new page.
        Q_EMIT pageChangedByUser(index);
    });
    buttons_.append(button);
    // Filled in the window's colour, a page ends each repaint of its own widgets (a caret, a
    // button, a scroll bar) instead of drawing the panels beneath it again.
    page->setAutoFillBackground(true);
    pages_->addWidget(page);
    // The stack makes its first page current by itself, so this call only checks the button and
    // announces nothing.
    if (index == 0)
        showPage(0);
    placeButtons();
}

int ButtonPageControl::count() const
{
    return int(buttons_.size());
}

QString ButtonPageControl::caption(int index) const
{
    return index >= 0 && index < count() ? buttons_[index]->text() : QString();
}

QWidget* ButtonPageControl::page(int index) const
{
    return pages_->widget(index);
}

QWidget* ButtonPageControl::button(int index) const
{
    return buttons_.value(index);
}

int ButtonPageControl::currentIndex() const
{
    return pages_->currentIndex();
}

void ButtonPageControl::setCurrentIndex(int index)
{
    if (index >= 0 && index < count())
        showPage(index);
}

void ButtonPageControl::showPage(int index)
{
    const int previous = pages_->currentIndex();
    pages_->setCurrentIndex(index);
    for (int i = 0; i < count(); ++i)
        buttons_[i]->setChecked(i == index);
    // The checked states are set before this return, so they are brought in line even when the
    // page does not change.
    if (previous == index)
        return;
    if (previous >= 0 && previous < count())
        announcePageSelection(buttons_[previous]);
    announcePageSelection(buttons_[index]);
}

QSize ButtonPageControl::minimumSizeHint() const
{
    return {60, ButtonHeight * 2 + 40};
}

QSize ButtonPageControl::sizeHint() const
{
    return {208, 300};
}

void ButtonPageControl::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeButtons();
}

// Buttons run left to right and start a new row when the next one does not fit.
void ButtonPageControl::placeButtons()
{
    const int available = width();
    int x = 0;
    int y = 0;
    for (PageButton* button : buttons_) {
        // A button wider than the control is cut to its width. With the x > 0 test below, it takes
        // a row of its own without leaving an empty row above it.
        const int w = qMin(button->sizeHint().width(), available);
        // With 100 pixels available and buttons of 60 and 50, the second would start at 62 and end
        // at 112, so it moves to x 0, y 24, and the pages begin at 48.
        if (x > 0 && x + w > available) {
            x = 0;
            y += ButtonHeight + Gap;
        }
        button->setGeometry(x, y, w, ButtonHeight);
        x += w + Gap;
    }
    buttonAreaHeight_ = buttons_.isEmpty() ? 0 : y + ButtonHeight + Gap;
    // When the button rows are taller than the control, the pages get height 0 instead of a
    // negative one.
    pages_->setGeometry(0, buttonAreaHeight_, width(), qMax(0, height() - buttonAreaHeight_));
}
