// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// The search done the plain way, kept as the reference the tests and the benchmark hold the
// real one against: for each part its two markers searched from the start of the text, the
// segment split at CR LF again and again, every line converted and compared on its own.
struct LiteralHit {
    int part = 0;
    qsizetype lineBegin = 0;
    qsizetype lineEnd = 0;
    bool operator==(const LiteralHit&) const = default;
};

struct LiteralResults {
    int count = 0;
    QString block;
    QList<LiteralHit> hits;
};

LiteralResults literalSearch(const QByteArray& text, const QString& name, const QString& query, bool matchCase,
                             bool wholeWords, int parts);

// A material's text as the plain way reads it: the whole file, then its first 1,000,001 bytes
// up to a NUL. A file that cannot be read is empty.
QByteArray literalRead(const QString& path);
