// Types queries into the panel's search box one character at a time and reports how long each
// keystroke takes until the tree is filtered (and, with a window shown, laid out).

#include "BuiltinCommandCatalogue.h"
#include "CommandLibrary.h"
#include "StdlibLoader.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTextStream>
#include <QTreeWidget>
#include <QtDebug>

// Measures the panel's search as a user would feel it: it builds and shows the panel, then feeds
// growing prefixes of fixed queries to the search box, timing each change together with the events
// it causes. Times are gathered in nanoseconds and printed as milliseconds, ending with the mean
// and the worst.
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QElapsedTimer build;
    build.start();
    StdlibLoader loader;
    CommandLibrary panel(loader, BuiltinCommandCatalogue::fromFile(BuiltinCommandCatalogue::shippedPath()));
    panel.resize(320, 800);
    panel.show();
    app.processEvents();
    QTextStream out(stdout);
    out << "build and show: " << build.elapsed() << " ms\n";

    int leaves = 0;
    // NoChildren selects items without children, so an empty branch would count as well.
    for (QTreeWidgetItemIterator it(panel.findChild<QTreeWidget *>(), QTreeWidgetItemIterator::NoChildren); *it; ++it)
        ++leaves;
    out << "command items: " << leaves << "\n";

    auto *search = panel.findChild<QLineEdit *>();
    const QStringList queries{QStringLiteral("dkwj"), QStringLiteral("文本长度"), QStringLiteral("http"),
                              QStringLiteral("取窗口"), QStringLiteral("xyzq")};
    qint64 worst = 0;
    qint64 total = 0;
    int keystrokes = 0;
    for (const QString &query : queries) {
        // "dkwj" is timed as d, dk, dkw and dkwj.
        for (int length = 1; length <= query.size(); ++length) {
            QElapsedTimer timer;
            timer.start();
            search->setText(query.left(length));
            // Inside the timed span, so that layout and painting posted by the filter count too;
            // the printing comes after the clock is read.
            app.processEvents();
            const qint64 ns = timer.nsecsElapsed();
            out << "  \"" << query.left(length) << "\": " << ns / 1000000.0 << " ms\n";
            worst = qMax(worst, ns);
            total += ns;
            ++keystrokes;
        }
        // Clearing brings back the unfiltered tree and counts as a keystroke: 19 prefixes and 5
        // clears make 24.
        QElapsedTimer timer;
        timer.start();
        search->clear();
        app.processEvents();
        const qint64 ns = timer.nsecsElapsed();
        out << "  cleared: " << ns / 1000000.0 << " ms\n";
        worst = qMax(worst, ns);
        total += ns;
        ++keystrokes;
    }
    out << "keystrokes: " << keystrokes << ", mean " << total / keystrokes / 1000000.0 << " ms, worst "
        << worst / 1000000.0 << " ms\n";
    return 0;
}
