// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

// The pages of the left page control SlovPoiskKomParMes, by index.
enum LeftPage : int {
    DictionariesPage = 0,
    SearchPage = 1,
    CommentariesPage = 2,
    ParallelPassagesPage = 3,
};
