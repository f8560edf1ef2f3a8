// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

// Bold, italic, underline and strike-out: a style is always set and stored as a whole.
struct TextStyle {
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;

    bool operator==(const TextStyle&) const = default;
};
