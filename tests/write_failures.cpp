// SPDX-License-Identifier: GPL-2.0-or-later
#include "write_failures.h"

#include "common/app_error.h"

#include <csignal>

// Lowers only the soft limit, which an ordinary process may raise again, and ignores SIGXFSZ,
// whose default action would end the process instead of letting the write fail with an error.
FileSizeLimit::FileSizeLimit(rlim_t bytes)
{
    getrlimit(RLIMIT_FSIZE, &previous_);
    previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limited = previous_;
    limited.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limited);
}

FileSizeLimit::~FileSizeLimit()
{
    // The limit is restored first, while the signal is still ignored.
    setrlimit(RLIMIT_FSIZE, &previous_);
    std::signal(SIGXFSZ, previousHandler_);
}

QString errorOf(const std::function<void()>& step)
{
    try {
        step();
    } catch (const AppError& error) {
        return error.message();
    }
    return {};
}
