#pragma once

#include <QList>
#include <QString>

// One scored completion candidate.
struct CompletionItem
{
    QString text;     // the candidate word as its source list holds it
    QString initials; // pinyin initials of text
    int score = 0;    // how well text matches the prefix; above 0 in every returned item
    QString category; // "属性", "事件", "关键字", "函数", "常量", "类型", "组件", "变量", "用户函数" or
                      // "代码片段"
};
