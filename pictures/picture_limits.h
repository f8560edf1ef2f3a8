// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QtGlobal>

// The largest picture we allocate: a side of 16,384 pixels and 40 million pixels in all
// (160 MB at four bytes a pixel). Anything declared larger is refused before allocation.
inline constexpr qint64 MaxPictureSide = 16384;
inline constexpr qint64 MaxPicturePixels = 40'000'000;

// Throws TooLarge for a size beyond the limits and Broken for an empty or negative one.
void checkPictureSize(qint64 width, qint64 height);

// No picture may hold the window longer than this while it is decoded or drawn; one that would
// is refused as too large.
inline constexpr qint64 MaxDecodeMilliseconds = 1000;

// A progressive JPEG needs about ten scans; libjpeg itself sets no limit, and each repeated scan
// costs a pass over the whole picture. So both the scans and the scans times the pixels are
// capped: at the largest picture allowed, 12 scans.
inline constexpr int MaxJpegScans = 300;
inline constexpr qint64 MaxJpegScanPixels = 500'000'000;

