#pragma once

#include <QtGlobal>

// The largest picture we allocate: a side of 16,384 pixels and 40 million pixels in all
// (160 MB at four bytes a pixel). Anything declared larger is refused before allocation.
inline constexpr qint64 MaxPictureSide = 16384;
inline constexpr qint64 MaxPicturePixels = 40'000'000;

// Throws TooLarge for a size beyond the limits and Broken for an empty or negative one.
void checkPictureSize(qint64 width, qint64 height);
