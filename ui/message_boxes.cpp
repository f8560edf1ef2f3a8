// SPDX-License-Identifier: GPL-2.0-or-later
#include "message_boxes.h"

#include "common/messages.h"

#include <QApplication>
#include <QGridLayout>
#include <QMessageBox>
#include <QSpacerItem>

namespace {

// Room a window manager needs beside the caption: the window's icon and its three buttons.
constexpr int TitleBarControls = 160;

// A box sized for a short text alone would cut its own caption in the title bar.
void widenForCaption(QMessageBox& box)
{
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (grid == nullptr)
        return;
    QFont titleFont = box.font();
    titleFont.setBold(true);
    const int width = QFontMetrics(titleFont).horizontalAdvance(box.windowTitle()) + TitleBarControls;
    grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Fixed), grid->rowCount(), 0, 1,
                  grid->columnCount());
}

} // namespace

void installMessageBoxPresenter()
{
    setMessagePresenter([](const ShownMessage& message) {
        const QMessageBox::Icon icon =
            message.kind == MessageKind::Error ? QMessageBox::Critical : QMessageBox::Information;
        QMessageBox box(icon, message.caption, message.text, QMessageBox::Ok,
                        QApplication::activeWindow());
        widenForCaption(box);
        box.exec();
    });
}
