#pragma once

#include "fixture_folder.h"
#include "message_recorder.h"

#include "app/main_window.h"

// The main window as the program starts it in a fixture folder: the folder is the current
// directory and every message box is recorded for as long as the window lives.
class WindowSession final {
public:
    explicit WindowSession(const FixtureFolder& fixture);
    WindowSession(const WindowSession&) = delete;
    WindowSession& operator=(const WindowSession&) = delete;

    // Shows the window; false when it never reaches the screen.
    bool show();

private:
    CurrentDirectory cwd_;

public:
    MessageRecorder messages;
    TGlOkno window;
};
