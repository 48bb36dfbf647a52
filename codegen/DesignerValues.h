#pragma once

#include "DesignComponent.h"

#include <QString>

// Designer property values as generated programs need them. Designer texts come from .nui files
// that may be shared: they reach the program only through these functions and toWideLiteral.

// The colour of a colour text in the grammar of the runtime's NQ_ParseColorStr: blanks trimmed;
// "#RRGGBB"; "#RGB" (each digit times 17); six hexadecimal digits without "#" as RRGGBB; else a
// whole C number (decimal, 0x hexadecimal, leading-0 octal) taken as a COLORREF 0x00BBGGRR.
// False for anything else ("#" with another count of digits, names, trailing text).
bool parseColorText(const QString &text, quint32 *colorRef);

// A property as text, empty when absent or null.
QString textProperty(const NQ::DesignComponent &component, const QString &key);
int intProperty(const NQ::DesignComponent &component, const QString &key, int fallback);
bool boolProperty(const NQ::DesignComponent &component, const QString &key, bool fallback);

// "RGB(r, g, b)" of a COLORREF.
QString rgbText(quint32 colorRef);
