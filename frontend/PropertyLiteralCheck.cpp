// A literal of the wrong kind assigned to a component property (a number to a caption, a text to
// a width, a number to a visibility switch).
#include "SemanticChecker.h"

namespace {

// Sorts property names by the kind of literal they accept. No name stands in two sets, so the
// order in which propertyValueKinds() tries them does not matter; a name added to two of them
// would be judged by the first one tried.
struct PropertyKindTable
{
    QSet<QString> text;
    QSet<QString> number;
    QSet<QString> logical;
};

const PropertyKindTable &propertyKindTable()
{
    // Built once, on the first call, and shared by later ones. The three brace groups fill the
    // fields by position (text, number, logical), so they must stay in the order of the struct.
    // Lookups are case-sensitive, which is why X and x are both listed.
    static const PropertyKindTable table{
        {QStringLiteral("标题"), QStringLiteral("文本"), QStringLiteral("内容"), QStringLiteral("提示文本"),
         QStringLiteral("占位文本"), QStringLiteral("提示横幅"), QStringLiteral("字体名称"), QStringLiteral("密码字符"),
         QStringLiteral("注释文本"), QStringLiteral("备解"), QStringLiteral("选中文本")},
        {QStringLiteral("左边"), QStringLiteral("顶边"), QStringLiteral("宽度"), QStringLiteral("高度"),
         QStringLiteral("字体大小"), QStringLiteral("最大长度"), QStringLiteral("Tab顺序"), QStringLiteral("透明度"),
         QStringLiteral("最小宽度"), QStringLiteral("最小高度"), QStringLiteral("最大宽度"), QStringLiteral("最大高度"),
         QStringLiteral("选中索引"), QStringLiteral("选中项索引"), QStringLiteral("当前索引"), QStringLiteral("值"),
         QStringLiteral("最小值"), QStringLiteral("最大值"), QStringLiteral("步长"), QStringLiteral("页步长"),
         QStringLiteral("单行步长"), QStringLiteral("刻度间隔"), QStringLiteral("当前标签"), QStringLiteral("X"),
         QStringLiteral("Y"), QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("left"), QStringLiteral("top"),
         QStringLiteral("width"), QStringLiteral("height")},
        {QStringLiteral("可见"), QStringLiteral("启用"), QStringLiteral("粗体"), QStringLiteral("斜体"),
         QStringLiteral("只读"), QStringLiteral("密码模式"), QStringLiteral("默认按钮"), QStringLiteral("取消按钮"),
         QStringLiteral("扁平样式"), QStringLiteral("自动换行"), QStringLiteral("自动大小"), QStringLiteral("横幅始终显示"),
         QStringLiteral("三态")}};
    return table;
}

} // namespace

// Returns 1 for text, 2 for number, 3 for logical and 0 for a name in none of the sets. The switch
// in checkPropertyAssignmentLiteral() relies on these same numbers.
int SemanticChecker::propertyValueKinds(const QString &name)
{
    const PropertyKindTable &table = propertyKindTable();
    if (table.text.contains(name))
        return 1;
    if (table.number.contains(name))
        return 2;
    if (table.logical.contains(name))
        return 3;
    return 0;
}

QString SemanticChecker::dottedMemberName(const Node *node)
{
    // Member chains nest to the left (a.b.c is Member c over Member b over a): walk down the chain.
    QStringList parts;
    while (node && node->type == Parser::Member && !node->children.isEmpty()) {
        parts.prepend(node->value);
        node = node->children.first();
    }
    // Here node is the leftmost part, or null. A null argument gives a null string; a chain whose
    // innermost object is null keeps an empty first part, so Member c over nothing becomes ".c".
    if (node)
        parts.prepend(node->value);
    else if (parts.isEmpty())
        return QString();
    else
        parts.prepend(QString());
    return parts.join(QLatin1Char('.'));
}

// Judges only a literal assigned directly to a member; for other targets and values, and for
// properties of unknown kind, it returns a default Diagnostic, which stands for nothing to report.
Diagnostic SemanticChecker::checkPropertyAssignmentLiteral(int line, const Node *target, const Node *value)
{
    if (!target || !value || target->type != Parser::Member || value->type != Parser::Literal)
        return Diagnostic();
    if (value->attribute(NodeAttribute::isEmpty) == NodeAttribute::trueValue)
        return Diagnostic();
    const QString literal = value->attribute(NodeAttribute::literalType);
    if (literal == QLatin1String("empty"))
        return Diagnostic();
    // Only the lookup uses the NFKC form, so a full-width Ｘ is found as X. The message still shows
    // the name as written, since dottedMemberName() reads the raw node values.
    const int kind = propertyValueKinds(target->value.normalized(QString::NormalizationForm_KC).trimmed());
    if (kind == 0)
        return Diagnostic();

    const QString full = dottedMemberName(target);
    const bool number = literal == QLatin1String("int") || literal == QLatin1String("double");
    const bool text = literal == QLatin1String("string");
    const bool logical = literal == QLatin1String("bool");
    // Example: the text literal "100" assigned to 宽度 gives kind 2 with text set, so the
    // numeric-property message is returned. A literal that fits, or one of another type, breaks
    // out to the empty result.
    switch (kind) {
    case 1:
        if (number)
            return lineMessage(line, QStringLiteral("第 %1 行：「%2」为文本类属性，不能使用%3字面量赋值（请使用引号字符串或 到文本(...) 等表达式）。"), {full, literal == QLatin1String("int") ? QStringLiteral("整数") : QStringLiteral("小数")});
        if (logical)
            return lineMessage(line, QStringLiteral("第 %1 行：「%2」为文本类属性，不能将 真/假 直接当作文本赋值（请使用引号字符串或 到文本(...)）。"), {full});
        break;
    case 2:
        if (text)
            return lineMessage(line, QStringLiteral("第 %1 行：「%2」为数值类属性，不能使用文本字面量赋值（请写数字或数值表达式）。"), {full});
        if (logical)
            return lineMessage(line, QStringLiteral("第 %1 行：「%2」为数值类属性，不能使用 真/假 赋值。"), {full});
        break;
    case 3:
        if (number)
            return lineMessage(line, QStringLiteral("第 %1 行：「%2」为逻辑类属性，只能使用 真 或 假（当前为数值）。"), {full});
        if (text)
            return lineMessage(line, QStringLiteral("第 %1 行：「%2」为逻辑类属性，只能使用 真 或 假（当前为文本）。"), {full});
        break;
    }
    return Diagnostic();
}
