// SPDX-License-Identifier: GPL-2.0-or-later
#include "common/app_error.h"

// Holds the message twice, as UTF-8 in the base class for what() and as the QString for message();
// the named functions fill a path or value into fixed wording and return the error for the caller
// to throw.
AppError::AppError(const QString& message)
    : std::runtime_error(message.toStdString()), message_(message)
{
}

AppError AppError::cannotOpen(const QString& path)
{
    return AppError(QStringLiteral("Cannot open file %1").arg(path));
}

AppError AppError::cannotCreate(const QString& path)
{
    return AppError(QStringLiteral("Cannot create file %1").arg(path));
}

AppError AppError::unableToWrite(const QString& path)
{
    return AppError(QStringLiteral("Unable to write to %1").arg(path));
}

AppError AppError::notAnInteger(const QString& text)
{
    return AppError(QStringLiteral("'%1' is not a valid integer value").arg(text));
}

AppError AppError::noTabAt(int index)
{
    return AppError(QStringLiteral("Failed to retrieve tab at index %1").arg(index));
}
