// The requests of the file-manager, console and open-with services: paths travel as arguments or
// working folders, never inside a command text.
#include "DesktopShell.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

// Checks the requests DesktopShell returns, field by field; the slots compare them and never carry
// them out. The console slot replaces PATH for the whole process and does not put it back, so
// later slots run with it changed.
class TestDesktopShell : public QObject
{
    Q_OBJECT

private slots:
    void consoleStartsInTheFolder()
    {
        QTemporaryDir bin;
        const QString terminal = bin.filePath(QStringLiteral("x-terminal-emulator"));
        QFile file(terminal);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("#!/bin/sh\n");
        file.close();
        // The lookup needs a file it may execute; the script itself is not run here.
        QVERIFY(file.setPermissions(QFile::ReadOwner | QFile::ExeOwner));
        qputenv("PATH", QFile::encodeName(bin.path()));

        QTemporaryDir root;
        // The space, &, | and % would each mean something to a shell or command interpreter, so
        // the folder must come back unchanged as the working folder, with no arguments.
        const QString folder = root.filePath(QStringLiteral("a & b | 100%"));
        QVERIFY(QDir().mkpath(folder));
        const DesktopShell::Request request = DesktopShell::openConsoleIn(folder);
        QCOMPARE(request.kind, DesktopShell::Request::Kind::StartProgram);
        QCOMPARE(request.program, terminal);
        QVERIFY(request.arguments.isEmpty());
        QCOMPARE(request.workingDirectory, folder);

        // No terminal at all: nothing to start.
        qputenv("PATH", "/nonexistent");
        qputenv("TERMINAL", "");
        QCOMPARE(DesktopShell::openConsoleIn(folder).kind, DesktopShell::Request::Kind::None);
    }

    void revealOpensTheFolder()
    {
        QTemporaryDir root;
        const QString file = root.filePath(QStringLiteral("x.nc"));
        // The temporary QFile closes at the end of the statement and leaves an empty x.nc.
        QFile(file).open(QIODevice::WriteOnly);
        const DesktopShell::Request forFile = DesktopShell::revealInFileManager(file);
        QCOMPARE(forFile.kind, DesktopShell::Request::Kind::OpenLocalPath);
        QCOMPARE(forFile.path, root.path());
        // A folder is opened itself, not its parent.
        QCOMPARE(DesktopShell::revealInFileManager(root.path()).path, root.path());
        QCOMPARE(DesktopShell::openWithSystem(file).path, file);
    }
};

QTEST_APPLESS_MAIN(TestDesktopShell)
#include "tst_desktopshell.moc"
