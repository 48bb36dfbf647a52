// A chatty program's output reaching the window: LINES lines (100,000 by default) emitted on the
// compile thread as the Compiler emits a program's output (one signal per piece read from the
// program, PER lines each, 300 by default: about 4 KiB, a pipe read; 1 is the worst case), while
// the GUI thread is watched for stalls. Prints the time until the last line is shown and the
// longest gap between two turns of the GUI event loop.
// QT_QPA_PLATFORM=offscreen build/bench/output_bench [LINES] [PER]
#include "Compiler.h"
#include "MainWindow.h"
#include "OutputPanel.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QSettings>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTimer>

#include <cstdio>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const int lines = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 100000;
    const int perPiece = qMax(1, argc > 2 ? QString::fromLocal8Bit(argv[2]).toInt() : 300);
    QTemporaryDir settings;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
    MainWindow window;
    window.resize(1400, 900);
    window.show();
    window.showWorkArea();
    QPlainTextEdit *output = window.outputPanel()->compileOutput();
    const QString last = QStringLiteral("第 %1 行").arg(lines);

    // The longest time between two turns of the GUI thread's event loop.
    QElapsedTimer turn;
    qint64 longestGap = 0;
    QTimer watch;
    watch.setInterval(1);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (turn.isValid())
            longestGap = qMax(longestGap, turn.elapsed());
        turn.restart();
    });

    QElapsedTimer total;
    QTimer check;
    check.setInterval(5);
    QObject::connect(&check, &QTimer::timeout, [&] {
        if (output->document()->lastBlock().previous().text() == last) {
            std::printf("lines: %d in pieces of %d\nshown after: %lld ms\nlongest GUI stall: %lld ms\nblocks kept: %d\n", lines, perPiece,
                        static_cast<long long>(total.elapsed()), static_cast<long long>(longestGap),
                        output->document()->blockCount());
            app.quit();
        }
    });

    QTimer::singleShot(200, [&] {
        total.start();
        watch.start();
        check.start();
        // Emitted on the compile thread, as the running program's output is.
        QMetaObject::invokeMethod(window.compiler(), [compiler = window.compiler(), lines, perPiece] {
            QString piece;
            for (int line = 1; line <= lines; ++line) {
                piece += QStringLiteral("第 %1 行\n").arg(line);
                if (line % perPiece == 0 || line == lines) {
                    emit compiler->debugOutput(piece);
                    piece.clear();
                }
            }
        });
    });
    return app.exec();
}
