// SPDX-License-Identifier: GPL-2.0-or-later
#include "search/search_progress.h"

#include <QLabel>
#include <QProgressBar>
#include <QStatusBar>

namespace {

constexpr int Top = 2;
constexpr qint64 DrawEveryMs = 40;

} // namespace

SearchProgress::SearchProgress(QStatusBar* bar, const QLabel* panel, int materials)
    : progress_(new QProgressBar(bar)), materials_(materials)
{
    progress_->setTextVisible(false);
    progress_->setGeometry(panel->x(), Top, panel->width(), bar->height() - Top);
    progress_->setRange(0, materials_);
    progress_->setValue(0);
    progress_->show();
    progress_->setUpdatesEnabled(false);
    sinceDrawn_.start();
}

SearchProgress::~SearchProgress()
{
    delete progress_;
}

// The bar takes its new position only when it is drawn and at the end: setting it works out
// the bar's whole look each time, a good part of a quick search.
void SearchProgress::advance()
{
    ++done_;
    const bool due = sinceDrawn_.elapsed() >= DrawEveryMs;
    if (due || done_ == materials_)
        progress_->setValue(done_);
    if (!due)
        return;
    progress_->setUpdatesEnabled(true);
    progress_->repaint();
    progress_->setUpdatesEnabled(false);
    sinceDrawn_.restart();
}
