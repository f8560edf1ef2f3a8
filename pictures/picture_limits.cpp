// SPDX-License-Identifier: GPL-2.0-or-later
#include "pictures/picture_limits.h"

#include "pictures/picture_error.h"

// Tests the sides before the product, so width times height is at most 16384 squared and cannot
// overflow.
void checkPictureSize(qint64 width, qint64 height)
{
    if (width <= 0 || height <= 0)
        failPicture(PictureFault::Broken);
    if (width > MaxPictureSide || height > MaxPictureSide || width * height > MaxPicturePixels)
        failPicture(PictureFault::TooLarge);
}
