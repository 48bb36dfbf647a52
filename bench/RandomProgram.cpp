/*
 * Writes random programs in a Chinese-keyword language as text: an optional class, globals, helper
 * functions and a main function, with operands mostly chosen to fit the types around them. text()
 * drives it; statement() chooses a statement form, and the forms ask the typed expression methods
 * for operands, which recurse under a depth count that bounds the nesting. Random numbers are
 * drawn in pick() alone, so adding or moving a draw changes what follows for the same seed.
 * m_scopes holds the names usable at the current point, so a name is entered there at the moment
 * its declaration allows its use. Some forms print pairs of lines that must agree, and the two
 * endings that stop the program leave the expected message in m_expectedFault.
 */
#include "RandomProgram.h"

#include "BuiltinCommandCatalogue.h"
#include "CommandSyntaxText.h"

namespace {

// The plain kinds that most forms draw from. pick() yields an index into this list, so its order
// is part of what a seed produces. expression() must cover each entry, with 文本 as its last resort,
// and the first characters must stay distinct because anyFunctions() builds function names from
// them.
const QStringList valueTypes = {QStringLiteral("整数"), QStringLiteral("小数"), QStringLiteral("文本"),
                                QStringLiteral("逻辑")};

// Commands whose result depends on the machine or that stop the program are left out; the rest of
// these categories compute from their arguments alone.
const QStringList commandCategories = {QStringLiteral("文本函数"), QStringLiteral("数学函数"),
                                       QStringLiteral("类型转换"), QStringLiteral("位运算函数")};

// Four spaces a level: level 2 gives eight, level 0 an empty text.
QString indentOf(int indent)
{
    return QString(indent * 4, QLatin1Char(' '));
}

} // namespace

// Reduces the command catalogue to what callOf() can write: a listed category, a plain return
// type, a syntax of one line, and required parameters that are all of plain kinds. Optional
// parameters are dropped, so a generated call passes exactly the required ones.
QList<RandomProgram::Command> RandomProgram::shippedCommands()
{
    QList<Command> commands;
    const BuiltinCommandCatalogue catalogue = BuiltinCommandCatalogue::fromFile(BuiltinCommandCatalogue::shippedPath());
    for (const BuiltinCommandEntry &entry : catalogue.entries()) {
        // The return type is trimmed for this test and again when it is stored, because callOf()
        // later compares it with a type name by exact equality; a trailing space would keep the
        // command from being found.
        if (!commandCategories.contains(entry.category) || !valueTypes.contains(entry.returnType.trimmed()))
            continue;
        int minArgs = 0;
        int maxArgs = 0;
        bool variadic = false;
        syntaxArgumentRange(entry.syntax, &minArgs, &maxArgs, &variadic);
        Command command;
        command.name = entry.name;
        command.returnType = entry.returnType.trimmed();
        // A line break in the syntax rules the command out whatever its parameters are; the
        // parameters can only turn this from true to false, not back.
        bool usable = !entry.syntax.contains(QLatin1Char('\n'));
        const QList<SyntaxParameter> parameters = parseSyntaxParameters(entry.syntax);
        for (const SyntaxParameter &parameter : parameters) {
            // Reading ends at the first optional parameter, so a syntax with two required
            // parameters and one optional gives two parameter types.
            if (parameter.optional)
                break;
            // 通用 takes any value: a text is the plainest.
            const QString type = parameter.type == QStringLiteral("通用") ? QStringLiteral("文本") : parameter.type;
            // One parameter of another kind makes the command unusable. Its type is still
            // appended, so that the size compared below counts the parameters that were read, not
            // just the fitting ones.
            usable = usable && valueTypes.contains(type);
            command.parameterTypes.append(type);
        }
        // The two readings of the syntax must agree. If the parser yields 1 required parameter
        // where syntaxArgumentRange() reports a minimum of 2, the command is left out instead of
        // being called with too few arguments.
        if (usable && command.parameterTypes.size() == minArgs)
            commands.append(command);
    }
    return commands;
}

// An empty command list is accepted: variableName() then gives fresh names, and callOf() finds
// nothing but the functions declared in the program itself.
RandomProgram::RandomProgram(quint64 seed, const QList<Command> &commands) : m_random(seed), m_commands(commands)
{
}

// Returns an index from 0 to count - 1; a draw of 23 with count 9 gives 5. A count of 1 or less
// returns 0 without drawing, which also keeps the remainder from dividing by zero. An empty list
// therefore yields 0 as well, so callers must rule it out before they use the result as an index.
int RandomProgram::pick(int count)
{
    return count <= 1 ? 0 : int(m_random() % quint64(count));
}

// True when a draw from 0 to 99 lies below percent: chance(20) holds for 0 to 19. It takes one
// draw whatever the percentage is, so changing a percentage leaves the number of draws made here
// unchanged.
bool RandomProgram::chance(int percent)
{
    return pick(100) < percent;
}

// One counter serves all stems, so 量1 may be followed by 次2, and two names from the same stem
// differ by their number. globalsInOrder() takes its number from this counter too, which keeps its
// names apart from these.
QString RandomProgram::freshName(const QString &stem)
{
    return stem + QString::number(++m_names);
}

// One time in five it tries to name the variable like a command. m_commandNamesTaken lets a
// command name be given once in a program; a name already taken leads to a fresh name, not to a
// second draw. shadowedConstant() records its constants in the same set.
QString RandomProgram::variableName(const QString &stem)
{
    if (chance(20) && !m_commands.isEmpty()) {
        const QString name = m_commands.at(pick(m_commands.size())).name;
        if (!m_commandNamesTaken.contains(name)) {
            m_commandNamesTaken.insert(name);
            return name;
        }
    }
    return freshName(stem);
}

// Chooses evenly among the variables of this type in all open scopes, or returns an empty text
// when there is none, which callers must test. Types are compared as text, so a class name or the
// tag 小数组 works like a plain kind. With assignable set, loop counters are passed over: an
// assignment to one inside its loop could keep the loop from ending.
QString RandomProgram::variableOf(const QString &type, bool assignable)
{
    QStringList names;
    for (const QList<Variable> &scope : qAsConst(m_scopes)) {
        for (const Variable &variable : scope) {
            if (variable.type == type && !(assignable && variable.counter))
                names.append(variable.name);
        }
    }
    return names.isEmpty() ? QString() : names.at(pick(names.size()));
}

// The list holds the inside of the literal as the generated program spells it, and the quotes are
// added here. The entry with \\n therefore gives a backslash and an n, not a line break, and the
// literal stays on one line. The entries 42 and 3.5 are texts that read as numbers, and one entry
// is empty.
QString RandomProgram::textLiteral()
{
    static const QStringList texts = {QStringLiteral("甲"),        QStringLiteral("你好，世界"), QStringLiteral("abc"),
                                      QStringLiteral(""),          QStringLiteral(" 空 格 "),   QStringLiteral("42"),
                                      QStringLiteral("引号\\\"内"), QStringLiteral("斜杠\\\\"),  QStringLiteral("3.5"),
                                      QStringLiteral("Mixed大小写"), QStringLiteral("换\\n行")};
    return QLatin1Char('"') + texts.at(pick(texts.size())) + QLatin1Char('"');
}

// Writes a call that returns this type, or an empty text when neither a command nor a function
// declared so far does; callers must test for that and fall back. When both are available, a
// function of the program is taken 40 percent of the time. Arguments are written one level deeper
// than the call, so calls within calls come to an end.
QString RandomProgram::callOf(const QString &type, int depth)
{
    // These are pointers into m_commands and m_functions. The expressions written further down
    // append to neither list, so the pointers stay valid until the call is complete; text()
    // extends m_functions between function bodies.
    QList<const Command *> fitting;
    for (const Command &command : qAsConst(m_commands)) {
        if (command.returnType == type)
            fitting.append(&command);
    }
    QList<const Function *> functions;
    for (const Function &function : qAsConst(m_functions)) {
        if (function.returnType == type)
            functions.append(&function);
    }
    if (!functions.isEmpty() && (fitting.isEmpty() || chance(40))) {
        const Function &function = *functions.at(pick(functions.size()));
        QStringList arguments;
        // Passes the required arguments and a random number of those with defaults. Three
        // parameters with two required give 2 + pick(2), so two or three arguments; the + 1 is
        // what lets the full count be reached.
        const int count = function.required + pick(function.parameterTypes.size() - function.required + 1);
        for (int i = 0; i < count; ++i)
            arguments.append(expression(function.parameterTypes.at(i), depth + 1));
        return function.name + QLatin1Char('(') + arguments.join(QStringLiteral(", ")) + QLatin1Char(')');
    }
    if (fitting.isEmpty())
        return QString();
    const Command &command = *fitting.at(pick(fitting.size()));
    QStringList arguments;
    // An 整数 argument is wrapped as a remainder, for example (437 % 9), which is 5; the other kinds
    // go in as expression() writes them.
    for (const QString &parameter : command.parameterTypes) {
        // Counts and positions stay small, so that no command is asked for a huge text.
        if (parameter == QStringLiteral("整数"))
            arguments.append(QStringLiteral("(") + intExpression(depth + 1) + QStringLiteral(" % 9)"));
        else
            arguments.append(expression(parameter, depth + 1));
    }
    return command.name + QLatin1Char('(') + arguments.join(QStringLiteral(", ")) + QLatin1Char(')');
}

// Picks the writer for a plain kind. Whatever is not one of the three names tested ends up as
// text, so kinds such as 通用 or 字节集 must not be passed here; initialValue() deals with those two
// first.
QString RandomProgram::expression(const QString &type, int depth)
{
    if (type == QStringLiteral("整数"))
        return intExpression(depth);
    if (type == QStringLiteral("小数"))
        return doubleExpression(depth);
    if (type == QStringLiteral("逻辑"))
        return boolExpression(depth);
    return textExpression(depth);
}

// Beyond depth 3 only choices 0 and 1 remain, a literal or a variable, and nested operands pass
// depth + 1, so the recursion ends. A choice that finds nothing to use breaks out to the literal
// at the bottom. Operator forms are put in parentheses, so the text around them cannot regroup
// their operands.
QString RandomProgram::intExpression(int depth)
{
    const int choice = depth > 3 ? pick(2) : pick(9);
    switch (choice) {
    case 1: {
        const QString variable = variableOf(QStringLiteral("整数"));
        if (!variable.isEmpty())
            return variable;
        break;
    }
    case 2: {
        static const QStringList operators = {QStringLiteral("+"), QStringLiteral("-"), QStringLiteral("*")};
        return QLatin1Char('(') + intExpression(depth + 1) + QLatin1Char(' ') + operators.at(pick(operators.size()))
               + QLatin1Char(' ') + intExpression(depth + 1) + QLatin1Char(')');
    }
    case 3:
        // The divisor is a literal from 1 to 9. An integer zero here would stop the program, which
        // is left to zeroDivision() because that method also records the message to expect.
        return QLatin1Char('(') + intExpression(depth + 1) + (chance(50) ? QStringLiteral(" / ") : QStringLiteral(" % "))
               + QString::number(1 + pick(9)) + QLatin1Char(')');
    case 4:
        return QStringLiteral("-") + QString::number(pick(50));
    case 5: {
        const QString call = callOf(QStringLiteral("整数"), depth);
        if (!call.isEmpty())
            return call;
        break;
    }
    case 6:
        // An object is looked up like a variable, with the class name as its type. Writing .加( )
        // gives the expression a side effect: the method raises the object's 计数 and the global 全计,
        // so the order in which the program evaluates operands can show in its output.
        if (!m_className.isEmpty()) {
            const QString object = variableOf(m_className);
            if (!object.isEmpty())
                return chance(50) ? object + QStringLiteral(".计数") : object + QStringLiteral(".加(") + intExpression(depth + 1) + QLatin1Char(')');
        }
        break;
    case 7: {
        // Element 0 of every array holds an integer (the array statement makes it so); an
        // element is a value of any type, which operators, typed places and commands take.
        const QString array = variableOf(QStringLiteral("数组"));
        if (array.isEmpty())
            break;
        // A quarter of these draws take the remainder of element 0 by a literal from 1 to 9; the
        // rest split evenly between the array's length and the element itself.
        if (chance(25))
            return QLatin1Char('(') + array + QStringLiteral("[0] % ") + QString::number(1 + pick(9)) + QLatin1Char(')');
        return chance(50) ? QStringLiteral("数组长度(") + array + QLatin1Char(')') : array + QStringLiteral("[0]");
    }
    case 8:
        return QLatin1Char('(') + boolExpression(depth + 1) + QStringLiteral(" ? ") + intExpression(depth + 1)
               + QStringLiteral(" : ") + intExpression(depth + 1) + QLatin1Char(')');
    default:
        break;
    }
    // Reached by choice 0 and by the cases that found no variable, call, object or array, so the
    // method does not return an empty text.
    return QString::number(pick(1000));
}

