// The self-drawn designer on its own, wired as the main window wires it:
// nqwin_designer [FILE.nqwin] [--shot OUT.png] [--select ID]. With --shot it lays out a sample
// window when no file is given, selects the item ID (else the first label) so the panel shows its
// rows, saves a picture of the whole designer and exits; without it the designer stays open.
#include "NqwinDesigner.h"

#include <QApplication>
#include <QPalette>
#include <QTimer>

#include <cstdio>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // The dark look of the environment's own window.
    QApplication::setStyle(QStringLiteral("Fusion"));
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(37, 37, 38));
    dark.setColor(QPalette::WindowText, QColor(204, 204, 204));
    dark.setColor(QPalette::Base, QColor(30, 30, 30));
    dark.setColor(QPalette::AlternateBase, QColor(45, 45, 48));
    dark.setColor(QPalette::Text, QColor(220, 220, 220));
    dark.setColor(QPalette::Button, QColor(51, 51, 55));
    dark.setColor(QPalette::ButtonText, QColor(220, 220, 220));
    dark.setColor(QPalette::Highlight, QColor(9, 71, 113));
    dark.setColor(QPalette::HighlightedText, Qt::white);
    dark.setColor(QPalette::PlaceholderText, QColor(120, 120, 120));
    QApplication::setPalette(dark);
    QString file;
    QString shot;
    QString selected;
    const QStringList arguments = app.arguments().mid(1);
    for (int i = 0; i < arguments.size(); ++i) {
        if (arguments.at(i) == QLatin1String("--shot") && i + 1 < arguments.size())
            shot = arguments.at(++i);
        else if (arguments.at(i) == QLatin1String("--select") && i + 1 < arguments.size())
            selected = arguments.at(++i);
        else
            file = arguments.at(i);
    }

    NqwinDesigner designer;
    designer.resize(1500, 900);
    if (!file.isEmpty() && !designer.canvas->loadFromFile(file)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(file));
        return 2;
    }
    designer.show();
    if (shot.isEmpty())
        return app.exec();

    NQWinDesignCanvas *canvas = designer.canvas;
    NQWinComponentWidget *focus = nullptr;
    if (file.isEmpty()) {
        const struct
        {
            int kind;
            QPointF at;
            const char *text;
        } sample[] = {
            {NQWin::Label, {30, 60}, "用户名"},     {NQWin::TextBox, {120, 58}, nullptr},
            {NQWin::Label, {30, 110}, "密码"},      {NQWin::TextBox, {120, 108}, nullptr},
            {NQWin::CheckBox, {120, 160}, "记住我"}, {NQWin::RadioButton, {260, 160}, "管理员"},
            {NQWin::TextArea, {30, 210}, nullptr},   {NQWin::Button, {120, 320}, "登录"},
        };
        for (const auto &entry : sample) {
            NQWinComponentWidget *item = canvas->addComponent(entry.kind, entry.at, true);
            if (entry.text)
                item->setComponentProperty(QStringLiteral("text"), QString::fromUtf8(entry.text));
            if (!focus && entry.kind == NQWin::Label)
                focus = item;
        }
    }
    for (NQWinComponentWidget *item : canvas->components()) {
        if (!selected.isEmpty() && item->id() == selected)
            focus = item;
    }
    if (!focus && canvas->components().size() > 1)
        focus = canvas->components().at(1);
    canvas->selectComponent(focus ? focus : canvas->windowItem(), false);
    canvas->centerOn(canvas->windowItem()->sceneBoundingRect().center());
    QTimer::singleShot(0, &app, [&] {
        const bool saved = designer.grab().save(shot);
        std::printf("%s\n", qPrintable(shot));
        app.exit(saved ? 0 : 1);
    });
    return app.exec();
}
