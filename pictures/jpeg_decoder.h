// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QByteArray>
#include <QImage>

// Decodes a JPEG with libjpeg. A broken or cut-short stream and a declared size beyond the
// picture limits throw the picture fault; the size is checked before any pixel memory is taken.
QImage decodeJpeg(const QByteArray& bytes);