// Follows the scheme of intExpression(): a literal or a variable beyond depth 3, and a literal
// when a choice finds nothing. The recursive forms keep a decimal operand on the left, so the
// result is a decimal even where the right-hand side is an integer.
QString RandomProgram::doubleExpression(int depth)
{
    switch (depth > 3 ? pick(2) : pick(7)) {
    case 1: {
        const QString variable = variableOf(QStringLiteral("小数"));
        if (!variable.isEmpty())
            return variable;
        break;
    }
    case 2:
        return QLatin1Char('(') + doubleExpression(depth + 1) + (chance(50) ? QStringLiteral(" * ") : QStringLiteral(" + "))
               + intExpression(depth + 1) + QLatin1Char(')');
    case 3:
        return QLatin1Char('(') + doubleExpression(depth + 1) + QStringLiteral(" / 4.0)");
    case 4: {
        const QString call = callOf(QStringLiteral("小数"), depth);
        if (!call.isEmpty())
            return call;
        break;
    }
    case 5: {
        // A decimal element with an integer computes in decimals.
        const QString array = variableOf(QStringLiteral("小数组"));
        // 小数组 is a tag used in m_scopes alone; the program declares such an array with 数组 like the
        // others. Because variableOf() matches the type exactly, a search for 数组 does not return
        // these arrays, and this one does not return arrays of mixed values.
        if (array.isEmpty())
            break;
        static const QStringList operators = {QStringLiteral(" * "), QStringLiteral(" + "), QStringLiteral(" - ")};
        // Index 0 or 1 exists in each of these arrays, because statement() declares them with two
        // to four elements. Lowering that count to one would put this access out of range.
        const QString element = array + QLatin1Char('[') + QString::number(pick(2)) + QLatin1Char(']');
        if (chance(25))
            return QLatin1Char('(') + element + (chance(50) ? QStringLiteral(" / ") : QStringLiteral(" % "))
                   + QString::number(1 + pick(9)) + QLatin1Char(')');
        // The remainder of a decimal element: by a decimal, by zero (0) or of a whole number.
        if (chance(20)) {
            // About 15 percent of the element draws get here (20 percent of the 75 that missed the
            // test above). In the form with the element on the right it is the divisor, and it is
            // not zero: the declared elements run from 0.1 upwards and no form writes to them.
            static const QStringList remainders = {QStringLiteral(" % 2.5"), QStringLiteral(" % 0"), QStringLiteral(" % 0.0")};
            return chance(30) ? QLatin1Char('(') + QString::number(1 + pick(20)) + QStringLiteral(" % ") + element + QLatin1Char(')')
                              : QLatin1Char('(') + element + remainders.at(pick(remainders.size())) + QLatin1Char(')');
        }
        return chance(50) ? QLatin1Char('(') + element + operators.at(pick(operators.size())) + intExpression(depth + 1) + QLatin1Char(')')
                          : QLatin1Char('(') + intExpression(depth + 1) + operators.at(pick(operators.size())) + element + QLatin1Char(')');
    }
    case 6:
        // The remainder of decimals, by a whole number or by a decimal.
        return QLatin1Char('(') + doubleExpression(depth + 1) + QStringLiteral(" % ")
               + (chance(50) ? QString::number(1 + pick(9)) : QStringLiteral("2.5")) + QLatin1Char(')');
    default:
        break;
    }
    // The whole part and the fraction are joined as text: 7 and 5 give 7.5, not 7.05, while 7 and
    // 50 give 7.50. Both parts can be 0, so 0.0 occurs.
    return QString::number(pick(100)) + QLatin1Char('.') + QString::number(pick(100));
}

// Uses the same depth rule and fallback as the number methods. The joins with +, whether of two
// texts, a text and an integer or a text and a truth value, are parenthesised, so that a + in the
// text around them does not become part of the same chain.
QString RandomProgram::textExpression(int depth)
{
    switch (depth > 3 ? pick(2) : pick(9)) {
    case 1: {
        const QString variable = variableOf(QStringLiteral("文本"));
        if (!variable.isEmpty())
            return variable;
        break;
    }
    case 2:
        return QLatin1Char('(') + textExpression(depth + 1) + QStringLiteral(" + ") + textExpression(depth + 1)
               + QLatin1Char(')');
    case 3:
        // The inner expression may be of any plain kind, a text included, since 到文本 turns each of
        // them into text.
        return QStringLiteral("到文本(") + expression(valueTypes.at(pick(valueTypes.size())), depth + 1) + QLatin1Char(')');
    case 4: {
        const QString call = callOf(QStringLiteral("文本"), depth);
        if (!call.isEmpty())
            return call;
        break;
    }
    case 5:
        // The text can grow from call to call: when the class has a property 全标, 说明() appends "x"
        // to it before joining its parts. Writing one more such call into a program can thus
        // change what later ones return.
        if (!m_className.isEmpty()) {
            const QString object = variableOf(m_className);
            if (!object.isEmpty())
                return object + QStringLiteral(".说明()");
        }
        break;
    case 6:
        return QLatin1Char('(') + textExpression(depth + 1) + QStringLiteral(" + ") + intExpression(depth + 1)
               + QLatin1Char(')');
    case 7: {
        // The last element of an array is the text the array statement appends.
        const QString array = variableOf(QStringLiteral("数组"));
        if (!array.isEmpty())
            return array + QStringLiteral("[数组长度(") + array + QStringLiteral(") - 1]");
        break;
    }
    case 8:
        // A truth value joined to text, on either side.
        return chance(50) ? QLatin1Char('(') + textExpression(depth + 1) + QStringLiteral(" + ") + boolExpression(depth + 1) + QLatin1Char(')')
                          : QLatin1Char('(') + boolExpression(depth + 1) + QStringLiteral(" + ") + textExpression(depth + 1) + QLatin1Char(')');
    default:
        break;
    }
    return textLiteral();
}

// Beyond depth 3 it writes a literal or a variable. The form with 非 needs no parentheses of its
// own: what follows it is a parenthesised form, a name, an element, a call, a literal or another
// 非.
QString RandomProgram::boolExpression(int depth)
{
    switch (depth > 3 ? pick(2) : pick(9)) {
    case 1: {
        const QString variable = variableOf(QStringLiteral("逻辑"));
        if (!variable.isEmpty())
            return variable;
        break;
    }
    case 2: {
        static const QStringList comparisons = {QStringLiteral("<"),  QStringLiteral(">"),  QStringLiteral("<="),
                                                QStringLiteral(">="), QStringLiteral("=="), QStringLiteral("!=")};
        return QLatin1Char('(') + intExpression(depth + 1) + QLatin1Char(' ') + comparisons.at(pick(comparisons.size()))
               + QLatin1Char(' ') + intExpression(depth + 1) + QLatin1Char(')');
    }
    case 3:
        return QLatin1Char('(') + textExpression(depth + 1) + (chance(50) ? QStringLiteral(" == ") : QStringLiteral(" != "))
               + textExpression(depth + 1) + QLatin1Char(')');
    case 4:
        return QLatin1Char('(') + boolExpression(depth + 1) + (chance(50) ? QStringLiteral(" 并且 ") : QStringLiteral(" 或者 "))
               + boolExpression(depth + 1) + QLatin1Char(')');
    case 5:
        return QStringLiteral("非 ") + boolExpression(depth + 1);
    case 6: {
        const QString call = callOf(QStringLiteral("逻辑"), depth);
        if (!call.isEmpty())
            return call;
        break;
    }
    case 7:
        return QLatin1Char('(') + doubleExpression(depth + 1) + QStringLiteral(" < ") + doubleExpression(depth + 1)
               + QLatin1Char(')');
    case 8: {
        // An element as a condition: true as 到逻辑 would read it.
        const QString array = variableOf(QStringLiteral("数组"));
        if (!array.isEmpty())
            return array + QStringLiteral("[0]");
        break;
    }
    default:
        break;
    }
    return chance(50) ? QStringLiteral("真") : QStringLiteral("假");
}

// Opens a scope for one to three statements and drops it afterwards, so names declared inside
// cannot be used behind the block. The closing brace is written at the indent of the owning
// statement and without a line break, because the caller may continue the line with 否则.
QString RandomProgram::block(int depth, int indent)
{
    m_scopes.append(QList<Variable>());
    const QString body = statements(1 + pick(3), depth + 1, indent + 1);
    m_scopes.removeLast();
    return QStringLiteral("{\n") + body + indentOf(indent) + QStringLiteral("}");
}

// The statements must be written in order: each may add variables to the current scope that the
// following ones read. A count of 0 gives an empty text.
QString RandomProgram::statements(int count, int depth, int indent)
{
    QString text;
    for (int i = 0; i < count; ++i)
        text += statement(depth, indent);
    return text;
}

