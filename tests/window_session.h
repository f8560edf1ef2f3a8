// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "fixture_folder.h"
#include "message_recorder.h"
#include "view_probe.h"

#include "app/main_window.h"

#include <QStringList>

class QComboBox;
class QListWidget;
class RichTextView;

// The main window and its settings dialog as the program starts them in a fixture folder: the
// folder is the current directory and every message box is recorded for as long as the window
// lives.
class WindowSession final {
public:
    explicit WindowSession(const FixtureFolder& fixture);
    WindowSession(const WindowSession&) = delete;
    WindowSession& operator=(const WindowSession&) = delete;

    // Shows the window; false when it never reaches the screen.
    bool show();
    // Shown and active: the keyboard focus moves only inside the active window.
    bool showActive();

private:
    CurrentDirectory cwd_;

public:
    MessageRecorder messages;
    TGlOkno window;
    TOknoNas* options = nullptr;  // owned by the window
};

// The user's steps in the reader, each run as the event loop runs a handler.
// As a click on the module's tab does it.
void openBook(TGlOkno& window, const QString& title);
void openBookAt(TGlOkno& window, int tab);
void selectMaterial(TGlOkno& window, int index);
void selectPart(TGlOkno& window, const QString& label);
// The material first when it is another one (which shows its first part), then the part.
void showPart(TGlOkno& window, const QString& material, const QString& part);

QStringList entries(const QListWidget* list);
QStringList entries(const QComboBox* list);

// As with a real mouse, the first press of the double click selects the entry.
void doubleClickRow(QListWidget* list, int row);
// keyClicks takes Latin letters only.
void typeText(QWidget* widget, const QString& text);
