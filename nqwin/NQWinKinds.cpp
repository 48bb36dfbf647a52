/*
 * Holds the fixed facts about each kind and the lookups into them. A kind number is used directly
 * as the row index, so both tables must keep the order of the kind enumeration. The lookups pass
 * the number through one range check first; outside it, callers get the row for unknown kinds or
 * an empty list.
 */
#include "NQWinKinds.h"

#include <QFont>
#include <QStringList>

namespace {

// The row count here also sets the range isNqwinKind accepts, so a row added here needs one in
// kEvents too, or nqwinKindEvents would read past that table.
const NQWinKindInfo kKinds[] = {
    {"窗口", "创建完毕", {200, 100}, {640, 480}},
    {"按钮", "单击", {40, 24}, {100, 32}},
    {"标签", "单击", {30, 20}, {80, 24}},
    {"文本框", "文本改变", {60, 22}, {160, 28}},
    {"复选框", "值改变", {72, 20}, {120, 22}},
    {"单选框", "值改变", {72, 20}, {120, 22}},
    {"多行文本框", "文本改变", {80, 48}, {200, 80}},
};
const NQWinKindInfo kUnknownKind = {"未知", "单击", {30, 20}, {100, 32}};

// The window names its key and release events as the program's window procedure does; the
// controls use the words of their own notifications.
const char *const kEvents[][17] = {
    {"创建完毕", "关闭", "关闭询问", "尺寸改变", "大小改变", "位置改变", "按键按下", "按键释放", "鼠标按下", "鼠标释放",
     "鼠标移动", "滚轮滚动", "定时器", "获得焦点", "失去焦点", "激活", nullptr},
    {"单击", "双击", "鼠标进入", "鼠标离开", "获得焦点", "失去焦点", "鼠标按下", "鼠标弹起", "鼠标移动", "键盘按下",
     "键盘弹起", nullptr},
    {"单击", "双击", "鼠标进入", "鼠标离开", nullptr},
    {"文本改变", "内容改变", "获得焦点", "失去焦点", "鼠标按下", "鼠标弹起", "键盘按下", "键盘弹起", "回车", nullptr},
    {"单击", "值改变", nullptr},
    {"单击", "值改变", nullptr},
    {"文本改变", "内容改变", "获得焦点", "失去焦点", nullptr},
};

} // namespace

QStringList nqwinKindEvents(int kind)
{
    QStringList events;
    if (!isNqwinKind(kind))
        return events;
    // A null pointer ends each row and stops the loop, so a row of 17 has room for 16 words at
    // most.
    for (const char *const *event = kEvents[kind]; *event; ++event)
        events.append(QString::fromUtf8(*event));
    return events;
}

bool isNqwinKind(int kind)
{
    return kind >= 0 && kind < int(sizeof kKinds / sizeof kKinds[0]);
}

const NQWinKindInfo &nqwinKindInfo(int kind)
{
    return isNqwinKind(kind) ? kKinds[kind] : kUnknownKind;
}

void registerNqwinFontSubstitutes()
{
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    QFont::insertSubstitutions(QStringLiteral("Microsoft YaHei UI"),
                               {QStringLiteral("Noto Sans CJK SC"), QStringLiteral("WenQuanYi Micro Hei")});
    QFont::insertSubstitutions(QStringLiteral("Consolas"),
                               {QStringLiteral("DejaVu Sans Mono"), QStringLiteral("Noto Sans Mono CJK SC")});
}
