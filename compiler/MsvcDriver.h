#pragma once

#include "MsvcText.h"
#include "MsvcToolchain.h"
#include "ProcessRunner.h"
#include "ToolchainDriver.h"

#include <atomic>
#include <functional>
#include <memory>

// Builds the program of a build folder with the MSVC tool chain (cl, rc, link). It finds the tool
// chain, checks its libraries, decides which units need compiling, writes the resource script and
// the link options, and runs the tools in one of three ways: one direct cl run for a single-file
// program with the built-in tool chain, a batch file "compile.bat" for a single-file program with
// an installed Visual Studio, and separate logged steps for a framework-split program. After a
// good link it places the run-time files the program needs beside the executable.
//
// Every process goes through the runner; every wait runs in short slices and ends at once on
// stop() or when the reporter says the environment is closing.
class MsvcDriver : public ToolchainDriver
{
public:
    using ProgramInfoReader = std::function<ProgramInfo(const QString &projectName)>;

    explicit MsvcDriver(const MsvcHostRoots &roots = MsvcHostRoots::fromHost(),
                        std::shared_ptr<ProcessRunner> runner = std::make_shared<LocalProcessRunner>());

    // Where the version information of a project comes from; the project settings by default.
    void setProgramInfoReader(ProgramInfoReader reader) { m_programInfo = std::move(reader); }
    // How long the single cl run or the batch file may take, in seconds.
    void setToolTimeLimit(int seconds) { m_toolLimitSeconds = seconds; }
    // How long one step of a split build may take, in milliseconds.
    void setStepTimeLimit(int milliseconds) { m_stepLimitMs = milliseconds; }

    // The version information stored by the project settings for projectName.
    static ProgramInfo readProgramSettings(const QString &projectName);

    bool build(const ToolchainJob &job, ToolchainReporter &reporter) override;
    void stop() override { m_stopRequested = true; }

private:
    MsvcHostRoots m_roots;
    std::shared_ptr<ProcessRunner> m_runner;
    ProgramInfoReader m_programInfo;
    int m_toolLimitSeconds = 60;
    int m_stepLimitMs = 300000;
    std::atomic<bool> m_stopRequested{false};
};
