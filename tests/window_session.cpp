#include "window_session.h"

#include <QtTest>

WindowSession::WindowSession(const FixtureFolder& fixture) : cwd_(fixture.path()) {}

bool WindowSession::show()
{
    window.show();
    return QTest::qWaitForWindowExposed(&window);
}
