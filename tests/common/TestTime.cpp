#include "TestTime.h"

#include <QtGlobal>

namespace TestTime {

int limitSeconds()
{
    bool ok = false;
    const int configured = qEnvironmentVariableIntValue("NARVO_TEST_TIME_LIMIT", &ok);
    return ok && configured > 0 ? configured : TEST_TIME_LIMIT;
}

// The fractions below are the CMake function narvo_test_waits's too: a test function's limit
// covers a build at its limit and a program's run.
int toolRun()
{
    return limitSeconds() * 1000 + limitSeconds() * 1000 / 30;
}

int programRun()
{
    return limitSeconds() * 1000 / 3;
}

int soon()
{
    return limitSeconds() * 1000 / 15;
}

int quiet()
{
    return soon() / 10;
}

} // namespace TestTime
