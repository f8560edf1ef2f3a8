#include "message_boxes.h"

#include "common/messages.h"

#include <QApplication>
#include <QMessageBox>

void installMessageBoxPresenter()
{
    setMessagePresenter([](const ShownMessage& message) {
        const QMessageBox::Icon icon =
            message.kind == MessageKind::Error ? QMessageBox::Critical : QMessageBox::Information;
        QMessageBox box(icon, message.caption, message.text, QMessageBox::Ok,
                        QApplication::activeWindow());
        box.exec();
    });
}
