/*
 * Fills a dialog with centred labels and one button, then freezes its size. The constructor runs
 * setupUi() before it fixes the size, because sizeHint() can only account for the labels and the
 * button once they are in the layout. The button ends the dialog through accept(), and the widgets
 * are children of the dialog, which deletes them with itself.
 */
#include "AboutDialog.h"

#include <QLabel>
#include <QPushButton>
#include <QStringList>
#include <QVBoxLayout>

AboutDialog::AboutDialog(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("关于 Narvodesk"));
    setupUi();
    // 400×350, or larger where this system's fonts need more room for the fixed lines: the
    // dialog shows every line and still cannot be resized.
    setFixedSize(sizeHint().expandedTo(QSize(400, 350)));
}

void AboutDialog::setupUi()
{
    auto *layout = new QVBoxLayout(this);
    layout->setAlignment(Qt::AlignCenter);
    layout->setSpacing(10);

    const auto addCentredLabel = [this, layout](const QString &text) {
        auto *label = new QLabel(text, this);
        label->setAlignment(Qt::AlignCenter);
        layout->addWidget(label);
    };
    addCentredLabel(QStringLiteral("<h1>Narvodesk</h1>"));
    addCentredLabel(QStringLiteral("Narvo 中文编程语言集成开发环境"));
    addCentredLabel(QStringLiteral("版本 1.0.1.5"));
    layout->addSpacing(20);
    const QStringList description = {
        QStringLiteral("Narvodesk 是面向 Narvo 全中文编程语言的"),
        QStringLiteral("专业集成开发环境，帮助您用中文语法高效开发 Windows 桌面应用。"),
        QString(),
        QStringLiteral("主要功能："),
        QStringLiteral("• 可视化界面设计器 — 拖拽组件、所见即所得"),
        QStringLiteral("• Narvo 源码编译与 C++ 代码生成 — 对接 MSVC / MinGW 工具链"),
        QStringLiteral("• Win32 / 自绘 / NQ 窗口等运行时代码生成"),
        QStringLiteral("• 语法高亮、智能补全与工程化管理"),
        QStringLiteral("• 丰富的命令支持库 — 覆盖文件、网络、界面等常用场景"),
    };
    // The newlines break lines only while this text has no tags: QLabel takes tagged text, such as
    // the heading above, for rich text, where a newline is mere white space. The empty entry in
    // the list becomes a blank line.
    addCentredLabel(description.join(QLatin1Char('\n')));
    layout->addSpacing(20);
    addCentredLabel(QStringLiteral("Copyright © 2024-2026 Qorin. All rights reserved."));
    layout->addSpacing(10);

    auto *okButton = new QPushButton(QStringLiteral("确定"), this);
    okButton->setFixedWidth(100);
    connect(okButton, &QPushButton::clicked, this, &QDialog::accept);
    layout->addWidget(okButton, 0, Qt::AlignCenter);
}
