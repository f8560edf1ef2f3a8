// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QTabWidget>

// A page control whose tab under the pointer is highlighted, as the window's other tab strips
// and page buttons are.
class HoverTabWidget final : public QTabWidget {
    Q_OBJECT

public:
    explicit HoverTabWidget(QWidget* parent = nullptr);
};
