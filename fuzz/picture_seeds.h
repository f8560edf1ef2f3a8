// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QByteArray>
#include <QList>

// Small picture files of every type the viewer loads, written here from scratch: each reaches
// a different part of its decoder (compressions, colour depths, record kinds, cut-short and
// oversized forms).
QList<QByteArray> bmpSeeds();
QList<QByteArray> icoSeeds();
QList<QByteArray> jpegSeeds();
QList<QByteArray> wmfSeeds();
QList<QByteArray> emfSeeds();
