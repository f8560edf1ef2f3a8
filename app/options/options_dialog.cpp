// SPDX-License-Identifier: GPL-2.0-or-later
#include "app/options/options_dialog.h"

#include "app/main_window.h"
#include "common/handler_guard.h"
#include "ui/frame_margins.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QTabWidget>
#include <algorithm>

namespace {

// Builds the settings dialog with its two tab pages, holds it at a fixed outer size and routes its
// keys and its closing. The constructor creates the controls, with buildGroup making the three
// similar font and background groups, and ties the buttons to handlers run through runGuarded.
// When the program opens the dialog, showEvent centres it the first time and then calls FormShow
// to load the stored settings. The cancel button, Esc and the close box all end in OtmClick. A
// change of size arrives at resizeEvent, which lays out the pages and the bottom buttons again.
constexpr QSize OuterSize(267, 310);

// Hands the widget back with its own type, so that creating, naming and storing it fit in one
// expression.
template <class Widget>
Widget* named(Widget* widget, const char* name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

// Neither button is drawn as the default one: Enter presses the focused button, and "ОК" when
// the focus is on no button (keyPressEvent).
QPushButton* plainButton(QWidget* parent, const char* name, const QString& caption)
{
    auto* button = named(new QPushButton(caption, parent), name);
    button->setAutoDefault(false);
    button->setDefault(false);
    return button;
}

} // namespace

TOknoNas::TOknoNas(TGlOkno* mainWindow) : QDialog(mainWindow), mainWindow_(mainWindow)
{
    setObjectName(QStringLiteral("OknoNas"));
    setWindowTitle(QStringLiteral("Настройки"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint
                   | Qt::MSWindowsFixedSizeDialogHint);
    setFont(QFont(QStringLiteral("MS Sans Serif"), 8));

    // Created in the keyboard order: "Отмена", the pages, "ОК".
    Otm = plainButton(this, "Otm", QStringLiteral("Отмена"));
    PerNas = named(new QTabWidget(this), "PerNas");
    PerNas->setAccessibleName(QStringLiteral("Страницы настроек"));

    // The page is created without a parent; addTab below gives it to the tab widget, which then
    // owns it.
    OblNasFor = named(new QWidget, "OblNasFor");
    // The groups are 107 x 97 and stand on a two-column grid: the first ends at x = 115 and y =
    // 105, so the second column at 128 and the second row at 112 clear it.
    ForSlov = buildGroup(OblNasFor, {"ForSlov", "KnopSHrSlov", "KnopFonSlov"}, QStringLiteral(" Словари "),
                         QStringLiteral("словарей"), QPoint(8, 8), KnopSHrSlov, KnopFonSlov);
    ForKnig = buildGroup(OblNasFor, {"ForKnig", "KnopSHrKnig", "KnopFonKnig"}, QStringLiteral(" Книги "),
                         QStringLiteral("книг"), QPoint(128, 8), KnopSHrKnig, KnopFonKnig);
    ForKom = buildGroup(OblNasFor, {"ForKom", "KnopSHrKom", "KnopFonKom"}, QStringLiteral(" Комментарии "),
                        QStringLiteral("комментариев"), QPoint(8, 112), KnopSHrKom, KnopFonKom);
    OblNasFor->setAccessibleName(QStringLiteral("Формат"));
    PerNas->addTab(OblNasFor, QStringLiteral("Формат"));

    OblNasSlov = named(new QWidget, "OblNasSlov");
    SluchSlovo = named(new QCheckBox(QStringLiteral("Случайное слово при запуске"), OblNasSlov), "SluchSlovo");
    // A face wider than the design's keeps its caption whole.
    SluchSlovo->setGeometry(8, 8, std::max(169, SluchSlovo->sizeHint().width()),
                            std::max(17, SluchSlovo->sizeHint().height()));
    OblNasSlov->setAccessibleName(QStringLiteral("Словари"));
    PerNas->addTab(OblNasSlov, QStringLiteral("Словари"));
    PerNas->setCurrentIndex(0);

    OK = plainButton(this, "OK", QStringLiteral("ОК"));

    setTabOrder(Otm, PerNas);
    setTabOrder(PerNas, OK);
    // The focus starts on the cancel button, so Enter pressed before the focus moves cancels
    // rather than accepts.
    Otm->setFocus();

    // Turns a handler into a slot without arguments, which lets connect drop the checked flag of
    // clicked. The inner lambda copies the handler pointer because the outer parameter is gone by
    // the time a button is pressed.
    const auto guarded = [this](void (TOknoNas::*handler)()) {
        return [this, handler] { runGuarded([this, handler] { (this->*handler)(); }); };
    };
    connect(KnopSHrSlov, &QPushButton::clicked, this, guarded(&TOknoNas::KnopSHrSlovClick));
    connect(KnopSHrKnig, &QPushButton::clicked, this, guarded(&TOknoNas::KnopSHrKnigClick));
    connect(KnopSHrKom, &QPushButton::clicked, this, guarded(&TOknoNas::KnopSHrKomClick));
    connect(KnopFonSlov, &QPushButton::clicked, this, guarded(&TOknoNas::KnopFonSlovClick));
    connect(KnopFonKnig, &QPushButton::clicked, this, guarded(&TOknoNas::KnopFonKnigClick));
    connect(KnopFonKom, &QPushButton::clicked, this, guarded(&TOknoNas::KnopFonKomClick));
    connect(OK, &QPushButton::clicked, this, guarded(&TOknoNas::OKClick));
    connect(Otm, &QPushButton::clicked, this, guarded(&TOknoNas::OtmClick));

    // The outer frame is held at its design size; the client area is what the frame leaves,
    // known once the window manager has framed the dialog.
    setFixedSize(OuterSize);
    // Called directly because Qt holds back the resize event of a hidden widget until it is shown,
    // and the controls need their places before that.
    placeControls();
    // With a frame of 4 pixels at the sides and bottom and 24 at the top, the client area becomes
    // 259 x 282. The new size reaches the controls through resizeEvent.
    whenFrameKnown(this, [this](QMargins frame) { setFixedSize(clientSizeWithin(OuterSize, frame)); });
}

// Returns the box and fills the caller's two button members through the reference parameters, so
// both are set before the constructor connects them.
QGroupBox* TOknoNas::buildGroup(QWidget* page, const GroupNames& names, const QString& caption, const QString& texts,
                                QPoint place, QPushButton*& fontButton, QPushButton*& backgroundButton)
{
    auto* group = named(new QGroupBox(caption, page), names.group);
    // The blanks around the caption only space it within the frame line, so the spoken name goes
    // without them.
    group->setAccessibleName(caption.trimmed());
    group->setGeometry(place.x(), place.y(), 107, 97);
    fontButton = plainButton(group, names.fontButton, QStringLiteral("Шрифт"));
    fontButton->setAccessibleName(QStringLiteral("Шрифт ") + texts);
    fontButton->setGeometry(16, 24, 75, 25);
    backgroundButton = plainButton(group, names.backgroundButton, QStringLiteral("Фон"));
    backgroundButton->setAccessibleName(QStringLiteral("Фон ") + texts);
    backgroundButton->setGeometry(16, 56, 75, 25);
    return group;
}

// The pages follow the window on all sides and the buttons keep to its lower right corner.
void TOknoNas::placeControls()
{
    // At 267 x 310 the pages take 259 x 272 and end at y = 276, above the buttons at y = 281. "ОК"
    // spans x = 107 to 182 and "Отмена" 188 to 263, which leaves 4 pixels at the right edge.
    const int w = width();
    const int h = height();
    PerNas->setGeometry(4, 4, w - 8, h - 38);
    OK->setGeometry(w - 160, h - 29, 75, 25);
    Otm->setGeometry(w - 79, h - 29, 75, 25);
}

void TOknoNas::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    placeControls();
}

void TOknoNas::showEvent(QShowEvent* event)
{
    // A window brought back by the system (restored from an icon) is no new opening.
    if (event->spontaneous()) {
        QDialog::showEvent(event);
        return;
    }
    // Only the first opening is positioned; later ones leave the dialog where the user last put
    // it.
    if (!shownBefore_) {
        shownBefore_ = true;
        const QScreen* screen = QGuiApplication::primaryScreen();
        const QSize desktop = screen ? screen->virtualGeometry().size() : QSize();
        const WindowOrigin origin = desktopCentre(desktop.width(), desktop.height(), frameGeometry().width(),
                                                  frameGeometry().height());
        // The move has to precede QDialog::showEvent, which picks a position of its own for a
        // dialog that has not been moved explicitly.
        move(origin.left, origin.top);
    }
    QDialog::showEvent(event);
    runGuarded([this] { FormShow(); });
}

void TOknoNas::keyPressEvent(QKeyEvent* event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && event->modifiers() == Qt::NoModifier) {
        // The cast gives null when the focus is on the tabs, on the check box or nowhere, and "ОК"
        // is pressed then. A focused button gets here too, because with autoDefault off it does
        // not act on Enter itself.
        auto* button = qobject_cast<QPushButton*>(focusWidget());
        (button ? button : OK)->click();
        return;
    }
    QDialog::keyPressEvent(event);
}

// QDialog sends both Esc and the close box through this virtual method, so they take the same path
// as the cancel button.
void TOknoNas::reject()
{
    runGuarded([this] { OtmClick(); });
}
