// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QByteArray>
#include <QImage>

// BMP and ICO through Qt's image reader. The size the header declares is checked against the
// picture limits before the reader allocates anything.
QImage decodeBmp(const QByteArray& bytes);
QImage decodeIco(const QByteArray& bytes);
