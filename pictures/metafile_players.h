// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QByteArray>
#include <QImage>

// Our players of Windows metafiles: each draws the records onto an image of the picture's
// natural size at 96 dots per inch, on a transparent ground. Records we do not know are
// skipped; a file that breaks its own structure, or is cut short, throws the broken-file
// fault, and one whose size is beyond the picture limits the too-large fault.
QImage playWmf(const QByteArray& bytes);
QImage playEmf(const QByteArray& bytes);
