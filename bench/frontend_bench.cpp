// Measures the front end on a generated program: frontend_bench [LINES] (default 100000).
// Reports lexing, parsing and freeing the tree; exits 1 when the program does not parse cleanly.
//   frontend_bench --write DIR [LINES]   writes DIR/program.nc and the C program of the same shape,
//                                        DIR/program.c, for frontend_compare.py
//   frontend_bench --recheck [LINES]     the live-diagnostics case: checks a program of LINES (3000)
//                                        lines twice in one process and reports the second run
#include "Lexer.h"
#include "Parser.h"
#include "SemanticChecker.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QElapsedTimer>
#include <QStringList>

#include <cstdio>
#include <memory>

namespace {

// A deterministic program of at least LINES lines, in whole functions, mixing declarations,
// functions, control flow, calls, strings and comments.
QString generateProgram(int lines)
{
    // The reserve leaves room for the overshoot of the last function in common sizes; with very
    // few lines the list simply grows past it.
    QStringList out;
    out.reserve(lines + 16);
    int function = 0;
    // Each round appends one function of 19 lines, and the size is tested only between rounds, so
    // the result can exceed the request by up to 18 lines: 100000 asked for gives 5264 functions
    // and 100016 lines.
    while (out.size() < lines) {
        // The name takes the number before the increment and the hexadecimal literal below takes
        // it after, modulo 256: function 0 contains 0x1, function 254 contains 0xff and function
        // 255 contains 0x0.
        const QString n = QString::number(function++);
        out << QStringLiteral("// 第 %1 个函数：计算并输出").arg(n)
            << QStringLiteral("函数 计算%1(整数 甲, 文本 名称 = \"默认\") 整数 {").arg(n)
            << QStringLiteral("    整数 总和 = 0")
            << QStringLiteral("    小数 比例 = 3.25 * 甲")
            << QStringLiteral("    数组 值[] = {1, 2, 3, 0x%1}").arg(function % 256, 0, 16)
            << QStringLiteral("    整数 i = 0")
            << QStringLiteral("    计次循环(i, 10) {")
            << QStringLiteral("        如果 (i % 2 == 0 并且 总和 ≤ 100 * 比例) {")
            << QStringLiteral("            总和 += i * 甲")
            << QStringLiteral("        } 否则如果 (i > 7) {")
            << QStringLiteral("            跳出")
            << QStringLiteral("        } 否则 {")
            << QStringLiteral("            总和 -= 1 /* 修正 */")
            << QStringLiteral("        }")
            << QStringLiteral("    }")
            << QStringLiteral("    遍历(值, 下标, 元素) { 总和 = 总和 + 元素 }")
            << QStringLiteral("    输出(名称 + \"：\" + 到文本(总和), r\"(原样\\文本)\")")
            << QStringLiteral("    返回 总和")
            << QStringLiteral("}");
    }
    // Whole functions only, so that the program parses without messages.
    return out.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

// The same program in C: the same functions, statements, literals and comments, with ASCII names.
QString generateCProgram(int lines)
{
    QStringList out;
    out.reserve(lines + 16);
    // These three prototypes declare what the functions call, and they count towards the requested
    // lines. With 100000 the loop therefore stops at 5263 functions and exactly 100000 lines, one
    // function fewer than generateProgram makes.
    out << QStringLiteral("void print(const char *a, const char *b);")
        << QStringLiteral("const char *to_text(int value);")
        << QStringLiteral("const char *concat(const char *a, const char *b);");
    int function = 0;
    while (out.size() < lines) {
        const QString n = QString::number(function++);
        // Each round must stay at 19 lines, like a round of generateProgram, or the two programs
        // drift apart in size and their times stop being comparable.
        out << QStringLiteral("// function %1: computes and prints").arg(n)
            << QStringLiteral("int calc%1(int a, const char *name) {").arg(n)
            << QStringLiteral("    int sum = 0;")
            << QStringLiteral("    double ratio = 3.25 * a;")
            << QStringLiteral("    int values[] = {1, 2, 3, 0x%1};").arg(function % 256, 0, 16)
            << QStringLiteral("    int i = 0;")
            << QStringLiteral("    for (i = 0; i < 10; i++) {")
            << QStringLiteral("        if (i % 2 == 0 && sum <= 100 * ratio) {")
            << QStringLiteral("            sum += i * a;")
            << QStringLiteral("        } else if (i > 7) {")
            << QStringLiteral("            break;")
            << QStringLiteral("        } else {")
            << QStringLiteral("            sum -= 1 /* correction */;")
            << QStringLiteral("        }")
            << QStringLiteral("    }")
            << QStringLiteral("    for (int k = 0; k < 4; k++) { sum = sum + values[k]; }")
            << QStringLiteral("    print(concat(concat(name, \": \"), to_text(sum)), \"raw\\\\text\");")
            << QStringLiteral("    return sum;")
            << QStringLiteral("}");
    }
    return out.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

// Replaces the file at path with the text in UTF-8. Nothing is written when opening fails; an
// empty text counts as success, since only a negative result of write means an error.
bool writeText(const QString &path, const QString &text)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(text.toUtf8()) >= 0;
}

// Prints one row of the table. The rates divide by the phase's own time, with a megabyte as
// 1,000,000 bytes: 100000 lines in 50 ms print as 2000000 lines/s.
void report(const char *phase, qint64 nanoseconds, int bytes, int lines)
{
    const double seconds = double(nanoseconds) / 1e9;
    std::printf("%-8s %9.1f ms  %8.1f MB/s  %12.0f lines/s\n", phase, seconds * 1e3,
                double(bytes) / 1e6 / seconds, double(lines) / seconds);
}

// Supplies the checker with the commands it may look up. The table is handed out by reference to a
// member, so the context has to outlive whoever holds that reference.
class BenchCheckContext : public SemanticCheckContext
{
public:
    BenchCheckContext()
    {
        // The key is the command's name and the value its signature as text. Keep the entries in
        // step with generateProgram, which calls 输出 with two arguments and 到文本 with one.
        m_builtins.insert(QStringLiteral("输出"), QStringLiteral("输出(通用 内容1, [通用 内容2], ...)"));
        m_builtins.insert(QStringLiteral("到文本"), QStringLiteral("到文本(通用 值)"));
    }
    // Gives a default-constructed syntax for whatever name is asked.
    CommandSyntax libraryCommand(const QString &) const override { return CommandSyntax(); }
    const BuiltinCommandTable &builtinCommands() const override { return m_builtins; }

private:
    BuiltinCommandTable m_builtins;
};

// Lexes, parses and checks the program; returns the messages found.
int checkOnce(const QString &program)
{
    // Lexer, parser, tree and context are all local, so a second call can gain only from state
    // kept outside these objects. Their destruction also falls within the time that recheck
    // measures.
    Lexer lexer;
    lexer.setSource(program);
    Parser parser;
    // The caller owns the tree that parse returns; the checker below only borrows it through
    // get().
    const std::unique_ptr<Parser::ASTNode> root(parser.parse(lexer.tokenList()));
    const BenchCheckContext context;
    QStringList warnings;
    // Errors come back as the result, warnings through the pointer.
    const QStringList errors = SemanticChecker(context).run(root.get(), &warnings);
    return int(parser.errors().size() + errors.size() + warnings.size());
}

// Times two full passes over the same text, which was generated before the clock starts. The first
// pass takes the one-time costs of a new process, so the second is closer to a check while someone
// types.
int recheck(const QString &program)
{
    QElapsedTimer timer;
    timer.start();
    const int firstMessages = checkOnce(program);
    const qint64 first = timer.nsecsElapsed();
    timer.restart();
    const int secondMessages = checkOnce(program);
    const qint64 second = timer.nsecsElapsed();
    std::printf("recheck: %d lines, first %.2f ms, second %.2f ms, %d messages\n", int(program.count(QLatin1Char('\n'))),
                double(first) / 1e6, double(second) / 1e6, secondMessages);
    // Both runs must be free of messages, warnings included, although only the second count is
    // printed. The ordinary mode is less strict: there only parser messages change the exit code.
    return firstMessages == 0 && secondMessages == 0 ? 0 : 1;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments();
    args.removeFirst();
    // Whatever starts with "--" is taken as the mode, even an unknown one; the check below rejects
    // it because folder stays empty.
    const QString mode = !args.isEmpty() && args.first().startsWith(QLatin1String("--")) ? args.takeFirst() : QString();
    // Only --write consumes a folder, and it does so before the line count is read: "--write out
    // 5000" leaves just 5000 in args.
    const QString folder = mode == QLatin1String("--write") && !args.isEmpty() ? args.takeFirst() : QString();
    int lines = mode == QLatin1String("--recheck") ? 3000 : 100000;
    bool ok = true;
    if (!args.isEmpty())
        lines = args.first().toInt(&ok);
    // The last condition also catches --write without a folder. Exit code 2 stands for bad usage
    // or a failed write, which keeps it apart from 1 for a program with messages.
    if (!ok || lines <= 0 || args.size() > 1 ||
        !(mode.isEmpty() || mode == QLatin1String("--recheck") || !folder.isEmpty())) {
        std::fprintf(stderr, "usage: frontend_bench [--write DIR | --recheck] [LINES]\n");
        return 2;
    }
    if (!folder.isEmpty()) {
        // The folder must already exist, as opening a file does not create it. If the second write
        // fails, the first file stays behind.
        const QDir dir(folder);
        if (!writeText(dir.filePath(QStringLiteral("program.nc")), generateProgram(lines)) ||
            !writeText(dir.filePath(QStringLiteral("program.c")), generateCProgram(lines))) {
            std::fprintf(stderr, "frontend_bench: cannot write into %s\n", qPrintable(folder));
            return 2;
        }
        return 0;
    }
    if (mode == QLatin1String("--recheck"))
        return recheck(generateProgram(lines));
    const QString program = generateProgram(lines);
    // From here on lines is the real count, not the requested one, so that the rates are right.
    // Every line ends in a newline, which makes counting newlines exact.
    lines = program.count(QLatin1Char('\n'));
    // The size is that of the UTF-8 file, where a Chinese character takes three bytes, not of the
    // UTF-16 text in memory.
    const int bytes = program.toUtf8().size();
    std::printf("program: %d lines, %d bytes (UTF-8)\n", lines, bytes);

    QElapsedTimer timer;
    Lexer lexer;
    lexer.setSource(program);
    // Started after setSource, so the row covers tokenList alone.
    timer.start();
    const Lexer::TokenList tokens = lexer.tokenList();
    const qint64 lexTime = timer.nsecsElapsed();
    report("lex", lexTime, bytes, lines);
    std::printf("tokens: %d\n", int(tokens.size()));

    // Declared at this level because its messages are read again for the exit code, after the tree
    // is gone.
    Parser parser;
    timer.restart();
    std::unique_ptr<Parser::ASTNode> root(parser.parse(tokens));
    const qint64 parseTime = timer.nsecsElapsed();
    report("parse", parseTime, bytes, lines);
    std::printf("parse:   %12.0f tokens/s, %d top-level nodes, %d messages\n",
                double(tokens.size()) / (double(parseTime) / 1e9), int(root->children.size()),
                int(parser.errors().size()));

    // The checks, with the two commands the program calls; no standard library.
    const BenchCheckContext context;
    QStringList warnings;
    timer.restart();
    const QStringList checkErrors = SemanticChecker(context).run(root.get(), &warnings);
    const qint64 checkTime = timer.nsecsElapsed();
    report("check", checkTime, bytes, lines);
    std::printf("check:   %d errors, %d warnings\n", int(checkErrors.size()), int(warnings.size()));
    // The sum of the three measured phases; generating the program, printing and freeing the tree
    // are left out.
    report("front", lexTime + parseTime + checkTime, bytes, lines);

    timer.restart();
    // Destroys the tree here rather than at the end of main, so that its cost can be timed.
    // Nothing below may use root, which is now null.
    root.reset();
    report("free", timer.nsecsElapsed(), bytes, lines);
    // Errors and warnings of the checker are printed above but do not affect the exit code.
    return parser.errors().isEmpty() ? 0 : 1;
}
