// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <utility>

// Runs its action when the scope ends, also when it ends by an exception.
template <class Action>
class ScopeExit final {
public:
    explicit ScopeExit(Action action) : action_(std::move(action)) {}
    ~ScopeExit() { action_(); }
    ScopeExit(const ScopeExit&) = delete;
    ScopeExit& operator=(const ScopeExit&) = delete;

private:
    Action action_;
};
