/*
 * Turns path macros into strings; each macro must expand to a string literal, because
 * QStringLiteral accepts nothing else.
 */
#include "TestPlaces.h"

namespace TestPlaces {

QString narvoc()
{
    return QStringLiteral(NARVOC_PATH);
}

QString narvodesk()
{
    return QStringLiteral(NARVODESK_PATH);
}

QString killedToolOwner()
{
    return QStringLiteral(KILLED_TOOL_OWNER);
}

QString jsEngine()
{
    return QStringLiteral(JS_ENGINE_DIR);
}

QString scenarioOutput()
{
    return QStringLiteral(SCENARIO_OUTPUT_DIR);
}

} // namespace TestPlaces
