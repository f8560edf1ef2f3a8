// SPDX-License-Identifier: GPL-2.0-or-later
#include "message_recorder.h"

// Installs a presenter that captures this object and restores the earlier one on destruction, so
// nested recorders must end in reverse order.
MessageRecorder::MessageRecorder()
{
    previous_ = setMessagePresenter([this](const ShownMessage& message) { messages_.append(message); });
}

MessageRecorder::~MessageRecorder()
{
    setMessagePresenter(previous_);
}

QStringList MessageRecorder::texts() const
{
    QStringList result;
    for (const ShownMessage& message : messages_)
        result.append(message.text);
    return result;
}
