// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QString>
#include <functional>

// Every message box of the program passes through here, so tests record them instead of
// blocking on a modal box.
enum class MessageKind { Error, Information };

struct ShownMessage {
    MessageKind kind = MessageKind::Information;
    QString caption;
    QString text;
};

using MessagePresenter = std::function<void(const ShownMessage&)>;

// Returns the presenter that was installed before.
MessagePresenter setMessagePresenter(MessagePresenter presenter);

extern const QString ApplicationTitle;  // "ТИВЕРАН в. 1.0"

// The standard error box: application title, error icon, the message with a "." added when its
// last character's code is greater than that of ".".
void showErrorBox(const QString& message);
QString errorBoxText(const QString& message);

// Information box captioned "Information".
void showInformation(const QString& text);
