// Measures the code editor offscreen on a generated file: editor_bench [LINES] (default 20000).
// Reports opening the file, one full colouring, Enter with the live diagnostics, keystroke times (p50 and p95 over 200 keys typed
// in the middle of the file), the completion popup for a one-letter word, the popup opened and
// filtered at 2,000 rows, Find All over 10,000 hits, and normalizeAllLines. The goals are a keystroke p95 and a popup within one frame
// (16 ms), Enter within 50 ms and a full colouring within 1 s.
#include "BuiltinCommandCatalogue.h"
#include "CodeEditor.h"
#include "FindReplaceDialog.h"
#include "StdlibLoader.h"
#include "SyntaxHighlighter.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTextBlock>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Ten lines of everyday Narvo, some of them not yet in canonical form; "计数器" occurs once in
// every two lines, so a file of 20,000 lines has 10,000 of them.
QString generate(int lines)
{
    static const char *const pattern[] = {
        "整数 计数器 = 0",
        "// 第 %1 段：计算结果",
        "如果 (a != b) {",
        "    输出(到文本(计数器),#换行符)",
        "}",
        "文本 名字%1 = \"按钮1.标题\"",
        "循环 (10, 计数器) {",
        "    按钮1.标题 = 取文本长度(\"计数器\")+%1",
        "}",
        "x=计数器 /* 注释 */",
    };
    QString text;
    for (int i = 0; i < lines; ++i) {
        QString line = QString::fromUtf8(pattern[i % 10]);
        if (line.contains(QLatin1String("%1")))
            line = line.arg(i);
        text += line;
        if (i + 1 < lines)
            text += QLatin1Char('\n');
    }
    return text;
}

double milliseconds(const QElapsedTimer &timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}

