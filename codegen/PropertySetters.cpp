#include "CallSite.h"
#include "CodeText.h"
#include "ComponentTables.h"
#include "TranslationHelpers.h"

// Assignments. A property of a window or control is never a C++ member: assigning to it calls
// the runtime setter of the property's row, with the control's handle first, once a literal value
// of the wrong kind has been refused. A compound assignment reads the property back through its
// getter. Moving one socket object into another is a move; everything else is the C++
// assignment it reads as.

namespace {

using Node = Parser::ASTNode;
using C = PropertyValueCheck;

const std::vector<PropertySetterRow> kSetterRows = {
    {"追加", "append appendText", C::Text, "NQ_AppendText(%H, %V)", ""},
    {"内容 标题 文本", "text title content", C::Text, "NQ_SetText(%H, %V)", "NQ_GetText(%H)"},
    {"X 左边", "x left", C::Numeric, "NQ_SetX(%H, %V)", "NQ_GetX(%H)"},
    {"Y 顶边", "y top", C::Numeric, "NQ_SetY(%H, %V)", "NQ_GetY(%H)"},
    {"宽度", "width", C::Numeric, "NQ_SetWidth(%H, %V)", "NQ_GetWidth(%H)"},
    {"高度", "height", C::Numeric, "NQ_SetHeight(%H, %V)", "NQ_GetHeight(%H)"},
    {"可见", "visible", C::Logical, "(NQ_SetVisible(%H, %V), NQ_IsVisible(%H))", "NQ_IsVisible(%H)"},
    {"启用", "enabled", C::Logical, "NQ_SetEnabled(%H, %V)", "NQ_IsEnabled(%H)"},
    {"选中", "checked", C::Logical, "(NQ_SetChecked(%H, %V), NQ_IsChecked(%H))", "NQ_IsChecked(%H)"},
    {"三态", "threeState triState", C::Logical, "NQ_SetCheckBoxThreeState(%H, %V)", "NQ_IsCheckBoxThreeState(%H)"},
    // Any other name that contains 三态; matched by findPropertySetterRow on the mangled name.
    {"", "", C::None, "NQ_SetCheckBoxThreeState(%H, %V)", "NQ_IsCheckBoxThreeState(%H)"},
    {"选中状态", "checkState", C::None, "NQ_SetCheckState(%H, %V)", "NQ_GetCheckState(%H)"},
    // 对齐 aligns the box of a check box; text alignment is reached by its English names.
    {"对齐", "checkAlign", C::None, "NQ_SetCheckAlign(%H, %V)", ""},
    {"图标", "icon", C::None, "NQ_SetWindowIcon(%H, %V)", ""},
    // An alpha value 0 .. 255, as the command list documents 透明度.
    {"透明度", "opacity", C::None, "NQ_Window_SetOpacity(%H, %V)", "NQ_GetWindowAlpha(%H)"},
    {"置顶", "topMost", C::None, "NQ_SetWindowTopmost(%H, %V)", ""},
    {"背景色", "backgroundColor bgColor", C::None, "NQ_SetBgColor(%H, %V)", ""},
    {"前景色", "foreColor textColor", C::None, "NQ_SetTextColor(%H, %V)", ""},
    {"显示在任务栏", "showInTaskbar", C::None, "NQ_SetShowInTaskbar(%H, %V)", ""},
    {"字体名", "fontName", C::None, "NQ_SetFontName(%H, %V)", ""},
    {"字号", "fontSize", C::None, "NQ_SetFontSize(%H, %V)", ""},
    {"粗体", "fontBold bold", C::None, "NQ_SetFontBold(%H, %V)", ""},
    {"斜体", "fontItalic italic", C::None, "NQ_SetFontItalic(%H, %V)", ""},
    {"提示", "tooltip", C::None, "NQ_SetTooltip(%H, %V)", ""},
    {"", "align textAlign", C::None, "NQ_SetTextAlign(%H, %V)", ""},
    {"自动换行", "wordWrap", C::None, "NQ_SetWordWrap(%H, %V)", ""},
    {"自动大小", "autoSize", C::None, "NQ_SetAutoSize(%H, %V)", ""},
    {"只读", "readOnly", C::None, "NQ_SetReadOnly(%H, %V)", ""},
    {"密码模式", "passwordMode", C::None, "NQ_SetPasswordMode(%H, %V)", ""},
    {"密码字符", "passwordChar", C::None, "NQ_SetPasswordChar(%H, %V)", ""},
    {"选中索引 选中项索引 当前索引", "selectedIndex currentIndex", C::None, "NQ_SetSelectedIndex(%H, %V)",
     "NQ_GetSelectedIndex(%H)"},
    {"确保可见", "ensureVisible", C::None, "NQ_ListView_SetEnsureVisible(%H, %V)", "NQ_ListView_GetEnsureVisible(%H)"},
    {"可编辑", "editable", C::None, "/* set editable */ (void)0", ""},
    {"背景图", "backgroundImage", C::None, "NQ_SetWindowBackground(%H, %V, L\"\")", ""},
    {"背景模式", "backgroundMode", C::None, "/* backgroundMode */ (void)0", ""},
    {"值 当前值", "value currentValue", C::None, "NQ_SetValue(%H, %V)", "NQ_GetValue(%H)"},
    {"最小值", "min minimum", C::None, "NQ_SetMinValue(%H, %V)", "NQ_GetMinValue(%H)"},
    {"最大值", "max maximum", C::None, "NQ_SetMaxValue(%H, %V)", "NQ_GetMaxValue(%H)"},
    {"步长", "step", C::None, "NQ_SetStep(%H, %V)", "NQ_GetStep(%H)"},
    {"页步长", "pageStep", C::None, "SendMessageW(%H, TBM_SETPAGESIZE, 0, %V)", "(int)SendMessageW(%H, TBM_GETPAGESIZE, 0, 0)"},
    {"单步长", "singleStep lineSize", C::None, "SendMessageW(%H, TBM_SETLINESIZE, 0, %V)",
     "(int)SendMessageW(%H, TBM_GETLINESIZE, 0, 0)"},
    {"刻度间隔", "tickInterval tickFrequency", C::None, "SendMessageW(%H, TBM_SETTICFREQ, %V, 0)", ""},
    {"条形颜色", "barColor", C::None, "NQ_ProgressBar_SetBarColor(%H, %V)", ""},
    {"状态", "state", C::None, "NQ_ProgressBar_SetState(%H, %V)", "NQ_ProgressBar_GetState(%H)"},
    {"占位符", "cueBanner placeholder", C::None, "NQ_Edit_SetCueBanner(%H, %V, false)", "NQ_Edit_GetCueBanner(%H)"},
    {"提示获得焦点时", "cueBannerFocused", C::None, "NQ_Edit_SetCueBanner(%H, NQ_Edit_GetCueBanner(%H), %V)", ""},
    {"自动同步复选框", "autoSyncCheckbox", C::None, "NQ_TreeView_SetAutoSyncCheckbox(%H, %V)", ""},
    {"备解", "note", C::None, "NQ_Button_SetNote(%H, %V)", "NQ_Button_GetNote(%H)"},
    {"当前标签", "currentTab", C::None, "NQ_Tab_SetCurrentTab(%H, %V)", "NQ_Tab_GetCurrentTab(%H)"},
};

const int kThreeStateWordRow = 10;
const QString kThreeStateWord = QStringLiteral("_u4e09_u6001");

struct SetterRowNames
{
    QStringList chinese;  // in NFKC
    QStringList english;
};

const std::vector<SetterRowNames> &setterRowNames()
{
    static const std::vector<SetterRowNames> names = [] {
        std::vector<SetterRowNames> result;
        for (const PropertySetterRow &row : kSetterRows) {
            SetterRowNames entry{{}, tableWords(row.englishNames)};
            for (const QString &name : tableWords(row.chineseNames))
                entry.chinese.append(nfkcForm(name));
            result.push_back(entry);
        }
        return result;
    }();
    return names;
}

QString fill(const char *pattern, const QString &handle, const QString &value)
{
    return QString::fromUtf8(pattern).replace(QLatin1String("%H"), handle).replace(QLatin1String("%V"), value);
}

// The literal kind of a value node: its "literalType" when it is a literal that was written.
QString literalTypeOf(const Node *value)
{
    if (!value || value->type != Parser::Literal || nodeAttribute(value, QStringLiteral("isEmpty")) == QLatin1String("true"))
        return QString();
    return nodeAttribute(value, QStringLiteral("literalType"));
}

// The dotted Narvo name of an assignment's target, for messages.
QString memberAccessName(const Node *target)
{
    if (!target)
        return QString();
    if (target->type == Parser::Member && !target->children.isEmpty() && target->children.at(0))
        return target->children.at(0)->value + QLatin1Char('.') + target->value;
    return target->value;
}

// The message for a literal of the wrong kind; one with an empty text when the value may be assigned.
Diagnostic valueCheckMessage(PropertyValueCheck check, const QString &kind, int line, const QString &name)
{
    if (kind.isEmpty())
        return Diagnostic();
    switch (check) {
    case PropertyValueCheck::None:
        return Diagnostic();
    case PropertyValueCheck::Text: {
        const QString word = kind == QLatin1String("int")      ? QStringLiteral("整数")
                             : kind == QLatin1String("double") ? QStringLiteral("小数")
                             : kind == QLatin1String("bool")   ? QStringLiteral("真/假")
                                                               : QString();
        if (word.isEmpty())
            return Diagnostic();
        return Diagnostic::atLine(line, QStringLiteral("「%1」为文本类属性，不能使用%2字面量赋值（请使用引号字符串或表达式）。").arg(name, word));
    }
    case PropertyValueCheck::Numeric: {
        const QString word = kind == QLatin1String("string") ? QStringLiteral("文本")
                             : kind == QLatin1String("bool") ? QStringLiteral("真/假")
                                                             : QString();
        if (word.isEmpty())
            return Diagnostic();
        return Diagnostic::atLine(line, QStringLiteral("「%1」为数值类位置/尺寸属性，不能赋值为%2。").arg(name, word));
    }
    case PropertyValueCheck::Logical:
        if (kind == QLatin1String("bool"))
            return Diagnostic();
        return Diagnostic::atLine(line, QStringLiteral("「%1」为逻辑类属性，只能使用 真 或 假（当前为%2）。")
                                            .arg(name, kind == QLatin1String("string") ? QStringLiteral("文本") : QStringLiteral("数值")));
    }
    return Diagnostic();
}

bool isSocketClass(const QString &className)
{
    return className == QStringLiteral("TCP类") || className == QStringLiteral("UDP类")
           || className == QStringLiteral("WebSocket类");
}

} // namespace

