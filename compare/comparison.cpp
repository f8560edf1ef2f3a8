// SPDX-License-Identifier: GPL-2.0-or-later
#include "compare/comparison.h"

#include "compare/share_divider.h"
#include "ui/rich_text_view.h"

#include <QAction>
#include <QComboBox>
#include <QIcon>

// Builds the controls of the second view and later moves its view and divider into the strip. The
// action and the drop-down belong to the window from the start, but the view and the divider have
// no parent until attachTo gives them one. No signal is connected here, and modulesInToolBar stays
// null until the drop-down is put into a tool bar.
Comparison::Comparison(QWidget* window) : QObject(window)
{
    toggle = new QAction(QIcon(QStringLiteral(":/icons/second_translation.svg")),
                         QStringLiteral("Параллельный перевод"), window);
    toggle->setObjectName(QStringLiteral("compareToggle"));
    toggle->setCheckable(true);
    toggle->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P));
    toggle->setToolTip(QStringLiteral("Параллельный перевод Ctrl+Shift+P"));

    modules = new QComboBox(window);
    modules->setObjectName(QStringLiteral("compareModules"));
    modules->setEditable(false);
    // The width follows the minimum length below, not the longest title, so refilling the list
    // leaves the tool bar's layout alone.
    modules->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    modules->setMinimumContentsLength(16);
    modules->setToolTip(QStringLiteral("Второй перевод"));
    modules->setAccessibleName(QStringLiteral("Второй перевод"));
    modules->setAccessibleDescription(
        QStringLiteral("Второй перевод. Книга, которая показывается рядом с текстом книги"));

    view = new RichTextView;
    view->setObjectName(QStringLiteral("compareView"));
    view->setAccessibleName(QStringLiteral("Текст второго перевода"));

    divider = new ShareDivider;
    divider->setObjectName(QStringLiteral("compareDivider"));
}

void Comparison::attachTo(QWidget* strip, QWidget* pictureViewer)
{
    for (QWidget* widget : {static_cast<QWidget*>(view), static_cast<QWidget*>(divider)}) {
        widget->setParent(strip);
        // Stacking works only between siblings, so the parent is set first.
        widget->stackUnder(pictureViewer);
        // An explicit hide keeps the widget hidden when the strip itself is shown.
        widget->hide();
    }
}
