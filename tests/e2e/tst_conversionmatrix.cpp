#include "BuiltinCommandCatalogue.h"
#include "BuiltinCommandTable.h"
#include "EndToEnd.h"
#include "GoldenCases.h"
#include "SourceCheck.h"
#include "StdlibLoader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

// The conversion matrix: every kind of source (a literal, a variable, an array element, a
// property, a user function's, a command's and a method's result) of a value of every type, put
// into every kind of place (a declaration, an assignment, a user function's and a method's
// parameter, a return, either side of + and ==, a condition, an index) of every type. The cases
// are made from the tables of conversions/ (values, sources, places) and each case is checked
// alone: either the checks refuse it at the line of its place with a message that names both
// types, or it builds and prints what the conversion tables beside the cases say. The accepted
// cases of each program group of places.tsv build into one program, run under Wine; a case that
// stops the program is followed by a run from the next case.
namespace {

const QString tablesDir = QStringLiteral(CASES_DIR "/conversions");
const QString refusedCell = QStringLiteral("拒");

// The rows of a table file: its lines that are neither empty nor comments, split at tabs.
QList<QStringList> readRows(const QString &name)
{
    QList<QStringList> rows;
    for (const QString &line : GoldenCases::readUtf8(tablesDir + QLatin1Char('/') + name).split(QLatin1Char('\n')))
        if (!line.trimmed().isEmpty() && !line.startsWith(QLatin1Char('#')))
            rows.append(line.split(QLatin1Char('\t')));
    return rows;
}

struct Value
{
    QString name;
    QString type;
    QString text;
    QStringList without;  // the sources that have no form for it
    QString commandPreparation;
    QString command;
};

struct Source
{
    QString name;
    QString type;
    QString preparation;
    QString expression;
};

struct Place
{
    QString name;
    QString rule;
    QStringList statements;
    QStringList without;  // the types it has no form for
    int program = 0;
};

// What a cell of a conversion table asks of a case.
struct Expected
{
    enum Kind
    {
        MustRefuse,
        MayRefuse,
        MustBuild
    };
    Kind kind = MustRefuse;
    QStringList lines;  // what the case prints
    bool stops = false; // the last line is a runtime error, and the program ends with status 3
};

// A square table: a header of column names, then rows led by their row name.
struct Matrix
{
    QStringList columns;
    QMap<QString, QStringList> rows;
    QString cell(const QString &row, const QString &column) const
    {
        const int at = columns.indexOf(column);
        const QStringList cells = rows.value(row);
        return at >= 0 && at + 1 < cells.size() ? cells.at(at + 1) : QString();
    }
};

Matrix readMatrix(const QString &name)
{
    Matrix matrix;
    const QList<QStringList> rows = readRows(name);
    if (rows.isEmpty())
        return matrix;
    matrix.columns = rows.first().mid(1);
    for (int i = 1; i < rows.size(); ++i)
        matrix.rows.insert(rows.at(i).first(), rows.at(i));
    return matrix;
}

Expected expectedOf(const QString &cell)
{
    Expected expected;
    if (cell == refusedCell || cell.isEmpty())
        return expected;
    expected.kind = cell.startsWith(QLatin1Char('=')) ? Expected::MustBuild : Expected::MayRefuse;
    expected.lines = QStringList{expected.kind == Expected::MustBuild ? cell.mid(1) : cell};
    return expected;
}

// A fault the matrix finds that is not mended yet (gaps.tsv).
struct Gap
{
    QStringList pattern;  // value, source, place, target; * for any
    QString kind;         // 拒, 建 or 名
    QString reason;
};

struct Case
{
    int number = 0;
    QStringList key;       // value, source, place, target (a type word, or the other operand's value)
    const Gap *gap = nullptr;
    QString title;         // value, source, place and type, for messages
    QString returnType;    // the case's function returns this (the return place), or empty
    QStringList body;      // the statements of the case's function
    int placeIndex = 0;    // the place statement in body
    QStringList types;     // the type words a refusal names
    Expected expected;
    int program = 0;
};

struct Tables
{
    QList<Value> values;
    QList<Source> sources;
    QList<Place> places;
    QStringList types;  // the type words of the values, in order, once each
    Matrix conversions;
    Matrix plus;
    Matrix equal;
    QList<Gap> gaps;
    QString problem;
};

Tables readTables()
{
    Tables tables;
    for (const QStringList &row : readRows(QStringLiteral("values.tsv"))) {
        if (row.size() != 6) {
            tables.problem = QStringLiteral("values.tsv: ") + row.join(QLatin1Char('\t'));
            return tables;
        }
        tables.values.append({row.at(0), row.at(1), row.at(2), row.at(3).split(QLatin1Char(' ')),
                              row.at(4) == QLatin1String("-") ? QString() : row.at(4), row.at(5)});
        if (!tables.types.contains(row.at(1)))
            tables.types.append(row.at(1));
    }
    for (const QStringList &row : readRows(QStringLiteral("sources.tsv"))) {
        if (row.size() != 4) {
            tables.problem = QStringLiteral("sources.tsv: ") + row.join(QLatin1Char('\t'));
            return tables;
        }
        tables.sources.append({row.at(0), row.at(1), row.at(2) == QLatin1String("-") ? QString() : row.at(2), row.at(3)});
    }
    for (const QStringList &row : readRows(QStringLiteral("places.tsv"))) {
        if (row.size() != 5) {
            tables.problem = QStringLiteral("places.tsv: ") + row.join(QLatin1Char('\t'));
            return tables;
        }
        tables.places.append({row.at(0), row.at(1), row.at(2).split(QLatin1Char('|')), row.at(3).split(QLatin1Char(' ')),
                              row.at(4).toInt()});
    }
    for (const QStringList &row : readRows(QStringLiteral("gaps.tsv"))) {
        if (row.size() != 6 || !QStringList{QStringLiteral("拒"), QStringLiteral("建"), QStringLiteral("名")}.contains(row.at(4))) {
            tables.problem = QStringLiteral("gaps.tsv: ") + row.join(QLatin1Char('\t'));
            return tables;
        }
        tables.gaps.append({row.mid(0, 4), row.at(4), row.at(5)});
    }
    tables.conversions = readMatrix(QStringLiteral("conversions.tsv"));
    tables.plus = readMatrix(QStringLiteral("plus.tsv"));
    tables.equal = readMatrix(QStringLiteral("equal.tsv"));
    return tables;
}

QString filled(QString text, const Value &value)
{
    return text.replace(QStringLiteral("%名%"), value.name)
        .replace(QStringLiteral("%类型%"), value.type)
        .replace(QStringLiteral("%命令准备%"), value.commandPreparation)
        .replace(QStringLiteral("%命令%"), value.command)
        .replace(QStringLiteral("%值%"), value.text);
}

// The value converted to 逻辑 as a condition prints it, or to 整数 as an index reads it.
Expected conditionOf(Expected converted)
{
    if (!converted.lines.isEmpty())
        converted.lines = QStringList{converted.lines.first() == QStringLiteral("真") ? QStringLiteral("是")
                                                                                      : QStringLiteral("否")};
    return converted;
}

const QStringList indexedArray{QStringLiteral("10"), QStringLiteral("11"), QStringLiteral("12"), QStringLiteral("13")};

Expected indexOf(Expected converted)
{
    if (converted.lines.isEmpty())
        return converted;
    const qlonglong index = converted.lines.first().toLongLong();
    if (index >= 0 && index < indexedArray.size()) {
        converted.lines = QStringList{indexedArray.at(int(index))};
    } else {
        // "数组下标 I 越界（数组有 N 个元素）" at the line of the place (written in when the
        // program is laid out).
        converted.lines = QStringList{QStringLiteral("运行错误：第 %行% 行：数组下标 %1 越界（数组有 %2 个元素）")
                                          .arg(index)
                                          .arg(indexedArray.size())};
        converted.stops = true;
    }
    return converted;
}

// Every case of the tables, numbered from 1.
QList<Case> casesOf(const Tables &tables)
{
    QList<Case> cases;
    for (const Value &value : tables.values) {
        for (const Source &source : tables.sources) {
            if (value.without.contains(source.name))
                continue;
            const QString sourceType = filled(source.type, value);
            const QStringList preparation =
                source.preparation.isEmpty() || filled(source.preparation, value).isEmpty()
                    ? QStringList()
                    : filled(source.preparation, value).split(QLatin1Char('|'));
            const QString expression = filled(source.expression, value);
            for (const Place &place : tables.places) {
                const bool operand = place.rule.startsWith(QStringLiteral("加")) || place.rule.startsWith(QStringLiteral("等"));
                const bool typed = place.rule == QStringLiteral("转换") || place.rule == QStringLiteral("返回");
                QList<const Value *> others;  // the other operand's value, or the place's type
                QStringList placeTypes;
                if (operand) {
                    for (const Value &other : tables.values)
                        others.append(&other);
                } else if (typed) {
                    placeTypes = tables.types;
                } else {
                    placeTypes = QStringList{QString()};
                }
                const int count = operand ? others.size() : placeTypes.size();
                for (int i = 0; i < count; ++i) {
                    const Value *other = operand ? others.at(i) : nullptr;
                    const QString placeType = operand ? other->type : placeTypes.at(i);
                    if (place.without.contains(placeType))
                        continue;
                    Case item;
                    item.number = cases.size() + 1;
                    item.program = place.program;
                    item.key = QStringList{value.name, source.name, place.name, operand ? other->name : placeType};
                    for (const Gap &gap : tables.gaps) {
                        bool matches = true;
                        for (int k = 0; k < 4; ++k)
                            matches = matches && (gap.pattern.at(k) == QLatin1String("*")
                                                  || gap.pattern.at(k).split(QLatin1Char('/')).contains(item.key.at(k)));
                        if (matches) {
                            item.gap = &gap;
                            break;
                        }
                    }
                    item.title = QStringLiteral("%1的%2 → %3%4")
                                     .arg(value.name, source.name, place.name,
                                          operand ? QStringLiteral("（另一边是%1）").arg(other->name)
                                                  : (placeType.isEmpty() ? QString() : QStringLiteral("（%1）").arg(placeType)));
                    item.body = preparation;
                    for (const QString &statement : place.statements) {
                        QString line = statement;
                        if (line.startsWith(QLatin1Char('>'))) {
                            line.remove(0, 1);
                            item.placeIndex = item.body.size();
                        }
                        line.replace(QStringLiteral("%源%"), expression).replace(QStringLiteral("%型%"), placeType);
                        if (other)
                            line.replace(QStringLiteral("%值%"), other->text);
                        item.body.append(line);
                    }
                    if (place.rule == QStringLiteral("返回"))
                        item.returnType = placeType;
                    item.types = QStringList{sourceType};
                    if (!placeType.isEmpty())
                        item.types.append(placeType);
                    if (typed) {
                        item.expected = expectedOf(tables.conversions.cell(value.name, placeType));
                    } else if (place.rule == QStringLiteral("加左")) {
                        item.expected = expectedOf(tables.plus.cell(value.name, other->name));
                    } else if (place.rule == QStringLiteral("加右")) {
                        item.expected = expectedOf(tables.plus.cell(other->name, value.name));
                    } else if (place.rule == QStringLiteral("等左")) {
                        item.expected = expectedOf(tables.equal.cell(value.name, other->name));
                    } else if (place.rule == QStringLiteral("等右")) {
                        item.expected = expectedOf(tables.equal.cell(other->name, value.name));
                    } else if (place.rule == QStringLiteral("条件")) {
                        item.expected = conditionOf(expectedOf(tables.conversions.cell(value.name, QStringLiteral("逻辑"))));
                        item.types.append(QStringLiteral("逻辑"));
                    } else if (place.rule == QStringLiteral("下标")) {
                        item.expected = indexOf(expectedOf(tables.conversions.cell(value.name, QStringLiteral("整数"))));
                        item.types.append(QStringLiteral("整数"));
                    }
                    cases.append(item);
                }
            }
        }
    }
    return cases;
}

// The places of the tables that have no form for a type.
QStringList placeWithout(const Tables &tables, const QString &place)
{
    for (const Place &candidate : tables.places)
        if (candidate.name == place)
            return candidate.without;
    return {};
}

// The declarations every case may use: for each value a class 源名 with the property 值 and the
// method 取() that give it, and a function 取名(); for each type a function 收型(型 参) and a
// method 收者.收型(型 参) that print their parameter. Each only where the language has a form
// for it.
QStringList preludeOf(const Tables &tables)
{
    QStringList lines;
    for (const Value &value : tables.values) {
        lines << QStringLiteral("类 源%1 {").arg(value.name);
        if (!value.without.contains(QStringLiteral("属性")))
            lines << QStringLiteral("    属性 %1 值 = %2").arg(value.type, value.text);
        if (!value.without.contains(QStringLiteral("方法结果")))
            lines << QStringLiteral("    方法 取() %1 {").arg(value.type) << QStringLiteral("        返回 %1").arg(value.text)
                  << QStringLiteral("    }");
        lines << QStringLiteral("}");
        if (!value.without.contains(QStringLiteral("函数结果")))
            lines << QStringLiteral("函数 取%1() %2 {").arg(value.name, value.type) << QStringLiteral("    返回 %1").arg(value.text)
                  << QStringLiteral("}");
    }
    const QStringList noMethod = placeWithout(tables, QStringLiteral("方法参数"));
    const QStringList noFunction = placeWithout(tables, QStringLiteral("函数参数"));
    lines << QStringLiteral("类 收者 {");
    for (const QString &type : tables.types)
        if (!noMethod.contains(type))
            lines << QStringLiteral("    方法 收%1(%1 参) {").arg(type) << QStringLiteral("        输出(参)")
                  << QStringLiteral("    }");
    lines << QStringLiteral("}");
    for (const QString &type : tables.types)
        if (!noFunction.contains(type))
            lines << QStringLiteral("函数 收%1(%1 参) {").arg(type) << QStringLiteral("    输出(参)") << QStringLiteral("}");
    return lines;
}

// A program of cases: the prelude, each case's function, and a 主函数 that calls them from the
// case the environment variable NARVO_MATRIX_FROM names (all when it is unset), each after a line
// "例N". `placeLines` receives the line of each case's place.
const char *fromVariable = "NARVO_MATRIX_FROM";

QString programOf(const QStringList &prelude, const QList<const Case *> &cases, QMap<int, int> *placeLines)
{
    QStringList lines = prelude;
    QStringList calls;
    for (const Case *item : cases) {
        lines << (item->returnType.isEmpty() ? QStringLiteral("函数 例%1() {").arg(item->number)
                                             : QStringLiteral("函数 例%1() %2 {").arg(item->number).arg(item->returnType));
        placeLines->insert(item->number, lines.size() + 1 + item->placeIndex);
        for (const QString &statement : item->body)
            lines << QStringLiteral("    ") + statement;
        lines << QStringLiteral("}");
        const QString call = item->returnType.isEmpty() ? QStringLiteral("例%1()").arg(item->number)
                                                        : QStringLiteral("输出(例%1())").arg(item->number);
        calls << QStringLiteral("    如果 (首例 <= %1) {").arg(item->number) << QStringLiteral("        输出(\"例%1\")").arg(item->number)
              << QStringLiteral("        ") + call << QStringLiteral("    }");
    }
    lines << QStringLiteral("函数 主函数() 整数 {")
          << QStringLiteral("    整数 首例 = 到整数(取环境变量(\"%1\"))").arg(QLatin1String(fromVariable));
    lines << calls << QStringLiteral("    返回 0") << QStringLiteral("}");
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

// The checks of one program, in process as a build runs them; its errors.
class Checks
{
public:
    Checks()
    {
        BuiltinCommandCatalogue::readShippedCheckTable(&m_builtins);
        m_libraryCompiled = StdlibLoader::readCompiledBuiltinCommands(&m_library);
    }
    DiagnosticList errorsOf(const QString &source)
    {
        const SourceCheckResult result = checkSource(m_helper, m_loader, m_builtins, source, m_folder.path(), {}, {},
                                                     m_libraryCompiled ? &m_library : nullptr);
        return result.errors;
    }

private:
    QTemporaryDir m_folder;
    ParseHelper m_helper;
    StdlibLoader m_loader;
    BuiltinCommandTable m_builtins;
    BuiltinCommandTable m_library;
    bool m_libraryCompiled = false;
};

// What the checks make of one case, alone in a program.
struct Verdict
{
    bool refused = false;
    bool namesBoth = false;  // a message at the place's line names both types
    QString problem;         // no message at the place's line, or one outside the case
};

Verdict verdictOf(Checks &checks, const QStringList &prelude, const Case &item)
{
    QMap<int, int> placeLines;
    const QString program = programOf(prelude, {&item}, &placeLines);
    const DiagnosticList errors = checks.errorsOf(program);
    Verdict verdict;
    verdict.refused = !errors.isEmpty();
    if (!verdict.refused)
        return verdict;
    const int line = placeLines.value(item.number);
    // The case's function, from its header to its closing brace; a message may also name the
    // header, where a result's type is written.
    const int first = line - item.placeIndex - 1;
    const int last = first + item.body.size() + 1;
    bool atPlace = false;
    for (const Diagnostic &error : errors) {
        if (error.line < first || error.line > last) {
            verdict.problem = QStringLiteral("refused at line %1, outside the case (lines %2 to %3): %4")
                                  .arg(error.line).arg(first).arg(last).arg(error.text);
            return verdict;
        }
        if (error.line != line)
            continue;
        atPlace = true;
        bool all = true;
        for (const QString &type : item.types)
            all = all && error.text.contains(type == QStringLiteral("长整数") ? QStringLiteral("整数") : type);
        verdict.namesBoth = verdict.namesBoth || all;
    }
    if (!atPlace)
        verdict.problem = QStringLiteral("refused, but not at its place (line %1): %2")
                              .arg(line)
                              .arg(diagnosticTexts(errors).join(QStringLiteral(" / ")));
    else if (!verdict.namesBoth)
        verdict.problem = QStringLiteral("refused without naming %1: %2")
                              .arg(item.types.join(QStringLiteral(" and ")), diagnosticTexts(errors).join(QStringLiteral(" / ")));
    return verdict;
}

// Each problem on a line of its own (a failure's message would be cut short), then the failure.
#define reportProblems(problems)                                                                                         \
    do {                                                                                                                 \
        for (const QString &problem : problems)                                                                         \
            qWarning("%s", qPrintable(problem));                                                                         \
        QVERIFY2(problems.isEmpty(), qPrintable(QStringLiteral("%1 cases wrong (listed above)").arg(problems.size()))); \
    } while (false)

QString describe(const Case &item)
{
    return QStringLiteral("case %1 (%2): %3").arg(item.number).arg(item.title, item.body.join(QStringLiteral("; ")));
}

} // namespace

class ConversionMatrix : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    // Every case, checked alone: a refusal is at the line of its place and names both types; a
    // case the tables give no meaning is refused; a case they say must build is accepted.
    void everyCaseIsRefusedOrMeant();
    // The accepted cases of one program group build into one program and print what the tables say.
    void acceptedCasesPrintTheirValues_data();
    void acceptedCasesPrintTheirValues();

private:
    Tables m_tables;
    QList<Case> m_cases;
    QStringList m_prelude;
};

