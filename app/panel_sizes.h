// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QObject>

class QSplitter;
class QWidget;

// Gives `pane` of `splitter` the size `size` along the splitter, but not less than the pane's own
// minimum; `absorber`, another pane of the same splitter, takes the difference. Returns the
// size given.
int setPaneSize(QSplitter* splitter, QWidget* pane, QWidget* absorber, int size);

// A splitter reports no size for a hidden pane, yet the settings keep the width the left panel
// had when it was last shown: this remembers it.
class ShownWidthMemory final : public QObject {
    Q_OBJECT

public:
    // The memory of `panel`, made on first use.
    static ShownWidthMemory* of(QWidget* panel);

    void remember(int width) { width_ = width; }
    // The panel's width while it is shown, else the one it had last.
    int width() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit ShownWidthMemory(QWidget* panel);

    QWidget* panel_ = nullptr;
    int width_ = 0;
};
