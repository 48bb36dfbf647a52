#pragma once

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <random>

// Random Narvo programs that the checks should accept: declarations of every value type,
// expressions over all operators, the statement forms, functions with parameters and defaults,
// a user class (with a constructor, holding a class declared after it), arrays and their
// elements (in operators, conditions, typed places and command arguments), calls of the
// built-in text, maths, conversion and bit commands with arguments of the right types, and a
// few commands of fixed effect (window handle 0, 64-bit comparisons, encodings, compression);
// 遍历 into declared variables, C-style loops with every part left out, integer literal arithmetic
// past 32 bits, 选择 on negative, computed and constant cases, mixed numbers sorted, methods with
// default parameters and globals read by later globals, each printing a pair of lines to agree;
// every value computed is printed; compound assignments on every pair of the value kinds (通用,
// 字节集 and 变量 too), the remainder of decimals and of 通用 values, variables named like
// constants inside blocks where the constants are used around them, globals of the class's type
// among plain globals, before or after the class and read by its methods, a property named like a
// global, and now and then an array of objects or a pair of kinds no operation combines, which the
// checks refuse. And the forms users write (valueForm): two-dimensional arrays printed, text held by
// 通用 joined with every kind, a = a + b beside a += b, arrays given to untyped parameters, each
// printing its value two ways on a pair of "对照" lines that must agree, calls whose result is 通用
// put into typed places beside the same value through a 通用 variable, and values past 32 bits
// through 变量 (of an integer literal, of a command's integer result) beside an 整数; objects put
// into arrays,
// which the checks refuse. The
// same seed always gives the same program. Divisors are non-zero literals and loops have literal
// bounds, so a program that builds ends on its own; only a program that ends with an integer
// division by zero, or a number given a 通用 holding text, faults by design, at the line
// expectedFault() names.
class RandomProgram
{
public:
    // A built-in command the programs may call: its name, parameter types and result type.
    struct Command
    {
        QString name;
        QStringList parameterTypes;  // 整数, 小数, 文本 or 逻辑; optional parameters left out
        QString returnType;
    };

    // The commands of the shipped command list that take and give plain values only.
    static QList<Command> shippedCommands();

    RandomProgram(quint64 seed, const QList<Command> &commands);
    QString text();
    // After text(): the line the program prints when it stops by design ("运行错误：第 N 行：整数除以零"),
    // empty when it should end with status 0.
    QString expectedFault() const { return m_expectedFault; }

private:
    struct Variable
    {
        QString name;
        QString type;  // 整数, 小数, 文本, 逻辑, 数组, 小数组 (decimals only), or the class name
        bool counter = false;  // a loop's counter: read, never assigned, so every loop ends
    };
    struct Function
    {
        QString name;
        QStringList parameterTypes;
        int required = 0;
        QString returnType;
    };

    int pick(int count);
    bool chance(int percent);
    QString freshName(const QString &stem);
    // A name for a new variable of the type: now and then that of a command (which the variable
    // shadows in its scope), each at most once in the program.
    QString variableName(const QString &stem);

    QString expression(const QString &type, int depth);
    QString intExpression(int depth);
    QString doubleExpression(int depth);
    QString textExpression(int depth);
    QString boolExpression(int depth);
    QString textLiteral();
    QString variableOf(const QString &type, bool assignable = false);
    QString callOf(const QString &type, int depth);

    QString statements(int count, int depth, int indent);
    QString statement(int depth, int indent);
    QString block(int depth, int indent);
    QString classDeclaration();
    QString fixedValueStatement(int indent);
    QString compoundAssignment(int indent);
    QString dynamicRemainder(int indent);
    QString shadowedConstant(int depth, int indent);
    // A value of the kind for a declaration: 通用 takes any plain value, 字节集 the bytes of a text.
    QString initialValue(const QString &kind);
    QString zeroDivision(int firstLine);
    QString numberGivenText(int firstLine);
    QString plainLiteral(const QString &kind);
    QString valueForm(int indent);
    QString twoDimensionalPrint(int indent);
    QString operandOf(const QString &kind, QString *declarations, int indent);
    QString dynamicTextJoin(int indent);
    QString bothWays(int indent);
    QString arrayFunctions();
    QString arrayArgument(int indent);
    QString objectIntoArray(const QString &object, int indent);
    QString anyFunctions();
    QString anyResultPlace(int indent);
    QString wideThroughVariable(int indent);
    QString functionDeclaration(const Function &function);

    // Forms users write whose values the program checks itself: each prints a pair of lines
    // that must read the same (see pairLines), one from the form, one the generator worked out
    // or the same value computed another way.
    QString pairLines(const QStringList &computed, const QStringList &expected, int indent);
    QString userForm(int indent);
    QString eachIntoDeclared(int indent);
    QString cStyleLoop(int indent);
    QString wideLiteralArithmetic(int indent);
    QString computedCases(int indent);
    QString sortedMixedNumbers(int indent);
    QString defaultParameterCalls(int indent);
    // Globals initialised by calls (and a constructor) and read by later globals; their pair is
    // printed first thing in 主函数 (m_globalsPair).
    QString globalsInOrder();

    std::mt19937_64 m_random;
    QList<Command> m_commands;
    QList<Function> m_functions;
    QList<QList<Variable>> m_scopes;
    QString m_className;
    bool m_classConstructor = false;
    QString m_globalObject;  // a global of the class's type, empty when there is none
    QString m_expectedFault;
    int m_names = 0;
    QSet<QString> m_commandNamesTaken;
    int m_loopDepth = 0;
    int m_pairs = 0;
    int m_defaultStep = 0;   // the default of the class's method 增
    QString m_globalsPair;
    bool m_arrayFunctions = false;  // arrayFunctions() was written
    bool m_anyFunctions = false;    // anyFunctions() was written
};
