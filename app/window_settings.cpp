// SPDX-License-Identifier: GPL-2.0-or-later
// FormCreate and FormClose: the stored placement, panel sizes and text formats.
#include "app/main_window.h"

#include "app/panel_sizes.h"
#include "app/settings_file.h"
#include "app/text_format.h"
#include "common/file_text.h"
#include "common/ini_file.h"
#include "common/paths.h"
#include "common/scope_exit.h"
#include "common/strict_int.h"
#include "reader/contents_file.h"
#include "records/record_file.h"
#include "ui/frame_margins.h"
#include "ui/multi_row_tab_strip.h"
#include "ui/rich_text_view.h"

#include <QFrame>
#include <QGuiApplication>
#include <QLayout>
#include <QScreen>
#include <QSplitter>
#include <QTabWidget>
#include <algorithm>

namespace {

// Everything FormCreate uses, read as text before any of it is applied.
struct StoredWindow {
    QString top;
    QString left;
    QString width;
    QString height;
    QString state;
    QString position;
    QString panelLeft;
    QString panelRight;
    QString leftLower;
    QString rightLower;
    QString leftVisible;
    std::array<TextFormat, 3> formats;
};

StoredWindow readStoredWindow(const IniFile& file)
{
    using namespace SettingsKey;
    StoredWindow stored;
    stored.top = file.value(MainWindow, Top);
    stored.left = file.value(MainWindow, Left);
    stored.width = file.value(MainWindow, Width);
    stored.height = file.value(MainWindow, Height);
    stored.state = file.value(MainWindow, State);
    stored.position = file.value(MainWindow, Position);
    stored.panelLeft = file.value(Panels, Left);
    stored.panelRight = file.value(Panels, Right);
    stored.leftLower = file.value(Panels, LeftLower);
    stored.rightLower = file.value(Panels, RightLower);
    stored.leftVisible = file.value(Panels, LeftVisible);
    for (std::size_t i = 0; i < FormatGroups.size(); ++i)
        stored.formats[i] = readTextFormat(file, FormatGroups[i]);
    return stored;
}

// How much larger the outer frame is than the client area. The native window is made first, so
// the frame is known wherever the platform can tell it before the window is shown.
QSize frameExtra(QWidget* window)
{
    window->winId();
    return window->frameGeometry().size() - window->size();
}

int clientLength(int outer, int extra)
{
    return std::max(0, outer - extra);
}

QRect desktopGeometry()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableVirtualGeometry() : QRect(0, 0, MinimumWindowWidth, MinimumWindowHeight);
}

// Top, left, height and width in that order, each converted just before it is set, so a bad one
// leaves those before it applied; each step places the window within the desktop.
void applyInstalledPlacement(QWidget* window, const StoredWindow& stored)
{
    const QSize extra = frameExtra(window);
    const QRect desktop = desktopGeometry();
    OuterRect outer{window->pos().x(), window->pos().y(), window->width() + extra.width(),
                    window->height() + extra.height()};
    const auto place = [&] {
        const QRect bounded = boundedToDesktop(outer, desktop);
        window->move(bounded.topLeft());
        window->resize(clientLength(bounded.width(), extra.width()), clientLength(bounded.height(), extra.height()));
    };
    outer.top = toIntStrict(stored.top);
    place();
    outer.left = toIntStrict(stored.left);
    place();
    outer.height = toIntStrict(stored.height);
    place();
    outer.width = toIntStrict(stored.width);
    place();
}

void centreOnDesktop(QWidget* window)
{
    window->resize(window->minimumSize());
    const QSize outer = window->size() + frameExtra(window);
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QSize desktop = screen ? screen->virtualGeometry().size() : QSize();
    const WindowOrigin origin = desktopCentre(desktop.width(), desktop.height(), outer.width(), outer.height());
    window->move(origin.left, origin.top);
}

