#pragma once

// The names of the designer components that the editor colours and offers although no command
// list holds them. The component type words and event names are shared with the completion
// sources and live with them (CompletionTables.h); the property and method names live here.

#include "CompletionTables.h"

#include <QStringList>

// 112 property names, then 82 method names written with "()".
QStringList propertyNameList();
