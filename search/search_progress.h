// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QElapsedTimer>

class QLabel;
class QProgressBar;
class QStatusBar;

// The progress bar that lies over a status panel while a search runs, from 0 to the number of
// materials, advanced once per material. The search runs without the event loop, so the bar is
// drawn from here, though at most every few hundredths of a second: a search of a few
// milliseconds would otherwise spend half its time drawing. Its position follows the materials
// done whenever it is drawn, and reaches the last once all are.
class SearchProgress final {
public:
    SearchProgress(QStatusBar* bar, const QLabel* panel, int materials);
    ~SearchProgress();
    SearchProgress(const SearchProgress&) = delete;
    SearchProgress& operator=(const SearchProgress&) = delete;

    void advance();

private:
    QProgressBar* progress_ = nullptr;
    int materials_ = 0;
    int done_ = 0;
    QElapsedTimer sinceDrawn_;
};
