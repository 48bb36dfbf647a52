#include "BuiltinCommandCatalogue.h"
#include "EndToEnd.h"
#include "GoldenCases.h"
#include "TestPlaces.h"
#include "TestTime.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QtTest>

// The command list documents the members of every component kind (组件类/按钮 ...): properties
// read and assigned, methods called. Each documented use either builds or is refused by the checks
// at its line. One program with a designed window that holds every kind uses each member once, as
// its syntax text says (a read kept in a variable of the documented type, an assignment of a value
// of the documented kind, a call with arguments of its parameter types); it must pass the checks,
// generate and compile with MinGW. The uses that cannot be built are listed with their reasons in
// component_members.excluded, as "种类.成员" (every use) or "种类.成员 读取" / "种类.成员 赋值"
// (one use); a second program holds them, and the checks must refuse each at its line, naming the
// component kind and the member.
namespace {

enum class Use { Read, Write, Call };

struct MemberUse
{
    QString key;        // "按钮.宽度", the exclusion key without its use
    Use use;
    QString statement;  // one line of Narvo
};

const QMap<QString, QString> kArguments = {
    {"整数", "1"}, {"小数", "1.5"}, {"文本", "\"a\""}, {"逻辑", "真"}, {"数组", "列表"},
};

// Values assigned, by the word the syntax writes after "=".
const QMap<QString, QString> kValues = {
    {"文本值", "\"a\""}, {"整数值", "1"}, {"逻辑值", "真"}, {"颜色值", "#红色"},
};

// The type of a result: "逻辑: 成功返回真" is 逻辑.
QString resultType(const QString &returnType)
{
    return returnType.section(QLatin1Char(':'), 0, 0).trimmed();
}

// The uses one syntax line writes, or a problem.
bool useOf(const QString &kind, const QString &member, const QString &returnType, const QString &line, int number,
           MemberUse *out, QString *problem)
{
    static const QRegularExpression call(QStringLiteral("^(\\S+?)\\.([^(=]+)\\((.*)\\)$"));
    static const QRegularExpression assignment(QStringLiteral("^(\\S+?)\\.([^(=]+?)\\s*=\\s*(.+)$"));
    static const QRegularExpression read(QStringLiteral("^(\\S+?)\\.([^(=]+)$"));
    out->key = kind + QLatin1Char('.') + member;
    const QString type = resultType(returnType);
    const QString variable = QStringLiteral("值%1").arg(number);
    QRegularExpressionMatch match = call.match(line);
    if (match.hasMatch()) {
        QStringList arguments;
        for (const QString &parameter : match.captured(3).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            const QString parameterType = parameter.trimmed().section(QLatin1Char(' '), 0, 0);
            if (!kArguments.contains(parameterType)) {
                *problem = QStringLiteral("%1: no argument for parameter type \"%2\"").arg(line, parameterType);
                return false;
            }
            arguments.append(kArguments.value(parameterType));
        }
        const QString text = match.captured(1) + QLatin1Char('.') + match.captured(2).trimmed() + QLatin1Char('(')
                             + arguments.join(QStringLiteral(", ")) + QLatin1Char(')');
        out->use = Use::Call;
        out->statement = type.isEmpty() || type == QStringLiteral("无")
                             ? text
                             : QStringLiteral("%1 %2 = %3\n    输出(%2)").arg(type, variable, text);
        return true;
    }
    match = assignment.match(line);
    if (match.hasMatch()) {
        const QString written = match.captured(3).trimmed();
        bool number = false;
        written.toInt(&number);
        if (!kValues.contains(written) && !number) {
            *problem = QStringLiteral("%1: no value for \"%2\"").arg(line, written);
            return false;
        }
        out->use = Use::Write;
        out->statement = match.captured(1) + QLatin1Char('.') + match.captured(2).trimmed() + QStringLiteral(" = ")
                         + kValues.value(written, written);
        return true;
    }
    match = read.match(line);
    if (match.hasMatch()) {
        out->use = Use::Read;
        out->statement = QStringLiteral("%1 %2 = %3\n    输出(%2)").arg(type, variable, line);
        return true;
    }
    *problem = QStringLiteral("%1: no member use").arg(line);
    return false;
}

QString useWord(Use use)
{
    return use == Use::Read ? QStringLiteral("读取") : use == Use::Write ? QStringLiteral("赋值") : QStringLiteral("调用");
}

QMap<QString, QString> readExclusions(const QString &path, QStringList *problems)
{
    QMap<QString, QString> exclusions;
    for (const QString &line : GoldenCases::readUtf8(path).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const int colon = line.indexOf(QLatin1Char(':'));
        if (colon <= 0 || line.mid(colon + 1).trimmed().isEmpty())
            problems->append(QStringLiteral("no name and reason: ") + line);
        else
            exclusions.insert(line.left(colon).trimmed(), line.mid(colon + 1).trimmed());
    }
    return exclusions;
}

// A program of the statements, in the handler that runs once the window exists.
QString programOf(const QStringList &statements, QMap<int, QString> *lines = nullptr)
{
    QString text = QStringLiteral("函数 主窗口.创建完毕() {\n    数组 列表 = {\"a\", \"b\"}\n");
    int line = 3;
    for (const QString &statement : statements) {
        if (lines)
            lines->insert(line, statement);
        text += QStringLiteral("    ") + statement + QLatin1Char('\n');
        line += statement.count(QLatin1Char('\n')) + 1;
    }
    return text + QStringLiteral("}\n");
}

// The designed window beside the program is its main window.
QString writeProgram(const QString &name, const QString &text)
{
    return EndToEnd::writeProgram(name, text, QStringLiteral(CASES_DIR "/members/component_members.nui"));
}

} // namespace

