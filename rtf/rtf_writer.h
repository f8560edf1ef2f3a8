// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "rtf/styled_text.h"

#include <QByteArray>
#include <QList>

// A complete RTF file in 7-bit ASCII for Cyrillic word processors: CP1251 as the code page,
// every font in the font table with the Cyrillic character set, a colour table of the colours
// in use. A character CP1251 holds is written as its byte (\'xx), any other as \uN with "?" for
// readers that know no Unicode.
QByteArray writeRtf(const QList<StyledParagraph>& paragraphs);