const std::vector<PropertySetterRow> &propertySetterRows()
{
    return kSetterRows;
}

int findPropertySetterRow(const QString &property)
{
    const QString trimmed = property.trimmed();
    const QString normalized = nfkcForm(trimmed);
    const std::vector<SetterRowNames> &names = setterRowNames();
    for (int i = 0; i < int(kSetterRows.size()); ++i) {
        if (i == kThreeStateWordRow) {
            if (mangleIdentifier(trimmed).contains(kThreeStateWord))
                return i;
            continue;
        }
        if (names.at(i).chinese.contains(normalized) || names.at(i).english.contains(normalized))
            return i;
    }
    return -1;
}

QString CodeGenerator::generateAssignment(const Parser::ASTNode *node)
{
    if (node->children.size() < 2)
        return QString();
    const Node *target = node->children.at(0);
    const Node *source = node->children.at(1);
    // a = a + b is a += b written out: both take the same runtime path, so that they give the
    // same result for every pair of types. A name with a dot is a control's property.
    QString op = node->value;
    const Node *selfOperand = selfUpdateOperand(node, &op);
    if (selfOperand && target->value.contains(QLatin1Char('.'))) {
        selfOperand = nullptr;
        op = node->value;
    }
    // A plain variable of the user's is a number place when its type is a number.
    const bool variableTarget = !selfOperand && target && target->type == Parser::Identifier
                                && !target->value.contains(QLatin1Char('.')) && holdsUserValue(target->value.trimmed());
    const QString value = variableTarget
                              ? generatePlaceExpression(source, QStringLiteral("NQ_Plain<decltype(") + generateExpression(target)
                                                                    + QStringLiteral(")>"))
                              : generateExpression(selfOperand ? selfOperand : source);
    int line = 1;
    for (const Node *candidate : {node, target, source}) {
        if (candidate && candidate->line > 0) {
            line = candidate->line;
            break;
        }
    }

    // "控件.三态" written as one name.
    if (target && target->type == Parser::Identifier && target->value.contains(QLatin1Char('.'))) {
        const QStringList parts = target->value.trimmed().split(QLatin1Char('.'));
        if (parts.size() == 2) {
            const QString property = nfkcForm(parts.at(1).trimmed());
            if (property == nfkcForm(QStringLiteral("三态")) || property == QLatin1String("threeState")
                || property == QLatin1String("triState")) {
                const QString handle = lookupControlHandleForAssignment(QStringLiteral("主窗口"), parts.at(0).trimmed());
                if (!handle.isEmpty())
                    return QStringLiteral("NQ_SetCheckBoxThreeState(") + handle + QStringLiteral(", ") + value + QLatin1Char(')');
            }
        }
    }

    const bool memberTarget = target && target->type == Parser::Member && !target->children.isEmpty();
    // A designed control's own property first, then the common setters by name.
    const ComponentMemberRow *member = nullptr;
    QString handle;
    if (memberTarget) {
        const QString objectText = generateExpression(target->children.at(0));
        member = findComponentMember(componentKindOfHandle(objectText), target->value);
        if (member && *member->setter)
            handle = objectText;
        else
            member = nullptr;
    }
    const int row = memberTarget && !member ? findPropertySetterRow(target->value) : -1;
    if (row >= 0) {
        const Node *object = target->children.at(0);
        if (object && object->type == Parser::Member && !object->children.isEmpty() && object->children.at(0)
            && object->children.at(0)->type == Parser::Identifier)
            handle = lookupControlHandleForAssignment(object->children.at(0)->value.trimmed(), object->value.trimmed());
        // A member of an object of a class is a member of its C++ object, whatever its name.
        const bool classObject = !nodeAttribute(target, QStringLiteral("className")).isEmpty()
                                 || (object && object->type == Parser::Identifier && !objectClassOf(object->value).isEmpty());
        if (handle.isEmpty() && !classObject)
            handle = generateExpression(object);
    }
    if (!handle.isEmpty()) {
        const PropertySetterRow setter = member ? PropertySetterRow{"", "", C::None, member->setter, member->getter}
                                                : kSetterRows.at(row);
        const Diagnostic message = valueCheckMessage(setter.check, literalTypeOf(source), line, memberAccessName(target));
        if (!message.text.isEmpty()) {
            m_build.errors.append(message);
            return QString();
        }
        if (op == QLatin1String("="))
            return fill(setter.setter, handle, value);
        if (op.size() == 2 && op.endsWith(QLatin1Char('=')) && QStringLiteral("+-*/").contains(op.at(0))) {
            if (!*setter.getter) {
                m_build.errors.append(withSpacedLine(line, QStringLiteral("「%1」的当前值无法读取，不能使用「%2」赋值，请改用 = 赋值。")
                                                               .arg(memberAccessName(target), op)));
                return QString();
            }
            const QString operand = source->type == Parser::Assign ? QLatin1Char('(') + value + QLatin1Char(')') : value;
            const QString combined = fill(setter.getter, handle, QString()) + QLatin1Char(' ') + op.at(0) + QLatin1Char(' ') + operand;
            return fill(setter.setter, handle, combined);
        }
        return fill(setter.setter, handle, value);
    }

    if (op == QLatin1String("=") && target && source && target->type == Parser::Identifier
        && source->type == Parser::Identifier) {
        const QString className = objectClassOf(target->value);
        if (isSocketClass(className) && className == objectClassOf(source->value))
            return generateExpression(target) + QStringLiteral(" = std::move(") + generateExpression(source) + QLatin1Char(')');
    }
    // A value of any type put into a variable takes the variable's type; decltype names it
    // without evaluating the target a second time.
    const QString targetText = generateExpression(target);
    // A compound assignment is the runtime's, which computes as the plain operator does and keeps
    // the target's type (文本 t += 5 appends "5"); it knows its line, where a division by zero or
    // a pair of types it cannot combine stops the program.
    static const QHash<QString, QString> compound = {
        {QStringLiteral("+="), QStringLiteral("NQ_AddAssign")},
        {QStringLiteral("-="), QStringLiteral("NQ_SubAssign")},
        {QStringLiteral("*="), QStringLiteral("NQ_MulAssign")},
        {QStringLiteral("/="), QStringLiteral("NQ_DivAssign")},
    };
    const auto helper = compound.constFind(op);
    if (helper != compound.constEnd()) {
        QStringList arguments = {targetText, value, QString::number(userLine(line))};
        if (node->value == QLatin1String("="))
            arguments.append(QStringLiteral("L\"") + op.left(1) + QLatin1Char('"'));
        return joinedCall(*helper, arguments);
    }
    if (holdsAnyValue(source))
        return targetText + QLatin1Char(' ') + op + QStringLiteral(" NQ_As<NQ_Plain<decltype(") + targetText
               + QStringLiteral(")>>(") + value + QLatin1Char(')');
    return targetText + QLatin1Char(' ') + op + QLatin1Char(' ') + value;
}

QString CodeGenerator::objectClassOf(const QString &name) const
{
    const QString mangled = mangleIdentifier(name);
    if (m_build.objectTypes.contains(mangled))
        return m_build.objectTypes.value(mangled);
    return m_build.objectTypes.value(name);
}
