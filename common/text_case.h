// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QChar>
#include <QString>

// Case folding of the letters CP1251 holds: Latin A-Z and the Cyrillic alphabet with Ё/ё.
// Every other character stays as it is.
QChar lowerLetter(QChar c);
QString lowerText(const QString& text);
bool equalsIgnoringCase(QStringView a, QStringView b);
bool startsWithIgnoringCase(const QString& text, const QString& prefix);

// A to Z or a to z: what a module folder's name begins with.
bool isLatinLetter(QChar c);
