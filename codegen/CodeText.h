#pragma once

#include <QString>

// Narvo text turned into C++ text. A declaration and every later reference to the same name go
// through the same function, so the results depend on the argument alone.

// A Narvo name as an ASCII C++ identifier: NFC first, then each letter or digit above U+007F as
// "_u" and four lower-case hex digits, everything else that is no ASCII letter, digit or "_" as
// "_". Never empty ("unnamed").
QString mangleIdentifier(const QString &name);
// The name unchanged when it is pure ASCII (or empty), else mangleIdentifier.
QString mangleNonAsciiIdentifier(const QString &name);

// Handle variable of a main-window control: "hwnd" + name when the mangled name starts with "_",
// else "hwnd_" + name.
QString hwndVariableName(const QString &name);
// Handle variable of a control of another window: "hwnd_" + window + "_" + component, each
// without one leading "_".
QString childHwndVariableName(const QString &window, const QString &component);

// A complete wide literal (L"...") whose value is the text.
QString toWideLiteral(const QString &text);
// The body of a wide literal (no L, no quotes) for text that may hold numeric character
// references such as "&#34;"; the references are decoded first.
QString escapeForCString(const QString &text);
// Replaces decimal ("&#65;") and hexadecimal ("&#x41;") character references; named ones such
// as "&amp;" stay.
QString decodeHtmlEntities(const QString &text);

// The comments that end a generated line with the Narvo line it comes from (a number follows
// each). The build maps a C++ error to its Narvo line through either; a debug breakpoint stops
// before a line with the first only, so the second marks the lines before which no statement
// may stand (an else-if, a case) and heads that share their Narvo line with their body.
QString lineMarker();
QString errorLineMarker();

// The Narvo type word of a C++ type name for diagnostics ("int" -> "整数"); other names unchanged.
QString cppTypeToTypeWord(const QString &type);