// Writes one statement, which may span several lines, and ends it with a line break. Beyond depth
// 2 just choices 0 to 3 are left, and none of those opens a block, so nesting ends. Choice 18, and
// a choice that lacks a variable, class or constant to work with, falls through to the plain print
// at the bottom, so the result is not empty.
QString RandomProgram::statement(int depth, int indent)
{
    const QString pad = indentOf(indent);
    const int choice = depth > 2 ? pick(4) : pick(19);
    switch (choice) {
    // Choices 0 and 1 share this form, which gives declarations 2 of 19 draws at the outer levels
    // and 2 of 4 when nested deeply.
    case 0:
    case 1: {
        const QString type = valueTypes.at(pick(valueTypes.size()));
        const QString name = variableName(QStringLiteral("量"));
        QString line = pad + type + QLatin1Char(' ') + name + QStringLiteral(" = ") + expression(type, 0) + QLatin1Char('\n');
        // Entered after the initial value has been written: expression() looks in m_scopes, and an
        // earlier entry would let the variable read itself in its own declaration.
        m_scopes.last().append({name, type});
        if (type == QStringLiteral("整数") && chance(30))
            line += pad + name + QStringLiteral("++\n");
        return line + pad + QStringLiteral("输出(") + name + QStringLiteral(")\n");
    }
    case 2: {
        QStringList values;
        const int count = 1 + pick(3);
        for (int i = 0; i < count; ++i)
            values.append(expression(valueTypes.at(pick(valueTypes.size())), 0));
        return pad + QStringLiteral("输出(") + values.join(QStringLiteral(", ")) + QStringLiteral(")\n");
    }
    case 3: {
        const QString type = valueTypes.at(pick(valueTypes.size()));
        const QString variable = variableOf(type, true);
        if (variable.isEmpty())
            break;
        // The arms are tried in order: 40 percent of the integers change by += or -=, 30 percent
        // of the texts append a truth value, and the rest get a plain assignment. The target is
        // printed after each, so that the change shows in the output.
        if (type == QStringLiteral("整数") && chance(40))
            return pad + variable + (chance(50) ? QStringLiteral(" += ") : QStringLiteral(" -= ")) + intExpression(1)
                   + QLatin1Char('\n') + pad + QStringLiteral("输出(") + variable + QStringLiteral(")\n");
        if (type == QStringLiteral("文本") && chance(30))
            return pad + variable + QStringLiteral(" += ") + boolExpression(1) + QLatin1Char('\n') + pad
                   + QStringLiteral("输出(") + variable + QStringLiteral(")\n");
        return pad + variable + QStringLiteral(" = ") + expression(type, 0) + QLatin1Char('\n') + pad
               + QStringLiteral("输出(") + variable + QStringLiteral(")\n");
    }
    case 4: {
        // The two continuations are drawn independently, so there can be an 否则如果, an 否则, both in
        // that order, or neither.
        QString text = pad + QStringLiteral("如果 (") + boolExpression(1) + QStringLiteral(") ") + block(depth, indent);
        if (chance(40))
            text += QStringLiteral(" 否则如果 (") + boolExpression(1) + QStringLiteral(") ") + block(depth, indent);
        if (chance(60))
            text += QStringLiteral(" 否则 ") + block(depth, indent);
        return text + QLatin1Char('\n');
    }
    case 5: {
        const QString counter = freshName(QStringLiteral("次"));
        // The counter is declared in the loop's header, so it gets a scope of its own around the
        // block and is gone after it. The third field marks it as a counter, which keeps it out of
        // assignments, and the limit is a literal from 1 to 4, so the loop ends.
        m_scopes.append({{counter, QStringLiteral("整数"), true}});
        const QString text = pad + QStringLiteral("循环 (整数 ") + counter + QStringLiteral(" = 0; ") + counter
                             + QStringLiteral(" < ") + QString::number(1 + pick(4)) + QStringLiteral("; ") + counter
                             + QStringLiteral("++) ") + block(depth, indent) + QLatin1Char('\n');
        m_scopes.removeLast();
        return text;
    }
    case 6: {
        const QString counter = freshName(QStringLiteral("计"));
        const QString declaration = pad + QStringLiteral("整数 ") + counter + QStringLiteral(" = 0\n");
        // This form takes a counter declared on the line before the loop, so the name goes into
        // the surrounding scope and remains usable afterwards. It has to be entered before block()
        // is called for the body to read it.
        m_scopes.last().append({counter, QStringLiteral("整数"), true});
        const int step = chance(50) ? 1 : -1;
        // Gives for example "0, 3" when counting up and "3, 0, -1" when counting down, where the
        // step has to be written out.
        const QString range = step > 0 ? QStringLiteral("0, ") + QString::number(1 + pick(4))
                                        : QString::number(1 + pick(4)) + QStringLiteral(", 0, -1");
        return declaration + pad + QStringLiteral("循环 (") + counter + QStringLiteral(", ") + range
               + QStringLiteral(") ") + block(depth, indent) + QLatin1Char('\n');
    }
    case 7: {
        const QString counter = freshName(QStringLiteral("轮"));
        // Entered before the body is generated, so the body may read the counter, and marked as a
        // counter, so the body may not assign it. The ++ is written as the body's first line;
        // together they make a limit of 3 run exactly three rounds.
        m_scopes.last().append({counter, QStringLiteral("整数"), true});
        const QString limit = QString::number(1 + pick(4));
        m_scopes.append(QList<Variable>());
        const QString body = statements(pick(2), depth + 1, indent + 1);
        m_scopes.removeLast();
        return pad + QStringLiteral("整数 ") + counter + QStringLiteral(" = 0\n") + pad + QStringLiteral("当 (") + counter
               + QStringLiteral(" < ") + limit + QStringLiteral(") {\n") + indentOf(indent + 1) + counter
               + QStringLiteral("++\n") + body + pad + QStringLiteral("}\n");
    }
    case 8: {
        if (chance(30)) {
            // Three arrays in ten hold decimals alone and are entered under the tag 小数组. The
            // fraction digit runs from 1 to 9, so no element is a whole number. The entry is made
            // before the print is written, so the decimal expression in that print may already use
            // the new array.
            const QString array = variableName(QStringLiteral("分"));
            QStringList elements;
            const int count = 2 + pick(3);
            for (int i = 0; i < count; ++i)
                elements.append(QString::number(pick(20)) + QLatin1Char('.') + QString::number(1 + pick(9)));
            m_scopes.last().append({array, QStringLiteral("小数组")});
            return pad + QStringLiteral("数组 ") + array + QStringLiteral("[] = [") + elements.join(QStringLiteral(", "))
                   + QStringLiteral("]\n") + pad + QStringLiteral("输出(") + array + QStringLiteral(", ") + doubleExpression(1)
                   + QStringLiteral(")\n");
        }
        const QString array = freshName(QStringLiteral("组"));
        QStringList elements;
        const int count = 1 + pick(4);
        for (int i = 0; i < count; ++i)
            elements.append(intExpression(2));
        // The lines that follow set up what the expression methods rely on. A text is appended
        // last, then element 0 is overwritten with an integer. Even an array of one element ends
        // as an integer followed by a text, so [0] and the last element are different items.
        QString text = pad + QStringLiteral("数组 ") + array + QStringLiteral(" = {") + elements.join(QStringLiteral(", "))
                       + QStringLiteral("}\n");
        m_scopes.last().append({array, QStringLiteral("数组")});
        text += pad + QStringLiteral("数组添加(") + array + QStringLiteral(", ") + textExpression(2) + QStringLiteral(")\n");
        text += pad + array + QStringLiteral("[0] = ") + intExpression(1) + QLatin1Char('\n');
        // The names of index and element stay out of m_scopes, since the loop's body is fixed and
        // nothing generated later may refer to them.
        const QString index = freshName(QStringLiteral("序"));
        const QString element = freshName(QStringLiteral("项"));
        text += pad + QStringLiteral("遍历 (") + array + QStringLiteral(", ") + index + QStringLiteral(", ") + element
                + QStringLiteral(") {\n") + indentOf(indent + 1) + QStringLiteral("输出(") + index + QStringLiteral(", ")
                + element + QStringLiteral(", 取文本长度(") + element + QStringLiteral("))\n") + pad + QStringLiteral("}\n");
        return text + pad + QStringLiteral("输出(") + array + QStringLiteral(", 数组长度(") + array + QStringLiteral("))\n");
    }
    case 9: {
        const QString selector = intExpression(1);
        // The remainder by 3 makes the two listed values, 0 and 1, likely; whatever else comes out
        // goes to 默认. The blocks get depth + 1 and add one more themselves, so their statements
        // lie two levels deeper than this one.
        QString text = pad + QStringLiteral("选择 (") + selector + QStringLiteral(" % 3) {\n");
        for (int value = 0; value < 2; ++value)
            text += indentOf(indent + 1) + QString::number(value) + QStringLiteral(": ") + block(depth + 1, indent + 1)
                    + QLatin1Char('\n');
        return text + indentOf(indent + 1) + QStringLiteral("默认: ") + block(depth + 1, indent + 1) + QLatin1Char('\n')
               + pad + QStringLiteral("}\n");
    }
    case 10: {
        if (m_className.isEmpty())
            break;
        const QString object = freshName(QStringLiteral("对象"));
        QString text = pad + m_className + QLatin1Char(' ') + object;
        // The form with an argument is written only if the class has its constructor; otherwise
        // the bare declaration is the one way to make an object.
        if (m_classConstructor && chance(50))
            text += QStringLiteral(" = ") + m_className + QLatin1Char('(') + intExpression(2) + QLatin1Char(')');
        text += QLatin1Char('\n');
        // Entered with the class name as its type, which is how the expression methods find an
        // object to read or call.
        m_scopes.last().append({object, m_className});
        // Arrays hold values: the checks refuse an array of objects.
        if (chance(3))
            text += pad + QStringLiteral("数组 ") + freshName(QStringLiteral("群")) + QStringLiteral("[] = [") + object
                    + QStringLiteral(", ") + object + QStringLiteral("]\n");
        else if (chance(3))
            text += objectIntoArray(object, indent);
        text += pad + object + QStringLiteral(".计数 = ") + intExpression(1) + QLatin1Char('\n');
        return text + pad + QStringLiteral("输出(") + object + QStringLiteral(".加(") + intExpression(1)
               + QStringLiteral("), ") + object + QStringLiteral(".说明())\n");
    }
    case 11: {
        const QString counter = freshName(QStringLiteral("环"));
        m_scopes.append({{counter, QStringLiteral("整数"), true}});
        const QString text = pad + QStringLiteral("整数 ") + counter + QStringLiteral(" = 0\n") + pad
                             + QStringLiteral("计次循环 (") + counter + QStringLiteral(", ") + QString::number(1 + pick(3))
                             + QStringLiteral(") {\n") + indentOf(indent + 1) + QStringLiteral("如果 (") + counter
                             + QStringLiteral(" == 1) {\n") + indentOf(indent + 2) + (chance(50) ? QStringLiteral("继续") : QStringLiteral("跳出"))
                             + QLatin1Char('\n') + indentOf(indent + 1) + QStringLiteral("}\n") + indentOf(indent + 1)
                             + QStringLiteral("输出(") + counter + QStringLiteral(")\n") + pad + QStringLiteral("}\n");
        // The declaration stands in front of the loop, so the counter outlives it: the loop's own
        // scope is dropped and the name entered again in the surrounding one, still marked as a
        // counter.
        m_scopes.removeLast();
        m_scopes.last().append({counter, QStringLiteral("整数"), true});
        return text;
    }
    case 12:
        return fixedValueStatement(indent);
    case 13:
        return compoundAssignment(indent);
    case 14: {
        // Empty once the three constants have been used up in this program; the plain print below
        // then takes the place of this form.
        const QString text = shadowedConstant(depth, indent);
        if (!text.isEmpty())
            return text;
        break;
    }
    case 15:
        return dynamicRemainder(indent);
    case 16:
        return userForm(indent);
    case 17:
        return valueForm(indent);
    default:
        break;
    }
    return pad + QStringLiteral("输出(") + expression(valueTypes.at(pick(valueTypes.size())), 0) + QStringLiteral(")\n");
}

// Writes a starting value for a kind. 通用 takes a value of any plain kind, and bytes are made from
// a text. A 变量 must be resolved to the kind it holds before the call, because here it would fall
// through to expression() and come out as text.
QString RandomProgram::initialValue(const QString &kind)
{
    if (kind == QStringLiteral("通用"))
        return expression(valueTypes.at(pick(valueTypes.size())), 2);
    if (kind == QStringLiteral("字节集"))
        return QStringLiteral("文本到字节集(") + textExpression(2) + QStringLiteral(", #编码_UTF8)");
    return expression(kind, 2);
}

// The remainders of a 通用 value holding a decimal or a whole number, by and of numbers and
// another 通用 value; a zero divisor gives 0.
QString RandomProgram::dynamicRemainder(int indent)
{
    const QString pad = indentOf(indent);
    const QString value = freshName(QStringLiteral("通"));
    const QString other = freshName(QStringLiteral("通"));
    // Neither name is entered in m_scopes, so later statements do not see these values.
    QString text = pad + QStringLiteral("通用 ") + value + QStringLiteral(" = ")
                   + (chance(50) ? doubleExpression(2) : intExpression(2)) + QLatin1Char('\n');
    text += pad + QStringLiteral("通用 ") + other + QStringLiteral(" = ") + (chance(50) ? QStringLiteral("2.5") : QString::number(pick(4)))
            + QLatin1Char('\n');
    static const QStringList divisors = {QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("2.5"), QStringLiteral("0")};
    // Prints three remainders on one line: the value by a literal, a whole number from 1 to 20 by
    // the value, and the value by the other one. The other value is 2.5 or a whole number from 0
    // to 3, so zero divisors appear on this line in several ways.
    text += pad + QStringLiteral("输出(") + value + QStringLiteral(" % ") + divisors.at(pick(divisors.size())) + QStringLiteral(", ")
            + QString::number(1 + pick(20)) + QStringLiteral(" % ") + value + QStringLiteral(", ") + value + QStringLiteral(" % ")
            + other + QStringLiteral(")\n");
    // Half of the time the result is also stored in a 小数 variable, which puts the untyped
    // remainder into a typed place.
    if (chance(50))
        text += pad + QStringLiteral("小数 ") + freshName(QStringLiteral("余")) + QStringLiteral(" = ") + value + QStringLiteral(" % ")
                + other + QLatin1Char('\n');
    return text;
}

