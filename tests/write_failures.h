// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QString>
#include <functional>
#include <sys/resource.h>

// Lowers the file-size limit of the process for its lifetime, so that writing past `bytes` fails
// the way a full disk does, also for root.
class FileSizeLimit final {
public:
    explicit FileSizeLimit(rlim_t bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit previous_{};
    void (*previousHandler_)(int) = nullptr;
};

// The message of the AppError the step throws, or an empty text when it throws none.
QString errorOf(const std::function<void()>& step);
