// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QString>

// Signed 32-bit whole number: decimal with an optional sign, or hexadecimal after "$" or "0x".
// Anything else, the empty text and out-of-range values included, throws AppError
// "'%s' is not a valid integer value".
int toIntStrict(const QString& text);