// target op= value on two fresh or known operands of the seven kinds. Mostly a pair the language
// combines (text appends any plain value, numbers and truth values take numbers, truth values and
// 通用, bytes take bytes); now and then any pair, which the checks refuse when nothing combines
// them. A divisor is never an integer zero, but decimals and 通用 are divided by zero now and then
// (infinity, 0).
QString RandomProgram::compoundAssignment(int indent)
{
    static const QStringList kinds = {QStringLiteral("整数"), QStringLiteral("小数"), QStringLiteral("文本"),
                                      QStringLiteral("逻辑"), QStringLiteral("通用"), QStringLiteral("字节集"),
                                      QStringLiteral("变量")};
    static const QStringList operators = {QStringLiteral("+="), QStringLiteral("-="), QStringLiteral("*="),
                                          QStringLiteral("/=")};
    // The lists narrow step by step: plain leaves out bytes, numeric leaves out text as well, and
    // numbers also drops 通用 and 变量, because it is used to say what a value of those two kinds
    // holds.
    static const QStringList plain = {QStringLiteral("整数"), QStringLiteral("小数"), QStringLiteral("文本"),
                                      QStringLiteral("逻辑"), QStringLiteral("通用"), QStringLiteral("变量")};
    static const QStringList numeric = {QStringLiteral("整数"), QStringLiteral("小数"), QStringLiteral("逻辑"),
                                        QStringLiteral("通用"), QStringLiteral("变量")};
    static const QStringList numbers = {QStringLiteral("整数"), QStringLiteral("小数"), QStringLiteral("逻辑")};
    const QString pad = indentOf(indent);
    // A 变量 holds what its initial value is (a number, a text or a truth value) and takes the
    // pairs of that kind, as a target and as the value.
    const auto heldBy = [this](const QString &kind, const QStringList &values) {
        // For a kind other than 变量 the kind itself comes back and nothing is drawn. A 变量 gets one
        // of the given values, so the target may be declared 变量 while held is 逻辑.
        return kind == QStringLiteral("变量") ? values.at(pick(values.size())) : kind;
    };
    const QString to = kinds.at(pick(kinds.size()));
    const QString held = heldBy(to, valueTypes);
    // Operator and value kind are first drawn freely and then, in most cases, replaced below by a
    // pair that fits the target.
    QString op = operators.at(pick(operators.size()));
    QString from = kinds.at(pick(kinds.size()));
    QString fromHeld = heldBy(from, valueTypes);
    // A truth value takes numbers as a number does (真 += 1 is 真).
    const bool number = held == QStringLiteral("整数") || held == QStringLiteral("小数") || held == QStringLiteral("逻辑");
    // In 85 percent of the cases the pair is made to fit: text and bytes keep +=, bytes take
    // bytes, and number-like targets take number-like values. The remaining 15 percent keep the
    // free draw, which may also happen to fit. A 通用 target counts as not a number here and takes
    // any plain kind with any operator.
    if (chance(85)) {
        if (held == QStringLiteral("文本") || held == QStringLiteral("字节集"))
            op = QStringLiteral("+=");
        if (held == QStringLiteral("字节集"))
            from = held;
        else
            from = number ? numeric.at(pick(numeric.size())) : plain.at(pick(plain.size()));
        // Drawn again because from has just changed. Beside a number-like target a 变量 must hold a
        // number or a truth value; a text in it would not combine.
        fromHeld = heldBy(from, number ? numbers : valueTypes);
    }
    // A 通用 value is checked only when the program runs, where a number given one that holds
    // text stops the program: it holds what the target takes.
    if (from == QStringLiteral("通用"))
        fromHeld = number ? numbers.at(pick(numbers.size())) : valueTypes.at(pick(valueTypes.size()));
    const bool divide = op == QStringLiteral("/=");
    // A divisor that is no integer zero.
    const auto divisor = [this](const QString &kind) {
        // A whole number gets 1 to 9, a decimal 2.5 and a truth value 真, so none of these divides
        // by zero. The last arm serves text, where there is no zero to keep out.
        return kind == QStringLiteral("整数")   ? QString::number(1 + pick(9))
               : kind == QStringLiteral("小数") ? QStringLiteral("2.5")
               : kind == QStringLiteral("逻辑") ? QStringLiteral("真")
                                                 : textLiteral();
    };
    const QString target = freshName(QStringLiteral("合"));
    // The target is declared as the kind drawn, but its value follows held: for a 变量 holding text
    // the line may read 变量 合7 = "abc".
    QString text = pad + to + QLatin1Char(' ') + target + QStringLiteral(" = ") + initialValue(held) + QLatin1Char('\n');
    QString value;
    if (from == QStringLiteral("通用") || from == QStringLiteral("字节集") || from == QStringLiteral("变量")) {
        // A name of the kind, so that the checks know what it holds; a 变量 divisor holding a
        // whole number would stop the program when it is 0.
        value = freshName(QStringLiteral("值"));
        const QString initial = divide && from == QStringLiteral("变量") ? divisor(fromHeld) : initialValue(fromHeld);
        text += pad + from + QLatin1Char(' ') + value + QStringLiteral(" = ") + initial + QLatin1Char('\n');
    } else if (divide && (to == QStringLiteral("小数") || to == QStringLiteral("通用")) && from != QStringLiteral("逻辑")
               && from != QStringLiteral("文本") && chance(30)) {
        // Written just for targets of kind 小数 or 通用. With an 整数 target the same zero would stop
        // the program, so that case goes on to divisor() below.
        value = from == QStringLiteral("小数") ? QStringLiteral("0.0") : QStringLiteral("0");
    } else if (divide) {
        value = divisor(from);
    } else {
        value = expression(from, 2);
    }
    text += pad + target + QLatin1Char(' ') + op + QLatin1Char(' ') + value + QLatin1Char('\n');
    // Targets of the plain kinds become known to later statements. 通用, 变量 and 字节集 are left out, as
    // the expression methods have no search for them.
    if (valueTypes.contains(to))
        m_scopes.last().append({target, to});
    return text + pad + QStringLiteral("输出(") + target + QStringLiteral(")\n");
}

// A text constant used before a block, in it a variable of its name (from its declaration to the
// block's end), and the constant again after the block. Each constant at most once a program.
QString RandomProgram::shadowedConstant(int depth, int indent)
{
    static const QStringList constants = {QStringLiteral("换行符"), QStringLiteral("制表符"), QStringLiteral("空格")};
    QStringList free;
    for (const QString &constant : constants) {
        // The set holds the constants used so far as well as the command names given to variables.
        // It is not emptied, so after three successful calls the list of free constants is empty
        // and the caller has to write something else.
        if (!m_commandNamesTaken.contains(constant))
            free.append(constant);
    }
    if (free.isEmpty())
        return QString();
    const QString constant = free.at(pick(free.size()));
    // Must happen before statements() is called further down: a nested statement may come back to
    // this method, and it would otherwise be able to choose the same constant.
    m_commandNamesTaken.insert(constant);
    const QString pad = indentOf(indent);
    const QString inner = indentOf(indent + 1);
    QString text = pad + QStringLiteral("输出(") + textExpression(2) + QStringLiteral(" + ") + constant + QStringLiteral(")\n");
    text += pad + QStringLiteral("如果 (") + boolExpression(1) + QStringLiteral(") {\n");
    m_scopes.append(QList<Variable>());
    // This print stands inside the block but before the declaration, so the name still means the
    // constant here.
    text += inner + QStringLiteral("输出(") + constant + QStringLiteral(" + ") + textExpression(2) + QStringLiteral(")\n");
    text += inner + QStringLiteral("文本 ") + constant + QStringLiteral(" = ") + textExpression(2) + QStringLiteral("\n");
    // Entered after the variable's own initial value is written, so the text expressions above
    // cannot read it too early. From here to the end of the block the nested statements may use it
    // like any other text variable.
    m_scopes.last().append({constant, QStringLiteral("文本")});
    text += statements(pick(2), depth + 1, indent + 1);
    text += inner + QStringLiteral("输出(") + constant + QStringLiteral(")\n");
    m_scopes.removeLast();
    return text + pad + QStringLiteral("}\n") + pad + QStringLiteral("输出(") + constant + QStringLiteral(" + ")
           + textExpression(2) + QStringLiteral(")\n");
}

// The program's last statements: an integer divided by zero (/, % or /=), which stops it at the
// division's line; firstLine is the line of the first statement written here.
QString RandomProgram::zeroDivision(int firstLine)
{
    const QString zero = freshName(QStringLiteral("零"));
    const QString dividend = freshName(QStringLiteral("被"));
    QString text = QStringLiteral("    整数 ") + zero + QStringLiteral(" = 0\n    整数 ") + dividend + QStringLiteral(" = ")
                   + QString::number(1 + pick(50)) + QLatin1Char('\n');
    // 0 writes dividend /= zero, 1 writes the division in a print, and 2 writes the remainder in a
    // print; the message below tells only 2 apart from the other two.
    const int kind = pick(3);
    if (kind == 0)
        text += QStringLiteral("    ") + dividend + QStringLiteral(" /= ") + zero + QLatin1Char('\n');
    else
        text += QStringLiteral("    输出(") + dividend + (kind == 1 ? QStringLiteral(" / ") : QStringLiteral(" % ")) + zero
                + QStringLiteral(")\n");
    m_expectedFault = QStringLiteral("运行错误：第 %1 行：%2")
                          .arg(firstLine + 2)
                          .arg(kind == 2 ? QStringLiteral("整数求余时除数为零") : QStringLiteral("整数除以零"));
    // Stands after the line that stops the program, so a program that stops where it should does
    // not print it.
    return text + QStringLiteral("    输出(") + dividend + QStringLiteral(")\n");
}

// The class may have a constructor with a parameter (objects are then declared with and without
// arguments) and may hold, by value, a class declared after it. Its methods read the globals, which
// stand before the class, after it, or both, in any order of their kinds: plain ones, now and then
// a global of the class's own type with a plain global that reads it, and one of the class it
// holds. Now and then a property is named like a global, and a method changes it.
QString RandomProgram::classDeclaration()
{
    // A non-empty m_className tells the other methods that objects can be declared and used. It is
    // set before any function or statement is generated, since those look for it when they choose
    // their forms.
    m_className = QStringLiteral("样本");
    m_classConstructor = chance(50);
    const bool holdsPart = chance(50);
    // Two lists grow side by side: globals holds the declaration lines in the order they will be
    // written, and described holds the terms that 说明() joins. A global added to the first needs
    // its term in the second for a method to read it.
    QStringList globals = {QStringLiteral("整数 全计 = ") + QString::number(pick(10)),
                           QStringLiteral("文本 全名 = ") + textLiteral()};
    QStringList described = {QStringLiteral("全名"), QStringLiteral("标签"), QStringLiteral("到文本(计数)"),
                             QStringLiteral("到文本(全计)")};
    if (chance(50)) {
        m_globalObject = QStringLiteral("全对象");
        const int at = pick(globals.size() + 1);
        globals.insert(at, QStringLiteral("样本 全对象"));
        described.append(QStringLiteral("到文本(全对象.计数)"));
        if (chance(50)) {
            // The global that reads the object has to stand behind it. With the object inserted at
            // 1 and three lines in the list, the index is 2 + pick(2), so 2 or 3, and 3 is the end
            // of the list. The later insertions can move both lines but do not swap them.
            globals.insert(at + 1 + pick(globals.size() - at), QStringLiteral("整数 全起 = 全对象.计数 + 全计"));
            described.append(QStringLiteral("到文本(全起)"));
        }
    }
    if (holdsPart && chance(50)) {
        globals.insert(pick(globals.size() + 1), QStringLiteral("部件 全部件"));
        described.append(QStringLiteral("全部件.名称"));
    }
    // The global 全标 is an integer, while the property of the same name, written further down, is a
    // text; inside the class's methods the name has to mean the property.
    const bool namedLikeGlobal = chance(40);
    if (namedLikeGlobal) {
        globals.insert(pick(globals.size() + 1), QStringLiteral("整数 全标 = ") + QString::number(pick(10)));
        described.append(QStringLiteral("全标"));
    }
    if (holdsPart)
        described.append(QStringLiteral("零件.名称"));
    // The number of globals written before the class: all of them half of the time, otherwise any
    // number from none to all. The two mid() calls split the list at this point, so no line is
    // lost or written twice.
    const int before = chance(50) ? globals.size() : pick(globals.size() + 1);
    QString text = globals.mid(0, before).join(QLatin1Char('\n')) + QStringLiteral("\n\n");
    text += QStringLiteral("类 样本 {\n    属性 整数 计数 = ") + QString::number(pick(10)) + QStringLiteral("\n    属性 文本 标签 = ")
                   + textLiteral() + QLatin1Char('\n');
    if (namedLikeGlobal)
        text += QStringLiteral("    属性 文本 全标 = ") + textLiteral() + QLatin1Char('\n');
    if (holdsPart)
        text += QStringLiteral("    属性 部件 零件\n");
    if (m_classConstructor)
        text += QStringLiteral("    方法 构造(整数 初值) {\n        计数 = 初值\n    }\n");
    // Kept in a member because defaultParameterCalls() adds it into its expected sum. It must be
    // the very number written as the default of 增 on the next line.
    m_defaultStep = 1 + pick(9);
    text += QStringLiteral("    方法 增(整数 步 = %1) 整数 {\n        计数 = 计数 + 步\n        返回 计数\n    }\n").arg(m_defaultStep);
    text += QStringLiteral("    方法 加(整数 n) 整数 {\n        计数 = 计数 + n\n        全计 = 全计 + n\n        返回 计数\n    }\n"
                           "    方法 说明() 文本 {\n");
    if (namedLikeGlobal)
        text += QStringLiteral("        全标 += \"x\"\n");
    text += QStringLiteral("        返回 ") + described.join(QStringLiteral(" + ")) + QStringLiteral("\n    }\n}\n\n");
    if (holdsPart)
        text += QStringLiteral("类 部件 {\n    属性 文本 名称 = ") + textLiteral() + QStringLiteral("\n}\n\n");
    if (before < globals.size())
        text += globals.mid(before).join(QLatin1Char('\n')) + QStringLiteral("\n\n");
    return text;
}

