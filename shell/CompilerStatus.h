#pragma once

#include "ToolchainLocator.h"

#include <QString>
#include <QStringList>

#include <functional>

// What the compiler page of the settings dialog reports: which MSVC tool chain a build would find
// (the built-in one beside the executable, an installed Visual Studio, or none) and which MinGW-w64
// tool chain the build uses. Files are only tested for existence, through a probe the tests
// replace; nothing is run.
namespace CompilerStatus {

using FileProbe = std::function<bool(const QString &path)>;

// The folders "自动检测" probes for "vcvars64.bat", in order; the status takes the first five.
const QStringList &visualStudioFolders();

// The first folder of visualStudioFolders() that holds "vcvars64.bat"; empty when none does.
QString detectVisualStudio(const FileProbe &exists);

// The MSVC status (rich text). applicationFolder is where "toolchain/setenv.bat" and
// "toolchain/toolchain.json" would be; the JSON file is read from disk when the probe says the
// built-in tool chain is there.
QString msvcStatus(const QString &applicationFolder, const FileProbe &exists);

// The MinGW-w64 status (rich text): the compiler and resource compiler that F5 runs, or what to
// install when there are none.
QString minGWStatus(const MinGWTools &tools);

// The tools the build would take for x64 on this host, from NARVO_MINGW_PREFIX and PATH.
MinGWTools hostMinGWTools();

} // namespace CompilerStatus
