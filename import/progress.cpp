// SPDX-License-Identifier: GPL-2.0-or-later
#include "import/progress.h"

namespace {

// Draws a progress bar in place on one line of a text stream. An update builds the whole line,
// compares it with the one last shown and writes it after a carriage return only when the two
// differ. Clearing overwrites the shown line with spaces, and the destructor does the same.
constexpr int BarWidth = 30;

// The bar itself: "label [#####.....] 33/66 books"; without a known total only the count:
// "label 1200 headwords".
QString progressLine(const QString& label, qint64 done, qint64 total, const QString& unit)
{
    if (total <= 0)
        return QStringLiteral("%1 %2 %3").arg(label).arg(done).arg(unit);
    const qint64 bounded = total > 0 ? qBound<qint64>(0, done, total) : 0;
    // Integer division rounds down: 33 of 66 gives 33 * 30 / 66 = 15 marks, and the bar is full
    // only once done reaches total.
    const int filled = total > 0 ? int(bounded * BarWidth / total) : 0;
    const QString bar = QString(filled, u'#') + QString(BarWidth - filled, u'.');
    return QStringLiteral("%1 [%2] %3/%4 %5").arg(label, bar).arg(bounded).arg(total).arg(unit);
}

} // namespace

TerminalProgress::TerminalProgress(QTextStream& out, bool enabled, const QString& label, const QString& unit)
    : out_(out), enabled_(enabled), label_(label), unit_(unit)
{
}

TerminalProgress::~TerminalProgress()
{
    finish();
}

void TerminalProgress::update(qint64 done, qint64 total)
{
    if (!enabled_)
        return;
    const QString line = progressLine(label_, done, total, unit_);
    if (line == shown_)
        return;
    out_ << '\r' << line << Qt::flush;
    shown_ = line;
}

ProgressCallback TerminalProgress::callback()
{
    // The callback holds a bare pointer to this object, so it must not be called after the object
    // is destroyed.
    return [this](qint64 done, qint64 total) { update(done, total); };
}

void TerminalProgress::finish()
{
    if (!enabled_ || shown_.isEmpty())
        return;
    out_ << '\r' << QString(shown_.size(), u' ') << '\r' << Qt::flush;
    shown_.clear();
}
