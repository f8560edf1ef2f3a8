// SPDX-License-Identifier: GPL-2.0-or-later
#include "window_session.h"

#include "app/options/options_dialog.h"
#include "common/handler_guard.h"
#include "ui/multi_row_tab_strip.h"
#include "ui/rich_text_view.h"

#include <QComboBox>
#include <QListWidget>
#include <QtTest>

// Drives the main window as a user would and reads back what its lists show. Members are built in
// declaration order, so the current directory and the message recorder are in place before the
// window exists, and they outlast it. Each selection step first sets the widget's index, then
// calls the window's change handler through runGuarded, because the handler reads the state just
// set.
WindowSession::WindowSession(const FixtureFolder& fixture) : cwd_(fixture.path())
{
    options = new TOknoNas(&window);
    window.OknoNas = options;
}

bool WindowSession::show()
{
    window.show();
    return QTest::qWaitForWindowExposed(&window);
}

bool WindowSession::showActive()
{
    if (!show())
        return false;
    window.activateWindow();
    return QTest::qWaitForWindowActive(&window);
}

void openBook(TGlOkno& window, const QString& title)
{
    openBookAt(window, window.PerKnig->indexOfCaption(title));
}

void openBookAt(TGlOkno& window, int tab)
{
    window.PerKnig->setCurrentIndex(tab);
    runGuarded([&] { window.PerKnigChange(); });
}

void selectMaterial(TGlOkno& window, int index)
{
    window.SpisMatKnig->setCurrentIndex(index);
    runGuarded([&] { window.SpisMatKnigChange(); });
}

void selectPart(TGlOkno& window, const QString& label)
{
    window.SpisCHasMat->setCurrentIndex(window.SpisCHasMat->findText(label));
    runGuarded([&] { window.SpisCHasMatChange(); });
}

void showPart(TGlOkno& window, const QString& material, const QString& part)
{
    // Selecting the material again would run its handler for nothing. The part's handler runs in
    // either case, even if that part is already showing.
    if (window.SpisMatKnig->currentText() != material)
        selectMaterial(window, window.SpisMatKnig->findText(material));
    selectPart(window, part);
}

QStringList entries(const QListWidget* list)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts.append(list->item(i)->text());
    return texts;
}

QStringList entries(const QComboBox* list)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts.append(list->itemText(i));
    return texts;
}

void doubleClickRow(QListWidget* list, int row)
{
    // The rectangle is in viewport coordinates, so the row has to be scrolled into sight before
    // its centre is a point that can be clicked.
    list->scrollToItem(list->item(row));
    const QPoint centre = list->visualItemRect(list->item(row)).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, centre);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, centre);
}

void typeText(QWidget* widget, const QString& text)
{
    // The character travels as the event's text, so no key code is needed for it. One outside the
    // basic plane arrives as two events, one for each surrogate.
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
}