// Commands whose values are fixed for the program: a window handle 0 (no window), a comparison of
// a 64-bit result, the ANSI code page and compression, each printed.
QString RandomProgram::fixedValueStatement(int indent)
{
    const QString pad = indentOf(indent);
    switch (pick(4)) {
    case 0: {
        static const QStringList handleCommands = {QStringLiteral("窗口置顶(0)"), QStringLiteral("关闭窗口(0)"),
                                                   QStringLiteral("输出(取窗口标题(0))"), QStringLiteral("输出(窗口是否存在(0))"),
                                                   QStringLiteral("窗口最大化(0)")};
        return pad + handleCommands.at(pick(handleCommands.size())) + QLatin1Char('\n');
    }
    case 1:
        // The amount of free space can change between runs, so it is not printed. Comparing it
        // with a number from 0 to 2 leaves a truth value that stays the same as long as the disk
        // has more than two bytes free.
        return pad + QStringLiteral("输出(取磁盘可用空间(\"C:\") ") + (chance(50) ? QStringLiteral("> ") : QStringLiteral("< "))
               + QString::number(pick(3)) + QStringLiteral(", ") + boolExpression(2) + QStringLiteral(")\n");
    case 2:
        return pad + QStringLiteral("输出(字节集到文本(文本到字节集(") + textExpression(2)
               + QStringLiteral(", #编码_ANSI), #编码_ANSI))\n");
    default:
        // A round trip: the text becomes UTF-8 bytes, is compressed, decompressed and turned back,
        // so the print should show the text it started from.
        return pad + QStringLiteral("输出(字节集到文本(字节集解压(字节集压缩(文本到字节集(") + textExpression(2)
               + QStringLiteral(", #编码_UTF8))), #编码_UTF8))\n");
    }
}

// The scopes start anew with just the parameters, so a function body does not refer to variables
// of the code generated before it. The names 参0, 参1 and so on can repeat from function to
// function, as each has its own scope.
QString RandomProgram::functionDeclaration(const Function &function)
{
    QStringList parameters;
    m_scopes = {{}};
    for (int i = 0; i < function.parameterTypes.size(); ++i) {
        const QString name = QStringLiteral("参") + QString::number(i);
        QString parameter = function.parameterTypes.at(i) + QLatin1Char(' ') + name;
        // The default is written before its parameter is entered, so it can mention parameters to
        // its left but not itself. Depth 3 allows one more level of nesting at most.
        if (i >= function.required)
            parameter += QStringLiteral(" = ") + expression(function.parameterTypes.at(i), 3);
        parameters.append(parameter);
        m_scopes.last().append({name, function.parameterTypes.at(i)});
    }
    QString text = QStringLiteral("函数 ") + function.name + QLatin1Char('(') + parameters.join(QStringLiteral(", "))
                   + QStringLiteral(") ") + function.returnType + QStringLiteral(" {\n");
    text += statements(1 + pick(3), 1, 1);
    // Written while the parameters and the body's outer variables are still in m_scopes, so the
    // result may be built from them; names from inner blocks are gone by now.
    text += QStringLiteral("    返回 ") + expression(function.returnType, 0) + QStringLiteral("\n}\n\n");
    return text;
}

// The order of the parts matters. classDeclaration() comes first because it sets the class name,
// the constructor flag and the default step that later parts read, and arrayFunctions() and
// anyFunctions() set flags that open further forms to the statements. Functions, names and flags
// are kept in members and not reset here, so one object is meant to write one program.
QString RandomProgram::text()
{
    QString program = QStringLiteral("// 随机程序\n");
    if (chance(70))
        program += classDeclaration();
    program += globalsInOrder();
    if (chance(40))
        program += arrayFunctions();
    if (chance(50))
        program += anyFunctions();
    const int functionCount = pick(4);
    for (int i = 0; i < functionCount; ++i) {
        Function function;
        function.name = QStringLiteral("函") + QString::number(i);
        const int parameterCount = pick(4);
        for (int p = 0; p < parameterCount; ++p)
            function.parameterTypes.append(valueTypes.at(pick(valueTypes.size())));
        // Just the last parameter can have a default: three parameters give required as 3 or 2.
        // Without parameters it is 0, and no percentage is drawn.
        function.required = parameterCount - (parameterCount > 0 && chance(40) ? 1 : 0);
        function.returnType = valueTypes.at(pick(valueTypes.size()));
        // Each function calls only those declared before it: no recursion, so every program ends.
        program += functionDeclaration(function);
        m_functions.append(function);
    }
    // Main starts with an empty scope of its own, which removes the parameters and variables of
    // the function written last.
    m_scopes = {{}};
    program += QStringLiteral("函数 主函数() 整数 {\n") + m_globalsPair;
    if (!m_globalObject.isEmpty()) {
        // Lets the statements of main use the global object like a local one. It is entered after
        // the functions are written, so their bodies do not mention it.
        m_scopes.last().append({m_globalObject, m_className});
        program += QStringLiteral("    输出(全对象.加(1), 全对象.说明())\n");
        // classDeclaration() keeps no flag for this global, so the text itself is searched. The
        // words searched for must match the declaration written there.
        if (program.contains(QStringLiteral("整数 全起 =")))
            program += QStringLiteral("    输出(全起)\n");
    }
    program += statements(4 + pick(8), 0, 1);
    if (chance(5))
        program += numberGivenText(program.count(QLatin1Char('\n')) + 1);
    else if (chance(20))
        program += zeroDivision(program.count(QLatin1Char('\n')) + 1);
    return program + QStringLiteral("    返回 0\n}\n");
}

// The pair: two 输出 lines one after the other, each beginning with the same "对照N:", which the
// soak wants to read the same.
QString RandomProgram::pairLines(const QStringList &computed, const QStringList &expected, int indent)
{
    const QString pad = indentOf(indent);
    // The number runs through the whole program, so the first pair starts with 对照1: and the next
    // with 对照2:. Both lines carry the same tag, and computed and expected must list their values
    // in the same order and number, or the lines could not read the same.
    const QString tag = QStringLiteral("\"对照%1:\", ").arg(++m_pairs);
    return pad + QStringLiteral("输出(") + tag + computed.join(QStringLiteral(", ")) + QStringLiteral(")\n") + pad
           + QStringLiteral("输出(") + tag + expected.join(QStringLiteral(", ")) + QStringLiteral(")\n");
}

QString RandomProgram::userForm(int indent)
{
    switch (pick(6)) {
    case 0: return eachIntoDeclared(indent);
    case 1: return cStyleLoop(indent);
    case 2: return wideLiteralArithmetic(indent);
    case 3: return computedCases(indent);
    case 4: return sortedMixedNumbers(indent);
    // defaultParameterCalls() returns an empty text when the program has no class; a loop is
    // written in its place, so this method gives a statement in every case.
    default: {
        const QString text = defaultParameterCalls(indent);
        return text.isEmpty() ? cStyleLoop(indent) : text;
    }
    }
}

// 遍历 into an index and an element declared before it, stopped now and then by 跳出: after the
// loop they hold the item it stopped at, or the array's length and its last element.
QString RandomProgram::eachIntoDeclared(int indent)
{
    static const QStringList words = {QStringLiteral("甲"), QStringLiteral("乙"), QStringLiteral("abc"), QStringLiteral("42")};
    const QString pad = indentOf(indent);
    const bool texts = chance(40);
    const QString array = freshName(QStringLiteral("列"));
    const QString index = freshName(QStringLiteral("位"));
    const QString element = freshName(QStringLiteral("元"));
    const int count = 1 + pick(4);
    QStringList items;
    for (int i = 0; i < count; ++i)
        items.append(texts ? QLatin1Char('"') + words.at(pick(words.size())) + QLatin1Char('"') : QString::number(pick(100) - 20));
    // Whole numbers are received by an 整数 or, in 30 percent of the cases, by a 通用; texts go into a
    // 文本.
    const QString elementType = texts ? QStringLiteral("文本") : (chance(30) ? QStringLiteral("通用") : QStringLiteral("整数"));
    QString text = pad + QStringLiteral("数组 ") + array + QStringLiteral(" = {") + items.join(QStringLiteral(", "))
                   + QStringLiteral("}\n");
    // -1 is no index the loop can leave behind, so a loop that does not write to the declared
    // variable shows up as a difference in the pair.
    text += pad + QStringLiteral("整数 ") + index + QStringLiteral(" = -1\n");
    text += pad + elementType + QLatin1Char(' ') + element + (texts ? QStringLiteral(" = \"\"\n") : QStringLiteral(" = 0\n"));
    // Gives 0 to count + 1, and the two values from count upwards mean no stop. With three items,
    // three draws in five stop the loop and two let it run to the end.
    const int stop = pick(count + 2);
    text += pad + QStringLiteral("遍历 (") + array + QStringLiteral(", ") + index + QStringLiteral(", ") + element
            + QStringLiteral(") {\n");
    if (stop < count)
        text += indentOf(indent + 1) + QStringLiteral("如果 (") + index + QStringLiteral(" == ") + QString::number(stop)
                + QStringLiteral(") {\n") + indentOf(indent + 2) + QStringLiteral("跳出\n") + indentOf(indent + 1)
                + QStringLiteral("}\n");
    text += pad + QStringLiteral("}\n");
    // With three items and a stop at 1, the pair expects index 1 and the second item. Without a
    // stop it expects index 3 and the third item, so index and element then do not belong to the
    // same place.
    const int at = stop < count ? stop : count;
    return text + pairLines({index, element}, {QString::number(at), items.at(stop < count ? stop : count - 1)}, indent);
}