// The four stored values are the outer rectangle. Until the window manager has framed the
// window, the frame measures nothing, so the rectangle is applied once more when it is known;
// the minimum size is an outer one too.
void keepOuterRectangle(QWidget* window, const QRect& outer)
{
    whenFrameKnown(window, [window, outer](QMargins frame) {
        if (window->isMaximized() || frame.isNull())
            return;
        window->setMinimumSize(clientSizeWithin(QSize(MinimumWindowWidth, MinimumWindowHeight), frame));
        window->resize(clientSizeWithin(outer.size(), frame));
        window->move(outer.topLeft());
    });
}

QString number(int value)
{
    return QString::number(value);
}

} // namespace

void TGlOkno::FormCreate()
{
    state.ProgramFolder = currentProgramFolder();
    removeStaleTemporaries(state.ProgramFolder,
                           {SettingsKey::File, JournalFileName, BookmarkFileName, ContentsFileName});
    ShownWidthMemory* leftWidth = ShownWidthMemory::of(LevPan);

    const IniFile settings = IniFile::load(state.ProgramFolder + SettingsKey::File);
    const StoredWindow stored = readStoredWindow(settings);

    // The restored size of a maximized window stays the initial one.
    if (stored.state == SettingsKey::Maximized)
        setWindowState(windowState() | Qt::WindowMaximized);
    else {
        // Whatever a bad stored value leaves applied is kept in the same way.
        const ScopeExit keep([this] { keepOuterRectangle(this, frameGeometry()); });
        if (stored.position != SettingsKey::DesktopCenter)
            applyInstalledPlacement(this, stored);
        else
            centreOnDesktop(this);
    }

    LevPan->setVisible(isYes(stored.leftVisible));

    // Laid out now, the splitters measure their panes at the window's size before it is shown.
    layout()->activate();
    leftWidth->remember(setPaneSize(mainSplitter, LevPan, SredPan, toIntStrict(stored.panelLeft)));
    setPaneSize(mainSplitter, PravPan, SredPan, toIntStrict(stored.panelRight));
    setPaneSize(slovSplitter, LevNizhPan, PerSlov, toIntStrict(stored.leftLower));
    setPaneSize(pravSplitter, ZHurZak, PanNavig, toIntStrict(stored.rightLower));

    ApplyTextFormat(OblSlovStat, stored.formats[0]);
    ApplyTextFormat(OblTekKnig, stored.formats[1]);
    ApplyTextFormat(OblKom, stored.formats[2]);
    restoreComparison(settings);
}

void TGlOkno::FormClose()
{
    using namespace SettingsKey;
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QSize screenSize = screen ? screen->geometry().size() : QSize();
    const QRect frame = frameGeometry();
    // A maximized window is stored as one off the screen, centred: the next start maximizes it
    // anyway and its restored bounds are the initial ones.
    const StoredPlacement placement =
        isMaximized() ? centredPlacement(screenSize.width(), screenSize.height())
                      : placementToStore(frame.top(), frame.left(), frame.width(), frame.height(),
                                         screenSize.width(), screenSize.height());
    const QString windowState = isMaximized() ? Maximized : Normal;
    const bool leftVisible = !LevPan->isHidden();
    const int leftWidth = ShownWidthMemory::of(LevPan)->width();
    const int rightWidth = PravPan->width();
    const int leftLower = LevNizhPan->height();
    const int rightLower = ZHurZak->height();
    const QString dictionary = PerSlov->caption(PerSlov->currentIndex());
    const QString commentary = PerKom->caption(PerKom->currentIndex());

    // One replace of the file: a close cut short never leaves old and new keys mixed.
    iniWriteAll(state.ProgramFolder + File,
                {{MainWindow, Top, number(placement.top)},
                 {MainWindow, Left, number(placement.left)},
                 {MainWindow, Width, number(placement.width)},
                 {MainWindow, Height, number(placement.height)},
                 {MainWindow, State, windowState},
                 {MainWindow, Position, placement.position},
                 {Panels, Left, number(leftWidth)},
                 {Panels, Right, number(rightWidth)},
                 {Panels, LeftLower, number(leftLower)},
                 {Panels, RightLower, number(rightLower)},
                 {Panels, LeftVisible, yesNo(leftVisible)},
                 {Dictionaries, Selected, dictionary},
                 {Commentaries, Selected, commentary}});
    storeComparison();
}
