// The members of designed windows and controls that no translation serves. The command list
// documents them; a program that uses them would fail in the C++ compiler with a message the user
// cannot act on, so the checks refuse the use at its line.
#include "SemanticChecker.h"

namespace {

using Node = Parser::ASTNode;

enum MemberUse : unsigned { Read = 1, Write = 2, Call = 4, AnyUse = Read | Write | Call };

struct RefusedMember
{
    const char *kind;     // the type word of the component kind
    const char *members;  // blank-separated
    unsigned uses;
};

// What the generated program has no runtime for: minimum and maximum window sizes (no size
// limits in the window procedure), the drawing modes of a background by number, the tab bar's
// own look (owner-drawn tabs and movable, closable tabs are no part of the tab control), a
// label's background picture and gradient presets by number, the frame style of a text box, the
// syntax colouring of a virtual text box by language name, and reading back what the controls do
// not keep (a window's icon and background picture, whether a cue banner shows while focused,
// whether line numbers show, the smallest tab width).
const RefusedMember kRefused[] = {
    {"窗口", "最小宽度 最小高度 最大宽度 最大高度 背景显示", AnyUse},
    {"窗口", "图标 背景图片", Read},
    {"标签", "背景图片 渐变预设", AnyUse},
    {"文本框", "边框样式", AnyUse},
    {"文本框", "横幅始终显示", Read},
    {"超级文本框", "语法高亮", AnyUse},
    {"超级文本框", "显示行号", Read},
    {"下拉框", "可编辑", Write},
    {"选项卡", "标签位置 标签可关闭 标签可移动 标签形状 文档模式 标签栏自动隐藏 标签背景色 选中标签背景色 "
               "标签文字颜色 选中标签文字颜色 标签栏高度 标签最大宽度",
     AnyUse},
    {"选项卡", "标签最小宽度", Read},
};

unsigned refusedUses(const QString &kind, const QString &member)
{
    unsigned uses = 0;
    for (const RefusedMember &row : kRefused) {
        if (kind == QString::fromUtf8(row.kind)
            && QString::fromUtf8(row.members).split(QLatin1Char(' '), Qt::SkipEmptyParts).contains(member))
            uses |= row.uses;
    }
    return uses;
}

} // namespace

void SemanticChecker::checkComponentMember(const Node *member, const Node *parent)
{
    const Node *object = member->children.isEmpty() ? nullptr : member->children.first();
    if (!object || object->type != Parser::Identifier)
        return;
    const QString kind = m_run.componentTypeWords.value(object->value);
    if (kind.isEmpty())
        return;
    const QString name = member->value.trimmed().normalized(QString::NormalizationForm_KC);
    const bool first = parent && !parent->children.isEmpty() && parent->children.first() == member;
    const MemberUse use = first && parent->type == Parser::Call     ? Call
                          : first && parent->type == Parser::Assign ? Write
                                                                    : Read;
    const unsigned refused = refusedUses(kind, name);
    const int line = lineOf(member);
    if (refused == AnyUse) {
        m_run.callErrors.add(lineMessage(line, QStringLiteral("第 %1 行：组件「%2」不支持成员「%3」。"), {kind, name}));
        return;
    }
    // A property the list documents without an assignment form can only be read.
    bool readOnly = false;
    if (use == Write) {
        const ResolvedCommand command = resolvedCommand(kind + QLatin1Char('.') + name);
        readOnly = !command.record.name.isEmpty() && !command.record.syntax.contains(QLatin1Char('='))
                   && !command.record.syntax.contains(QLatin1Char('('));
    }
    if ((refused & Write && use == Write) || readOnly)
        m_run.callErrors.add(
            lineMessage(line, QStringLiteral("第 %1 行：组件「%2」的成员「%3」只能读取，不能赋值。"), {kind, name}));
    else if (refused & Read && use == Read)
        m_run.callErrors.add(
            lineMessage(line, QStringLiteral("第 %1 行：组件「%2」的成员「%3」只能赋值，不能读取。"), {kind, name}));
}
