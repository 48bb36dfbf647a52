// Measures the completion popup's query on the full command data: completion_bench [ROUNDS]
// (default 20). For each one-letter prefix a to z, getCompletions runs ROUNDS times in the
// general context; the report gives the median per letter and the slowest median. The goal
// is under 5 ms, one keystroke's budget.
#include "AutoCompleter.h"
#include "BuiltinCommandCatalogue.h"
#include "StdlibLoader.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? qMax(1, QByteArray(argv[1]).toInt()) : 20;

    StdlibLoader library;
    library.ensureLoaded();
    const BuiltinCommandCatalogue commands =
        BuiltinCommandCatalogue::fromFile(BuiltinCommandCatalogue::shippedPath());
    if (!commands.isRead()) {
        std::fprintf(stderr, "cannot read the built-in command list: %s\n",
                     qUtf8Printable(commands.errorString()));
        return 1;
    }

    QElapsedTimer setUp;
    setUp.start();
    AutoCompleter completer;
    completer.initialize(library, commands);
    completer.rebuildInitialsCache();
    std::printf("set-up   %7.2f ms  (%d commands, %d constants, %d library modules)\n",
                double(setUp.nsecsElapsed()) / 1e6, int(completer.commandNames().size()),
                int(completer.constantNames().size()), int(library.modules().size()));

    double slowest = 0;
    for (char letter = 'a'; letter <= 'z'; ++letter) {
        const QString prefix(QLatin1Char{letter});
        std::vector<double> times;
        int rows = 0;
        for (int round = 0; round < rounds; ++round) {
            QElapsedTimer timer;
            timer.start();
            rows = int(completer.getCompletions(prefix, prefix).size());
            times.push_back(double(timer.nsecsElapsed()) / 1e6);
        }
        std::nth_element(times.begin(), times.begin() + long(times.size() / 2), times.end());
        const double median = times[times.size() / 2];
        slowest = std::max(slowest, median);
        std::printf("prefix %c %7.3f ms  %5d rows\n", letter, median, rows);
    }
    std::printf("slowest  %7.3f ms  (goal: under 5 ms, %s)\n", slowest, slowest < 5.0 ? "met" : "missed");
    return 0;
}
