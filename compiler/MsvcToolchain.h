#pragma once

#include "ProcessRunner.h"

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

// Where the MSVC build looks on the host. Every root is a value, so a build can be pointed at a
// prepared folder tree.
struct MsvcHostRoots
{
    QString applicationFolder;   // holds the built-in "toolchain" folder
    QString programFiles;        // "C:/Program Files"
    QString programFilesX86;     // "ProgramFiles(x86)", else "C:/Program Files (x86)"

    static MsvcHostRoots fromHost();
};

// Finding an MSVC tool chain and preparing its environment.
namespace MsvcToolchain {

// The first existing environment batch file for the platform: the built-in "toolchain/setenv.bat",
// then the batch files of installed Visual Studio editions; empty when there is none.
QString findEnvScript(const QString &platform, const MsvcHostRoots &roots);
// True for the built-in tool chain's "setenv.bat" (name compared without regard to case).
bool isSetenvBat(const QString &path);
// True when folder holds the import library name (".lib" added unless it ends so).
bool libraryInFolder(const QString &name, const QString &folder);
// Existing Windows SDK "um" and MSVC "lib" folders for the platform, newest version first.
QStringList findSdkLibraryDirs(const QString &platform, const MsvcHostRoots &roots);

// The three library folders of the built-in tool chain for arch.
QStringList toolchainLibraryFolders(const QString &toolchainRoot, const QString &arch);
QStringList toolchainIncludeFolders(const QString &toolchainRoot);

// Checks that every library of a link is found in the built-in tool chain or an installed SDK;
// the extra SDK folders needed go to extraFolders. False with the message in error otherwise.
// Successful checks are remembered for the life of the process.
bool checkLibraries(const QString &toolchainRoot, const QString &arch, const QStringList &moduleLibraries,
                    const MsvcHostRoots &roots, QStringList *extraFolders, QString *error);

// Runs the Visual Studio batch file under the command interpreter followed by "set" and reads
// the environment it leaves. The wait ends early when watch asks for it.
bool loadVcvarsEnvironment(const QString &platform, const QString &script, ProcessRunner &runner,
                           const ProcessWatch &watch, QProcessEnvironment *environment, QString *error);

} // namespace MsvcToolchain
