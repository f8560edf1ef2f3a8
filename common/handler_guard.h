// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "app_error.h"
#include "messages.h"

#include <exception>
#include <utility>

// Runs one handler from the event loop: an error ends the handler (and every handler it called)
// with the standard error box, and never crosses the event loop.
template <class Handler>
void runGuarded(Handler&& handler) noexcept
{
    try {
        std::forward<Handler>(handler)();
    } catch (const AppError& error) {
        showErrorBox(error.message());
    } catch (const std::exception& error) {
        showErrorBox(QString::fromLocal8Bit(error.what()));
    }
}