double percentile(std::vector<double> times, double fraction)
{
    std::sort(times.begin(), times.end());
    return times[std::min(times.size() - 1, size_t(fraction * double(times.size())))];
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const int lines = argc > 1 ? qMax(100, QByteArray(argv[1]).toInt()) : 20000;
    StdlibLoader library;
    library.ensureLoaded();
    const BuiltinCommandCatalogue commands =
        BuiltinCommandCatalogue::fromFile(BuiltinCommandCatalogue::shippedPath());
    const QString text = generate(lines);

    QElapsedTimer timer;
    timer.start();
    CodeEditor editor(library, commands);
    editor.resize(900, 700);
    editor.setPlainText(text);
    editor.show();
    QCoreApplication::processEvents(); // the first colouring runs here
    std::printf("open + first colouring  %8.1f ms  (%d lines)\n", milliseconds(timer), lines);

    timer.restart();
    editor.highlighter()->rehighlight();
    const double highlight = milliseconds(timer);
    std::printf("full colouring          %8.1f ms  (goal 1000 ms: %s)\n", highlight,
                highlight <= 1000 ? "met" : "missed");

    const int middle = lines / 2;
    // Return runs the live diagnostics over the whole text; the file's brackets pair, so every
    // check runs.
    std::vector<double> enters;
    int runs = 0;
    int issueCount = 0;
    QObject::connect(&editor, &CodeEditor::editorSyntaxDiagnostics, &editor,
                     [&](const QString &, const QList<NqSyntaxIssue> &issues) {
                         ++runs;
                         issueCount = issues.size();
                     });
    for (int i = 0; i < 10; ++i) {
        QTextCursor cursor(editor.document()->findBlockByNumber(middle - 40 + i * 2));
        cursor.movePosition(QTextCursor::EndOfBlock);
        editor.setTextCursor(cursor);
        QCoreApplication::processEvents();
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        timer.restart();
        QCoreApplication::sendEvent(&editor, &press);
        QCoreApplication::processEvents();
        enters.push_back(milliseconds(timer));
    }
    const double enter = percentile(enters, 0.5);
    std::printf("Enter with diagnostics  %8.1f ms  (median of %d runs; %d issues; goal 50 ms: %s)\n", enter, runs,
                issueCount,
                enter <= 50 ? "met" : "missed");

    std::vector<double> keys;
    for (int i = 0; i < 200; ++i) {
        QTextCursor cursor(editor.document()->findBlockByNumber(middle + i / 20));
        cursor.movePosition(QTextCursor::EndOfBlock);
        editor.setTextCursor(cursor);
        QCoreApplication::processEvents();
        const QString typed = i % 10 == 9 ? QStringLiteral("(") : QString(QLatin1Char('a' + i % 26));
        QKeyEvent press(QEvent::KeyPress, typed == QLatin1String("(") ? Qt::Key_ParenLeft : Qt::Key_A,
                        Qt::NoModifier, typed);
        QKeyEvent release(QEvent::KeyRelease, press.key(), Qt::NoModifier, typed);
        timer.restart();
        QCoreApplication::sendEvent(&editor, &press);
        QCoreApplication::sendEvent(&editor, &release);
        editor.viewport()->repaint();
        QCoreApplication::processEvents();
        keys.push_back(milliseconds(timer));
    }
    const double p95 = percentile(keys, 0.95);
    std::printf("keystroke p50           %8.2f ms\n", percentile(keys, 0.5));
    std::printf("keystroke p95           %8.2f ms  (goal 16 ms: %s)\n", p95, p95 <= 16 ? "met" : "missed");

    // A letter typed at the start of a fresh line opens the popup with everything it matches.
    std::vector<double> popups;
    int shown = 0;
    for (int i = 0; i < 20; ++i) {
        QTextCursor cursor(editor.document()->findBlockByNumber(middle + 30 + i));
        cursor.movePosition(QTextCursor::EndOfBlock);
        cursor.insertText(QStringLiteral("\n"));
        editor.setTextCursor(cursor);
        editor.completer()->popup()->hide();
        QCoreApplication::processEvents();
        const QString typed(QLatin1Char('a' + i % 26));
        QKeyEvent press(QEvent::KeyPress, Qt::Key_A + i % 26, Qt::NoModifier, typed);
        timer.restart();
        QCoreApplication::sendEvent(&editor, &press);
        QCoreApplication::processEvents();
        popups.push_back(milliseconds(timer));
        shown += editor.completer()->popup()->isVisible() ? 1 : 0;
    }
    const double popup = percentile(popups, 0.5);
    std::printf("popup, one letter       %8.2f ms  (median; shown %d of 20; goal 16 ms: %s)\n", popup, shown,
                popup <= 16 ? "met" : "missed");
    editor.completer()->popup()->hide();

    // A popup of 2,000 rows: a file declaring 计数0 to 计数1999. Typing 计 on a fresh line opens
    // it; typing 数 next filters it with the popup open.
    {
        QString declarations;
        for (int i = 0; i < 2000; ++i)
            declarations += QStringLiteral("整数 计数%1 = %1\n").arg(i);
        CodeEditor many(library, commands);
        many.resize(900, 700);
        many.setPlainText(declarations);
        many.show();
        QCoreApplication::processEvents();
        std::vector<double> opens;
        std::vector<double> filters;
        int rows = 0;
        for (int i = 0; i < 11; ++i) {
            QTextCursor cursor(many.document());
            cursor.movePosition(QTextCursor::End);
            cursor.insertText(QStringLiteral("\n"));
            many.setTextCursor(cursor);
            many.completer()->popup()->hide();
            QCoreApplication::processEvents();
            QKeyEvent first(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QStringLiteral("计"));
            timer.restart();
            QCoreApplication::sendEvent(&many, &first);
            QCoreApplication::processEvents();
            opens.push_back(milliseconds(timer));
            QKeyEvent second(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QStringLiteral("数"));
            timer.restart();
            QCoreApplication::sendEvent(&many, &second);
            QCoreApplication::processEvents();
            filters.push_back(milliseconds(timer));
            rows = many.completer()->completionModel()->rowCount();
            if (!many.completer()->popup()->isVisible())
                rows = 0;
        }
        const double open = percentile(opens, 0.5);
        const double filter = percentile(filters, 0.5);
        std::printf("popup open, 2,000 rows  %8.2f ms  (median; the first %.2f ms; goal 16 ms: %s)\n", open, opens.front(),
                    open <= 16 && opens.front() <= 16 ? "met" : "missed");
        std::printf("popup filter            %8.2f ms  (median; %d rows shown; goal 16 ms: %s)\n", filter, rows,
                    filter <= 16 ? "met" : "missed");
    }

    FindReplaceDialog dialog(nullptr);
    dialog.setEditor(&editor);
    dialog.m_findEdit->setText(QStringLiteral("计数器"));
    timer.restart();
    dialog.onFindAll();
    std::printf("Find All                %8.1f ms  (%d hits; %s)\n", milliseconds(timer),
                int(dialog.matchPositions().size()), qUtf8Printable(dialog.m_statusLabel->text()));
    timer.restart();
    dialog.onFindNext();
    std::printf("Find Next               %8.2f ms\n", milliseconds(timer));

    editor.clearFocus();
    const QString before = editor.toPlainText();
    timer.restart();
    editor.normalizeAllLines();
    const double normalise = milliseconds(timer);
    const QStringList oldLines = before.split(QLatin1Char('\n'));
    const QStringList newLines = editor.toPlainText().split(QLatin1Char('\n'));
    int changed = 0;
    for (int i = 0; i < qMin(oldLines.size(), newLines.size()); ++i)
        changed += oldLines.at(i) != newLines.at(i) ? 1 : 0;
    std::printf("normalizeAllLines       %8.1f ms  (%d lines rewritten)\n", normalise, changed);
    return 0;
}
