// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QMargins>
#include <QSize>
#include <functional>

class QWidget;

// A window manager puts its frame around a window only once the window is mapped, so before
// that the frame measures nothing on X11. Runs `apply` with the frame's margins once the window
// is first exposed, when the frame is known (and at once as well where the platform knows it
// already); without a window manager they are zero.
void whenFrameKnown(QWidget* window, std::function<void(QMargins frame)> apply);

// The client size that gives the window this outer size inside the frame.
QSize clientSizeWithin(QSize outer, QMargins frame);
