#include "CodeGenerator.h"
#include "GoldenCases.h"
#include "Lexer.h"
#include "Parser.h"

#include <QDir>
#include <QDirIterator>
#include <QtTest>

#include <memory>

// The translation of user code, as data. The trees come straight from the parser; the semantic
// checks are not run, so the generator's own findings show even where the checks would refuse a
// source first.
//
// gen/<group>/NAME.nc: a whole file, generated as a build without windows. NAME.cpp holds the
// lines that matter: blocks separated by a line "...", each block found as consecutive lines,
// the blocks in order. NAME.errors, when present, holds the generator's errors, one per line;
// without it there must be none.
//
// forms/*.forms: records of statements or expressions, each generated as the body of 主函数
// (its first line is line 2) and compared with the body's lines exactly:
//     ### name
//     Narvo lines
//     ---
//     C++ lines
namespace {

struct Generated
{
    QString program;
    QStringList errors;
    QStringList parserErrors;
};

Generated generate(const QString &source)
{
    Lexer lexer;
    lexer.setSource(source);
    Parser parser;
    std::unique_ptr<Parser::ASTNode> root(parser.parse(lexer.tokenize()));
    Generated result;
    result.parserErrors = parser.errors();
    CodeGenerator generator;
    generator.beginBuild();
    generator.setMainWindowComponents({});
    generator.setClassRegistry(parser.classRegistry());
    result.program = generator.generateProgramSource(root.get());
    result.errors = generator.errors();
    return result;
}

QStringList linesOf(const QString &text)
{
    QStringList lines = text.split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// Where the blocks of `expected` fail to appear in order in `actual`; empty when they all do.
QString findBlocks(const QStringList &actual, const QStringList &expected)
{
    QList<QStringList> blocks{{}};
    for (const QString &line : expected) {
        if (line == QLatin1String("..."))
            blocks.append(QStringList());
        else
            blocks.last().append(line);
    }
    int from = 0;
    for (const QStringList &block : blocks) {
        if (block.isEmpty())
            continue;
        int found = -1;
        for (int start = from; start + block.size() <= actual.size() && found < 0; ++start) {
            if (actual.mid(start, block.size()) == block)
                found = start;
        }
        if (found < 0) {
            int best = from;
            int bestLength = -1;
            for (int start = from; start < actual.size(); ++start) {
                int length = 0;
                while (length < block.size() && start + length < actual.size() && actual.at(start + length) == block.at(length))
                    ++length;
                if (length > bestLength) {
                    bestLength = length;
                    best = start;
                }
            }
            const int at = best + qMax(bestLength, 0);
            return QStringLiteral("block starting \"%1\" not found after line %2; closest: expected \"%3\", actual line %4 \"%5\"")
                .arg(block.first())
                .arg(from)
                .arg(block.value(qMax(bestLength, 0)))
                .arg(at + 1)
                .arg(actual.value(at));
        }
        from = found + block.size();
    }
    return QString();
}

// The user's part of a windowless program for a new expected file: the prototypes, then
// everything from the user's declarations on (the runtime will stand between the two).
QString userPart(const QString &program)
{
    const QStringList lines = linesOf(program);
    QStringList part;
    const int prototypes = lines.indexOf(QRegularExpression(QStringLiteral("^// User function forward declarations \\(after.*")));
    if (prototypes < 0)
        return program;
    int i = prototypes;
    while (i < lines.size() && !lines.at(i).isEmpty())
        part.append(lines.at(i++));
    part.append(QStringLiteral("..."));
    const int user = lines.indexOf(QRegularExpression(QStringLiteral("^// User-defined functions$|^intptr_t _u4e3b|^void _u4e3b")), i);
    part += lines.mid(user < 0 ? i : user);
    return part.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

struct FormRecord
{
    QString name;
    QString narvo;
    QString cpp;
};

QList<FormRecord> readForms(const QString &path)
{
    QList<FormRecord> records;
    bool inCpp = false;
    for (const QString &line : linesOf(GoldenCases::readUtf8(path))) {
        if (line.startsWith(QLatin1String("### "))) {
            records.append({line.mid(4), QString(), QString()});
            inCpp = false;
        } else if (records.isEmpty()) {
            continue;
        } else if (line == QLatin1String("---")) {
            inCpp = true;
        } else {
            (inCpp ? records.last().cpp : records.last().narvo) += line + QLatin1Char('\n');
        }
    }
    return records;
}

// The body of the definition of 主函数 in a program.
QString mainBody(const QString &program)
{
    const QStringList lines = linesOf(program);
    QString body;
    bool inside = false;
    for (const QString &line : lines) {
        if (!inside) {
            inside = line.contains(QLatin1String(" _u4e3b_u51fd_u6570() {"));
            continue;
        }
        if (line == QLatin1String("}"))
            break;
        body += line + QLatin1Char('\n');
    }
    return body;
}

} // namespace

class TestGenerator : public QObject
{
    Q_OBJECT

private slots:
    void programs_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("expected");
        QDirIterator it(QStringLiteral(CASES_DIR "/gen"), {QStringLiteral("*.nc")}, QDir::Files, QDirIterator::Subdirectories);
        QStringList inputs;
        while (it.hasNext())
            inputs.append(it.next());
        inputs.sort();
        QVERIFY(!inputs.isEmpty());
        const QDir root(QStringLiteral(CASES_DIR "/gen"));
        for (const QString &input : inputs) {
            const QString base = input.left(input.size() - 3);
            QTest::newRow(qPrintable(root.relativeFilePath(base))) << input << base;
        }
    }
    void programs()
    {
        QFETCH(QString, input);
        QFETCH(QString, expected);
        const Generated result = generate(GoldenCases::readUtf8(input));
        QVERIFY2(result.parserErrors.isEmpty(), qPrintable(result.parserErrors.join(QLatin1Char('\n'))));

        const QString cppPath = expected + QStringLiteral(".cpp");
        const bool update = !qEnvironmentVariableIsEmpty("NARVO_UPDATE_GOLDEN");
        if (!QFileInfo::exists(cppPath) && update) {
            QFile file(cppPath);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(userPart(result.program).toUtf8());
        }
        const QString report = findBlocks(linesOf(result.program), linesOf(GoldenCases::readUtf8(cppPath)));
        QVERIFY2(QFileInfo::exists(cppPath) && report.isEmpty(), qPrintable(cppPath + QStringLiteral(": ") + report));

        const QString errorsPath = expected + QStringLiteral(".errors");
        const QString errors = result.errors.isEmpty() ? QString() : result.errors.join(QLatin1Char('\n')) + QLatin1Char('\n');
        if (QFileInfo::exists(errorsPath) || !errors.isEmpty())
            COMPARE_GOLDEN(errors, errorsPath);
    }

    void forms_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("narvo");
        QTest::addColumn<QString>("cpp");
        const QDir dir(QStringLiteral(CASES_DIR "/forms"));
        const QStringList files = dir.entryList({QStringLiteral("*.forms")}, QDir::Files, QDir::Name);
        QVERIFY(!files.isEmpty());
        for (const QString &file : files) {
            for (const FormRecord &record : readForms(dir.filePath(file)))
                QTest::newRow(qPrintable(QFileInfo(file).baseName() + QLatin1Char('/') + record.name))
                    << dir.filePath(file) << record.name << record.narvo << record.cpp;
        }
    }
    void forms()
    {
        QFETCH(QString, path);
        QFETCH(QString, name);
        QFETCH(QString, narvo);
        QFETCH(QString, cpp);
        const Generated result = generate(QStringLiteral("函数 主函数() {\n") + narvo + QStringLiteral("}\n"));
        QVERIFY2(result.parserErrors.isEmpty(), qPrintable(result.parserErrors.join(QLatin1Char('\n'))));
        QVERIFY2(result.errors.isEmpty(), qPrintable(result.errors.join(QLatin1Char('\n'))));
        const QString body = mainBody(result.program);
        if (body != cpp && !qEnvironmentVariableIsEmpty("NARVO_UPDATE_GOLDEN")) {
            QList<FormRecord> records = readForms(path);
            QString text;
            for (FormRecord &record : records) {
                if (record.name == name)
                    record.cpp = body;
                text += QStringLiteral("### ") + record.name + QLatin1Char('\n') + record.narvo + QStringLiteral("---\n") + record.cpp;
            }
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(text.toUtf8());
            return;
        }
        QCOMPARE(body, cpp);
    }
};

QTEST_GUILESS_MAIN(TestGenerator)
#include "tst_generator.moc"
