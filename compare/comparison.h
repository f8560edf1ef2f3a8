// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "common/ini_file.h"
#include "compare/compare_settings.h"

#include <QObject>
#include <QRect>
#include <QSize>

class QAction;
class QComboBox;
class RichTextView;
class ShareDivider;

// The second translation beside the book text: its controls and what it remembers between
// events. The handlers that drive it are TGlOkno's, in compare/compare_handlers.cpp.
class Comparison final : public QObject {
    Q_OBJECT

public:
    explicit Comparison(QWidget* window);
    // The views lie in the book tabs' strip beside the book view, under the picture viewer.
    void attachTo(QWidget* strip, QWidget* pictureViewer);

    QAction* toggle = nullptr;      // shows or hides the second view
    QComboBox* modules = nullptr;   // "Второй перевод": the book modules other than the current one
    QAction* modulesInToolBar = nullptr;  // the drop-down's place in the tool bar
    RichTextView* view = nullptr;   // the same place in the second module
    ShareDivider* divider = nullptr;  // between the two views; dragging it sets the share

    CompareState stored;       // as read at start, and what the user has chosen since
    QString modulesListedFor;  // the book folders and current tab the drop-down was filled for
    CachedIniFile descriptor;  // of the second module
    int secondVerses = 0;      // verse numbers marked in the second view
    bool sectionStored = false;  // Tiveran.ini held our section at start
    QRect area;                // what the two views and the divider share in the strip
    QSize alignedAt[2];        // the viewport sizes the rows were last lined up at
    qreal alignedDownTo = 0;   // rows line up down to here in both documents
    bool alignedWhole = false;  // ... or down to the end of both
    bool syncingScroll = false;
    bool alignPending = false;  // lining up further rows waits for the event loop
};