void ConversionMatrix::initTestCase()
{
    m_tables = readTables();
    QVERIFY2(m_tables.problem.isEmpty(), qPrintable(m_tables.problem));
    QVERIFY(!m_tables.values.isEmpty() && !m_tables.sources.isEmpty() && !m_tables.places.isEmpty());
    m_cases = casesOf(m_tables);
    m_prelude = preludeOf(m_tables);
    // The prelude alone passes the checks: a refusal of a case is then the case's own.
    Checks checks;
    QMap<int, int> none;
    const DiagnosticList errors = checks.errorsOf(programOf(m_prelude, {}, &none));
    QVERIFY2(errors.isEmpty(), qPrintable(diagnosticTexts(errors).join(QLatin1Char('\n'))));
}

void ConversionMatrix::everyCaseIsRefusedOrMeant()
{
    Checks checks;
    QStringList problems;
    QMap<const Gap *, int> stillWrong;  // per gap, the cases it covers that are still as it says
    int refused = 0;
    int leftOut = 0;
    for (const Case &item : m_cases) {
        const Verdict verdict = verdictOf(checks, m_prelude, item);
        const bool leaveOut = item.gap && item.gap->kind != QStringLiteral("名");
        if (item.gap)
            stillWrong[item.gap] += 0;
        if (leaveOut) {
            ++leftOut;
            if (item.gap->kind != QStringLiteral("拒") || !verdict.refused || !verdict.problem.isEmpty())
                ++stillWrong[item.gap];
            continue;
        }
        if (verdict.refused)
            ++refused;
        const bool onlyWording = item.gap && verdict.refused && !verdict.namesBoth && verdict.problem.startsWith(QStringLiteral("refused without naming"));
        if (onlyWording)
            ++stillWrong[item.gap];
        if (!verdict.problem.isEmpty() && !onlyWording)
            problems << describe(item) + QStringLiteral("\n    ") + verdict.problem;
        else if (verdict.refused && item.expected.kind == Expected::MustBuild)
            problems << describe(item) + QStringLiteral("\n    refused, but must build and print ")
                            + item.expected.lines.join(QLatin1Char('\n'));
        else if (!verdict.refused && item.expected.kind == Expected::MustRefuse)
            problems << describe(item) + QStringLiteral("\n    accepted, but has no meaning: the checks must refuse it");
    }
    // A gap of the checks whose cases are all right now: its line can go.
    for (auto gap = stillWrong.constBegin(); gap != stillWrong.constEnd(); ++gap)
        if (gap.value() == 0 && gap.key()->kind != QStringLiteral("建"))
            qInfo("gaps.tsv: no case is wrong as \"%s\" says any more; the line can go", qPrintable(gap.key()->pattern.join(QLatin1Char(' '))));
    qInfo("%lld cases: %d refused by the checks at their lines, %lld accepted, %d left out (gaps.tsv)",
          qlonglong(m_cases.size()), refused, qlonglong(m_cases.size() - refused - leftOut), leftOut);
    reportProblems(problems);
}

