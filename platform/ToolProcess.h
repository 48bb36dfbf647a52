#pragma once

#include <QProcess>

// A child tool of a build, in a process group of its own. Ending the tool ends everything it
// started (g++ starts cc1plus, as and ld), and when this process ends in any way, a SIGKILL
// included, a watcher inside the group ends the whole group, so no tool goes on writing into the
// build folder or the object cache.
class ToolProcess : public QProcess
{
public:
    explicit ToolProcess(QObject *parent = nullptr);
    // Ends what is left of the group.
    ~ToolProcess() override;

    // Kills the tool and every process of its group (nothing when it never started).
    void killGroup();

protected:
    void setupChildProcess() override;

private:
    qint64 m_group = 0;
};
