#pragma once

// A program whose checks find problems that the error list relates to each other by their words,
// and the lines each problem's row relates. The tests feed the checks' own messages to the list,
// so a check whose wording the list no longer follows breaks them.

#include <QList>
#include <QString>
#include <QTest>
#include <QTreeWidget>

namespace RelatedProblems {

// Line numbers matter: the table below names them.
inline QString program()
{
    return QStringLiteral("整数 总数 = 1\n"                // 1: a global declared twice
                          "整数 总数 = 2\n"                // 2
                          "函数 计算() 整数 {\n"           // 3: returns two kinds, neither an integer
                          "    如果 (真) {\n"
                          "        返回 \"文本\"\n"        // 5
                          "    }\n"
                          "    返回 真\n"                  // 7
                          "}\n"
                          "函数 计算二() 整数 {\n"         // 9: another function, the same problem
                          "    返回 \"二\"\n"              // 10
                          "}\n"
                          "函数 甲函数() {\n"
                          "    整数 乙 = 1\n"              // 13: a local declared twice
                          "    整数 乙 = 2\n"              // 14
                          "    整数 乙乙 = 3\n"            // 15: a longer name that holds the first
                          "    整数 乙乙 = 4\n"            // 16
                          "    整数 总数 = 5\n"            // 17: the global declared again inside
                          "}\n");
}

// The row of each case is the first error row of the file at `line`; `related` the lines of the
// rows the list relates to it, in row order.
struct Case
{
    const char *name;
    int line;
    QList<int> related;
};

inline QList<Case> cases()
{
    return {
        // "全局变量 总数 重复定义" holds "变量 总数 重复定义".
        {"global declared twice", 1, {1, 2}},
        {"local declared twice", 13, {13, 14}},
        {"local whose name holds another's", 15, {15, 16}},
        // "…在函数体外已定义，不能在函数体内重复定义" names no "变量 NAME 重复定义": its own row only.
        {"global declared inside a function", 17, {17}},
        // Every return of 计算 is reported at its line and at the function's; 计算二's are not related.
        {"two kinds returned against the declared type", 7, {5, 3, 7, 3}},
    };
}

inline void addCases()
{
    QTest::addColumn<int>("line");
    QTest::addColumn<QList<int>>("related");
    for (const Case &c : cases())
        QTest::newRow(c.name) << c.line << c.related;
}

// The first error row of file at line; null when there is none.
inline QTreeWidgetItem *errorRow(const QTreeWidget *list, const QString &file, int line)
{
    for (int row = 0; row < list->topLevelItemCount(); ++row) {
        QTreeWidgetItem *item = list->topLevelItem(row);
        if (item->text(0) == QStringLiteral("错误") && item->text(1) == file && item->text(2).toInt() == line)
            return item;
    }
    return nullptr;
}

} // namespace RelatedProblems