// One of the eight C-style headers: each part left out is done in the body instead (the test at
// its top, the step at its end), so every shape counts from the start to the limit.
QString RandomProgram::cStyleLoop(int indent)
{
    const QString pad = indentOf(indent);
    const QString inner = indentOf(indent + 1);
    const QString counter = freshName(QStringLiteral("c"));
    const QString rounds = freshName(QStringLiteral("圈"));
    const int start = pick(3);
    const int limit = pick(6);
    // The three bits say which parts stand in the header: 1 the start, 2 the test, 4 the step.
    // Shape 5 has start and step in the header and the test in the body; shape 0 leaves the header
    // empty.
    const int shape = pick(8);
    const bool init = shape & 1;
    const bool condition = shape & 2;
    const bool step = shape & 4;
    const QString startText = counter + QStringLiteral(" = ") + QString::number(start);
    // The 99 must be overwritten by the start value, in the header or before the loop. It lies
    // above any limit drawn here, so a start that had no effect would give no rounds and a counter
    // of 99.
    QString text = pad + QStringLiteral("整数 ") + counter + QStringLiteral(" = 99\n") + pad + QStringLiteral("整数 ") + rounds
                   + QStringLiteral(" = 0\n");
    if (!init)
        text += pad + startText + QLatin1Char('\n');
    text += pad + QStringLiteral("循环 (") + (init ? startText : QString()) + QStringLiteral("; ")
            + (condition ? counter + QStringLiteral(" < ") + QString::number(limit) : QString()) + QStringLiteral("; ")
            + (step ? counter + QStringLiteral("++") : QString()) + QStringLiteral(") {\n");
    // The reverse of the header's test, placed before the round is counted. A start at or above
    // the limit thus leaves with no rounds, just as a test in the header would.
    if (!condition)
        text += inner + QStringLiteral("如果 (") + counter + QStringLiteral(" >= ") + QString::number(limit)
                + QStringLiteral(") {\n") + indentOf(indent + 2) + QStringLiteral("跳出\n") + inner + QStringLiteral("}\n");
    text += inner + rounds + QStringLiteral(" += 1\n");
    if (!step)
        text += inner + counter + QStringLiteral("++\n");
    text += pad + QStringLiteral("}\n");
    // Worked out without the loop: start 2 and limit 5 give a counter of 5 after 3 rounds, while
    // start 2 and limit 1 leave the counter at 2 after 0 rounds.
    return text + pairLines({counter, rounds}, {QString::number(qMax(start, limit)), QString::number(qMax(0, limit - start))}, indent);
}

// Integer literals whose results pass 32 bits, and the same values held in 整数 variables.
QString RandomProgram::wideLiteralArithmetic(int indent)
{
    const QString pad = indentOf(indent);
    static const QStringList operators = {QStringLiteral(" + "), QStringLiteral(" - "), QStringLiteral(" * "), QStringLiteral(" / ")};
    const int count = 2 + pick(2);
    QString text;
    QString literalForm;
    QString variableForm;
    for (int i = 0; i < count; ++i) {
        // Below 2^31 each, and only the first two multiplied, so no result passes 63 bits.
        const qint64 value = chance(50) ? 2147483647 - pick(3) : 40000 + pick(1960000);
        // The size is at least 40000 before the sign, so no operand is zero and the division needs
        // no special care.
        const QString literal = (chance(20) ? QStringLiteral("-") : QString()) + QString::number(value);
        const QString variable = freshName(QStringLiteral("宽"));
        text += pad + QStringLiteral("整数 ") + variable + QStringLiteral(" = ") + literal + QLatin1Char('\n');
        if (i == 0) {
            literalForm = literal;
            variableForm = variable;
            continue;
        }
        QString op = operators.at(pick(operators.size()));
        // Beyond the second operand a multiplication becomes a subtraction, as a third factor
        // could take the result out of range.
        if (op == QStringLiteral(" * ") && i > 1)
            op = QStringLiteral(" - ");
        // Both forms grow together with the same operator and grouping, and differ in nothing but
        // literals against variables. Three operands give ((a - b) / c) in one and the same shape
        // with names in the other.
        literalForm = QLatin1Char('(') + literalForm + op + literal + QLatin1Char(')');
        variableForm = QLatin1Char('(') + variableForm + op + variable + QLatin1Char(')');
    }
    return text + pairLines({literalForm}, {variableForm}, indent);
}

// 选择 over a negative literal, a negated name, a sum and a constant (#SW_SHOWMAXIMIZED, 3), in
// any order; the branch taken is known from the selector.
QString RandomProgram::computedCases(int indent)
{
    const QString pad = indentOf(indent);
    const QString base = freshName(QStringLiteral("基"));
    const QString taken = freshName(QStringLiteral("命"));
    // With k from 5 to 9, the negated name is -9 to -5 and the sum 8 to 12. Neither can equal -1,
    // 0 or 3, so the five cases have distinct values and one selector fits one branch at most.
    const int k = 5 + pick(5);
    struct Case
    {
        QString written;
        int value;
    };
    QList<Case> cases = {{QStringLiteral("-1"), -1},
                         {QStringLiteral("-") + base, -k},
                         {base + QStringLiteral(" + 3"), k + 3},
                         {QStringLiteral("#SW_SHOWMAXIMIZED"), 3},
                         {QStringLiteral("0"), 0}};
    // Shuffles the cases from the end, swapping each with one at or before its place. It has to
    // come before the choice below, which refers to places in the shuffled order.
    for (int i = cases.size() - 1; i > 0; --i)
        cases.swapItemsAt(i, pick(i + 1));
    // Draws from 0 to 5: the first five name a case, and 5 stands for none, with 99 as a selector
    // that no case has, so 默认 must be taken.
    const int chosen = pick(cases.size() + 1);
    const int selector = chosen < cases.size() ? cases.at(chosen).value : 99;
    QString text = pad + QStringLiteral("整数 ") + base + QStringLiteral(" = ") + QString::number(k) + QLatin1Char('\n');
    text += pad + QStringLiteral("整数 ") + taken + QStringLiteral(" = 0\n");
    text += pad + QStringLiteral("选择 (") + QString::number(selector) + QStringLiteral(") {\n");
    // Each branch stores its place counted from 1, so chosen 2 expects 3. 默认 stores 9, which no
    // place reaches, and the starting 0 would remain if no branch ran at all.
    for (int i = 0; i < cases.size(); ++i)
        text += indentOf(indent + 1) + cases.at(i).written + QStringLiteral(": {\n") + indentOf(indent + 2) + taken
                + QStringLiteral(" = ") + QString::number(i + 1) + QLatin1Char('\n') + indentOf(indent + 1) + QStringLiteral("}\n");
    text += indentOf(indent + 1) + QStringLiteral("默认: {\n") + indentOf(indent + 2) + taken + QStringLiteral(" = 9\n")
            + indentOf(indent + 1) + QStringLiteral("}\n") + pad + QStringLiteral("}\n");
    return text + pairLines({taken}, {QString::number(chosen < cases.size() ? chosen + 1 : 9)}, indent);
}

