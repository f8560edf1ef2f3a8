// SPDX-License-Identifier: GPL-2.0-or-later
#include "compare/compare_settings.h"

#include "common/app_error.h"
#include "common/ini_file.h"
#include "common/strict_int.h"

#include <algorithm>

// Starts from the defaults of CompareState and replaces them with what the file holds, so a bad
// share costs neither the title nor the visibility.
CompareState readCompareState(const IniFile& file)
{
    using namespace CompareKey;
    CompareState state;
    state.visible = isYes(file.value(Section, Visible));
    state.title = file.value(Section, Title);
    const QString share = file.value(Section, Share);
    if (!share.isEmpty()) {
        try {
            // A stored 150 becomes 90 and a 3 becomes 10; an AppError skips the assignment, so
            // DefaultShare stays.
            state.share = std::clamp(toIntStrict(share), MinimumShare, MaximumShare);
        } catch (const AppError&) {
        }
    }
    return state;
}
