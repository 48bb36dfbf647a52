// A process asked by the system to end (SIGTERM, SIGINT, SIGHUP) leaves its event loop, ends the
// processes it started as its own closing does, and then ends by that signal, as its parent
// expects. The process under test is this program started again as a child that starts a
// sleeper of its own.

#include "ProcessLifetime.h"

#include <QProcess>
#include <QtTest>

#include <cstdio>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace {

const char childArgument[] = "--child-with-sleeper";

} // namespace

class TestProcessLifetime : public QObject
{
    Q_OBJECT

private slots:
    void endRequestsEndTheChildrenFirst_data()
    {
        QTest::addColumn<int>("signal");
        QTest::newRow("SIGTERM") << int(SIGTERM);
        QTest::newRow("SIGINT") << int(SIGINT);
        QTest::newRow("SIGHUP") << int(SIGHUP);
    }

    void endRequestsEndTheChildrenFirst()
    {
        QFETCH(int, signal);
        int output[2];
        QCOMPARE(::pipe(output), 0);
        const pid_t child = ::fork();
        QVERIFY(child >= 0);
        if (child == 0) {
            ::dup2(output[1], STDOUT_FILENO);
            ::execl(QFile::encodeName(QCoreApplication::applicationFilePath()).constData(), "tst_processlifetime", childArgument,
                    static_cast<char *>(nullptr));
            ::_exit(127);
        }
        ::close(output[1]);
        // The child names its sleeper once its loop runs.
        QByteArray said;
        char byte = 0;
        while (!said.endsWith('\n') && ::read(output[0], &byte, 1) == 1)
            said.append(byte);
        ::close(output[0]);
        const pid_t sleeper = pid_t(said.trimmed().toInt());
        QVERIFY2(sleeper > 0 && ::kill(sleeper, 0) == 0, said.constData());
        QCOMPARE(::kill(child, signal), 0);
        int status = 0;
        QCOMPARE(::waitpid(child, &status, 0), child);
        QVERIFY2(WIFSIGNALED(status) && WTERMSIG(status) == signal, qPrintable(QString::number(status)));
        // Reaped by the child before it ended: nothing of that id is left.
        QVERIFY(::kill(sleeper, 0) != 0);
    }
};

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    if (argc == 2 && qstrcmp(argv[1], childArgument) == 0) {
        ProcessLifetime::quitOnEndRequests(ProcessLifetime::Interrupt | ProcessLifetime::Terminate | ProcessLifetime::HangUp);
        auto *sleeper = new QProcess(&application);
        sleeper->start(QStringLiteral("sleep"), {QStringLiteral("600")});
        if (!sleeper->waitForStarted())
            return 2;
        QTimer::singleShot(0, &application, [sleeper] {
            std::printf("%lld\n", static_cast<long long>(sleeper->processId()));
            std::fflush(stdout);
        });
        application.exec();
        // Ended as the environment's closing ends its run: the process object goes, and kills.
        delete sleeper;
        ProcessLifetime::endAsRequested();
        return 0;
    }
    TestProcessLifetime test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_processlifetime.moc"
