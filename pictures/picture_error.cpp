// SPDX-License-Identifier: GPL-2.0-or-later
#include "pictures/picture_error.h"

#include "common/app_error.h"

// Carries a fault from the decoder that finds it to the message the user reads. failPicture throws
// the kind alone; a catcher passes it to pictureLoadError, which returns the AppError and leaves
// throwing to its caller.
PictureFaultError::PictureFaultError(PictureFault fault)
    : std::runtime_error("picture fault"), fault_(fault)
{
}

void failPicture(PictureFault fault)
{
    throw PictureFaultError(fault);
}

namespace {

QString reason(PictureFault fault)
{
    switch (fault) {
    case PictureFault::Missing:
        return QStringLiteral("файл не найден или не читается");
    case PictureFault::UnsupportedType:
        return QStringLiteral("рисунки такого типа не поддерживаются");
    case PictureFault::Broken:
        return QStringLiteral("файл повреждён");
    case PictureFault::TooLarge:
        return QStringLiteral("рисунок слишком велик");
    case PictureFault::ForbiddenName:
        return QStringLiteral("файл лежит вне папки рисунков модуля");
    }
    return {};
}

} // namespace

AppError pictureLoadError(const QString& name, PictureFault fault)
{
    // The two-argument arg fills both markers in one pass, so a "%2" inside name stays plain text.
    return AppError(QStringLiteral("Не удалось загрузить рисунок \"%1\": %2").arg(name, reason(fault)));
}
