// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "common/ini_file.h"
#include "search/material_search.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class SearchQuery;

struct FoundPlace {
    int material = 0;
    SearchHit hit;
};

struct RangeResults {
    int total = 0;
    // The result area's text in CP1251: every result line followed by one empty line.
    QByteArray text;
    // One per result line, in the same order.
    QList<FoundPlace> places;
    // The messages of the materials that could not be searched (a text file that cannot be
    // read, a Parts value that is no number); the others are searched all the same.
    QStringList failures;
};

// Searches materials first to last of a book module with the descriptor `descriptor`, each text
// file read once; `materialDone` runs after each material.
RangeResults searchRange(const QString& programFolder, const QString& book, const IniFile& descriptor, int first,
                         int last, const SearchQuery& query, const std::function<void()>& materialDone = {});
