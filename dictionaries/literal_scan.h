// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QString>
#include <QStringList>

// The type-ahead done the plain way, kept as the reference the tests and the benchmark hold the
// index against: every headword folded and cut to the typed length on every keystroke.
qsizetype literalScan(const QStringList& headwords, const QString& typed);
