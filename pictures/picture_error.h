// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QString>
#include <stdexcept>

class AppError;

// Why a picture could not be shown; each decoder throws one of these and the loader turns it
// into the message the user sees.
enum class PictureFault {
    Missing,          // no such file, or it cannot be read
    UnsupportedType,  // the extension is none of ours
    Broken,           // the bytes are not a picture of that type, or are cut short
    TooLarge,         // the declared size is beyond what we are willing to allocate
    ForbiddenName,    // the name points outside the module's picture folder
};

class PictureFaultError final : public std::runtime_error {
public:
    explicit PictureFaultError(PictureFault fault);
    PictureFault fault() const { return fault_; }

private:
    PictureFault fault_;
};

[[noreturn]] void failPicture(PictureFault fault);

// "Не удалось загрузить рисунок "<name>": <reason>"
AppError pictureLoadError(const QString& name, PictureFault fault);
