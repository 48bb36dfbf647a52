#pragma once

#include "DesignComponent.h"

#include <QString>

// The edit-control and scroll-bar styles of a multi-line text box, chosen by its "scrollBars",
// "wordWrap" and "acceptReturn" properties: " | ES_MULTILINE | ES_AUTOVSCROLL ...", to be appended
// to the style expression of its CreateWindowW call.
QString editStyleFlags(const NQ::DesignComponent &component);