// Integers and decimals (and now and then a text) sorted, beside the same values written in the
// order they sort in.
QString RandomProgram::sortedMixedNumbers(int indent)
{
    const QString pad = indentOf(indent);
    const int count = 2 + pick(4);
    QList<QPair<double, QString>> numbers;
    for (int i = 0; i < count; ++i) {
        // Decimals have a fraction, so no integer equals one; values are distinct.
        const int whole = pick(41) - 20;
        const QString text = chance(50) ? QString::number(whole) : QString::number(whole) + (chance(50) ? QStringLiteral(".5") : QStringLiteral(".25"));
        // The value is read back from the text, not computed from its parts: -3 with .5 is -3.5,
        // where adding the half to -3 would give -2.5 and a wrong order.
        const double value = text.toDouble();
        bool seen = false;
        for (const auto &number : qAsConst(numbers))
            seen = seen || number.first == value;
        // A repeated value is dropped and not drawn again, so the list may be shorter than count,
        // though the first value is in it in any case.
        if (!seen)
            numbers.append({value, text});
    }
    // Copied before the sort below and so in the order drawn; the second list is taken after it.
    QStringList written;
    for (const auto &number : qAsConst(numbers))
        written.append(number.second);
    std::sort(numbers.begin(), numbers.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    QStringList sorted;
    for (const auto &number : qAsConst(numbers))
        sorted.append(number.second);
    if (chance(30)) {
        // The text goes to a random place in the array to be sorted but to the end of the expected
        // one, as texts are expected behind the numbers. The reversal below then puts it first for
        // a descending sort.
        written.insert(pick(written.size() + 1), QStringLiteral("\"文\""));
        sorted.append(QStringLiteral("\"文\""));
    }
    const bool descending = chance(30);
    if (descending)
        std::reverse(sorted.begin(), sorted.end());
    const QString array = freshName(QStringLiteral("混"));
    const QString expected = freshName(QStringLiteral("序"));
    QString text = pad + QStringLiteral("数组 ") + array + QStringLiteral(" = {") + written.join(QStringLiteral(", ")) + QStringLiteral("}\n");
    // A second argument of 假 asks for descending order; without it the sort is ascending. It has
    // to match the reversal of the expected list above.
    text += pad + QStringLiteral("数组排序(") + array + (descending ? QStringLiteral(", 假)\n") : QStringLiteral(")\n"));
    text += pad + QStringLiteral("数组 ") + expected + QStringLiteral(" = {") + sorted.join(QStringLiteral(", ")) + QStringLiteral("}\n");
    return text + pairLines({array}, {expected}, indent);
}

// The class's method 增 called without its parameter (its default) and with it.
QString RandomProgram::defaultParameterCalls(int indent)
{
    if (m_className.isEmpty())
        return QString();
    const QString pad = indentOf(indent);
    const QString object = freshName(QStringLiteral("物"));
    const QString before = freshName(QStringLiteral("前"));
    const int step = pick(20);
    QString text = pad + m_className + QLatin1Char(' ') + object + QLatin1Char('\n');
    // The starting count is read while the program runs, because the number written into the class
    // is not kept by the generator.
    text += pad + QStringLiteral("整数 ") + before + QStringLiteral(" = ") + object + QStringLiteral(".计数\n");
    text += pad + object + QStringLiteral(".增()\n") + pad + object + QStringLiteral(".增(") + QString::number(step) + QStringLiteral(")\n");
    // One call adds the default and the other the step: a default of 4 and a step of 7 must give
    // the starting count plus 11.
    return text + pairLines({object + QStringLiteral(".计数")},
                            {before + QStringLiteral(" + ") + QString::number(m_defaultStep + step)}, indent);
}

QString RandomProgram::globalsInOrder()
{
    // When nothing is written here, m_globalsPair stays empty as well and main begins without the
    // pair.
    if (!chance(50))
        return QString();
    const int base = pick(1000);
    const int text = pick(1000);
    const QString n = QString::number(++m_names);
    // The derived globals read ones declared earlier, so a wrong order of setup changes the
    // values. With number 1, base 20 and text 7, the pair expects 20, 41, "7", "7-x" and 真, the
    // last because 1.5 * 2 is 3 and exceeds 2.9.
    QString globals = QStringLiteral("整数 基%1 = 到整数(\"%2\")\n整数 倍%1 = 基%1 * 2 + 1\n文本 前%1 = 到文本(%3)\n"
                                     "文本 签%1 = 前%1 + \"-x\"\n小数 比%1 = 到小数(\"1.5\")\n逻辑 积%1 = 比%1 * 2 > 2.9\n")
                          .arg(n).arg(base).arg(text);
    QStringList computed = {QStringLiteral("基") + n, QStringLiteral("倍") + n, QStringLiteral("前") + n,
                            QStringLiteral("签") + n, QStringLiteral("积") + n};
    QStringList expected = {QString::number(base), QString::number(2 * base + 1), QStringLiteral("\"%1\"").arg(text),
                            QStringLiteral("\"%1-x\"").arg(text), QStringLiteral("真")};
    // This global object is made with an argument, so it needs the class's constructor. That sets
    // 计数 to base, and the global reading it must then be base + 1.
    if (m_classConstructor) {
        globals += QStringLiteral("%1 物%2 = %1(%3)\n整数 物计%2 = 物%2.计数 + 1\n").arg(m_className, n).arg(base);
        computed.append(QStringLiteral("物计") + n);
        expected.append(QString::number(base + 1));
    }
    // Built here, where the expected values are known, and written by text() as the first lines of
    // main.
    m_globalsPair = pairLines(computed, expected, 1);
    return globals + QLatin1Char('\n');
}

// A literal of a plain kind; numbers are never 0, so that each may divide.
QString RandomProgram::plainLiteral(const QString &kind)
{
    // All five are sums of powers of two, so a double holds them exactly and their own storage
    // adds no rounding.
    static const QStringList decimals = {QStringLiteral("2.5"), QStringLiteral("0.75"), QStringLiteral("-1.5"),
                                         QStringLiteral("3.0"), QStringLiteral("100.125")};
    if (kind == QStringLiteral("整数"))
        return QString::number(1 + pick(12)) ;
    if (kind == QStringLiteral("小数"))
        return decimals.at(pick(decimals.size()));
    if (kind == QStringLiteral("逻辑"))
        return QStringLiteral("真");
    return textLiteral();
}

// The forms users write that the statements above do not: a two-dimensional array printed, text
// held by 通用 joined with every kind, a = a + b beside a += b, and an array passed to a function
// whose parameter has no type. Each prints its value both ways on a pair of "对照" lines, which
// must agree.
QString RandomProgram::valueForm(int indent)
{
    switch (pick(6)) {
    case 0:
        return twoDimensionalPrint(indent);
    case 1:
        return dynamicTextJoin(indent);
    case 2:
        return bothWays(indent);
    case 3:
        return anyResultPlace(indent);
    case 4:
        return wideThroughVariable(indent);
    default:
        // arrayArgument() calls functions that exist only if arrayFunctions() was written into
        // this program; without them the flag is false and bothWays() is used instead.
        return m_arrayFunctions ? arrayArgument(indent) : bothWays(indent);
    }
}

// The helpers of anyResultPlace: a function whose result is 通用, one per value type that takes
// and gives it, and one per type that returns an array's first element (a 通用 result) as it.
QString RandomProgram::anyFunctions()
{
    // Tells anyResultPlace() that the functions below are there to be called. It is set before the
    // program's functions are generated, since their bodies may hold that form too.
    m_anyFunctions = true;
    QString text = QStringLiteral("函数 通回(通用 值) 通用 {\n    返回 值\n}\n\n");
    for (const QString &type : valueTypes) {
        // The first character of the type makes the names: 整数 gives 同整 and 首整. anyResultPlace()
        // derives the same suffix for its calls, so the two must change together.
        const QString suffix = type.left(1);
        text += QStringLiteral("函数 同%1(%2 值) %2 {\n    返回 值\n}\n\n").arg(suffix, type);
        text += QStringLiteral("函数 首%1(列) %2 {\n    返回 数组首元素(列)\n}\n\n").arg(suffix, type);
    }
    return text;
}

// A call whose result is 通用 (数组弹出, 数组首元素, 数组末元素, 数组随机, a user function
// declared 通用) put into a typed place (a declaration, an assignment, a typed parameter, a
// function's result, an arithmetic operand, a comparison), beside the same value taken through a
// 通用 variable: the pair must agree.
QString RandomProgram::anyResultPlace(int indent)
{
    static const QStringList numbers = {QStringLiteral("整数"), QStringLiteral("小数")};
    const QString pad = indentOf(indent);
    // Forms 0 to 2 can do without the helper functions. Forms 3 to 5 are drawn only when the
    // helpers were written; 3 is the one that calls them by type.
    const int form = pick(m_anyFunctions ? 6 : 3);
    const bool arithmetic = form >= 4;
    const QString held = arithmetic ? numbers.at(pick(numbers.size())) : valueTypes.at(pick(valueTypes.size()));
    // Forms 4 and 5 work on a number. Form 4 also stores its result in a number kind, while the
    // comparison of form 5 yields a truth value whatever was drawn here.
    QString place = arithmetic && form == 4 ? numbers.at(pick(numbers.size())) : valueTypes.at(pick(valueTypes.size()));
    if (form == 5)
        place = QStringLiteral("逻辑");
    const QString value = plainLiteral(held);
    // Two arrays hold the same single value because 数组弹出 removes what it returns, so each side of
    // the pair needs an array of its own. With one element, the commands for the first, last,
    // popped and random element all give that value, so the result is known.
    const QString first = freshName(QStringLiteral("栈"));
    const QString second = freshName(QStringLiteral("栈"));
    const QString through = freshName(QStringLiteral("经"));
    QString text = pad + QStringLiteral("数组 ") + first + QStringLiteral("[] = [") + value + QStringLiteral("]\n") + pad
                   + QStringLiteral("数组 ") + second + QStringLiteral("[] = [") + value + QStringLiteral("]\n");
    static const QStringList commands = {QStringLiteral("数组弹出"), QStringLiteral("数组首元素"), QStringLiteral("数组末元素"),
                                         QStringLiteral("数组随机")};
    const QString command = commands.at(pick(commands.size()));
    const auto callOn = [&](const QString &array) {
        const QString call = command + QLatin1Char('(') + array + QLatin1Char(')');
        // In 30 percent of the cases where the helpers exist, the call is passed through 通回, so
        // the value comes from a function declared 通用 and not straight from the command.
        return m_anyFunctions && chance(30) ? QStringLiteral("通回(") + call + QLatin1Char(')') : call;
    };
    // This is the text of a call, and the program may contain it once only: if it pops, a second
    // occurrence would find the array empty. Each form below writes it a single time.
    const QString direct = callOn(first);
    // Takes the same command's result from the second array into a 通用 variable, which can then be
    // read as often as a form needs.
    text += pad + QStringLiteral("通用 ") + through + QStringLiteral(" = ") + command + QLatin1Char('(') + second + QStringLiteral(")\n");
    const QString x = freshName(QStringLiteral("入"));
    const QString y = freshName(QStringLiteral("入"));
    const QString suffix = place.left(1);
    switch (form) {
    case 0: // declarations
        text += pad + place + QLatin1Char(' ') + x + QStringLiteral(" = ") + direct + QLatin1Char('\n');
        text += pad + place + QLatin1Char(' ') + y + QStringLiteral(" = ") + through + QLatin1Char('\n');
        return text + pairLines({x}, {y}, indent);
    case 1: // assignments
        // The two starting values are drawn separately and may differ; both are overwritten before
        // the pair is printed.
        text += pad + place + QLatin1Char(' ') + x + QStringLiteral(" = ") + plainLiteral(place) + QLatin1Char('\n');
        text += pad + place + QLatin1Char(' ') + y + QStringLiteral(" = ") + plainLiteral(place) + QLatin1Char('\n');
        text += pad + x + QStringLiteral(" = ") + direct + QLatin1Char('\n') + pad + y + QStringLiteral(" = ") + through + QLatin1Char('\n');
        return text + pairLines({x}, {y}, indent);
    case 2: // a 通用 result as the argument of a command typed by its kind
        return text + pairLines({QStringLiteral("到文本(") + direct + QLatin1Char(')')},
                                {QStringLiteral("到文本(") + through + QLatin1Char(')')}, indent);
    case 3: { // a typed parameter, and a typed result (of an array of its own: the call may have emptied the first)
        const QString third = freshName(QStringLiteral("栈"));
        text += pad + QStringLiteral("数组 ") + third + QStringLiteral("[] = [") + value + QStringLiteral("]\n");
        // Each line prints two values. The first line tests the typed parameter and the typed
        // result; the second gets both from the 通用 variable through 同, so the kind of the printed
        // values is the same on either side.
        return text + pairLines({QStringLiteral("同") + suffix + QLatin1Char('(') + direct + QStringLiteral("), 首") + suffix
                                     + QLatin1Char('(') + third + QLatin1Char(')')},
                                {QStringLiteral("同") + suffix + QLatin1Char('(') + through + QStringLiteral("), 同") + suffix
                                     + QLatin1Char('(') + through + QLatin1Char(')')},
                                indent);
    }
    case 4: { // an arithmetic operand in a number place
        static const QStringList operators = {QStringLiteral(" * 2"), QStringLiteral(" - 1"), QStringLiteral(" + 1"),
                                              QStringLiteral(" * 3000000000")};
        // The operator is drawn once and written into both declarations; the factor 3000000000
        // does not fit in 32 bits itself.
        const QString op = operators.at(pick(operators.size()));
        text += pad + place + QLatin1Char(' ') + x + QStringLiteral(" = ") + direct + op + QLatin1Char('\n');
        text += pad + place + QLatin1Char(' ') + y + QStringLiteral(" = ") + through + op + QLatin1Char('\n');
        return text + pairLines({x}, {y}, indent);
    }
    default: { // a comparison
        // Drawn once for both comparisons; two different limits could make the pair disagree.
        const QString limit = plainLiteral(held);
        text += pad + QStringLiteral("逻辑 ") + x + QStringLiteral(" = ") + direct + QStringLiteral(" > ") + limit + QLatin1Char('\n');
        text += pad + QStringLiteral("逻辑 ") + y + QStringLiteral(" = ") + through + QStringLiteral(" > ") + limit + QLatin1Char('\n');
        return text + pairLines({x}, {y}, indent);
    }
    }
}

// Values past 32 bits through 变量: a 变量 of an integer literal, and a 变量 of a command's integer
// result (a count, a length, a time), multiplied past 2^31 beside the same value in an 整数.
QString RandomProgram::wideThroughVariable(int indent)
{
    const QString pad = indentOf(indent);
    const QString held = freshName(QStringLiteral("变宽"));
    const QString typed = freshName(QStringLiteral("整宽"));
    if (chance(50)) {
        // The multiplier below is derived from this size so that the product just passes 2^31. For
        // 1000000 the division gives 2147, and with 1 added the least factor is 2148, so the
        // product is at least 2148000000, above 2147483648. The sign is left out of the
        // calculation and applies to the literal alone.
        const qint64 magnitude = chance(50) ? 2147483647 - pick(3) : 40000 + pick(1960000);
        const QString literal = (chance(20) ? QStringLiteral("-") : QString()) + QString::number(magnitude);
        // Past 2^31, below 2^62.
        const QString multiplier = QString::number((qint64(1) << 31) / magnitude + 1 + pick(1000));
        QString text = pad + QStringLiteral("变量 ") + held + QStringLiteral(" = ") + literal + QLatin1Char('\n') + pad
                       + QStringLiteral("整数 ") + typed + QStringLiteral(" = ") + literal + QLatin1Char('\n');
        // First the products are compared as expressions, then they are stored back into the
        // variables and compared again, so both the calculation and the assignment are covered.
        text += pairLines({held + QStringLiteral(" * ") + multiplier}, {typed + QStringLiteral(" * ") + multiplier}, indent);
        text += pad + held + QStringLiteral(" = ") + held + QStringLiteral(" * ") + multiplier + QLatin1Char('\n');
        text += pad + typed + QStringLiteral(" *= ") + multiplier + QLatin1Char('\n');
        return text + pairLines({held}, {typed}, indent);
    }
    QString text;
    QString call;
    // A small count needs a large factor: from 3 upwards it passes 2^31. An empty text has length
    // 0 and gives 0 on both sides.
    QString multiplier = QStringLiteral("1000000000");
    switch (pick(4)) {
    case 0: {
        const QString array = freshName(QStringLiteral("宽列"));
        QStringList items;
        for (int i = 0, count = 1 + pick(5); i < count; ++i)
            items.append(QString::number(pick(50)));
        text += pad + QStringLiteral("数组 ") + array + QStringLiteral(" = {") + items.join(QStringLiteral(", ")) + QStringLiteral("}\n");
        call = QStringLiteral("数组长度(") + array + QLatin1Char(')');
        break;
    }
    case 1:
        call = QStringLiteral("文本长度(") + textLiteral() + QLatin1Char(')');
        break;
    case 2:
        // The day stops at 28, so it exists in each month, and all parts but the year are padded
        // to two digits. The years run from 1971 to 2099.
        call = QStringLiteral("时间转时间戳(\"%1-%2-%3 %4:%5:%6\")")
                   .arg(1971 + pick(129))
                   .arg(1 + pick(12), 2, 10, QLatin1Char('0'))
                   .arg(1 + pick(28), 2, 10, QLatin1Char('0'))
                   .arg(pick(24), 2, 10, QLatin1Char('0'))
                   .arg(pick(60), 2, 10, QLatin1Char('0'))
                   .arg(pick(60), 2, 10, QLatin1Char('0'));
        // A time stamp is a large number already, so a smaller factor is enough here.
        multiplier = QStringLiteral("1000");
        break;
    default:
        call = QStringLiteral("取年份(\"%1-06-15\")").arg(1900 + pick(300));
        break;
    }
    // The call is written into both declarations and once more into the pair, so it must give the
    // same result each time; lengths and fixed dates do, while a command reading the clock would
    // not.
    text += pad + QStringLiteral("变量 ") + held + QStringLiteral(" = ") + call + QLatin1Char('\n') + pad + QStringLiteral("整数 ")
            + typed + QStringLiteral(" = ") + call + QLatin1Char('\n');
    const QString times = QStringLiteral(" * ") + multiplier;
    // Two values to a line: the call multiplied directly and the 变量 multiplied, against the 整数 for
    // both. Either way of losing the upper bits would show in its own column.
    return text + pairLines({call + times, held + times}, {typed + times, typed + times}, indent);
}

// The length of each row is drawn separately from 1 to 3, so the rows can be uneven, and neither
// the table nor a row is empty. Half of the tables are declared with [][] and half with the word
// 二维数组.
QString RandomProgram::twoDimensionalPrint(int indent)
{
    const QString pad = indentOf(indent);
    const QString name = freshName(QStringLiteral("表"));
    QStringList rows;
    const int rowCount = 1 + pick(3);
    for (int row = 0; row < rowCount; ++row) {
        QStringList values;
        const int count = 1 + pick(3);
        for (int i = 0; i < count; ++i)
            values.append(plainLiteral(valueTypes.at(pick(valueTypes.size()))));
        rows.append(QLatin1Char('[') + values.join(QStringLiteral(", ")) + QLatin1Char(']'));
    }
    const QString declared = chance(50) ? QStringLiteral("数组 ") + name + QStringLiteral("[][]") : QStringLiteral("二维数组 ") + name;
    QString text = pad + declared + QStringLiteral(" = [") + rows.join(QStringLiteral(", ")) + QStringLiteral("]\n");
    text += pad + QStringLiteral("输出(") + name + QStringLiteral(")\n");
    return text + pad + QStringLiteral("输出(") + textExpression(1) + QStringLiteral(", ") + name + QStringLiteral(", 数组长度(")
           + name + QStringLiteral("))\n");
}

// A value of kind for the right-hand side of a pair: a literal, a fresh variable declared by
// declarations (of the kind, or 通用 or 变量 holding it), or an array's element holding it.
QString RandomProgram::operandOf(const QString &kind, QString *declarations, int indent)
{
    const QString pad = indentOf(indent);
    // 0 gives a literal and adds no declaration, 1 a variable of the kind itself, 2 one declared
    // 通用 or 变量, and 3 element 0 of an array. The declaration is appended to the caller's text, so
    // the caller must write the line using the result after this call.
    const int form = pick(4);
    if (form == 0)
        return plainLiteral(kind);
    const QString name = freshName(QStringLiteral("右"));
    if (form == 3) {
        *declarations += pad + QStringLiteral("数组 ") + name + QStringLiteral("[] = [") + plainLiteral(kind) + QStringLiteral("]\n");
        return name + QStringLiteral("[0]");
    }
    const QString word = form == 1 ? kind : (chance(50) ? QStringLiteral("通用") : QStringLiteral("变量"));
    *declarations += pad + word + QLatin1Char(' ') + name + QStringLiteral(" = ") + plainLiteral(kind) + QLatin1Char('\n');
    return name;
}

// Two 通用 values holding the same text, one given += and the other a = a + b of a value of any
// plain kind: both join the value's text.
QString RandomProgram::dynamicTextJoin(int indent)
{
    const QString pad = indentOf(indent);
    const QString first = freshName(QStringLiteral("通文"));
    const QString second = freshName(QStringLiteral("通文"));
    // Drawn once and used for both values; two draws could start them from different texts.
    const QString start = textLiteral();
    QString text = pad + QStringLiteral("通用 ") + first + QStringLiteral(" = ") + start + QLatin1Char('\n') + pad
                   + QStringLiteral("通用 ") + second + QStringLiteral(" = ") + start + QLatin1Char('\n');
    // Has to stand between the declarations above and the two joins below, because it may add a
    // line to the text. Both joins use the same operand, so the form of the join is the one
    // difference.
    const QString value = operandOf(valueTypes.at(pick(valueTypes.size())), &text, indent);
    text += pad + first + QStringLiteral(" += ") + value + QLatin1Char('\n');
    text += pad + second + QStringLiteral(" = ") + second + QStringLiteral(" + ") + value + QLatin1Char('\n');
    return text + pad + QStringLiteral("输出(\"对照\", ") + first + QStringLiteral(")\n") + pad + QStringLiteral("输出(\"对照\", ")
           + second + QStringLiteral(")\n");
}

// a op= b and a = a op b on two targets of the same kind and value, for a pair the language
// combines: text appends any plain value, a number or a truth value takes numbers (通用 and 变量
// holding them too), a 通用 holding text takes + of anything.
QString RandomProgram::bothWays(int indent)
{
    static const QStringList targets = {QStringLiteral("整数"), QStringLiteral("小数"), QStringLiteral("文本"),
                                        QStringLiteral("逻辑"), QStringLiteral("通用"), QStringLiteral("变量")};
    static const QStringList numbers = {QStringLiteral("整数"), QStringLiteral("小数"), QStringLiteral("逻辑")};
    static const QStringList operators = {QStringLiteral("+"), QStringLiteral("-"), QStringLiteral("*"), QStringLiteral("/")};
    const QString pad = indentOf(indent);
    const QString word = targets.at(pick(targets.size()));
    // For 通用 and 变量 the declared word says nothing about the content, so a held kind is drawn and
    // the operator and operand follow that kind.
    const bool dynamic = word == QStringLiteral("通用") || word == QStringLiteral("变量");
    const QString held = dynamic ? valueTypes.at(pick(valueTypes.size())) : word;
    const bool joins = held == QStringLiteral("文本");
    // A text can only be joined. For the other kinds division is allowed freely, because
    // plainLiteral() gives no zero and the operand comes from it in all its forms.
    const QString op = joins ? QStringLiteral("+") : operators.at(pick(operators.size()));
    const QString kind = joins ? valueTypes.at(pick(valueTypes.size())) : numbers.at(pick(numbers.size()));
    const QString start = plainLiteral(held);
    const QString first = freshName(QStringLiteral("双"));
    const QString second = freshName(QStringLiteral("双"));
    QString text = pad + word + QLatin1Char(' ') + first + QStringLiteral(" = ") + start + QLatin1Char('\n') + pad + word
                   + QLatin1Char(' ') + second + QStringLiteral(" = ") + start + QLatin1Char('\n');
    const QString value = operandOf(kind, &text, indent);
    // Writes for example 双3 += 右5 and, on the second target, 双4 = 双4 + 右5.
    text += pad + first + QLatin1Char(' ') + op + QStringLiteral("= ") + value + QLatin1Char('\n');
    text += pad + second + QStringLiteral(" = ") + second + QLatin1Char(' ') + op + QLatin1Char(' ') + value + QLatin1Char('\n');
    return text + pad + QStringLiteral("输出(\"对照\", ") + first + QStringLiteral(")\n") + pad + QStringLiteral("输出(\"对照\", ")
           + second + QStringLiteral(")\n");
}

// Functions whose parameter has no type, given arrays: each works on its own copy.
QString RandomProgram::arrayFunctions()
{
    // Lets valueForm() choose arrayArgument(), which calls these functions by name.
    m_arrayFunctions = true;
    // 添加后长度 changes its parameter in two ways, by length and at element 0. If the parameter were
    // the caller's own array, the checks in arrayArgument() would see either change.
    return QStringLiteral("函数 添加后长度(列表, 整数 添加数) 整数 {\n"
                          "    数组添加(列表, 添加数)\n"
                          "    列表[0] = 添加数\n"
                          "    返回 数组长度(列表)\n"
                          "}\n\n"
                          "函数 首个值(列表) 文本 {\n"
                          "    返回 列表[0]\n"
                          "}\n\n");
}

// An array given to the functions above: the length they see, the first element they read, and
// the array unchanged after them.
QString RandomProgram::arrayArgument(int indent)
{
    const QString pad = indentOf(indent);
    const QString name = freshName(QStringLiteral("传"));
    QStringList values;
    const int count = 1 + pick(4);
    for (int i = 0; i < count; ++i)
        values.append(plainLiteral(valueTypes.at(pick(valueTypes.size()))));
    QString text = pad + QStringLiteral("数组 ") + name + QStringLiteral("[] = [") + values.join(QStringLiteral(", ")) + QStringLiteral("]\n");
    // The first element is saved as text before any function is called, so it can serve as the
    // expected value at the end.
    const QString before = freshName(QStringLiteral("前"));
    text += pad + QStringLiteral("文本 ") + before + QStringLiteral(" = 到文本(") + name + QStringLiteral("[0])\n");
    // The expected line comes first here: the function appends one value, so it has to see the
    // caller's length plus one.
    text += pad + QStringLiteral("输出(\"对照\", 数组长度(") + name + QStringLiteral(") + 1)\n");
    text += pad + QStringLiteral("输出(\"对照\", 添加后长度(") + name + QStringLiteral(", ") + plainLiteral(QStringLiteral("整数"))
            + QStringLiteral("))\n");
    // Called after 添加后长度 has overwritten element 0 of its parameter. It must still return the old
    // element, which the saved text on the next line shows.
    text += pad + QStringLiteral("输出(\"对照\", 首个值(") + name + QStringLiteral("))\n");
    return text + pad + QStringLiteral("输出(\"对照\", ") + before + QStringLiteral(")\n");
}

// An object put into an array, or an element taken out into an object: the checks refuse each.
QString RandomProgram::objectIntoArray(const QString &object, int indent)
{
    const QString pad = indentOf(indent);
    const QString array = freshName(QStringLiteral("群"));
    // The array begins with a plain integer, so the declaration itself is acceptable and the line
    // written below is the one to be refused.
    QString text = pad + QStringLiteral("数组 ") + array + QStringLiteral("[] = [1]\n");
    switch (pick(4)) {
    case 0:
        return text + pad + QStringLiteral("数组添加(") + array + QStringLiteral(", ") + object + QStringLiteral(")\n");
    case 1:
        return text + pad + QStringLiteral("数组插入(") + array + QStringLiteral(", 0, ") + object + QStringLiteral(")\n");
    case 2:
        return text + pad + array + QStringLiteral("[0] = ") + object + QLatin1Char('\n');
    default:
        return text + pad + m_className + QLatin1Char(' ') + freshName(QStringLiteral("取")) + QStringLiteral(" = ") + array
               + QStringLiteral("[0]\n");
    }
}

// The program's last statements: a number given a 通用 holding text, by += or written out as
// a = a + b, which stops the program at that line either way.
QString RandomProgram::numberGivenText(int firstLine)
{
    // Both declarations are written at the fixed indent of main's statements, as text() appends
    // this ending there and nowhere else.
    const QString number = freshName(QStringLiteral("数"));
    const QString value = freshName(QStringLiteral("通"));
    const QString kind = chance(50) ? QStringLiteral("整数") : QStringLiteral("小数");
    QString text = QStringLiteral("    ") + kind + QLatin1Char(' ') + number + QStringLiteral(" = ") + plainLiteral(kind)
                   + QStringLiteral("\n    通用 ") + value + QStringLiteral(" = ") + textLiteral() + QLatin1Char('\n');
    const bool written = chance(50);
    text += QStringLiteral("    ") + number + (written ? QStringLiteral(" = ") + number + QStringLiteral(" + ") : QStringLiteral(" += "))
            + value + QLatin1Char('\n');
    m_expectedFault = QStringLiteral("运行错误：第 %1 行：%2不能与文本做「%3」运算")
                          .arg(firstLine + 2)
                          .arg(kind, written ? QStringLiteral("+") : QStringLiteral("+="));
    return text + QStringLiteral("    输出(") + number + QStringLiteral(")\n");
}
