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
    : progress_(new QProgressBar(bar))
{
    progress_->setTextVisible(false);
    progress_->setGeometry(panel->x(), Top, panel->width(), bar->height() - Top);
    progress_->setRange(0, materials);
    progress_->setValue(0);
    progress_->show();
    progress_->setUpdatesEnabled(false);
    sinceDrawn_.start();
}

SearchProgress::~SearchProgress()
{
    delete progress_;
}

void SearchProgress::advance()
{
    progress_->setValue(progress_->value() + 1);
    if (sinceDrawn_.elapsed() < DrawEveryMs)
        return;
    progress_->setUpdatesEnabled(true);
    progress_->repaint();
    progress_->setUpdatesEnabled(false);
    sinceDrawn_.restart();
}
