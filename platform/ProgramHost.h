#pragma once

#include <QList>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <functional>

// The service the host's programs run under, as found at one moment: under Wine the server of
// the prefix, known by its processes' working folder (Wine names it after the prefix). Empty when
// none runs, and on Windows.
struct ProgramHostService
{
    QList<qint64> processes;
    QString folder;
};

// How a built Windows program is started on this host. The process started is the program
// itself, so ending it ends the program and nothing else of the host.
struct ProgramLaunch
{
    QString program;
    QStringList arguments;
    QProcessEnvironment environment;
    QString workingFolder;
    QString failure;  // why the program cannot run here; empty when it can
    QString notice;   // what the preparation of the host has to say (a prepared set refused)
    ProgramHostService service;  // what the program will run under, as it runs just before
};

// How a run waits for another one's preparation under way (the lock beside the Wine prefix), or
// for the start ahead of its own process: in short steps, before each of which it is called with
// what is waited for (empty for what needs no word); false ends the wait.
using HostWait = std::function<bool(const QString &waitedFor)>;

// The launch of exe; prepares the host's environment for programs when it is not ready yet
// (which can take some seconds the first time), waiting as wait says.
ProgramLaunch programLaunch(const QString &exe, const HostWait &wait = HostWait());

// A line that explains an exit code by which the host says the program could not start; empty
// for any other end. printed: whether the program wrote anything.
QString programExitNotice(int exitCode, bool printed);

// The service the host's programs run under now.
ProgramHostService programHostService();

// A line saying that service ended, which a program running under it does not survive whole; empty
// while it runs, and for an empty service.
QString programHostEndNotice(const ProgramHostService &service);

// Whether a program that shows a window can show it here: on Windows always, elsewhere when the
// X or Wayland display the program would use is named.
bool programHostHasDisplay();

// Prepares the environment programs run in when it is not ready; false with the reason when that
// failed. notice, when given, gets what the user should know of a preparation that went on (the
// build tree's prepared prefix refused, and why). A preparation under way elsewhere is waited for
// (up to twenty minutes), as wait says when given.
bool prepareProgramHost(QString *failure, QString *notice = nullptr, const HostWait &wait = HostWait());

// Readies the host for the first run, in the background, once a process: prepares the
// environment programs run in when it is not ready (program with arguments, which calls
// prepareProgramHost, in a process of its own at low priority that outlives ours), and starts it
// ahead (startProgramHostAhead) at once when ahead is true, else when that is asked for later;
// either the moment it is ready (the preparation's end), never after a run has begun. Nothing on
// Windows.
void readyProgramHost(const QString &program, const QStringList &arguments, bool ahead);

// Starts the host's programs' environment ahead of the first run, in the background at low
// priority, so that the first run pays for its build and its program only: at once when it is
// ready, else the moment the preparation readyProgramHost started ends. Under Wine: its server
// (kept as a run keeps it) and a first program in the prefix, which starts Wine's services there.
// Once a process, and not once a run has begun (programLaunch); a run that comes while it is under
// way shares what it starts (the run waits for its server, and Wine starts its services once per
// server) rather than start them a second time beside it. Nothing on Windows.
void startProgramHostAhead();

// Programs run as on a Chinese Windows, whose ANSI and OEM code pages are 936 (GBK): INI files,
// the "ANSI" conversions and files without a byte-order mark are in that page. Wine takes both
// pages from the character type of the Unix locale, so the environment of a program (and of every
// other Wine process of its prefix) gets zh_CN.UTF-8 for it; its other categories stay. Nothing
// changes where that locale is not installed (scripts/install-deps.sh makes it), nor on Windows.
void addProgramLocale(QProcessEnvironment *environment);
