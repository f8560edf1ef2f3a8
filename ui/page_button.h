// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QToolButton>

// One page selector of ButtonPageControl: a flat button with image and caption, drawn by us so
// that pointing at it, the selected page and the keyboard focus are all plain to see. Being its
// own class lets assistive technology present it as a page tab.
class PageButton final : public QToolButton {
    Q_OBJECT

public:
    explicit PageButton(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};
