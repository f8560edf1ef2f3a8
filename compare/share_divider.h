// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QWidget>

// The narrow handle between the book view and the second view. It only reports where the user
// drags it, in its parent's coordinates; the window decides the share and places both views.
class ShareDivider final : public QWidget {
    Q_OBJECT

public:
    explicit ShareDivider(QWidget* parent = nullptr);

    static constexpr int Width = 5;

signals:
    void dragged(int x);

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
};
