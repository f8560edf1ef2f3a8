// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "search/material_search.h"

#include <QByteArray>
#include <QList>
#include <QString>

// partSegments(text, parts) for the material text at `path`, kept from the last search of it
// while the text is the very one searched then (the same bytes in memory, which are never
// changed while shared): a Bible searched again is not scanned again for its markers.
QList<PartSegment> keptPartSegments(const QString& path, const QByteArray& text, int parts);
