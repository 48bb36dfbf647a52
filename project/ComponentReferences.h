#pragma once

#include <QString>

namespace NQ {

// Each window of a project has a code file named after it (窗口1.nui has 窗口1.nc), in which the
// window's components are named without the window: 函数 按钮1.单击(), 按钮1.标题 = x. Once all code
// files are merged into one program, 按钮1 is no longer unique, so before a window's code file is
// merged the references to components that still carry a default name (a type word and ASCII
// digits) are given the window name: 函数 窗口1.按钮1.单击(), 窗口1.按钮1.标题 = x. Renamed components,
// references that already name a window, and words outside the fixed lists stay as they are;
// applying it to its own result changes nothing.
QString qualifyComponentReferences(const QString &text, const QString &windowName);

} // namespace NQ
