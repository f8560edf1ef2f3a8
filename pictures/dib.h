// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "pictures/byte_reader.h"

#include <QImage>

// A device-independent bitmap as metafiles embed it: the info header with its colour table,
// and the pixel bits, possibly apart. Decoded through Qt's BMP reader after the declared size
// is checked; an empty image when the bitmap is of a kind we do not draw.
QImage decodeDib(ByteReader info, ByteReader bits);

// Checks the size an info header declares against the picture limits, before anything is
// allocated for it.
void checkDibSize(ByteReader info);

// A packed DIB (header, colours and bits in one run), as WMF records and pattern brushes hold it.
QImage decodePackedDib(ByteReader packed);
