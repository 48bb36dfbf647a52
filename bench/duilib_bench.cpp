// Measures the DuiLib designer offscreen on a generated skin: duilib_bench [ELEMENTS] (default
// 500). Reports the median of loading the file, saving it, and one step of a root resize (the
// root grows by a pixel, the whole tree is laid out again and the canvas repaints). The goals are
// a load within 200 ms, a save within 50 ms and a resize step within one frame (16 ms).
#include "DuilibComponentWidget.h"
#include "DuilibDesignCanvas.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// A window with a title bar and rows of controls, nested like a real skin, of about `count`
// elements.
QByteArray generate(int count)
{
    static const char *const controls[] = {
        "<Button name=\"b%1\" text=\"按钮 %1\" buttonstyle=\"primary\" width=\"80\" />",
        "<Label text=\"标签 %1\" textcolor=\"#FFCCCCCC\" />",
        "<Edit name=\"e%1\" bkcolor=\"#FF2A2A2E\" />",
        "<Progress value=\"%1\" />",
        "<CheckBox text=\"选项 %1\" width=\"100\" />",
        "<Control name=\"gap%1\" />",
    };
    QString text = QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Window size=\"960,640\" caption=\"0,0,0,36\">\n"
                                  "<VerticalLayout bkcolor=\"#FF2D2D30\">\n"
                                  "<HorizontalLayout height=\"38\"><Label text=\"基准\" /><Control />"
                                  "<Button name=\"minbtn\" /><Button name=\"closebtn\" /></HorizontalLayout>\n"
                                  "<VerticalLayout inset=\"8,8,8,8\">\n");
    int elements = 8;
    int row = 0;
    while (elements < count) {
        text += QStringLiteral("<HorizontalLayout height=\"24\">");
        ++elements;
        for (int i = 0; i < 9 && elements < count; ++i, ++elements)
            text += QString::fromUtf8(controls[(row + i) % 6]).arg(elements);
        text += QStringLiteral("</HorizontalLayout>\n");
        ++row;
    }
    text += QStringLiteral("</VerticalLayout>\n</VerticalLayout>\n</Window>\n");
    return text.toUtf8();
}

double milliseconds(const QElapsedTimer &timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}

double median(std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const int count = argc > 1 ? qMax(20, atoi(argv[1])) : 500;
    QTemporaryDir dir;
    const QString skin = dir.filePath(QStringLiteral("skin.xml"));
    QFile file(skin);
    if (!file.open(QIODevice::WriteOnly) || file.write(generate(count)) < 0)
        return 2;
    file.close();

    DuilibDesignCanvas canvas;
    canvas.resize(1100, 760);
    canvas.show();
    QApplication::processEvents();

    std::vector<double> loads, saves, steps;
    for (int run = 0; run < 15; ++run) {
        QElapsedTimer timer;
        timer.start();
        if (!canvas.loadFromFile(skin))
            return 1;
        loads.push_back(milliseconds(timer));
        timer.start();
        if (!canvas.saveToFile(dir.filePath(QStringLiteral("saved.xml"))))
            return 1;
        saves.push_back(milliseconds(timer));
    }
    DuilibComponentWidget *root = canvas.rootElement();
    for (int step = 0; step < 60; ++step) {
        QElapsedTimer timer;
        timer.start();
        root->resize(root->size() + QSizeF(1, 1));
        canvas.syncRootSize(root);
        canvas.viewport()->repaint();
        steps.push_back(milliseconds(timer));
    }
    std::printf("elements: %d\n", canvas.elements().size());
    std::printf("load:        %8.2f ms (goal 200)\n", median(loads));
    std::printf("save:        %8.2f ms (goal 50)\n", median(saves));
    std::printf("resize step: %8.2f ms (goal 16)\n", median(steps));
    return 0;
}