void ConversionMatrix::acceptedCasesPrintTheirValues_data()
{
    QTest::addColumn<int>("program");
    QSet<int> programs;
    for (const Place &place : m_tables.places)
        programs.insert(place.program);
    QList<int> ordered = programs.values();
    std::sort(ordered.begin(), ordered.end());
    for (int program : ordered)
        QTest::newRow(qPrintable(QStringLiteral("program%1").arg(program))) << program;
}

void ConversionMatrix::acceptedCasesPrintTheirValues()
{
    QFETCH(int, program);
    Checks checks;
    QList<const Case *> accepted;
    for (const Case &item : m_cases)
        if (item.program == program && !(item.gap && item.gap->kind != QStringLiteral("名"))
            && item.expected.kind != Expected::MustRefuse && !verdictOf(checks, m_prelude, item).refused)
            accepted.append(&item);
    QVERIFY(!accepted.isEmpty());
    QMap<int, int> placeLines;
    const QString name = QStringLiteral("conversion_matrix_%1").arg(program);
    const QString file = EndToEnd::writeProgram(name, programOf(m_prelude, accepted, &placeLines));
    QVERIFY(!file.isEmpty());
    // What each case of the program is, beside it, for whoever reads its build's messages.
    QStringList index;
    for (const Case *item : accepted)
        index << describe(*item);
    QFile indexFile(QFileInfo(file).path() + QLatin1Char('/') + name + QStringLiteral(".cases"));
    QVERIFY(indexFile.open(QIODevice::WriteOnly | QIODevice::Truncate));
    indexFile.write((index.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
    indexFile.close();
    QString exe;
    QString failure;
    if (!EndToEnd::buildProgram(file, name, &exe, &failure)) {
        // The cases the build's messages name by their lines.
        QStringList named;
        static const QRegularExpression lineNumber(QStringLiteral("第\\s*(\\d+)\\s*行"));
        auto match = lineNumber.globalMatch(failure);
        QSet<int> lines;
        while (match.hasNext())
            lines.insert(match.next().captured(1).toInt());
        for (const Case *item : accepted) {
            const int first = placeLines.value(item->number) - item->placeIndex;
            for (int line = first; line < first + item->body.size(); ++line)
                if (lines.contains(line)) {
                    named << describe(*item);
                    break;
                }
        }
        QFAIL(qPrintable(QStringLiteral("%1 accepted cases do not build:\n%2\n%3")
                             .arg(named.size())
                             .arg(named.join(QLatin1Char('\n')), failure.left(20000))));
    }
    // Runs from the first case, and again after each case that stops the program.
    QMap<int, QStringList> printed;
    int from = accepted.first()->number;
    QStringList problems;
    while (from > 0) {
        qputenv(fromVariable, QByteArray::number(from));
        const EndToEnd::Outcome outcome = EndToEnd::runProgram(exe);
        QVERIFY2(outcome.ran, qPrintable(outcome.failure));
        int current = 0;
        for (const QString &line : QString::fromUtf8(outcome.output).remove(QLatin1Char('\r')).split(QLatin1Char('\n'))) {
            if (line.startsWith(QStringLiteral("例")) && line.mid(1).toInt() > 0)
                current = line.mid(1).toInt();
            else if (current > 0 && !line.isEmpty())
                printed[current].append(line);
        }
        const bool stopped = outcome.exitCode == 3;
        if (!stopped && outcome.exitCode != 0)
            problems << QStringLiteral("the program ended with status %1 after case %2").arg(outcome.exitCode).arg(current);
        from = 0;
        if (stopped)
            for (const Case *item : accepted)
                if (item->number > current) {
                    from = item->number;
                    break;
                }
        if (stopped) {
            const Case *last = nullptr;
            for (const Case *item : accepted)
                if (item->number == current)
                    last = item;
            if (!last || !last->expected.stops)
                problems << QStringLiteral("the program stopped in case %1, which is not meant to stop").arg(current);
        }
    }
    qunsetenv(fromVariable);
    int right = 0;
    for (const Case *item : accepted) {
        QStringList expected = item->expected.lines;
        for (QString &line : expected)
            line.replace(QStringLiteral("%行%"), QString::number(placeLines.value(item->number)));
        if (item->expected.kind == Expected::MustRefuse)
            problems << describe(*item) + QStringLiteral("\n    accepted, but has no meaning: the checks must refuse it");
        else if (printed.value(item->number) != expected)
            problems << describe(*item) + QStringLiteral("\n    printed: ") + printed.value(item->number).join(QStringLiteral(" / "))
                            + QStringLiteral("\n    meant:   ") + expected.join(QStringLiteral(" / "));
        else
            ++right;
    }
    qInfo("program %d: %lld accepted cases built, %d printed right", program, qlonglong(accepted.size()), right);
    reportProblems(problems);
}

QTEST_GUILESS_MAIN(ConversionMatrix)
#include "tst_conversionmatrix.moc"
