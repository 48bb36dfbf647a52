// A tab switch in a large project: FILES source files (300 by default) of about 60 lines each,
// two of them open in editor tabs. After the first scan, each switch between the two tabs is
// timed from the click until the newly current editor holds its component names and the
// project's functions and globals (the queued scan has run). Prints the first scan and the
// median and slowest of SWITCHES switches (40 by default).
// QT_QPA_PLATFORM=offscreen build/bench/names_bench [FILES] [SWITCHES]
#include "CodeEditor.h"
#include "MainWindow.h"
#include "ProjectManager.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSettings>
#include <QTabWidget>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

void write(const QString &path, const QString &text)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(text.toUtf8());
}

QString sourceText(int number)
{
    QString text = QStringLiteral("// 第 %1 个文件\n变量 计数%1 = 0\n文本 名字%1 = \"甲\"\n").arg(number);
    for (int f = 0; f < 5; ++f) {
        text += QStringLiteral("函数 求和%1_%2(整数 a, 整数 b)\n{\n    整数 x = a + b\n    如果 (x > 10) {\n"
                               "        输出(\"大\")\n    }\n    返回 x\n}\n\n")
                    .arg(number)
                    .arg(f);
    }
    text += QStringLiteral("函数 按钮%1.单击()\n{\n    输出(\"单击\")\n}\n").arg(number);
    return text;
}

// Switches to tab index and runs the event loop until the editor there holds the project's
// functions again (they are emptied first); returns the time that took.
double timedSwitch(QApplication &app, QTabWidget *tabs, int index)
{
    auto *editor = qobject_cast<CodeEditor *>(tabs->widget(index));
    editor->setProjectFunctions({});
    QElapsedTimer timer;
    timer.start();
    tabs->setCurrentIndex(index);
    while (editor->projectFunctions().isEmpty() && timer.elapsed() < 10000)
        app.processEvents();
    return timer.nsecsElapsed() / 1e6;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const int files = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 300;
    const int switches = argc > 2 ? QString::fromLocal8Bit(argv[2]).toInt() : 40;
    QTemporaryDir settings;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
    QTemporaryDir folder;
    const QString root = folder.path();

    QStringList sources;
    for (int i = 1; i <= files; ++i) {
        const QString entry = QStringLiteral("source/文件%1.nc").arg(i);
        write(root + QLatin1Char('/') + entry, sourceText(i));
        sources.append(QStringLiteral("\"%1\"").arg(entry));
    }
    write(root + QStringLiteral("/ui/主窗口.nui"),
          QStringLiteral("{\"components\":[{\"id\":\"主窗口\",\"type\":0},{\"id\":\"按钮1\",\"type\":1}]}"));
    const QString project = root + QStringLiteral("/大.nqproj");
    write(project, QStringLiteral("{\"name\":\"大\",\"sourceFiles\":[%1],\"windowFiles\":[\"ui/主窗口.nui\"],"
                                  "\"mainWindowFile\":\"ui/主窗口.nui\"}")
                       .arg(sources.join(QLatin1Char(','))));

    MainWindow window;
    window.resize(1400, 900);
    window.show();
    window.showWorkArea();
    if (!window.projectManager()->openProject(project)) {
        std::fprintf(stderr, "the project did not open\n");
        return 1;
    }
    window.openFileByPath(root + QStringLiteral("/source/文件1.nc"));
    window.openFileByPath(root + QStringLiteral("/source/文件2.nc"));
    QTabWidget *tabs = window.editorTabs();
    const int first = tabs->count() - 2;
    auto *editor = first >= 0 ? qobject_cast<CodeEditor *>(tabs->widget(first)) : nullptr;

    // The scan that reads every file; the switches after it find them cached.
    const double firstScan = timedSwitch(app, tabs, first);
    // Five functions in each file but the current one.
    if (!editor || editor->projectFunctions().size() != (files - 1) * 5) {
        std::fprintf(stderr, "the names were not pushed\n");
        return 1;
    }
    std::vector<double> times;
    for (int i = 0; i < switches; ++i)
        times.push_back(timedSwitch(app, tabs, i % 2 == 0 ? first + 1 : first));
    std::sort(times.begin(), times.end());
    std::printf("source files: %d, functions pushed: %lld, globals pushed: %lld\n", files,
                static_cast<long long>(editor->projectFunctions().size()),
                static_cast<long long>(editor->projectGlobals().size()));
    std::printf("first scan (switch): %.1f ms\nswitch after it: median %.1f ms, slowest %.1f ms (%d switches)\n",
                firstScan, times[times.size() / 2], times.back(), switches);
    return 0;
}
