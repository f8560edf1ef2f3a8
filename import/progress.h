// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QString>
#include <QTextStream>
#include <functional>

// Reports how far a conversion has come: done out of total, in the units the caller names.
using ProgressCallback = std::function<void(qint64 done, qint64 total)>;

// A progress bar on one terminal line, redrawn only when what it shows changes; silent when
// the output is not a terminal.
class TerminalProgress final {
public:
    TerminalProgress(QTextStream& out, bool enabled, const QString& label, const QString& unit);
    ~TerminalProgress();
    TerminalProgress(const TerminalProgress&) = delete;
    TerminalProgress& operator=(const TerminalProgress&) = delete;

    void update(qint64 done, qint64 total);
    ProgressCallback callback();
    // Clears the bar's line.
    void finish();

private:
    QTextStream& out_;
    bool enabled_ = false;
    QString label_;
    QString unit_;
    QString shown_;
};
