// SPDX-License-Identifier: GPL-2.0-or-later
#include "common/messages.h"

#include <cstdio>
#include <utility>

namespace {

// Routes error and information messages to one installed presenter. The show functions build a
// ShownMessage and present hands it over, or prints it to stderr while no presenter is set. The
// presenter is created on first use, so it can be installed at any point of start-up.
MessagePresenter& presenter()
{
    static MessagePresenter installed;
    return installed;
}

void present(const ShownMessage& message)
{
    if (presenter()) {
        presenter()(message);
        return;
    }
    const QByteArray line = (message.caption + QStringLiteral(": ") + message.text).toLocal8Bit();
    std::fprintf(stderr, "%s\n", line.constData());
}

} // namespace

const QString ApplicationTitle = QStringLiteral("ТИВЕРАН в. 1.0");

MessagePresenter setMessagePresenter(MessagePresenter replacement)
{
    // The old presenter is handed back so that a caller can put it back later.
    return std::exchange(presenter(), std::move(replacement));
}

QString errorBoxText(const QString& message)
{
    // "Failed" becomes "Failed.", while "Failed." and "Failed!" stay, as "!" has a lower code than
    // ".". The test for an empty message must come first, because back() needs a character.
    if (!message.isEmpty() && message.back().unicode() > u'.')
        return message + u'.';
    return message;
}

void showErrorBox(const QString& message)
{
    present(ShownMessage{MessageKind::Error, ApplicationTitle, errorBoxText(message)});
}

void showInformation(const QString& text)
{
    present(ShownMessage{MessageKind::Information, QStringLiteral("Information"), text});
}
