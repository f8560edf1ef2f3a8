// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QIcon>
#include <QList>
#include <QWidget>

class PageButton;
class QStackedWidget;

// A page control whose page selectors are flat buttons with an image and a caption, wrapping
// into further rows when they do not fit side by side (the left panel is narrow). A click on a
// button, or its press action from assistive technology, shows its page.
class ButtonPageControl final : public QWidget {
    Q_OBJECT

public:
    explicit ButtonPageControl(QWidget* parent = nullptr);

    void addPage(QWidget* page, const QIcon& icon, const QString& caption);
    int count() const;
    QString caption(int index) const;
    QWidget* page(int index) const;
    QWidget* button(int index) const;  // the page's selector; null for an index out of range

    int currentIndex() const;
    // From code: no pageChangedByUser.
    void setCurrentIndex(int index);

    QSize minimumSizeHint() const override;
    QSize sizeHint() const override;

Q_SIGNALS:
    void pageChangedByUser(int index);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void placeButtons();
    void showPage(int index);

    QList<PageButton*> buttons_;
    QStackedWidget* pages_ = nullptr;
    int buttonAreaHeight_ = 0;
};
