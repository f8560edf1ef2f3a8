// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "common/messages.h"

#include <QList>
#include <QStringList>

// Records every message box shown while it lives instead of showing it.
class MessageRecorder final {
public:
    MessageRecorder();
    ~MessageRecorder();
    MessageRecorder(const MessageRecorder&) = delete;
    MessageRecorder& operator=(const MessageRecorder&) = delete;

    const QList<ShownMessage>& messages() const { return messages_; }
    QStringList texts() const;
    void clear() { messages_.clear(); }

private:
    QList<ShownMessage> messages_;
    MessagePresenter previous_;
};
