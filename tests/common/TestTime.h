#pragma once

// How long a test may wait, in one place. Every bound is scaled from one figure: the seconds the
// tests give the tools of one build (NARVO_MINGW_TIME_LIMIT, which the harness sets from it). A
// slow machine then needs one figure raised, and a build's own limit, which says what ran out of
// time, always comes before a test's. The figure is the build's (NARVO_TEST_TIME_LIMIT at CMake's
// configure, 900 by default); the environment variable NARVO_TEST_TIME_LIMIT overrides it, and
// tests/CMakeLists.txt derives Qt Test's and CTest's limits of the tests that build from the same
// figure (narvo_test_waits). The bounds are upper bounds: a test that passes waits no longer for
// them, so they may be generous; none of them checks speed (the benchmarks do).
namespace TestTime {

// The seconds the tools of one build may take (NARVO_MINGW_TIME_LIMIT of the builds of the tests).
int limitSeconds();
// Milliseconds a tool run that may build (narvoc build, a MinGW compile) may take: a little more
// than the build's own limit, so that the build reports it ran out of time.
int toolRun();
// Milliseconds a built program may take under Wine, from its start to its end, window steps
// included.
int programRun();
// Milliseconds for what follows at once on an idle machine: a stop taking effect, a window
// showing or painting, a dialog opening, a short tool (xdotool, xwd) ending.
int soon();
// Milliseconds a test watches for something that must not happen (a build F5 must not start, a
// second start that must do nothing): long enough for it to have shown on an idle machine.
int quiet();

} // namespace TestTime
