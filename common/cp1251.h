// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

// CP1251 by a fixed table: every byte is exactly one QChar, so character positions equal byte
// offsets. Characters outside the code page become '?' on encoding.
QString fromCp1251(const QByteArray& bytes);
QByteArray toCp1251(const QString& text);
