#pragma once

#include "ToolchainDriver.h"

#include <memory>

class BuiltinCommandTable;
class Compiler;

// Makes a Compiler ready for builds the way the environment and `narvoc build` both run it: the
// checks' table of the built-in commands, the MinGW driver (the tool prefix in
// NARVO_MINGW_PREFIX, else the tools on PATH) and, on Windows only, the MSVC driver. A caller
// may hand in the driver that takes MinGW's place (tests script one). Call it before the
// Compiler moves to its thread.
void setUpCompiler(Compiler &compiler, const BuiltinCommandTable &checkTable,
                   std::unique_ptr<ToolchainDriver> minGWDriver = nullptr);
