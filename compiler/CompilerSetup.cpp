#include "CompilerSetup.h"

#include "BuiltinCommandTable.h"
#include "Compiler.h"
#include "MinGWDriver.h"
#include "MsvcDriver.h"

void setUpCompiler(Compiler &compiler, const BuiltinCommandTable &checkTable,
                   std::unique_ptr<ToolchainDriver> minGWDriver)
{
    compiler.setBuiltinCommands(checkTable);
#ifdef Q_OS_WIN
    // Visual Studio runs only on Windows; elsewhere a project that asks for MSVC builds with MinGW.
    compiler.setMsvcDriver(std::make_unique<MsvcDriver>());
#endif
    if (!minGWDriver)
        minGWDriver = std::make_unique<MinGWDriver>(qEnvironmentVariable("NARVO_MINGW_PREFIX"));
    compiler.setMinGWDriver(std::move(minGWDriver));
}
