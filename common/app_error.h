// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QString>
#include <stdexcept>

// An error that ends the running handler; its text is shown in the standard error box.
class AppError final : public std::runtime_error {
public:
    explicit AppError(const QString& message);

    QString message() const { return message_; }

    static AppError cannotOpen(const QString& path);
    static AppError cannotCreate(const QString& path);
    static AppError unableToWrite(const QString& path);
    static AppError notAnInteger(const QString& text);
    static AppError noTabAt(int index);

private:
    QString message_;
};