class TestComponentMembers : public QObject
{
    Q_OBJECT

private slots:
    void everyDocumentedMemberBuildsOrIsRefused()
    {
        const BuiltinCommandCatalogue catalogue = BuiltinCommandCatalogue::fromFile(BuiltinCommandCatalogue::shippedPath());
        QVERIFY2(catalogue.isRead(), qPrintable(catalogue.errorString()));
        QStringList problems;
        QMap<QString, QString> exclusions =
            readExclusions(QStringLiteral(CASES_DIR "/component_members.excluded"), &problems);
        const QSet<QString> excludedKeys(exclusions.keyBegin(), exclusions.keyEnd());
        QSet<QString> usedKeys;

        QStringList built;
        QStringList refused;
        QStringList refusedMembers;
        QSet<QString> written;
        QSet<QString> kinds;
        int number = 0;
        for (const BuiltinCommandEntry &entry : catalogue.entries()) {
            if (!entry.category.startsWith(QStringLiteral("组件类/")) || entry.category.endsWith(QStringLiteral("/事件"))
                || !entry.name.contains(QLatin1Char('.')))
                continue;
            const QString kind = entry.name.section(QLatin1Char('.'), 0, 0);
            QString member = entry.name.section(QLatin1Char('.'), 1);
            if (member.endsWith(QStringLiteral("()")))
                member.chop(2);
            kinds.insert(kind);
            for (const QString &line : entry.syntax.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
                MemberUse use;
                QString problem;
                if (!useOf(kind, member, entry.returnType, line.trimmed(), ++number, &use, &problem)) {
                    problems.append(problem);
                    continue;
                }
                // A member listed twice is used once.
                if (written.contains(line.trimmed()))
                    continue;
                written.insert(line.trimmed());
                const QString oneUse = use.key + QLatin1Char(' ') + useWord(use.use);
                if (excludedKeys.contains(use.key) || excludedKeys.contains(oneUse)) {
                    usedKeys.insert(excludedKeys.contains(use.key) ? use.key : oneUse);
                    refused.append(use.statement);
                    refusedMembers.append(member);
                } else {
                    built.append(use.statement);
                }
            }
        }
        for (const QString &key : excludedKeys - usedKeys)
            problems.append(QStringLiteral("excluded but no documented member use: ") + key);
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
        // Every kind of the window's components is reached, the window too.
        QCOMPARE(kinds.size(), 16);
        QVERIFY(built.size() > 400);

        // The refused uses: each is reported at its own line with its kind and member.
        QMap<int, QString> refusedLines;
        const QString refusedFile = writeProgram(QStringLiteral("refused_members"), programOf(refused, &refusedLines));
        QVERIFY(!refusedFile.isEmpty());
        QProcess check;
        check.start(TestPlaces::narvoc(), {QStringLiteral("gen"), refusedFile});
        QVERIFY(check.waitForFinished(TestTime::toolRun()));
        QCOMPARE(check.exitCode(), 1);
        const QString messages = QString::fromUtf8(check.readAllStandardError());
        int index = 0;
        for (auto it = refusedLines.constBegin(); it != refusedLines.constEnd(); ++it) {
            const QString member = refusedMembers.at(index++);
            const QRegularExpression expected(QStringLiteral("第 %1 行：组件「[^」]+」(不支持成员「%2」|的成员「%2」只能)")
                                                  .arg(it.key())
                                                  .arg(QRegularExpression::escape(member)));
            if (!expected.match(messages).hasMatch())
                problems.append(QStringLiteral("line %1 not refused: %2").arg(it.key()).arg(it.value()));
        }
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n')) + QStringLiteral("\n") + messages));

        // The others pass the checks, generate and compile.
        const QString file = writeProgram(QStringLiteral("component_members"), programOf(built));
        QVERIFY(!file.isEmpty());
        QString cpp;
        QStringList libraries;
        QString failure;
        QVERIFY2(EndToEnd::generateProgram(file, &cpp, &libraries, &failure), qPrintable(failure));
        QVERIFY2(EndToEnd::checkSyntax(cpp, QStringLiteral("component_members"), EndToEnd::Target::X64, &failure),
                 qPrintable(failure));
    }
};

QTEST_GUILESS_MAIN(TestComponentMembers)
#include "tst_componentmembers.moc"
